#!/usr/bin/env bash
# Configures and builds Vandrel into build/, then stages the program beside a
# copy of files/ and the compiled help in stage/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -rf stage
mkdir -p stage
cp "$build/app/vandrel" "$build/app/vandrel_voice.so" stage/
cp -r files stage/files
[ -f "$build/vandrel.chm" ] && cp "$build/vandrel.chm" stage/
echo "staged in $(pwd)/stage"
