#!/usr/bin/env bash
# End-to-end run of the editor, from its first start: a prepared profile is
# opened through the open dialog, edited (full name, strength, skill 1,
# inventory slot 3), saved with Ctrl+S, saved under a new name and over an
# existing file (answering No, then Yes), the voice is played, F1 is pressed
# without a help viewer, the about box is opened and closed with Alt+F4, and
# Ctrl+X ends the program; the saved profiles and the settings file are
# compared with what the edits must give.
#
# Usage: run_edit.sh VANDREL_EXECUTABLE FILES_FOLDER SCREENSHOT_FOLDER
# (common.sh lists the tools it needs).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
start_desktop 1024 768


app1=$tmp/app1
make_appdir "$app1"
work=$tmp/profiles
mkdir -p "$work"
$imp profile "$work/hero.dat"
cp "$work/hero.dat" "$tmp/hero.input"

# No CHM viewer registered in this run: the data folders hold the MIME
# database, but no desktop entries (xdg-open then finds no viewer).
mkdir -p "$tmp/no-viewer"
ln -s /usr/share/mime "$tmp/no-viewer/mime"
export XDG_DATA_DIRS=$tmp/no-viewer
start_app "$app1" "$tmp/app1.log"
unset XDG_DATA_DIRS
check_no_box "start-up" && pass "start-up showed no error"

# First start, no vandrel.ini: the outer window, title bar and borders
# included, is centred on the screen.
outer_centred() {
    geometry "$MAIN"
    frame_extents "$MAIN"
    ow=$((gw + fl + fr)) oh=$((gh + ft + fb)) ox=$((gx - fl)) oy=$((gy - ft))
    cx0=$(((ScreenW - ow) / 2)) cy0=$(((ScreenH - oh) / 2))
    ((ft > 0 && ox == cx0 && oy == cy0))
}
if wait_until 5 outer_centred; then
    pass "first start: the outer window (${ow} x ${oh}) is centred at ($ox, $oy)"
else
    fail "first start: the outer window (${ow} x ${oh}, title bar $ft) is at ($ox, $oy), not centred at ($cx0, $cy0)"
fi

# Qt's own texts (dialogs, edit menus, box buttons) in Russian: the
# translation is mapped into the running program.
if grep -q 'qtbase_ru\.qm' "/proc/$app_pid/maps" 2>/dev/null; then
    pass "the program loaded Qt's Russian translation (qtbase_ru.qm)"
else
    fail "the program did not load Qt's Russian translation (qtbase_ru.qm)"
fi
if xprop -id "$MAIN" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (32 x 32)'; then
    pass "the main window carries its 32 x 32 icon"
else
    fail "the main window carries no 32 x 32 icon"
fi

# Open with Ctrl+O.
activate_main
keys ctrl+o
file_dialog "Открыть IMP-файл" "$work/hero.dat" 01-open-dialog
check_no_box "opening hero.dat" && pass "hero.dat opened without a message"

# Full name: select all, type a Latin name.
click_page "${FullNameAt[@]}"
keys ctrl+a
type_text "John Smith"
# The field's context menu, in Russian, for a person to read.
locate_main
xdotool mousemove --sync $((px + FullNameAt[0])) $((py + FullNameAt[1])) click 3
sleep 0.5
shot_screen 01a-text-field-menu
keys Escape
park_mouse
# Strength: 77, then Tab.
click_page "${SilEditAt[@]}"
keys ctrl+a
type_text "77"
keys Tab
# Skill 1: focus the list (a click opens it; Escape closes it again), then
# two steps down with the keyboard: position 3 becomes 5.
click_page "${SkillBox1At[@]}"
sleep 0.4
keys Escape Down Down
park_mouse

# The voice button plays the sample on the sound server.
if play_voice; then
    pass "the voice button played a sample through the sound server"
else
    fail "the voice button played nothing on the sound server"
fi
check_no_box "playing the voice" && pass "playing the voice showed no error"
sleep 0.3
shot "$MAIN" 02-identity-page

# Inventory slot 3: number 7, Tab.
tab2
sleep 0.3
click_page "${Id3EditAt[@]}"
keys ctrl+a
type_text "7"
keys Tab
park_mouse
sleep 0.3
shot "$MAIN" 03-inventory-page
check_no_box "editing" && pass "the edits showed no error"

$imp expected "$tmp/hero.input" "$tmp/expected1.dat" --name "John Smith" --byte 304=77 \
    --byte 345=5 --word 428=7 --byte 387=1

# Ctrl+S writes the opened file.
keys ctrl+s
check_file "$tmp/expected1.dat" "$work/hero.dat" "Ctrl+S"
check_no_box "Ctrl+S" && pass "Ctrl+S showed no message"

# Save As under a new name in the same folder.
open_save_as
file_dialog "Сохранить IMP-файл" "$work/hero-copy.dat" 05-save-dialog
check_file "$tmp/expected1.dat" "$work/hero-copy.dat" "Save As a new name"
check_no_box "Save As" && pass "Save As a new name asked nothing"

# Save As over an existing file: No keeps it, Yes replaces it.
click_page "${Id3EditAt[@]}"
keys ctrl+a
type_text "8"
keys Tab
park_mouse
$imp expected "$tmp/hero.input" "$tmp/expected2.dat" --name "John Smith" --byte 304=77 \
    --byte 345=5 --word 428=8 --byte 387=1
open_save_as
file_dialog "Сохранить IMP-файл" "$work/hero.dat"
if wait_window '^Confirm' 10; then
    box=$found_id
    shot "$box" 06-overwrite-question
    pass "Save As over hero.dat asked \"$(title_of "$box")\""
    keys Escape
    wait_until 5 not_viewable "$box" || fail "Escape did not close the overwrite question"
    # The next dialog opens only after the command has returned: a write
    # after the answer No would be on disk by then.
    open_save_as
    if wait_window "^Сохранить IMP-файл" 10; then
        if cmp -s "$tmp/expected1.dat" "$work/hero.dat"; then
            pass "answering No left hero.dat as it was"
        else
            fail "answering No changed hero.dat"
        fi
    fi
    file_dialog "Сохранить IMP-файл" "$work/hero.dat"
    if wait_window '^Confirm' 10; then
        keys Return
        check_file "$tmp/expected2.dat" "$work/hero.dat" "Save As over a file, answer Yes"
    else
        fail "the second Save As over hero.dat asked nothing"
    fi
else
    fail "Save As over the existing hero.dat asked no question"
fi
check_no_box "Save As over a file" && pass "no other message after the overwrite"

# F1 with the help file present and no viewer registered for it: xdg-open
# gives up, and nothing is shown.
activate_main
keys F1
sleep 3
if app_alive && is_viewable "$MAIN"; then
    pass "F1 without a help viewer left the program running"
else
    fail "F1 without a help viewer ended the program"
fi
check_no_box "F1" && pass "F1 showed no message"

# The about box: menu "?" (after "Файл" and "Правка"), its first entry.
tab1
activate_main
click_menu 108
sleep 0.4
keys Down Return
park_mouse
if wait_window '^О программе' 10; then
    about=$found_id
    title=$(title_of "$about")
    if [ "$title" = "О программе" ]; then
        pass "the about box is titled \"О программе\""
    else
        fail "the about box is titled \"$title\", not \"О программе\""
    fi
    sleep 0.3
    shot "$about" 04-about-box
    shot_screen 04-about-over-main
    geometry "$about"
    if [ "$gw" -eq 190 ] && [ "$gh" -eq 160 ]; then
        pass "the about box's client area is 190 x 160"
    else
        fail "the about box's client area is $gw x $gh, not 190 x 160"
    fi
    # Its picture: the program's 32 x 32 icon at (16, 13); a blank label
    # would be a single colour.
    shot_root "$tmp/about.pnm"
    pnmcut -left $((gx + 16)) -top $((gy + 13)) -width 32 -height 32 "$tmp/about.pnm" \
        >"$tmp/about-picture.pnm" 2>/dev/null
    colours=$(ppmhist -noheader "$tmp/about-picture.pnm" 2>/dev/null | wc -l)
    if [ "$colours" -gt 1 ]; then
        pass "the about box shows its picture ($colours colours)"
    else
        fail "the about box shows no picture at (16, 13)"
    fi
    keys alt+F4
    if wait_until 10 not_viewable "$about"; then
        pass "Alt+F4 closed the about box"
    else
        fail "Alt+F4 did not close the about box"
        xdotool windowunmap "$about"
    fi
else
    fail "the about box did not appear"
    shot_screen "failure-$(date +%s%N)"
fi
if app_alive && is_viewable "$MAIN"; then
    pass "the main window is still open after the about box"
else
    fail "closing the about box closed the program"
fi

# Move the window, then Ctrl+X with the focus on a radio button (in a text
# field Ctrl+X would cut).
xdotool windowmove --sync "$MAIN" 100 50 2>/dev/null
sleep 0.5
activate_main
locate_main
frame_extents "$MAIN"
frame_left=$((gx - fl))
frame_top=$((gy - ft))
click_page "${SexMAt[@]}"
keys ctrl+x
end_app "Ctrl+X"

if $imp ini "$app1/vandrel.ini" "$work"; then
    pass "vandrel.ini was written at exit with WorkDir = $work"
else
    fail "vandrel.ini is not what the exit must write"
fi
if grep -qi "^FTop=$frame_top\$" "$app1/vandrel.ini" &&
    grep -qi "^FLeft=$frame_left\$" "$app1/vandrel.ini"; then
    pass "vandrel.ini holds the window's last position ($frame_left, $frame_top)"
else
    fail "vandrel.ini does not hold the window's last position ($frame_left, $frame_top)"
fi
cmp -s "$tmp/expected2.dat" "$work/hero.dat" && cmp -s "$tmp/expected1.dat" "$work/hero-copy.dat" &&
    pass "exiting changed neither saved profile"

finish
