#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (ASan + UBSan), replays the
# kept crash inputs of fuzz/regressions/<target>/, then fuzzes each target for
# a bounded time, starting from the generated seed corpus.
#
#   tools/fuzz.sh                 all targets, FUZZ_SECONDS (60) each
#   tools/fuzz.sh ini_fuzz        one target
#
# Environment: FUZZ_SECONDS (per target), FUZZ_JOBS (targets at once, default
# the number of cores), BUILD_DIR (default build-fuzz).
# Exits non-zero when a target crashes, leaks, times out or runs out of memory;
# the input that did it is left in $BUILD_DIR/fuzz/artifacts/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
build=${BUILD_DIR:-build-fuzz}
all_targets=(profile_fuzz catalog_fuzz ini_fuzz text_fuzz slf_fuzz sti_fuzz savegame_fuzz)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
# Inputs much larger than a file of each kind only slow the search down.
declare -A max_len=([profile_fuzz]=1024 [catalog_fuzz]=4096 [ini_fuzz]=2048 [text_fuzz]=8192 [slf_fuzz]=4096 [sti_fuzz]=4096
    [savegame_fuzz]=160000)

if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ not found (tools/install-deps.sh test installs it)" >&2
    exit 2
fi

start=$SECONDS
CC=clang CXX=clang++ cmake -S . -B "$build" \
    -DVANDREL_FUZZ=ON -DVANDREL_GUI=OFF -DVANDREL_TESTS=OFF -DVANDREL_BENCH=OFF \
    -DVANDREL_WERROR="${VANDREL_WERROR:-ON}" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" fuzz_seeds
echo "fuzz.sh: built in $((SECONDS - start)) s"

out=$root/$build/fuzz
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A smaller quarantine keeps three targets at once well inside the RSS limit.
# The resident set still grows by some hundred MiB a minute: ASan keeps every
# distinct allocation stack, and stacks through Qt (built without frame
# pointers) come out of the fast unwinder in ever new variants. No leak.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64}
common=(-rss_limit_mb=2048 -timeout=10 -print_final_stats=1)
failed=()

# 1. The kept crash inputs, each run once.
for t in "${targets[@]}"; do
    inputs=()
    if [ -d "fuzz/regressions/$t" ]; then
        while IFS= read -r -d '' f; do inputs+=("$f"); done < <(
            find "fuzz/regressions/$t" -type f ! -name 'README*' ! -name '.gitkeep' -print0 | sort -z)
    fi
    [ ${#inputs[@]} -eq 0 ] && continue
    echo "fuzz.sh: $t: replaying ${#inputs[@]} kept input(s)"
    if ! "$out/$t" "${common[@]}" "${inputs[@]}" >"$out/$t.regressions.log" 2>&1; then
        echo "fuzz.sh: $t FAILED on a kept input:" >&2
        grep -E 'Running:|ERROR|SUMMARY|check failed|runtime error' "$out/$t.regressions.log" >&2 || true
        failed+=("$t (regressions)")
    fi
done

# 2. Fuzzing, FUZZ_JOBS targets at a time. New inputs go to the build
# folder's corpus; the seeds are read only.
# Each run leaves its exit status in a file: a job that `wait -n` has
# already collected cannot be asked again.
run_one() {
    local t=$1 status=0
    mkdir -p "$out/corpus/$t" "$out/artifacts/$t"
    "$out/$t" "${common[@]}" -max_total_time="$seconds" -max_len="${max_len[$t]:-4096}" \
        -artifact_prefix="$out/artifacts/$t/" \
        "$out/corpus/$t" "$out/seeds/$t" >"$out/$t.log" 2>&1 || status=$?
    echo "$status" >"$out/$t.status"
}
for t in "${targets[@]}"; do
    rm -f "$out/$t.status"
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    echo "fuzz.sh: $t: fuzzing for ${seconds} s"
    run_one "$t" &
done
wait
for t in "${targets[@]}"; do
    if [ "$(cat "$out/$t.status" 2>/dev/null)" = 0 ]; then
        { grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|^Done' "$out/$t.log" || true; } |
            tr -s ' \n' ' ' | sed "s/^/fuzz.sh: $t: /"
        echo
    else
        echo "fuzz.sh: $t FAILED; log: $out/$t.log" >&2
        grep -E -A30 'ERROR|check failed|runtime error' "$out/$t.log" | head -60 >&2 || true
        ls "$out/artifacts/$t/" >&2
        echo "fuzz.sh: keep the input above in fuzz/regressions/$t/ once understood" >&2
        failed+=("$t")
    fi
done

echo "fuzz.sh: done in $((SECONDS - start)) s"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz.sh: failures: ${failed[*]}" >&2
    exit 1
fi
