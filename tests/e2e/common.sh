# Sourced by the end-to-end scripts (run_*.sh): each starts the real program
# on a private X server with a window manager (openbox) and a PulseAudio
# daemon on a null sink (xsession.sh), drives it with xdotool through real key
# presses and mouse clicks, and checks it by the files it leaves behind and by
# screenshots. This file reads the script's arguments, checks the tools, makes
# the run's folder and holds what the runs share: the window helpers, the
# screenshots, the file dialogs, the checks.
#
# Every script takes: VANDREL_EXECUTABLE FILES_FOLDER SCREENSHOT_FOLDER
# (the screenshot folder is the script's own: its pictures are replaced).
#
# Needs: Xvfb (xvfb), openbox, xdotool, xwininfo/xprop/xdpyinfo (x11-utils),
# xwd (x11-apps), xwdtopnm/pnmcut/pnmtopng (netpbm), pulseaudio and pactl
# (pulseaudio, pulseaudio-utils), python3.
set -uo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 VANDREL_EXECUTABLE FILES_FOLDER SCREENSHOT_FOLDER" >&2
    exit 2
fi
exe=$(readlink -f "$1")
files_src=$(readlink -f "$2")
shots=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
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
# The X server, window manager and sound server; stop_session ends them.
source "$here/xsession.sh"
app_pid=
cleanup() {
    local status=$?
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    stop_session
    if [ "$nfail" -eq 0 ] && [ "$status" -eq 0 ]; then
        rm -rf "$tmp"
    else
        say "the run's files are kept in $tmp"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Nothing of the caller's desktop, settings, bus or sound.
private_env
no_dbus

# start_desktop WIDTH HEIGHT: the screen, its window manager and the sound server.
start_desktop() {
    ScreenW=$1
    ScreenH=$2
    start_x "$ScreenW" "$ScreenH" || exit 1
    start_sound || exit 1
    say "display $DISPLAY (${ScreenW} x ${ScreenH}), window manager openbox, sound: PulseAudio null sink"
}

# finish: the summary; the script's exit status.
finish() {
    say "screenshots in $shots"
    say "$npass passed, $nfail failed"
    say "$(basename "$0") run time: $(($(date +%s) - started))s"
    [ "$nfail" -eq 0 ]
}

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
Id3EditAt=(37 107)      # id3_Edit (22, 97), 45 x 21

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

# Save As from the menu "Файл": the eighth entry from the end (Up from the end
# skips the separators: "Выход", "Резервные копии…", "Сравнить с…", "Импорт
# старого профиля…", "Импорт из текста…", "Экспорт в текст…", "Поставить в
# игру…", "Сохранить как..."; the IMP.dat export and import, off for a
# profile, are passed over). "Сохранить" may be disabled, so the way is from
# the end.
open_save_as() {
    activate_main
    click_menu 24
    sleep 0.4
    keys Up Up Up Up Up Up Up Up Return
    park_mouse
}
