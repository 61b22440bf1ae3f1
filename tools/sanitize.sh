#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (Debug) and runs every test headless. Any
# sanitizer report fails the test it happens in.
#
#   tools/sanitize.sh            all tests
#   tools/sanitize.sh -R frame   only the tests whose name matches (ctest -R)
#
# Environment: BUILD_DIR (default build-asan), CXX (default g++).
# Leak detection is on and nothing is suppressed: Qt and the libraries under
# it (fontconfig, xcb, PulseAudio) leave no leak reports at exit on Debian 12,
# offscreen or on Xvfb. Should one appear on another system, suppress it with
# LSAN_OPTIONS=suppressions=<file> naming that library only, never ours.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-asan}
start=$SECONDS

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER="${CXX:-g++}" \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DVANDREL_BENCH=OFF -DVANDREL_FUZZ=OFF -DVANDREL_WERROR="${VANDREL_WERROR:-ON}" >/dev/null
cmake --build "$build" -j"$(nproc)"
echo "sanitize.sh: built in $((SECONDS - start)) s"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
rc=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 900 "$@" || rc=$?
echo "sanitize.sh: done in $((SECONDS - start)) s"
exit $rc
