#!/usr/bin/env bash
# Installs what the tests need, builds everything with warnings as errors and
# runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh test
export QT_QPA_PLATFORM=offscreen
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANDREL_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j2
