#!/usr/bin/env bash
# Installs what the tests need, builds everything with warnings as errors and
# runs every test headless: the format and static checks (tools/lint.sh), the
# unit and widget tests, the end-to-end test of
# the built program under Xvfb, a first run from a clean clone through
# tools/run.sh, the fuzz targets for a bounded time, the
# whole suite again built with AddressSanitizer and UndefinedBehaviorSanitizer,
# and last the Debian package, built, checked, installed, run and removed (as
# root: it installs the package and adds a test user).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh test
export QT_QPA_PLATFORM=offscreen
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANDREL_WERROR=ON \
    -DVANDREL_TESTS=ON -DVANDREL_BENCH=ON >/dev/null # tools/run.sh may have left them off
cmake --build "$build" -j"$(nproc)"
BUILD_DIR=$build LINT_JOBS=$(nproc) tools/lint.sh
ctest --test-dir "$build" --output-on-failure -j2

# A new player's first run, from a clean clone of the committed tree: the
# README's tools/run.sh builds (a build of its own), stages and starts the
# editor, which opens, edits and saves a profile.
tests/e2e/run_firstrun.sh "$build/screenshots/firstrun"

BUILD_DIR=build-fuzz tools/fuzz.sh
BUILD_DIR=build-asan tools/sanitize.sh

deb=$(tools/package.sh)
sudo=
[ "$(id -u)" -ne 0 ] && sudo=sudo
$sudo tests/package/run_package_test.sh "$deb"
