#!/usr/bin/env bash
# Runs a widget test on a private X server with Qt's X11 platform, for the
# behaviour that only the X11 platform has (its key bindings: Ctrl+K deletes to
# the end of a line there). Xvfb picks a free display itself.
set -euo pipefail
out=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$out" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$out"' EXIT
for _ in $(seq 100); do
    [ -s "$out" ] && break
    sleep 0.1
done
display=$(head -n 1 "$out")
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
# Nothing of the caller's desktop: no session bus, no accessibility bridge
# (whose bus connection libdbus never frees, which the leak checker reports).
DISPLAY=:$display QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1 \
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/no-session-bus "$@"
