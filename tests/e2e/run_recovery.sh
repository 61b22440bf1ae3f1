#!/usr/bin/env bash
# End-to-end test of the recovery record: the real editor on a private X
# server with a window manager, driven with xdotool, checked by the files it
# writes.
#
# Usage: run_recovery.sh VANDREL_EXECUTABLE FILES_FOLDER
#
# 1. A profile is opened, its full name typed and the field left; the window
#    is closed with Alt+F4 (nothing is asked). At the next start the edit is
#    back: Ctrl+Z takes it back (the record goes, the profile is as saved),
#    Ctrl+Shift+Z brings it again and Ctrl+S writes it into the file.
# 2. The name is typed again and the program killed (SIGKILL) a second later;
#    the next start has it back, and Ctrl+S writes it.
# 3. After that save the program is closed; the next start restores nothing.
# 4. A damaged record is set aside with an error box; the start goes on.
set -uo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 VANDREL_EXECUTABLE FILES_FOLDER" >&2
    exit 2
fi
exe=$(readlink -f "$1")
files_src=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)

nfail=0
say() { printf '%s\n' "$*"; }
pass() { say "PASS: $*"; }
fail() { say "FAIL: $*"; nfail=$((nfail + 1)); }

for tool in Xvfb openbox xdotool xwininfo xprop xdpyinfo python3; do
    command -v "$tool" >/dev/null || { say "FAIL: $tool is not installed"; exit 1; }
done
[ -x "$exe" ] || { say "FAIL: no program at $exe"; exit 1; }

tmp=$(mktemp -d /tmp/vandrel-recovery.XXXXXX)
# The X server and window manager; stop_session ends them.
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
records=$XDG_DATA_HOME/vandrel/recovery
start_x 1024 768 || exit 1

app=$tmp/app
mkdir -p "$app" "$tmp/game"
cp -r "$files_src" "$app/files"
profile=$tmp/game/IMP.dat
python3 "$here/impfile.py" profile "$profile" || exit 1

keys() { xdotool key --delay 60 "$@"; }
type_text() { xdotool type --delay 40 -- "$1"; }
MAIN=
find_titled() { # prints the id of a visible window whose title is $1
    local id
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
        echo "$id"
        return 0
    done
    return 1
}
found=
find_into() { found=$(find_titled "$1"); }
wait_window() { found=; wait_until "$2" find_into "$1"; }
main_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$MAIN" ]; }
app_alive() { kill -0 "$app_pid" 2>/dev/null; }
app_ended() { ! app_alive; }
start_app() {
    (cd "$app" && QT_QPA_PLATFORM=xcb exec "$exe") >>"$tmp/app.log" 2>&1 &
    app_pid=$!
    wait_window '^Vandrel$' 30 || { say "FAIL: no main window"; cat "$tmp/app.log"; exit 1; }
    MAIN=$found
    xdotool windowactivate --sync "$MAIN" 2>/dev/null
    wait_until 5 main_active || say "NOTE: the main window did not become active"
    sleep 0.5
}
close_app() { # Alt+F4, as the window manager closes it; nothing may ask
    keys alt+F4
    if wait_until 20 app_ended; then
        wait "$app_pid"
        pass "$1: the window closed at once (exit status $?)"
    else
        fail "$1: the program did not end"
        kill -9 "$app_pid"
        wait "$app_pid" 2>/dev/null
    fi
    app_pid=
}
record_count() { find "$records" -maxdepth 1 -name '*.rec' 2>/dev/null | wc -l; }
has_record() { [ "$(record_count)" -eq 1 ]; }
no_record() { [ "$(record_count)" -eq 0 ]; }
# The full name in the profile file: the low bytes of its 16-bit units.
full_name() {
    python3 -c 'import sys; b = open(sys.argv[1], "rb").read()[8:68:2]; print(b.split(b"\0")[0].decode("cp1251"))' "$1"
}
name_is() { [ "$(full_name "$profile")" = "$1" ]; }
open_profile() {
    keys ctrl+o
    wait_window '^Открыть IMP-файл' 10 || { fail "no open dialog"; return 1; }
    keys ctrl+a
    type_text "$profile"
    sleep 0.6
    keys Return
    sleep 1
    xdotool windowactivate --sync "$MAIN" 2>/dev/null
}
# Types NAME over the full name; the focus is in that field at start.
type_name() {
    keys ctrl+a
    type_text "$1"
}

original=$(full_name "$profile")

# --- 1: closed with an edit ---------------------------------------------------
start_app
open_profile
type_name "Recovered"
keys Tab
if wait_until 3 has_record; then
    pass "an edit is kept in a recovery record within a second"
else
    fail "no recovery record after an edit"
fi
close_app "closed with an edit"
if has_record; then pass "the record outlives the close"; else fail "the record went with the close"; fi
old=$(find "$records" -maxdepth 1 -name '*.rec')

start_app
if wait_until 5 has_record && [ ! -e "$old" ]; then
    pass "the next start took the record over as its own"
else
    fail "the record was not taken over ($(ls "$records"))"
fi
name_is "$original" && pass "the file itself is untouched" || fail "the file changed without a save"
keys ctrl+z
if wait_until 3 no_record; then
    pass "Ctrl+Z undid the restored edit: the profile is as saved, no record"
else
    fail "Ctrl+Z left the restored profile modified"
fi
keys ctrl+shift+z
wait_until 3 has_record || fail "Ctrl+Shift+Z did not bring the edit back"
keys ctrl+s
if wait_until 5 name_is "Recovered"; then
    pass "the restored edit was saved into $profile"
else
    fail "the saved name is \"$(full_name "$profile")\", not \"Recovered\""
fi
wait_until 3 no_record && pass "saving removed the record" || fail "the record outlived the save"

# --- 2: killed after an edit ------------------------------------------------------
type_name "Killed"
sleep 1.5
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=
has_record && pass "a record was there when the program was killed" || fail "no record at the kill"
start_app
keys ctrl+s
if wait_until 5 name_is "Killed"; then
    pass "the edit typed before the kill came back and was saved"
else
    fail "after the kill the saved name is \"$(full_name "$profile")\", not \"Killed\""
fi

# --- 3: saved, closed, started: nothing restored ------------------------------
wait_until 3 no_record || fail "the record outlived the save"
close_app "closed after a save"
stamp=$(stat -c %Y.%s "$profile")
start_app
no_record && pass "nothing to restore after a save" || fail "a record appeared after a clean start"
keys ctrl+s
sleep 1
[ "$(stat -c %Y.%s "$profile")" = "$stamp" ] && pass "the start is unmodified: Ctrl+S writes nothing" ||
    fail "Ctrl+S wrote the file after a clean start"
close_app "closed unmodified"

# --- 4: a damaged record --------------------------------------------------------
mkdir -p "$records"
printf 'VandrelRecovery\ndamaged' >"$records/1-2-3.rec"
start_app
if wait_window '^Error$' 10; then
    pass "a damaged record is reported"
    xdotool windowactivate --sync "$found" 2>/dev/null
    keys Return
else
    fail "no message about the damaged record"
fi
aside=$(find "$records" -maxdepth 1 -name '1-2-3.damaged-*' | head -n1)
if [ -n "$aside" ] && [ "$(cat "$aside")" = "$(printf 'VandrelRecovery\ndamaged')" ] && no_record; then
    pass "the damaged record was renamed aside, not deleted"
else
    fail "the damaged record was not set aside ($(ls "$records"))"
fi
app_alive && find_titled '^Vandrel$' >/dev/null && pass "the start went on" || fail "the program did not go on"
close_app "closed after the damaged record"

say "$nfail failure(s)"
[ "$nfail" -eq 0 ]
