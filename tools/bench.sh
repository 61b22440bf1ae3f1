#!/usr/bin/env bash
# Prints the editor's figures beside their targets; judges nothing and exits 0
# once everything ran (shared machines are too noisy for a verdict).
#
# 1. Cold start under Xvfb, the editor against two yardsticks built from
#    bench/ (an empty 562 x 474 main window titled "Vandrel", and the same
#    with one Cyrillic label, which pays the font look-up that every window
#    with text pays): each started by bench/mapwatch, timed from the start of
#    the process to its window being mapped (wall clock, and the processor
#    time of the whole process up to then), with the peak resident set read
#    just after. Runs are interleaved, their order rotating; the ratios are
#    the medians of the per-round ratios to the one-label window. Two set-ups:
#    without a session bus, and with a private session bus and the
#    accessibility bus launcher (at-spi2-core), as on a desktop.
# 2. The Google Benchmark table (start-up in one process, ReadImp, WriteImp).
#
#   tools/bench.sh [benchmark options]     e.g. --benchmark_filter=ReadImp
#
# Environment: BUILD_DIR (default build-bench), RUNS (rounds per set-up,
# default 15), TABLE=0 skips the Google Benchmark table, VANDREL_EXE times
# another build of the editor (an older one, say) in place of this one, KEEP=DIR
# keeps every start's figures (a file per set-up) in DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-build-bench}
runs=${RUNS:-15}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANDREL_BENCH=ON -DVANDREL_GUI=ON \
    >/dev/null
cmake --build "$build" -j"$(nproc)" --target vandrel vandrel_bench ref_empty ref_label mapwatch \
    >/dev/null
watch=$root/$build/bench/mapwatch
declare -A program=([empty]=$root/$build/bench/ref_empty [label]=$root/$build/bench/ref_label
                    [editor]=$(readlink -f "${VANDREL_EXE:-$build/app/vandrel}"))

tmp=$(mktemp -d /tmp/vandrel-bench.XXXXXX)
# The X server and the buses; stop_session ends them.
source tests/e2e/xsession.sh
cleanup() {
    stop_session
    [ -n "${KEEP:-}" ] && cp -r "$tmp" "$KEEP"; rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A private environment, as the end-to-end test has: nothing of the caller's
# desktop or settings.
private_env

# The program folder, as tools/build.sh stages it: the editor finds its files
# through the folder it is started in. Every program starts there.
app=$tmp/app
mkdir -p "$app"
cp -r files "$app/files"

# The X server alone: a window manager would come between the map request and
# the window being mapped, which is what is timed.
start_xserver 1280 1024 >&2 || exit 1

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure SETUP: RUNS rounds of the three programs, the order rotating; one
# line per start into $tmp/SETUP: round, program, wall_ms, cpu_ms, peak_mib.
measure() {
    local setup=$1 round i what line
    local order=(empty label editor)
    for ((round = 1; round <= runs; round++)); do
        for i in 0 1 2; do
            what=${order[(round + i) % 3]}
            if line=$(cd "$app" && "$watch" "${program[$what]}" 2>/dev/null); then
                echo "$round $what $line" | awk '{ print $1, $2, $4, $6, $8 }' >>"$tmp/$setup"
            else
                echo "  ($what, round $round: no window)" >&2
            fi
        done
    done
}

# column SETUP PROGRAM FIELD: that field (3 wall, 4 cpu, 5 peak) of every start.
column() { awk -v w="$2" -v f="$3" '$2 == w { print $f }' "$tmp/$1"; }
# ratios SETUP FIELD: editor / one-label window, round by round.
ratios() {
    awk -v f="$2" '{ v[$1, $2] = $f; r[$1] = 1 }
        END { for (k in r) if (((k, "editor") in v) && ((k, "label") in v) && v[k, "label"] > 0)
                  print v[k, "editor"] / v[k, "label"] }' "$tmp/$1"
}

report() {
    local setup=$1 title=$2 what
    echo "== $title: $runs rounds, medians"
    for what in editor label empty; do
        printf '  %-22s wall %6.1f ms   cpu %6.1f ms   peak %5.1f MiB\n' \
            "$([ $what = editor ] && echo editor || echo "${what/label/one-label} window")" \
            "$(column "$setup" $what 3 | median)" "$(column "$setup" $what 4 | median)" \
            "$(column "$setup" $what 5 | median)"
    done
    local wall cpu peak
    wall=$(ratios "$setup" 3 | median)
    cpu=$(ratios "$setup" 4 | median)
    peak=$(awk -v e="$(column "$setup" editor 5 | median)" -v l="$(column "$setup" label 5 | median)" \
        'BEGIN { print e - l }')
    awk -v w="$wall" -v c="$cpu" -v p="$peak" 'BEGIN {
        printf "  editor / one-label window: wall %.2fx [<= 1.15x]   cpu %.2fx [<= 1.3x]   peak %+.1f MiB [<= +5 MiB]\n", w, c, p }'
    echo
}

# Without a session bus: the address names no bus, and GTK's bridge is off.
(
    no_dbus
    measure nobus
)
report nobus "Without an accessibility bus"

# With a private session bus and the accessibility bus launcher on it.
if start_dbus --a11y >"$tmp/bus.log"; then
    measure bus
    report bus "With an accessibility bus"
else
    echo "== With an accessibility bus: skipped ($(sed 's/^FAIL: //' "$tmp/bus.log"))"
    echo
fi

[ "${TABLE:-1}" = 0 ] && exit 0

echo "== Benchmarks (offscreen)"
bench=$root/$build/bench/vandrel_bench
QT_QPA_PLATFORM=offscreen "$bench" --benchmark_out="$tmp/table.csv" --benchmark_out_format=csv \
    "$@" 2>/dev/null
# real_time of a benchmark from the CSV, in its own unit.
real_time() { awk -F, -v n="\"$1\"" '$1 == n { print $3 " " $5 }' "$tmp/table.csv"; }

echo
echo "== Summary (targets in brackets)"
warm_empty=$(real_time BM_StartupEmptyWindow/real_time | cut -d' ' -f1)
warm_editor=$(real_time BM_StartupEditor/real_time | cut -d' ' -f1)
if [ -n "$warm_empty" ] && [ -n "$warm_editor" ]; then
    awk -v e="$warm_empty" -v d="$warm_editor" 'BEGIN {
        printf "in-process start: editor %.2f ms, empty window %.3f ms (no target)\n", d, e }'
fi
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
