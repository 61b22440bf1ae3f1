#!/usr/bin/env bash
# The editor as a screen reader gets it: the real program on a private X
# server with a window manager (openbox), a private D-Bus session and the
# AT-SPI accessibility bus, read only through that bus (pyatspi) and driven
# only through the keyboard (xdotool). a11y_pass.py holds the task and its
# checks; this script starts everything it needs and stages the program.
#
# Usage: run_a11y.sh VANDREL_EXECUTABLE FILES_FOLDER
#
# Needs: Xvfb (xvfb), openbox, xdotool, xwininfo (x11-utils), xwd (x11-apps),
# xwdtopnm (netpbm), dbus-daemon and dbus-send (dbus), at-spi-bus-launcher
# (at-spi2-core), Debian's python3 with pyatspi (python3-pyatspi).
set -uo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 VANDREL_EXECUTABLE FILES_FOLDER" >&2
    exit 2
fi
exe=$(readlink -f "$1")
files_src=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)
# pyatspi comes with Debian's own python3, whatever else is first on PATH.
python=/usr/bin/python3

for tool in Xvfb openbox xdotool xwininfo xdpyinfo xprop xwd xwdtopnm dbus-daemon dbus-send \
            "$python"; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is not installed (tools/install-deps.sh test installs it)"
        exit 1
    fi
done
"$python" -c 'import pyatspi' 2>/dev/null ||
    { echo "FAIL: pyatspi is missing (python3-pyatspi)"; exit 1; }
[ -x "$exe" ] || { echo "FAIL: no program at $exe"; exit 1; }

tmp=$(mktemp -d /tmp/vandrel-a11y.XXXXXX)
# The X server, window manager and buses; stop_session ends them.
source "$here/xsession.sh"
status=1
cleanup() {
    stop_session
    if [ "$status" -eq 0 ]; then
        rm -rf "$tmp"
    else
        echo "the run's files are kept in $tmp"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A private environment: nothing of the caller's desktop or settings. The
# accessibility bridge must be on, as a screen reader turns it on.
private_env
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export PYTHONDONTWRITEBYTECODE=1 # the pass imports impfile.py: nothing written beside it

start_x 1024 768 || exit 1
start_dbus --a11y || exit 1
echo "display $DISPLAY, window manager openbox, accessibility bus on a private D-Bus session"

# The program's folder, as the end-to-end runs stage it (common.sh);
# stand-ins for data files that have not been made.
app=$tmp/app
mkdir -p "$app/files" "$tmp/profiles"
cp -r "$files_src/." "$app/files/" 2>/dev/null
imp="$python $here/impfile.py"
[ -f "$app/files/IMP_default.dat" ] || $imp profile "$app/files/IMP_default.dat"
[ -f "$app/files/Itemdesc.edt" ] || $imp catalog "$app/files/Itemdesc.edt" --count 351 --label "Предмет"
[ -f "$app/files/Itmdsc25.edt" ] || $imp catalog "$app/files/Itmdsc25.edt" --count 351 --label "Предмет"

"$python" "$here/a11y_pass.py" "$exe" "$app" "$tmp/profiles" "$tmp"
status=$?
exit $status
