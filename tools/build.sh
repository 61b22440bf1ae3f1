#!/usr/bin/env bash
# Configures and builds Vandrel into build/, then stages the program beside a
# copy of files/ and the compiled help in stage/.
#
#   tools/build.sh            everything: the program, its help, the tests and
#                             benchmarks
#   tools/build.sh --program  only what the program needs to run: the editor
#                             (vandrel), the command-line tool
#                             (vandrel-profile) and the help (vandrel_help); the tests
#                             and benchmarks are left out of the configuration,
#                             so their libraries need not be installed
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
if [ "${1:-}" = --program ]; then
    options=(-DVANDREL_TESTS=OFF -DVANDREL_BENCH=OFF)
    targets=(--target vandrel vandrel-profile)
    # The help target exists only where chmcmd was found.
    command -v chmcmd >/dev/null && targets+=(vandrel_help)
else
    options=(-DVANDREL_TESTS=ON -DVANDREL_BENCH=ON)
    targets=()
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
rm -rf stage
mkdir -p stage
cp "$build/app/vandrel" "$build/app/vandrel_voice.so" "$build/cli/vandrel-profile" stage/
cp -r files stage/files
[ -f "$build/vandrel.chm" ] && cp "$build/vandrel.chm" stage/
echo "staged in $(pwd)/stage"
