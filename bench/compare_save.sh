#!/usr/bin/env bash
# Save Data File of a week of 40 Hz data (24 M rows x 9 columns) beside R's
# data.table fwrite, in one run and in turn run by run: this build's writer
# (bench_import's BM_SaveDataFileBesideFloor: the writer on all threads and
# the one-thread C loop beside it) and fwrite on one thread and on the same
# cores. Both files are synced to the disk before the clock stops (the writer
# syncs as Save Data File does; fwrite is followed by `sync FILE`). Both
# hold what they read from the same generated comma file (a logger's date,
# time and seven channels at four or two decimals): the writer as Open Data
# File reads it (KELVORA_SAVE_SOURCE), date and time in its row times, fwrite
# as fread reads it; neither read is timed. Each is pinned with taskset; the
# best of the runs counts (the machine may be shared).
#
#   bash bench/compare_save.sh [build folder, default build-bench]
#
# Environment:
#   RUNS      runs per entry (default 3)
#   CORES     taskset core list of the many-thread entries (default 0-3, four
#             cores as fwrite was measured on)
#   ONE_CORE  the one-thread entries (default 0)
#
# fwrite writes at most 15 significant digits where the writer writes the
# shortest text that reads back as the same double (up to 17), and the two
# write the time apart: the file sizes are printed beside the times.
#
# The peer is not a build dependency (CI runs no benchmarks); install it for
# this script only: apt-get install r-cran-data.table python3
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-bench}
bench=$build/bench/bench_import
runs=${RUNS:-3}
cores=${CORES:-0-3}
one=${ONE_CORE:-0}
threads=$(taskset -c "$cores" nproc)
python=/usr/bin/python3

if [ ! -x "$bench" ]; then
    echo "no $bench: build with -DKELVORA_BENCH=ON first" >&2
    exit 1
fi
dir=${KELVORA_BENCH_DIR:-/tmp/kelvora-bench}
file=$dir/logger-24000000x9.csv
if [ ! -f "$file.complete" ]; then
    mkdir -p "$dir"
    "$build/bench/kelvora-generate" --rows 24000000 --columns 9 --delimiter comma --out "$file" || exit 1
    touch "$file.complete"
fi

# kelvora cores threads (0: as many as the cores): "writer-seconds floor-seconds file-MB"
kelvora() {
    local out
    out=$(env -u OMP_NUM_THREADS KELVORA_BENCH_DIR="$dir" KELVORA_SAVE_SOURCE="$file" taskset -c "$1" "$bench" \
        --benchmark_filter="BM_SaveDataFileBesideFloor/24000000/$2/" --benchmark_format=json 2>/dev/null) || return 1
    printf '%s' "$out" | $python -c '
import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
if b.get("error_occurred"):
    sys.exit(1)
print("%.2f %.2f %.0f" % (b["step ms"] / 1e3, b["floor ms"] / 1e3, b["file MB"]))'
}

# fwrite cores threads: "seconds file-MB"; the read before it is not timed.
fwrite() {
    local out=$dir/fwrite.csv
    taskset -c "$1" Rscript -e "suppressMessages(library(data.table));
        d <- fread('$file', header = FALSE, nThread = $2);
        t <- system.time({ fwrite(d, '$out', nThread = $2); system2('sync', '$out') })[['elapsed']];
        cat(sprintf('%.2f %.0f\n', t, file.size('$out') / 1e6))" 2>/dev/null
    rm -f "$out"
}

echo "file: $file, 24 M rows x 9 columns, $runs runs each in turn, cores $cores ($threads threads) and $one"
echo "machine load before the run: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min; $(nproc) cores)"
declare -a k1 kn f1 fn
for _ in $(seq "$runs"); do
    k1+=("$(kelvora "$one" 1)")
    f1+=("$(fwrite "$one" 1)")
    kn+=("$(kelvora "$cores" 0)")
    fn+=("$(fwrite "$cores" "$threads")")
done
best() { printf '%s\n' "$@" | grep -v '^$' | sort -g | head -n 1; }
read -r ks1 kf1 kmb <<<"$(best "${k1[@]}")"
read -r ksn kfn _ <<<"$(best "${kn[@]}")"
read -r fs1 fmb <<<"$(best "${f1[@]}")"
read -r fsn _ <<<"$(best "${fn[@]}")"
printf '%-36s %8s %8s\n' writer "wall s" "file MB"
printf '%-36s %8s %8s\n' "Kelvora, 1 thread" "$ks1" "$kmb"
printf '%-36s %8s %8s\n' "C loop beside it, 1 thread" "$kf1" ""
printf '%-36s %8s %8s\n' "data.table fwrite, 1 thread" "$fs1" "$fmb"
printf '%-36s %8s %8s\n' "Kelvora, $threads threads" "$ksn" "$kmb"
printf '%-36s %8s %8s\n' "data.table fwrite, $threads threads" "$fsn" "$fmb"
awk -v a="$fs1" -v b="$ks1" -v c="$fsn" -v d="$ksn" 'BEGIN {
    printf "fwrite / Kelvora, 1 thread:   %.2f (goal >= 1 within noise)\n", a / b
    printf "fwrite / Kelvora, %s:        %.2f\n", "many", c / d }'
echo "machine load after: $(cut -d' ' -f1-3 /proc/loadavg)"
