#!/usr/bin/env bash
# Runs a command with a private PulseAudio daemon whose only output is a null
# sink, so sound can be checked on a machine without a sound card.
set -euo pipefail
tmp=$(mktemp -d)
source "$(dirname "$0")/../e2e/xsession.sh"
trap 'stop_session; rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR=$tmp
start_sound >&2
"$@"
