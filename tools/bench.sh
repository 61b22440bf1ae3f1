#!/usr/bin/env bash
# Builds vandrel_bench (optimised) and prints the figures: cold start and peak
# memory of the editor beside an empty main window (and one with a label, the
# least window that loads the font database), each in fresh processes,
# then the Google Benchmark table (start-up in-process, ReadImp, WriteImp).
# Prints the targets beside the figures; judges nothing, always exits 0 once
# the benchmarks ran.
#
#   tools/bench.sh [benchmark options]     e.g. --benchmark_filter=ReadImp
#
# Environment: BUILD_DIR (default build-bench), COLD_RUNS (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-bench}
runs=${COLD_RUNS:-5}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANDREL_BENCH=ON -DVANDREL_GUI=ON \
    >/dev/null
cmake --build "$build" -j"$(nproc)" --target vandrel_bench >/dev/null
bench=$build/bench/vandrel_bench
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== Cold start, fresh process each (QApplication to window shown), $runs runs"
for _ in $(seq "$runs"); do
    for what in empty label editor; do
        "$bench" --once=$what 2>/dev/null | tee -a "$tmp/$what.txt"
    done
done
for what in empty label editor; do
    awk '{ for (i = 1; i < NF; ++i) if ($i == "start") print $(i + 1) }' "$tmp/$what.txt" | median >"$tmp/$what.start"
    awk '{ for (i = 1; i < NF; ++i) if ($i == "maxrss") print $(i + 1) }' "$tmp/$what.txt" | median >"$tmp/$what.rss"
done

echo
echo "== Benchmarks"
"$bench" --benchmark_out="$tmp/table.csv" --benchmark_out_format=csv "$@" 2>/dev/null
# real_time of a benchmark from the CSV, in its own unit.
real_time() { awk -F, -v n="\"$1\"" '$1 == n { print $3 " " $5 }' "$tmp/table.csv"; }

echo
echo "== Summary (targets in brackets)"
awk -v e="$(cat "$tmp/empty.start")" -v d="$(cat "$tmp/editor.start")" -v l="$(cat "$tmp/label.start")" 'BEGIN {
    printf "cold start:       editor %.1f ms, empty window %.1f ms: %.1fx  [<= 1.5x]\n", d, e, d / e
    printf "                  (a window with one label, which loads the fonts: %.1f ms; editor %.1fx that)\n", l, d / l }'
warm_empty=$(real_time BM_StartupEmptyWindow/real_time | cut -d' ' -f1)
warm_editor=$(real_time BM_StartupEditor/real_time | cut -d' ' -f1)
if [ -n "$warm_empty" ] && [ -n "$warm_editor" ]; then
    awk -v e="$warm_empty" -v d="$warm_editor" 'BEGIN {
        printf "in-process start: editor %.2f ms, empty window %.3f ms: %.0fx  [<= 1.5x]\n", d, e, d / e }'
fi
awk -v e="$(cat "$tmp/empty.rss")" -v d="$(cat "$tmp/editor.rss")" 'BEGIN {
    printf "peak memory:      editor %.1f MiB, empty window %.1f MiB: +%.1f MiB  [<= +15 MiB]\n", d, e, d - e }'
for records in 351 10000; do
    t=$(real_time "BM_ReadImp/records:$records/events:0/real_time")
    target=$([ "$records" = 351 ] && echo 5 || echo 50)
    [ -n "$t" ] && echo "$t" | awk -v r="$records" -v g="$target" '{
        printf "ReadImp, %5d records: %.2f %s  [<= %d ms]\n", r, $1, $2, g }'
done
for args in shm:1 shm:0; do
    w=$(real_time "BM_WriteImp/$args/real_time")
    f=$(real_time "BM_WriteFileReplacing/$args/real_time")
    where=$([ "$args" = shm:1 ] && echo "in /dev/shm" || echo "on disk   ")
    [ -n "$w" ] && [ -n "$f" ] && echo "$w $f" | awk -v where="$where" '{
        printf "WriteImp %s: %.0f %s, of which the file replacement %.0f %s  [<= 2 ms + the flush]\n",
               where, $1, $2, $3, $4 }'
done
exit 0
