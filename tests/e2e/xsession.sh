# Sourced by the end-to-end scripts: a private X server with a window manager.
# Needs $tmp (the run's folder) and a `pids` array the caller's clean-up kills.

# Waits until a command succeeds: wait_until SECONDS COMMAND...
wait_until() {
    local limit=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@"; do
        [ "$(date +%s%N)" -ge "$limit" ] && return 1
        sleep 0.1
    done
}
file_not_empty() { [ -s "$1" ]; }
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# start_x WIDTH HEIGHT: Xvfb on a display it picks itself, exported as DISPLAY,
# and openbox on it. Prints why and returns 1 when either does not come up.
start_x() {
    Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp -noreset 3>"$tmp/display" \
        >"$tmp/xvfb.log" 2>&1 &
    pids+=($!)
    wait_until 15 file_not_empty "$tmp/display" || { echo "FAIL: Xvfb did not start"; return 1; }
    export DISPLAY=:$(head -n1 "$tmp/display")
    wait_until 10 xdpyinfo >/dev/null 2>&1 || { echo "FAIL: no X server on $DISPLAY"; return 1; }
    openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
    pids+=($!)
    wait_until 15 wm_running || { echo "FAIL: the window manager did not start"; return 1; }
}
