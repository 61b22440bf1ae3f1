#!/usr/bin/env bash
# End-to-end run of the installed editor: the program installed with
# `cmake --install` into a temporary prefix: its desktop entry passes
# desktop-file-validate, its icons are there at each size, and it starts from
# the entry's folder and command, reads its template, plays a voice through
# its voice module, opens the guide in the registered CHM viewer (xdg-open,
# xchm) on F1 and leaves vandrel.ini in that folder.
#
# Usage: run_installed.sh VANDREL_EXECUTABLE FILES_FOLDER SCREENSHOT_FOLDER
# (common.sh lists the tools it needs; this run also desktop-file-validate,
# pngtopam/pamfile (netpbm) and xchm). The executable's build folder must
# hold everything `cmake --install` installs, the help vandrel.chm included.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
start_desktop 1024 768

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

finish
