#!/usr/bin/env bash
# End-to-end test of the built editor: the real program on a private X server
# with a window manager (openbox) and a PulseAudio daemon on a null sink,
# driven with xdotool through real key presses and mouse clicks, checked by the
# files it leaves behind and by screenshots.
#
# Usage: run_e2e.sh VANDREL_EXECUTABLE FILES_FOLDER SCREENSHOT_FOLDER
#
# Needs: Xvfb (xvfb), openbox, xdotool, xwininfo/xprop/xdpyinfo (x11-utils),
# xwd (x11-apps), xwdtopnm/pnmcut/pnmtopng (netpbm), pulseaudio and pactl
# (pulseaudio, pulseaudio-utils), python3.
#
# Run 1: a prepared profile is opened through the open dialog, edited (full
# name, strength, skill 1, inventory slot 3), saved with Ctrl+S, saved under a
# new name and over an existing file (answering No, then Yes), the voice is
# played, F1 is pressed without a help viewer, the about box is opened and
# closed with Alt+F4, and Ctrl+X ends the program; the saved profiles and the
# settings file are compared with what the edits must give.
# Run 2: the same profile in a game folder (BinaryData\ITMDSC25.EDT, a
# Campaigns folder, JA2_b2b.exe) against a copy without them: the item names
# and the skill names on screen must change, the window must come up where the
# settings file of run 1 put it, F1 must hand the help file to the desktop's
# opener, a save without edits must reproduce the file, a FIFO opened as a
# profile must give the read error box at once, and closing the window with
# Alt+F4 must end the program cleanly.
# Run 3: the program installed with `cmake --install` into a temporary prefix:
# its desktop entry passes desktop-file-validate, its icons are there at each
# size, and it starts from the entry's folder and command, reads its template,
# opens the guide in the registered CHM viewer (xdg-open, xchm) on F1 and
# leaves vandrel.ini in that folder.
# Run 4: the program at QT_SCALE_FACTOR=2 on a larger screen of its own: twice
# the size, and its tool bar shows the @2x pictures, not blown-up small ones.
set -uo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 VANDREL_EXECUTABLE FILES_FOLDER SCREENSHOT_FOLDER" >&2
    exit 2
fi
exe=$(readlink -f "$1")
files_src=$(readlink -f "$2")
shots=$3
here=$(cd "$(dirname "$0")" && pwd)
imp="python3 $here/impfile.py"
started=$(date +%s)

npass=0
nfail=0
say() { printf '%s\n' "$*"; }
pass() { say "PASS: $*"; npass=$((npass + 1)); }
fail() { say "FAIL: $*"; nfail=$((nfail + 1)); }
note() { say "NOTE: $*"; }

for tool in Xvfb openbox xdotool xwininfo xprop xdpyinfo xwd xwdtopnm pnmcut pnmpaste pnmtopng ppmhist \
            pulseaudio pactl python3; do
    if ! command -v "$tool" >/dev/null; then
        say "FAIL: $tool is not installed (tools/install-deps.sh test installs it)"
        exit 1
    fi
done
[ -x "$exe" ] || { say "FAIL: no program at $exe"; exit 1; }

mkdir -p "$shots" || exit 1
shots=$(readlink -f "$shots")
rm -f "$shots"/*.png

tmp=$(mktemp -d /tmp/vandrel-e2e.XXXXXX)
pids=()       # background processes started here, ended in reverse order
app_pid=
cleanup() {
    local status=$?
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    if [ -f "$tmp/pulse/pid" ]; then
        kill "$(cat "$tmp/pulse/pid")" 2>/dev/null
    fi
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
    done
    wait 2>/dev/null
    if [ "$nfail" -eq 0 ] && [ "$status" -eq 0 ]; then
        rm -rf "$tmp"
    else
        say "the run's files are kept in $tmp"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A private environment: nothing of the caller's desktop, settings or sound.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_RUNTIME_DIR=$tmp/xdg
export PULSE_RUNTIME_PATH=$tmp/pulse PULSE_SERVER=unix:$tmp/pulse/native
export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/no-session-bus NO_AT_BRIDGE=1
export LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM SESSION_MANAGER
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$PULSE_RUNTIME_PATH"
chmod 700 "$XDG_RUNTIME_DIR" "$PULSE_RUNTIME_PATH"

# wait_until, file_not_empty, wm_running and start_x.
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

# --- X server, window manager, sound server ---------------------------------

ScreenW=1024
ScreenH=768

start_x "$ScreenW" "$ScreenH" || exit 1

pulseaudio -n -D --exit-idle-time=-1 --disallow-exit --use-pid-file=yes \
    -L module-native-protocol-unix -L "module-null-sink sink_name=e2e_null" \
    --log-target=file:"$tmp/pulseaudio.log" >/dev/null 2>&1
pulse_up() { pactl info >/dev/null 2>&1; }
wait_until 15 pulse_up || { say "FAIL: PulseAudio did not start"; exit 1; }
pactl set-default-sink e2e_null >/dev/null 2>&1
say "display $DISPLAY, window manager openbox, sound: PulseAudio null sink"

# --- Window helpers -----------------------------------------------------------

MAIN=
# Visible, managed windows (pop-up lists and menus excluded): "id<TAB>title".
windows() {
    local id
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && continue
        printf '%s\t%s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
}
# Prints the id of a visible window whose title matches the regex.
find_window() {
    windows | awk -F'\t' -v re="$1" '$2 ~ re { print $1; found = 1; exit } END { exit !found }'
}
found_id=
find_into() { found_id=$(find_window "$1"); }
# wait_window REGEX SECONDS: sets found_id or returns 1.
wait_window() { found_id=; wait_until "$2" find_into "$1"; }
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
not_viewable() { ! is_viewable "$1"; }
title_of() { xdotool getwindowname "$1" 2>/dev/null; }

# Geometry of a window's client area: sets gx gy gw gh (absolute).
geometry() {
    local info
    info=$(xwininfo -id "$1")
    gx=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
    gy=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
    gw=$(awk '/Width:/ { print $NF }' <<<"$info")
    gh=$(awk '/Height:/ { print $NF }' <<<"$info")
}
# Frame extents added by the window manager: sets fl fr ft fb.
frame_extents() {
    local ext
    ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r fl fr ft fb <<<"${ext:-0,0,0,0}"
}

# The main window's client area (562 x 454 below the menu bar) and the page of
# the tab control: the tab control stands at (1, 34) of the client area, its
# pages 2 pixels inside its left edge and below its 22-pixel tabs and frame.
ClientW=562
ClientH=454
locate_main() {
    geometry "$MAIN"
    menu_h=$((gh - ClientH))
    cx=$gx
    cy=$((gy + menu_h))
    px=$((cx + 1 + 2))
    py=$((cy + 34 + 23))
}
click_at() { xdotool mousemove --sync "$1" "$2" click 1; }
click_page() { locate_main; click_at $((px + $1)) $((py + $2)); }
click_menu() { locate_main; click_at $((gx + $1)) $((gy + menu_h / 2)); }
tab1() { locate_main; click_at $((cx + 1 + 40)) $((cy + 34 + 11)); }
tab2() { locate_main; click_at $((cx + 1 + 124)) $((cy + 34 + 11)); }
park_mouse() { xdotool mousemove --sync 1000 740; }
main_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$MAIN" ]; }
# On a busy machine the window manager may take a while to give the window the
# focus; keys sent before that would go nowhere.
activate_main() {
    xdotool windowactivate --sync "$MAIN" 2>/dev/null
    wait_until 5 main_active || note "the main window did not become active"
    sleep 0.2
}
keys() { xdotool key --delay 60 "$@"; }
type_text() { xdotool type --delay 40 -- "$1"; }

# shot_root OUT_PNM: the whole screen. Under Xvfb a capture of the root
# window shows some of the program's windows (menus, lists, the about box) as
# black rectangles although each of these windows holds its picture, as a
# capture of the window itself shows; so every visible window of the program is
# captured on its own and pasted over the screen, from the bottom of the stack
# to the top.
shot_root() {
    local out=$1 id geom abs visible x y w h left top
    xwd -silent -root | xwdtopnm 2>/dev/null >"$out"
    visible=" $(xdotool search --onlyvisible --classname '^vandrel$' 2>/dev/null |
        while read -r id; do printf '0x%x ' "$id"; done) "
    # xwininfo -tree lists the top of the stack first.
    while read -r id geom abs; do
        [[ $visible == *" $id "* ]] || continue
        w=${geom%%x*}
        h=${geom#*x}
        h=${h%%[+-]*}
        abs=${abs#+}
        x=${abs%%[+-]*}
        y=${abs#"$x"}
        y=${y#+}
        ((w > 3 && h > 3)) || continue
        left=0 top=0
        ((x < 0)) && { left=$((-x)); w=$((w + x)); x=0; }
        ((y < 0)) && { top=$((-y)); h=$((h + y)); y=0; }
        ((x + w > ScreenW)) && w=$((ScreenW - x))
        ((y + h > ScreenH)) && h=$((ScreenH - y))
        ((w > 0 && h > 0)) || continue
        xwd -silent -id "$id" 2>/dev/null | xwdtopnm 2>/dev/null |
            pnmcut -left $left -top $top -width $w -height $h >"$tmp/part.pnm" 2>/dev/null &&
            pnmpaste "$tmp/part.pnm" "$x" "$y" "$out" >"$tmp/pasted.pnm" 2>/dev/null &&
            mv "$tmp/pasted.pnm" "$out"
    done < <(xwininfo -root -tree | awk '/\("vandrel" / { print $1, $(NF - 1), $NF }' | tac)
}
# shot WINDOW NAME: the window with its frame, as NAME.png in the screenshot folder.
shot() {
    local pnm=$tmp/shot.pnm
    geometry "$1"
    frame_extents "$1"
    shot_root "$pnm"
    local left=$((gx - fl)) top=$((gy - ft)) w=$((gw + fl + fr)) h=$((gh + ft + fb))
    ((left < 0)) && { w=$((w + left)); left=0; }
    ((top < 0)) && { h=$((h + top)); top=0; }
    pnmcut -left $left -top $top -width $w -height $h "$pnm" 2>/dev/null |
        pnmtopng >"$shots/$2.png" 2>/dev/null
    say "  screenshot $shots/$2.png"
}
shot_screen() {
    shot_root "$tmp/shot.pnm"
    pnmtopng <"$tmp/shot.pnm" >"$shots/$1.png" 2>/dev/null
    say "  screenshot $shots/$1.png"
}
# crop ROOT_PNM PAGE_X PAGE_Y W H OUT: a region of the current page.
crop_page() {
    locate_main
    pnmcut -left $((px + $2)) -top $((py + $3)) -width "$4" -height "$5" "$1" >"$6" 2>/dev/null
}

# Pop-up lists left open (a file name completer, say) take the keyboard; a
# click on the main window's title bar closes them.
popup_shot=
close_popups() {
    local id n=0 info
    for id in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q 'Override Redirect State: yes' <<<"$info" || continue
        grep -q 'IsViewable' <<<"$info" || continue
        [ "$(awk '/Width:/ { print $NF }' <<<"$info")" -gt 3 ] || continue
        n=$((n + 1))
    done
    if [ "$n" -gt 0 ]; then
        note "$n pop-up window(s) still open after $1; closing them with a click"
        if [ -z "$popup_shot" ]; then
            popup_shot=1
            shot_screen popup-left-open
        fi
        geometry "$MAIN"
        frame_extents "$MAIN"
        click_at $((gx + gw / 2 + 60)) $((gy - ft / 2))
        sleep 0.3
    fi
}

# Error and question boxes that nobody asked for. Reported, captured, closed.
check_no_box() {
    local boxes
    boxes=$(windows | awk -F'\t' -v main="$MAIN" '$1 != main')
    if [ -z "$boxes" ]; then
        return 0
    fi
    local id title
    while IFS=$'\t' read -r id title; do
        fail "$1: an unexpected window \"$title\" is open"
        shot "$id" "unexpected-$(date +%s%N)"
        xdotool windowactivate --sync "$id" 2>/dev/null
        keys Return
        wait_until 5 not_viewable "$id"
    done <<<"$boxes"
    return 1
}

app_alive() { kill -0 "$app_pid" 2>/dev/null; }
start_app() { # start_app APPDIR LOG [PATH]
    (cd "$1" && PATH=${3:-$PATH} QT_QPA_PLATFORM=xcb exec "$exe") >"$2" 2>&1 &
    app_pid=$!
    if ! wait_window '^Vandrel$' 30; then
        say "FAIL: the main window titled \"Vandrel\" did not appear; program output:"
        cat "$2"
        exit 1
    fi
    MAIN=$found_id
    pass "the main window \"Vandrel\" appeared"
    activate_main
    locate_main
    park_mouse
}
# end_app: waits for the program to end; checks the exit status.
app_ended() { ! app_alive; }
end_app() {
    # The sanitizer build checks for leaks as it exits, which takes a while.
    if wait_until 40 app_ended; then
        wait "$app_pid"
        local status=$?
        if [ "$status" -eq 0 ]; then
            pass "$1 ended the program with exit status 0"
        else
            fail "$1 ended the program with exit status $status"
        fi
    else
        fail "$1 did not end the program"
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    app_pid=
}

declare -A titles_checked
# file_dialog TITLE PATH [SCREENSHOT]: waits for the file dialog, types PATH into its file
# name field and accepts it with Enter.
file_dialog() {
    if ! wait_window "^$1" 10; then
        fail "the dialog \"$1\" did not appear"
        shot_screen "failure-$(date +%s%N)"
        return 1
    fi
    local dlg=$found_id title
    title=$(title_of "$dlg")
    if [ -z "${titles_checked[$1]:-}" ]; then # each title once
        titles_checked[$1]=1
        if [ "$title" = "$1" ]; then
            pass "the file dialog is titled \"$1\""
        else
            fail "the file dialog is titled \"$title\", not \"$1\""
        fi
    fi
    [ -n "${3:-}" ] && shot "$dlg" "$3"
    keys ctrl+a
    type_text "$2"
    sleep 0.6 # let the file name completer settle before Enter
    keys Return
    if ! wait_until 10 not_viewable "$dlg"; then
        fail "the dialog \"$1\" did not close after Enter"
        return 1
    fi
    sleep 0.3
    close_popups "the dialog \"$1\""
    return 0
}

# check_file EXPECTED ACTUAL WHAT: waits until ACTUAL holds EXPECTED, else lists
# the differences.
same_content() { cmp -s "$1" "$2"; }
check_file() {
    if wait_until 10 same_content "$1" "$2"; then
        pass "$3: $2 holds the expected 724 bytes"
    elif [ ! -e "$2" ]; then
        fail "$3: $2 was not written"
    else
        fail "$3: $2 differs from what the edits must give:"
        $imp diff "$1" "$2"
    fi
}

# Skips files that have not been made yet with stand-ins of the same format.
make_appdir() {
    local dir=$1
    mkdir -p "$dir/files"
    cp -r "$files_src/." "$dir/files/" 2>/dev/null
    [ -f "$dir/files/IMP_default.dat" ] || $imp profile "$dir/files/IMP_default.dat"
    [ -f "$dir/files/Itemdesc.edt" ] ||
        $imp catalog "$dir/files/Itemdesc.edt" --count 351 --label "Предмет"
    [ -f "$dir/files/Itmdsc25.edt" ] ||
        $imp catalog "$dir/files/Itmdsc25.edt" --count 351 --label "Предмет"
    # The compiled help when there is one, else a stand-in: F1 only hands it on.
    local chm
    chm=$(dirname "$exe")/../vandrel.chm
    if [ -f "$chm" ]; then cp "$chm" "$dir/vandrel.chm"; else echo stand-in >"$dir/vandrel.chm"; fi
}

# Positions inside the page "Личность" (group corner + control position) and
# "Снаряжение" at which the controls used here are clicked.
FullNameAt=(299 60)     # "Внешность" (209, 12) + FullName (10, 38), 160 x 21
PlayVoiceAt=(344 227)   # "Внешность" + PlayVoice (120, 203), 30 x 24
SexMAt=(226 127)        # "Внешность" + SexM (10, 107): its round mark
SilEditAt=(505 166)     # "Характеристики" (394, 12) + Sil_Edit (96, 144), 45 x 21
SkillBox1At=(132 257)   # "Особенности" (9, 221) + SkillBox1 (73, 26), 114 x 21
SkillBox2At=(132 286)   # "Особенности" + SkillBox2 (73, 55)
Id3EditAt=(37 114)      # id3_Edit (22, 104), 45 x 21

###############################################################################
say "== run 1: open, edit, save, save as, help, about, exit"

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
# Clicks the voice button; true when a sound reached the sound server.
play_voice() {
    pactl subscribe >"$tmp/pulse-events.log" 2>&1 &
    local subscribe_pid=$!
    pids+=($subscribe_pid)
    sleep 0.3
    click_page "${PlayVoiceAt[@]}"
    park_mouse
    sink_input_seen() { grep -q "'new' on sink-input" "$tmp/pulse-events.log"; }
    local status=0
    wait_until 10 sink_input_seen || status=1
    kill "$subscribe_pid" 2>/dev/null
    return $status
}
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

# Save As under a new name in the same folder: menu "Файл", the sixth entry
# from the end (Up from the end skips the separators: "Выход", "Резервные
# копии…", "Сравнить с…", "Импорт из текста…", "Экспорт в текст…",
# "Сохранить как..."). "Сохранить" may be disabled, so the way is from the end.
open_save_as() {
    activate_main
    click_menu 24
    sleep 0.4
    keys Up Up Up Up Up Up Return
    park_mouse
}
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

###############################################################################
say "== run 2: a game folder with its own catalog and the second name variant"

app2=$tmp/app2
make_appdir "$app2"
cp "$app1/vandrel.ini" "$app2/vandrel.ini" 2>/dev/null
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

###############################################################################
say "== run 3: installed into a prefix, started from its desktop entry"

# The build folder of the program under test (cmake --install reads it).
build_dir=$(cd "$(dirname "$exe")/.." && pwd)
prefix=$tmp/prefix
entry=$prefix/share/applications/vandrel.desktop
if ! cmake --install "$build_dir" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
    fail "cmake --install into $prefix failed:"
    cat "$tmp/install.log"
elif [ ! -f "$entry" ]; then
    fail "cmake --install wrote no desktop entry $entry"
else
    pass "cmake --install put the program into $prefix"
    if validation=$(desktop-file-validate "$entry" 2>&1) && [ -z "$validation" ]; then
        pass "desktop-file-validate accepts vandrel.desktop"
    else
        fail "desktop-file-validate: ${validation:-failed}"
    fi
    for size in 16x16:16 16x16@2:32 32x32:32 32x32@2:64 64x64:64; do
        icon=$prefix/share/icons/hicolor/${size%:*}/apps/vandrel.png
        dims=$(pngtopam "$icon" 2>/dev/null | pamfile 2>/dev/null | grep -o '[0-9]* by [0-9]*')
        if [ "$dims" = "${size#*:} by ${size#*:}" ]; then
            pass "the icon ${size%:*}/apps/vandrel.png is ${size#*:} x ${size#*:}"
        else
            fail "the icon ${size%:*}/apps/vandrel.png is missing or ${dims:-not a PNG}"
        fi
    done
    # Start it as the desktop does: the entry's command in the entry's folder.
    launch_dir=$(sed -n 's/^Path=//p' "$entry")
    launch_exe=$(sed -n 's/^Exec=//p' "$entry" | sed 's/^"\(.*\)"$/\1/')
    if [ -x "$launch_exe" ] && [ -f "$launch_dir/files/IMP_default.dat" ] &&
        [ -f "$launch_dir/vandrel.chm" ]; then
        pass "the entry starts $launch_exe in $launch_dir, beside files/ and vandrel.chm"
        tested_exe=$exe
        exe=$launch_exe
        start_app "$launch_dir" "$tmp/app3.log"
        exe=$tested_exe
        check_no_box "start-up of the installed program" &&
            pass "the installed program read its template without a message"
        # The sound half is a module beside the program, loaded on the first play.
        if play_voice; then
            pass "the installed program played a voice sample through its voice module"
        else
            fail "the installed program played no voice sample"
        fi
        check_no_box "the voice button of the installed program"

        # F1 with the real opener: xdg-open hands the guide to the CHM viewer
        # registered on the system (xchm), whose window bears the guide's title.
        guide_title=$(sed -n 's/^Title=//p' "$here/../../help/vandrel.hhp" | tr -d '\r')
        activate_main
        keys F1
        if wait_window "$guide_title" 40; then
            viewer=$found_id
            pass "F1 opened the guide in \"$(title_of "$viewer")\""
            sleep 1
            shot "$viewer" 10-help-viewer
            viewer_pid=$(xdotool getwindowpid "$viewer" 2>/dev/null)
            xdotool windowactivate --sync "$viewer" 2>/dev/null
            keys alt+F4
            if ! wait_until 10 not_viewable "$viewer" && [ -n "$viewer_pid" ]; then
                kill "$viewer_pid" 2>/dev/null
            fi
        else
            fail "F1 brought up no window titled \"$guide_title\""
            shot_screen "failure-$(date +%s%N)"
        fi
        activate_main
        keys alt+F4
        end_app "Alt+F4 on the installed program"
        if [ -f "$launch_dir/vandrel.ini" ]; then
            pass "the installed program keeps vandrel.ini in its folder"
        else
            fail "the installed program left no vandrel.ini in $launch_dir"
        fi
    else
        fail "the entry's Exec= and Path= do not name the installed program and its folder"
        cat "$entry"
    fi
fi

###############################################################################
say "== run 4: twice the scale on a larger screen"

# A screen of its own, large enough for the window at twice its size.
ScreenW=1400
ScreenH=1100
first_display=$DISPLAY
Xvfb -displayfd 3 -screen 0 ${ScreenW}x${ScreenH}x24 -nolisten tcp -noreset 3>"$tmp/display2" \
    >"$tmp/xvfb2.log" 2>&1 &
pids+=($!)
if wait_until 15 file_not_empty "$tmp/display2"; then
    export DISPLAY=:$(head -n1 "$tmp/display2")
    wait_until 10 xdpyinfo >/dev/null 2>&1
    openbox --sm-disable >"$tmp/openbox2.log" 2>&1 &
    pids+=($!)
    wait_until 15 wm_running
    app4=$tmp/app4
    make_appdir "$app4"
    export QT_SCALE_FACTOR=2
    start_app "$app4" "$tmp/app4.log"
    unset QT_SCALE_FACTOR
    sleep 0.5
    shot "$MAIN" 11-scale-2
    geometry "$MAIN"
    if [ "$gw" -eq $((2 * ClientW)) ] && [ "$gh" -gt $((2 * ClientH)) ]; then
        pass "at scale 2 the window is twice as large ($gw x $gh)"
    else
        fail "at scale 2 the window is $gw x $gh, not $((2 * ClientW)) wide"
    fi
    # The Open button (the second, 25 pixels from the first at 4, 2 in the
    # tool bar below the menu bar): its picture must be the @2x one, pixel
    # for pixel, not the 16 x 16 one blown up.
    resources=$here/../../ui/drawing/resources/list
    pngtopam -alphapam "$resources/02@2x.png" >"$tmp/sharp.pam" 2>/dev/null
    pngtopam -alphapam "$resources/02.png" | pamenlarge 2 >"$tmp/blown.pam" 2>/dev/null
    shot_root "$tmp/scale2.pnm"
    menu_h=$((gh - 2 * ClientH))
    pnmcut -left $((gx + 2 * (4 + 25))) -top $((gy + menu_h + 2 * 2)) -width 50 -height 50 \
        "$tmp/scale2.pnm" >"$tmp/open-button.pnm" 2>/dev/null
    if python3 "$here/picture.py" find "$tmp/open-button.pnm" "$tmp/sharp.pam" "$tmp/blown.pam" \
        >"$tmp/match.txt"; then
        pass "the Open button shows its @2x picture at scale 2: $(cat "$tmp/match.txt")"
    else
        fail "the Open button does not show its @2x picture at scale 2: $(cat "$tmp/match.txt")"
    fi
    activate_main
    keys alt+F4
    end_app "Alt+F4 at scale 2"
else
    fail "the second X server did not start"
fi
export DISPLAY=$first_display
ScreenW=1024
ScreenH=768

###############################################################################
elapsed=$(($(date +%s) - started))
say "screenshots in $shots"
say "$npass passed, $nfail failed"
say "e2e run time: ${elapsed}s"
[ "$nfail" -eq 0 ]
