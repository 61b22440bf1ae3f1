#!/usr/bin/env bash
# Runs a command with a private PulseAudio daemon whose only output is a null
# sink, so sound can be checked on a machine without a sound card.
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
export PULSE_RUNTIME_PATH=$runtime/pulse
cleanup() { pulseaudio --kill >/dev/null 2>&1 || true; rm -rf "$runtime"; }
trap cleanup EXIT
pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit -n \
    --load="module-null-sink sink_name=vandrel_null" \
    --load="module-native-protocol-unix" --log-target=stderr 2>/dev/null
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null
"$@"
