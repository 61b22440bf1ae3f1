#!/usr/bin/env bash
# Runs a widget test on a private X server with Qt's X11 platform, for the
# behaviour that only the X11 platform has (its key bindings: Ctrl+K deletes to
# the end of a line there). Xvfb picks a free display itself.
set -euo pipefail
tmp=$(mktemp -d)
source "$(dirname "$0")/../e2e/xsession.sh"
trap 'stop_session; rm -rf "$tmp"' EXIT
start_xserver 1280 1024 >&2
# Nothing of the caller's desktop: no session bus, no accessibility bridge
# (whose bus connection libdbus never frees, which the leak checker reports).
no_dbus
QT_QPA_PLATFORM=xcb "$@"
