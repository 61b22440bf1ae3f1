#!/usr/bin/env bash
# End-to-end run of the editor in a game folder: the same profile in a game
# folder (BinaryData\ITMDSC25.EDT, a Campaigns folder, JA2_b2b.exe) against a
# copy without them: the item names and the skill names on screen must change,
# the window must come up where its settings file puts it, F1 must hand the
# help file to the desktop's opener, a save without edits must reproduce the
# file, a FIFO opened as a profile must give the read error box at once, F10
# must open the first menu, and closing the window with Alt+F4 must end the
# program cleanly.
#
# Usage: run_game_folder.sh VANDREL_EXECUTABLE FILES_FOLDER SCREENSHOT_FOLDER
# (common.sh lists the tools it needs).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
start_desktop 1024 768

app2=$tmp/app2
make_appdir "$app2"
# The settings a run before this one left: the outer window's corner at
# (100, 50) and a profile folder.
frame_left=100
frame_top=50
mkdir -p "$tmp/profiles"
printf '[Config]\nWorkDir=%s\nFTop=%d\nFLeft=%d\n' "$tmp/profiles" "$frame_top" "$frame_left" \
    >"$app2/vandrel.ini"
# A desktop opener that notes what it is asked to open.
mkdir -p "$tmp/opener"
cat >"$tmp/opener/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$tmp/opened.log"
EOF
chmod +x "$tmp/opener/xdg-open"

plain=$tmp/plain/Data
game=$tmp/game/Data
mkdir -p "$plain/Campaigns" "$game/Campaigns" "$game/BinaryData"
$imp profile "$plain/IMP.dat"
$imp profile "$game/IMP.dat"
$imp catalog "$game/BinaryData/ITMDSC25.EDT" --count 351 --label "Трофей"
# A catalog that must not be read while a Campaigns folder is present: its 10
# records lack most of the profile's item numbers, whose lookup would fail.
$imp catalog "$game/BinaryData/ITEMDESC.EDT" --count 10 --label "Не тот"
echo "stand-in" >"$tmp/game/JA2_b2b.exe"

start_app "$app2" "$tmp/app2.log" "$tmp/opener:$PATH"
frame_extents "$MAIN"
if [ $((gx - fl)) -eq "$frame_left" ] && [ $((gy - ft)) -eq "$frame_top" ]; then
    pass "the window came up where the settings file put it ($frame_left, $frame_top)"
else
    fail "the window came up at ($((gx - fl)), $((gy - ft))), not at the saved ($frame_left, $frame_top)"
fi
check_no_box "start-up" && pass "start-up showed no error"

# open_and_capture PATH NAME: opens PATH, captures both pages.
open_and_capture() {
    activate_main
    keys ctrl+o
    file_dialog "Открыть IMP-файл" "$1"
    check_no_box "opening $1" && pass "$1 opened without a message"
    park_mouse
    tab1
    park_mouse
    sleep 0.4
    shot_root "$tmp/$2-1.pnm"
    shot "$MAIN" "$2-identity-page"
    tab2
    park_mouse
    sleep 0.4
    shot_root "$tmp/$2-2.pnm"
    shot "$MAIN" "$2-inventory-page"
    tab1
    park_mouse
}
open_and_capture "$plain/IMP.dat" 07-plain
open_and_capture "$game/IMP.dat" 08-game

# The lists of "Особенности" (skill 2 = 14 and disability 5 have other names in
# the second variant) and the item name boxes of the left column.
crop_page "$tmp/07-plain-1.pnm" 85 245 95 112 "$tmp/plain-traits.pnm"
crop_page "$tmp/08-game-1.pnm" 85 245 95 112 "$tmp/game-traits.pnm"
crop_page "$tmp/07-plain-2.pnm" 75 45 120 290 "$tmp/plain-items.pnm"
crop_page "$tmp/08-game-2.pnm" 75 45 120 290 "$tmp/game-items.pnm"
if [ -s "$tmp/plain-traits.pnm" ] && ! cmp -s "$tmp/plain-traits.pnm" "$tmp/game-traits.pnm"; then
    pass "beside JA2_b2b.exe the skill and disability lists show other names"
else
    fail "the skill and disability lists look the same with and without JA2_b2b.exe"
fi
if [ -s "$tmp/plain-items.pnm" ] && ! cmp -s "$tmp/plain-items.pnm" "$tmp/game-items.pnm"; then
    pass "the item names come from BinaryData/ITMDSC25.EDT beside the profile"
else
    fail "the item boxes look the same with and without the game's catalog"
fi

# The open list of skill 2, for a person to read.
click_page "${SkillBox2At[@]}"
sleep 0.5
shot_screen 09-game-skill-list
keys Escape
park_mouse

# Save As without edits: the file comes back with only the write rules applied.
$imp expected "$game/IMP.dat" "$tmp/expected3.dat"
open_save_as
file_dialog "Сохранить IMP-файл" "$game/IMP-saved.dat"
check_file "$tmp/expected3.dat" "$game/IMP-saved.dat" "Save As without edits"
check_no_box "Save As" && pass "Save As showed no message"

# F1 hands vandrel.chm of the program folder to the desktop's opener.
activate_main
keys F1
opened_help() { grep -q "vandrel.chm" "$tmp/opened.log" 2>/dev/null; }
if wait_until 10 opened_help; then
    if grep -q "$app2/vandrel.chm" "$tmp/opened.log"; then
        pass "F1 asked the desktop to open $app2/vandrel.chm"
    else
        fail "F1 asked the desktop to open $(cat "$tmp/opened.log"), not $app2/vandrel.chm"
    fi
else
    fail "F1 did not ask the desktop to open vandrel.chm"
fi
check_no_box "F1" && pass "F1 showed no message"

# A FIFO named like a profile, with no writer: the read error box comes at
# once, and the window goes on answering keys.
mkfifo "$game/FIFO.dat"
activate_main
keys ctrl+o
file_dialog "Открыть IMP-файл" "$game/FIFO.dat"
if wait_window '^Error$' 10; then
    shot "$found_id" 12-fifo-read-error
    pass "opening a FIFO showed the read error box at once"
    xdotool windowactivate --sync "$found_id" 2>/dev/null
    keys Return
    wait_until 5 not_viewable "$found_id" || fail "Return did not close the read error box"
else
    fail "opening a FIFO showed no read error box"
    timeout 5 sh -c ': >"$1"' - "$game/FIFO.dat" # lets a waiting program go on
fi
activate_main
keys ctrl+o
if wait_window "^Открыть IMP-файл" 10; then
    pass "the window answers Ctrl+O after the FIFO"
    keys Escape
    wait_until 5 not_viewable "$found_id"
else
    fail "the window does not answer Ctrl+O after the FIFO"
fi
check_no_box "opening a FIFO"

# F10 takes the keyboard to the menu bar: the first menu opens as a pop-up
# window, and Escape twice gives the keyboard back to the page.
popups() {
    local id info n=0
    for id in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q 'Override Redirect State: yes' <<<"$info" || continue
        grep -q 'IsViewable' <<<"$info" || continue
        [ "$(awk '/Width:/ { print $NF }' <<<"$info")" -gt 3 ] && n=$((n + 1))
    done
    echo "$n"
}
some_popup() { [ "$(popups)" -gt 0 ]; }
no_popup() { [ "$(popups)" -eq 0 ]; }
activate_main
keys F10
if wait_until 5 some_popup; then
    pass "F10 opened the menu bar's first menu"
    shot_screen 12a-f10-menu
    keys Escape Escape
    wait_until 5 no_popup || fail "Escape did not close the menu F10 opened"
else
    fail "F10 opened no menu"
fi
check_no_box "F10"

# Alt+F4 on the main window ends the program as Exit does.
activate_main
keys alt+F4
end_app "Alt+F4 on the main window"
if $imp ini "$app2/vandrel.ini" "$game"; then
    pass "vandrel.ini was written at exit with WorkDir = $game"
else
    fail "vandrel.ini is not what the exit must write"
fi

finish
