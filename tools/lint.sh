#!/usr/bin/env bash
# The tree's habits: every tracked C++ file as .clang-format lays it out, and
# the program's sources (not the tests, benchmarks, fuzz targets or tools)
# clean under the checks in .clang-tidy. Needs a configured build folder with
# compile_commands.json (the default build/, or BUILD_DIR) whose generated
# files are built; the top CMakeLists.txt always exports it.
# Usage: tools/lint.sh [format|tidy]   (default: both)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
what=${1:-all}

if [ "$what" != tidy ]; then
  echo "lint: clang-format"
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
fi
[ "$what" = format ] && exit 0

echo "lint: clang-tidy"
[ -f "$build/compile_commands.json" ] ||
  { echo "lint: no $build/compile_commands.json: configure the build first" >&2; exit 1; }
mapfile -t sources < <(git ls-files '*.cpp' | grep -Ev '^(tests|bench|fuzz|tools)/' |
                       sed "s|^|$PWD/|; s|[.+]|\\\\&|g; s|\$|\$|")
run-clang-tidy -p "$build" -j"${LINT_JOBS:-2}" -quiet "${sources[@]}" >"$build/clang-tidy.log" 2>&1 ||
  { grep -E 'warning:|error:' "$build/clang-tidy.log" >&2 || cat "$build/clang-tidy.log" >&2; exit 1; }
echo "lint: clean"
