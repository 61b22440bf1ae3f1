#!/usr/bin/env bash
# A new player's first run, from a clean clone: the committed source tree is
# cloned into a temporary folder (with ../shared beside it, as CI has it), the
# README's command tools/run.sh installs, builds, stages into stage/ and
# starts the editor on a private X server; a profile is opened through "Файл >
# Открыть…", its strength edited and saved, and the staged vandrel-profile
# shows the saved value; the bytes the save replaced are in a backup. The
# editor is closed through "Файл > Выход"; everything the run made goes.
#
# A full build of the program: too slow for ctest, run by tools/test.sh.
# ccache is used where it is installed, with the caller's cache.
#
# Usage: run_firstrun.sh SCREENSHOT_FOLDER
# VANDREL_SHARED_DIR names the folder that CI has as ../shared, where it is elsewhere.
set -uo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 SCREENSHOT_FOLDER" >&2
    exit 2
fi
src=$(git -C "$(dirname "${BASH_SOURCE[0]}")" rev-parse --show-toplevel) || exit 1

# The clone, made before the session's private home replaces the caller's.
base=$(mktemp -d /tmp/vandrel-firstrun.XXXXXX)
clone=$base/vandrel
# The tree may belong to another user than the one running the tests (CI as
# root): it is the tree this script came from, so it is trusted.
if ! git -c safe.directory="$src" clone -q "$src" "$clone"; then
    echo "FAIL: git clone of $src did not succeed"
    rm -rf "$base"
    exit 1
fi
# The game's facts beside the source tree (VANDREL_SHARED_DIR elsewhere).
shared=${VANDREL_SHARED_DIR:-$src/../shared}
if [ ! -d "$shared" ]; then
    echo "FAIL: no $shared beside the source tree"
    rm -rf "$base"
    exit 1
fi
ln -s "$(readlink -f "$shared")" "$base/shared"
build_args=
if command -v ccache >/dev/null; then
    # Paths under the clone's folder hashed relative to it, so that one run's
    # objects serve the next clone.
    export CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)} CCACHE_BASEDIR=$base CCACHE_NOHASHDIR=1
    build_args=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

# The program is started by the clone's tools/run.sh.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$clone/tools/run.sh" "$clone/files" "$1"
run_log=$tmp/run.log
firstrun_cleanup() {
    local status=$?
    # run.sh and what it started (the build, then the editor) are one process group.
    [ -n "$app_pid" ] && kill -- -"$app_pid" 2>/dev/null
    app_pid=
    [ "$status" -ne 0 ] && [ -f "$run_log" ] && tail -n 30 "$run_log"
    rm -rf "$base"
    (exit "$status")
    cleanup
}
trap firstrun_cleanup EXIT
start_desktop 1024 768

work=$tmp/profiles
mkdir -p "$work"
$imp profile "$work/hero.dat"
cp "$work/hero.dat" "$tmp/hero.input"

# tools/run.sh as the README gives it, in its own process group; it ends by
# running the editor in its own place.
(cd "$clone" && unset BUILD_DIR && CMAKE_ARGS=$build_args exec setsid tools/run.sh) \
    >"$run_log" 2>&1 &
app_pid=$!
staged_or_gone() { grep -q '^staged in ' "$run_log" || ! app_alive; }
build_started=$(date +%s)
wait_until 1500 staged_or_gone
if ! grep -q '^staged in ' "$run_log"; then
    fail "tools/run.sh did not build and stage the program"
    exit 1
fi
pass "tools/run.sh installed, built and staged in $(($(date +%s) - build_started))s"
for f in vandrel vandrel_voice.so vandrel-profile files/IMP_default.dat; do
    [ -e "$clone/stage/$f" ] || fail "stage/ holds no $f"
done
if ! wait_window '^Vandrel$' 60; then
    fail "tools/run.sh started no window titled \"Vandrel\""
    exit 1
fi
MAIN=$found_id
if [ "$(readlink -f "/proc/$app_pid/exe")" = "$(readlink -f "$clone/stage/vandrel")" ] &&
    [ "$(readlink -f "/proc/$app_pid/cwd")" = "$(readlink -f "$clone/stage")" ]; then
    pass "the editor runs as stage/vandrel, started in stage/"
else
    fail "the window is not of stage/vandrel started in stage/"
fi
activate_main
park_mouse
check_no_box "the first start" && pass "the first start showed no message"

# "Файл > Открыть…": the menu's second entry.
click_menu 24
sleep 0.4
keys Down Down Return
park_mouse
file_dialog "Открыть IMP-файл" "$work/hero.dat" 01-open-dialog
check_no_box "opening hero.dat" && pass "hero.dat opened without a message"

# Strength: 77, then Tab; Ctrl+S saves over the file opened.
click_page "${SilEditAt[@]}"
keys ctrl+a
type_text "77"
keys Tab
park_mouse
shot "$MAIN" 02-edited
keys ctrl+s
$imp expected "$tmp/hero.input" "$tmp/expected.dat" --byte 304=77
check_file "$tmp/expected.dat" "$work/hero.dat" "Ctrl+S"
check_no_box "Ctrl+S" && pass "Ctrl+S showed no message"

shown=$("$clone/stage/vandrel-profile" show "$work/hero.dat" 2>&1)
if grep -qx 'Сила = 77' <<<"$shown"; then
    pass "stage/vandrel-profile show prints \"Сила = 77\" for the saved file"
else
    fail "stage/vandrel-profile show does not print \"Сила = 77\":"
    say "$shown"
fi

# No settings file in stage/ yet: the backup is in the user's own folder.
backups=$XDG_DATA_HOME/vandrel/backups
backup=
for f in "$backups"/hero-*.dat; do
    cmp -s "$f" "$tmp/hero.input" && backup=$f
done
if [ -n "$backup" ] && grep -qxF "$work/hero.dat" "$backup.from" 2>/dev/null; then
    pass "the bytes replaced are in $backup, its origin $work/hero.dat"
else
    fail "no backup of the original hero.dat in $backups:"
    ls -la "$backups" 2>&1
fi

# "Файл > Выход": the menu's last entry.
activate_main
click_menu 24
sleep 0.4
keys Up Return
end_app "Файл > Выход"
finish
