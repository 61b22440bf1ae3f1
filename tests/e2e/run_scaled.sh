#!/usr/bin/env bash
# End-to-end run of the editor at QT_SCALE_FACTOR=2 on a screen large enough
# for it: the window twice the size, and its tool bar shows the @2x pictures,
# not blown-up small ones.
#
# Usage: run_scaled.sh VANDREL_EXECUTABLE FILES_FOLDER SCREENSHOT_FOLDER
# (common.sh lists the tools it needs; this run also pngtopam/pamenlarge).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
start_desktop 1400 1100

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

finish
