#!/usr/bin/env bash
# The Debian package, checked as a distribution would and tested as installed:
# lintian, desktop-file-validate and appstreamcli on the package; then it is
# installed with apt-get, started from its desktop entry as an unprivileged
# user with a fresh home on a private X server (Xvfb, openbox), driven with
# xdotool (open a profile, edit the full name, Ctrl+S, F1, Alt+F4), and
# removed with apt-get purge.
#
# Usage (as root; it installs and removes the package vandrel and keeps a
# user vandrel-check): run_package_test.sh PACKAGE.deb
#
# After the install the voice module must stand beside the program with its
# libraries installed.
# Run 1: the desktop entry's command in the user's home: the program must come
# up without a message, its open dialog must start in the home folder (the
# profile's bare name opens ~/hero.dat), it must save the profile, open the
# guide in xchm, and leave vandrel.ini in ~/.local/share/vandrel, beside links
# to the shipped files.
# Run 2: `vandrel hero.dat` with XDG_DATA_HOME set, where the user keeps a
# files folder of their own: it must stay, the program must start in that
# folder and keep the home folder as the dialogs' folder. The program reads no
# command line: the launcher says so, and the window shows the untitled
# template (a Save asks for a name) with hero.dat left as it was.
# Throughout, nothing may be written under /usr; after the purge nothing of
# the package may be left, and the user's folder must still be there.
set -uo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 PACKAGE.deb" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: installs a package and adds a user: run it as root" >&2
    exit 2
fi
deb=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
started=$(date +%s)

npass=0
nfail=0
say() { printf '%s\n' "$*"; }
pass() { say "PASS: $*"; npass=$((npass + 1)); }
fail() { say "FAIL: $*"; nfail=$((nfail + 1)); }

for tool in lintian desktop-file-validate appstreamcli apt-get useradd setpriv Xvfb openbox \
            xdotool xwininfo xprop xdpyinfo python3; do
    command -v "$tool" >/dev/null || { say "FAIL: $tool is not installed"; exit 1; }
done

user=vandrel-check
tmp=$(mktemp -d /tmp/vandrel-package.XXXXXX)
chmod 755 "$tmp" # the user's home is inside
# The X server and window manager; stop_session ends them.
source "$source_dir/tests/e2e/xsession.sh"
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

###############################################################################
say "== the package: $(basename "$deb")"

contents=$tmp/contents
dpkg-deb -x "$deb" "$contents"
entry=usr/share/applications/vandrel.desktop
# Every warning is fixed, so a new one fails here as an error does.
if lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1; then
    pass "lintian reports no error or warning"
else
    fail "lintian:"
    cat "$tmp/lintian.log"
fi
if out=$(desktop-file-validate "$contents/$entry" 2>&1) && [ -z "$out" ]; then
    pass "desktop-file-validate accepts vandrel.desktop"
else
    fail "desktop-file-validate: ${out:-failed}"
fi
# The metainfo with the desktop entry it names as launchable.
if appstreamcli validate-tree --no-net "$contents" >"$tmp/appstream.log" 2>&1; then
    pass "appstreamcli validate-tree accepts the metainfo and the entry"
else
    fail "appstreamcli validate-tree:"
    cat "$tmp/appstream.log"
fi

###############################################################################
say "== install"

export DEBIAN_FRONTEND=noninteractive
# A package left installed by an earlier run would make the install a no-op.
if dpkg-query -W -f='${Status}' vandrel 2>/dev/null | grep -q 'ok installed'; then
    apt-get purge -y -qq vandrel >/dev/null 2>&1
fi
if apt-get install -y -qq "$deb" >"$tmp/install.log" 2>&1; then
    pass "apt-get install $(basename "$deb")"
else
    fail "apt-get install failed:"
    cat "$tmp/install.log"
    exit 1
fi
dpkg -L vandrel >"$tmp/package-files.txt"
# The voice module is loaded from the executable's folder on the first play.
module=/usr/lib/vandrel/vandrel_voice.so
if [ -f "$module" ] && ! ldd "$module" | grep -q 'not found'; then
    pass "$module is beside the program, its libraries installed"
else
    fail "$module is missing or lacks libraries: $(ldd "$module" 2>&1 | grep 'not found')"
fi

# The command-line tool runs without a display, with its manual page.
if grep -qx /usr/share/man/man1/vandrel-profile.1.gz "$tmp/package-files.txt" &&
    env -u DISPLAY vandrel-profile show /usr/share/vandrel/files/IMP_default.dat \
        >"$tmp/profile-text.txt" 2>&1 &&
    head -n1 "$tmp/profile-text.txt" | grep -qx 'IMP-профиль Vandrel, текст 1'; then
    pass "vandrel-profile shows the shipped template as text; its manual page is installed"
else
    fail "vandrel-profile: $(head -n3 "$tmp/profile-text.txt" 2>&1)"
fi

# A user of its own with a fresh, empty home for every run.
home=$tmp/home
id "$user" >/dev/null 2>&1 || useradd --user-group --no-create-home --shell /bin/sh "$user"
# (refused while a process of the user's is left from an aborted run; the
# programs go by $HOME, which is set below, all the same)
usermod -d "$home" "$user" 2>/dev/null || say "NOTE: $user's home stays $(getent passwd "$user" | cut -d: -f6)"
mkdir -p "$home" "$tmp/xdg"
imp="python3 $source_dir/tests/e2e/impfile.py"
$imp profile "$home/hero.dat"
$imp expected "$home/hero.dat" "$tmp/expected.dat" --name "John Smith"
chown -R "$user:" "$home" "$tmp/xdg"
chmod 700 "$tmp/xdg"
data=$home/.local/share/vandrel

# X server and window manager: root's; the user's program connects to them.
# No session bus: the user has none.
start_x 1024 768 || exit 1
no_dbus

# Nothing may be written under /usr from here on.
touch "$tmp/installed.stamp"

###############################################################################
# Window helpers.

MAIN=
windows() { # visible, managed windows: "id<TAB>title"
    local id
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && continue
        printf '%s\t%s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
}
found_id=
find_into() {
    found_id=$(windows | awk -F'\t' -v re="$1" '$2 ~ re { print $1; f = 1; exit } END { exit !f }')
}
wait_window() { found_id=; wait_until "$2" find_into "$1"; } # REGEX SECONDS
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
not_viewable() { ! is_viewable "$1"; }
keys() { xdotool key --delay 60 "$@"; }
activate_main() { xdotool windowactivate --sync "$MAIN" 2>/dev/null; sleep 0.2; }

# Windows other than the main one: error and question boxes nobody asked for.
check_no_box() {
    local boxes id title
    boxes=$(windows | awk -F'\t' -v main="$MAIN" '$1 != main')
    [ -z "$boxes" ] && return 0
    while IFS=$'\t' read -r id title; do
        fail "$1: an unexpected window \"$title\" is open"
        xdotool windowactivate --sync "$id" 2>/dev/null
        keys Return
        wait_until 5 not_viewable "$id"
    done <<<"$boxes"
    return 1
}

# Clicks into the first page at a control's position: the page stands 3
# pixels right of and 57 below the client area's corner under the menu bar
# (the client area is 454 pixels high).
click_page() {
    local info gx gy gh
    info=$(xwininfo -id "$MAIN")
    gx=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
    gy=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
    gh=$(awk '/Height:/ { print $NF }' <<<"$info")
    xdotool mousemove --sync $((gx + 3 + $1)) $((gy + gh - 454 + 57 + $2)) click 1
}
FullNameAt=(299 60)

# start_as_user LOG [XDG_DATA_HOME] -- COMMAND...: runs the command line as the
# user, in the user's home, with a desktop session's usual variables and those
# of the session started here (display, bus).
start_as_user() {
    local log=$1 desktop
    local session=(HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/sh
        PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$tmp/xdg")
    mapfile -t desktop < <(session_env)
    session+=("${desktop[@]}")
    [ -n "$2" ] && session+=(XDG_DATA_HOME="$2")
    shift 3
    setpriv --reuid="$user" --regid="$user" --init-groups env -i "${session[@]}" \
        sh -c 'cd "$HOME" && exec "$@"' sh "$@" >"$log" 2>&1 &
    app_pid=$!
    if wait_window '^Vandrel$' 30; then
        MAIN=$found_id
        pass "the main window \"Vandrel\" appeared"
        activate_main
        return 0
    fi
    fail "the main window did not appear; open windows, then the output:"
    windows
    cat "$log"
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
    return 1
}
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
close_app() { # Alt+F4 on the main window; the program must end with status 0
    activate_main
    keys alt+F4
    if wait_until 20 app_ended; then
        wait "$app_pid"
        local status=$?
        [ "$status" -eq 0 ] && pass "Alt+F4 ended the program" ||
            fail "the program ended with status $status"
    else
        fail "Alt+F4 did not end the program"
        check_no_box "closing"
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    app_pid=
}

###############################################################################
say "== run 1: the desktop entry's command as $user"

exec_line=$(sed -n 's/^Exec=//p' "/$entry" | sed 's/ *%[fFuU]//g')
read -r -a command <<<"$exec_line"
if start_as_user "$tmp/run1.log" "" -- "${command[@]}"; then
    uid=$(awk '/^Uid:/ { print $2 }' "/proc/$app_pid/status" 2>/dev/null)
    [ "$uid" = "$(id -u "$user")" ] && pass "the program runs as $user" ||
        fail "the program runs as uid ${uid:-?}, not as $user"
    check_no_box "start-up" && pass "start-up showed no message"

    # The new user's first dialog starts in the home folder, not in the
    # program's hidden folder: the bare name finds ~/hero.dat.
    keys ctrl+o
    if wait_window '^Открыть IMP-файл' 10; then
        dialog=$found_id
        keys ctrl+a
        xdotool type --delay 40 -- "hero.dat"
        sleep 0.6 # let the file name completer settle before Enter
        keys Return
        wait_until 10 not_viewable "$dialog" || fail "the open dialog did not close"
        sleep 0.3
        check_no_box "opening hero.dat" &&
            pass "the open dialog started in $home: hero.dat opened without a message"
    else
        fail "Ctrl+O brought up no open dialog"
    fi
    activate_main
    click_page "${FullNameAt[@]}"
    keys ctrl+a
    xdotool type --delay 40 -- "John Smith"
    keys ctrl+s
    saved() { cmp -s "$tmp/expected.dat" "$home/hero.dat"; }
    if wait_until 10 saved; then
        pass "Ctrl+S saved the edited profile"
    else
        fail "hero.dat is not the edited profile:"
        $imp diff "$tmp/expected.dat" "$home/hero.dat"
    fi
    check_no_box "Ctrl+S" && pass "saving showed no message"

    guide_title=$(sed -n 's/^Title=//p' "$source_dir/help/vandrel.hhp" | tr -d '\r')
    activate_main
    keys F1
    if wait_window "$guide_title" 40; then
        viewer=$found_id
        pass "F1 opened the guide in \"$(xdotool getwindowname "$viewer")\""
        # Ended, not closed: closed, xchm saves its settings in ~/.config,
        # and says so in a box where that folder does not exist yet.
        viewer_pid=$(xdotool getwindowpid "$viewer" 2>/dev/null)
        [ -n "$viewer_pid" ] && kill "$viewer_pid"
        wait_until 10 not_viewable "$viewer" || fail "the guide's viewer did not end"
    else
        fail "F1 brought up no window titled \"$guide_title\""
    fi
    close_app

    if $imp ini "$data/vandrel.ini" "$home" >/dev/null; then
        pass "vandrel.ini is in $data, with the profile's folder as WorkDir"
    else
        fail "no valid vandrel.ini in $data"
    fi
    for name in files vandrel.chm; do
        if [ "$(readlink "$data/$name")" = "/usr/share/vandrel/$name" ]; then
            pass "$data/$name links to /usr/share/vandrel/$name"
        else
            fail "$data/$name is not a link to /usr/share/vandrel/$name"
        fi
    done
    [ "$(stat -c %U "$data/vandrel.ini" 2>/dev/null)" = "$user" ] &&
        pass "vandrel.ini belongs to $user" || fail "vandrel.ini does not belong to $user"
fi

###############################################################################
say "== run 2: a files folder of the user's own, XDG_DATA_HOME, an argument"

own=$home/own-data/vandrel
mkdir -p "$own/files"
cp -r /usr/share/vandrel/files/. "$own/files/"
echo mine >"$own/files/mine.txt"
chown -R "$user:" "$home/own-data"
cp "$home/hero.dat" "$tmp/hero-before-run2.dat"
if start_as_user "$tmp/run2.log" "$home/own-data" -- vandrel hero.dat; then
    check_no_box "start-up" && pass "start-up showed no message"
    if grep -q "аргументы командной строки не читаются" "$tmp/run2.log"; then
        pass "the launcher says that the argument is not read"
    else
        fail "the launcher said nothing of the argument: $(cat "$tmp/run2.log")"
    fi
    # No file is open: after an edit, Save asks for a name instead of writing
    # hero.dat (Save is off while nothing is modified).
    activate_main
    click_page "${FullNameAt[@]}"
    keys ctrl+a
    xdotool type --delay 40 -- "Run Two"
    keys ctrl+s
    if wait_window '^Сохранить IMP-файл' 10; then
        pass "the window holds the untitled template: Save asks for a name"
        keys Escape
        wait_until 10 not_viewable "$found_id" || fail "the save dialog did not close"
        activate_main
        keys ctrl+z # the edit taken back: nothing is left to recover
    else
        fail "Ctrl+S brought up no save dialog: a file was opened from the argument"
    fi
    if cmp -s "$home/hero.dat" "$tmp/hero-before-run2.dat"; then
        pass "hero.dat is left as it was"
    else
        fail "hero.dat was changed by a run that was given its name"
    fi
    close_app
    if [ -d "$own/files" ] && [ ! -L "$own/files" ] && [ -f "$own/files/mine.txt" ]; then
        pass "the user's own files folder is left as it was"
    else
        fail "the user's own files folder was replaced"
    fi
    [ -L "$own/vandrel.chm" ] && pass "the guide is linked beside it" ||
        fail "no link to the guide in $own"
    if $imp ini "$own/vandrel.ini" "$home" >/dev/null; then
        pass "vandrel.ini is in \$XDG_DATA_HOME/vandrel, with the home folder as WorkDir"
    else
        fail "no vandrel.ini in $own with $home as WorkDir"
    fi
fi

###############################################################################
say "== nothing written under /usr, then purge"

find /usr -newer "$tmp/installed.stamp" >"$tmp/usr-written.txt" 2>/dev/null
if [ -s "$tmp/usr-written.txt" ]; then
    fail "written under /usr while the program ran:"
    head -20 "$tmp/usr-written.txt"
else
    pass "nothing was written under /usr while the program ran"
fi

if apt-get purge -y -qq vandrel >"$tmp/purge.log" 2>&1; then
    pass "apt-get purge vandrel"
else
    fail "apt-get purge failed:"
    cat "$tmp/purge.log"
fi
# What stays of the package's list must belong to other packages (/usr,
# /usr/share, ...).
left=0
while read -r path; do
    [ "$path" = /. ] && continue
    [ -e "$path" ] || [ -L "$path" ] || continue
    if ! dpkg -S "$path" >/dev/null 2>&1; then
        [ "$left" -eq 0 ] && fail "left behind by the purge:"
        say "  $path"
        left=$((left + 1))
    fi
done <"$tmp/package-files.txt"
[ "$left" -eq 0 ] && pass "the purge left none of the package's $(wc -l <"$tmp/package-files.txt") paths"
[ -f "$data/vandrel.ini" ] && pass "the user's folder stays after the purge" ||
    fail "the purge removed the user's folder"

###############################################################################
say "package test run time: $(($(date +%s) - started))s"
say "$npass passed, $nfail failed"
[ "$nfail" -eq 0 ]
