# Sourced by the scripts that run the built program as on a desktop (the
# end-to-end runs, the screen-reader pass, the package test, tools/bench.sh,
# the X server and sound wrappers of the unit tests): a private session of
# their own, nothing of the caller's desktop.
#
#   wait_until SECONDS COMMAND...  until the command succeeds; 1 on time-out
#   private_env              HOME, XDG folders and runtime folder under $tmp,
#                            C.UTF-8, no platform or session manager inherited
#   start_x WIDTH HEIGHT     Xvfb on a display it picks itself (-displayfd),
#                            exported as DISPLAY, and openbox on it
#   start_xserver W H        the X server alone, no window manager
#   start_dbus [--a11y]      a private D-Bus session, exported as
#                            DBUS_SESSION_BUS_ADDRESS; --a11y adds the AT-SPI
#                            accessibility bus (its launcher on that session)
#   no_dbus                  no session bus and no accessibility bridge
#   start_sound              PulseAudio whose only output is the null sink
#                            "null_sink", the default one; PULSE_SERVER exported
#   session_env              prints DISPLAY=... and the session's other
#                            variables, one a line, for `env -i` when the
#                            program runs as another user
#   stop_session             ends what the start_* functions started
#
# The caller sets $tmp (a folder for the session's logs and sockets) first.
# Every process started is added to the array `pids`, which a caller may use
# for its own processes too; stop_session ends them, the last started first.
# A start_* function prints "FAIL: ..." and returns 1 when what it starts does
# not come up.

pids=(${pids[@]+"${pids[@]}"})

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

private_env() {
    export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share
    export XDG_RUNTIME_DIR=$tmp/xdg GSETTINGS_BACKEND=memory LC_ALL=C.UTF-8
    unset QT_QPA_PLATFORM SESSION_MANAGER AT_SPI_BUS_ADDRESS
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

start_xserver() {
    local out
    out=$(mktemp "$tmp/display.XXXXXX")
    Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp -noreset 3>"$out" \
        >>"$tmp/xvfb.log" 2>&1 &
    pids+=($!)
    wait_until 15 file_not_empty "$out" || { echo "FAIL: Xvfb did not start"; return 1; }
    export DISPLAY=:$(head -n1 "$out")
    wait_until 10 xdpyinfo >/dev/null 2>&1 || { echo "FAIL: no X server on $DISPLAY"; return 1; }
}

start_x() {
    start_xserver "$1" "$2" || return 1
    openbox --sm-disable >>"$tmp/openbox.log" 2>&1 &
    pids+=($!)
    wait_until 15 wm_running || { echo "FAIL: the window manager did not start"; return 1; }
}

a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        2>/dev/null | grep -q 'unix:'
}
start_dbus() {
    rm -f "$tmp/dbus-address"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$tmp/dbus-address" \
        >"$tmp/dbus.log" 2>&1 &
    pids+=($!)
    wait_until 15 file_not_empty "$tmp/dbus-address" || { echo "FAIL: no D-Bus session"; return 1; }
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$tmp/dbus-address")
    export DBUS_SESSION_BUS_ADDRESS
    unset NO_AT_BRIDGE
    [ "${1:-}" = --a11y ] || return 0
    # The launcher of the accessibility bus, whose registry it starts on first use.
    local launcher
    for launcher in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher ""; do
        [ -x "$launcher" ] && break
    done
    [ -n "$launcher" ] || { echo "FAIL: at-spi-bus-launcher is missing (at-spi2-core)"; return 1; }
    "$launcher" --launch-immediately >"$tmp/at-spi.log" 2>&1 &
    pids+=($!)
    wait_until 20 a11y_bus_up || { echo "FAIL: the accessibility bus did not start"; return 1; }
}

# An address where no bus listens, so that nothing reaches the caller's bus.
no_dbus() { export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/no-session-bus NO_AT_BRIDGE=1; }

pulse_up() { pactl info >/dev/null 2>&1; }
start_sound() {
    export PULSE_RUNTIME_PATH=$tmp/pulse PULSE_SERVER=unix:$tmp/pulse/native
    mkdir -p "$PULSE_RUNTIME_PATH"
    chmod 700 "$PULSE_RUNTIME_PATH"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        -L module-native-protocol-unix -L "module-null-sink sink_name=null_sink" \
        --log-target=file:"$tmp/pulseaudio.log" >/dev/null 2>&1 &
    pids+=($!)
    wait_until 15 pulse_up || { echo "FAIL: PulseAudio did not start"; return 1; }
    pactl set-default-sink null_sink >/dev/null 2>&1 || true
}

session_env() {
    local name
    for name in DISPLAY DBUS_SESSION_BUS_ADDRESS NO_AT_BRIDGE PULSE_SERVER; do
        [ -n "${!name+set}" ] && printf '%s=%s\n' "$name" "${!name}"
    done
    return 0
}

stop_session() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null
    return 0
}
