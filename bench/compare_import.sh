#!/usr/bin/env bash
# Import of one comma-separated logger file beside its peers, in one run:
# this build's reader (bench_import's BM_ImportCommaFile) on one core and on
# six, an older build of bench_import when given (today's figure measured
# again), R's data.table fread with one and six threads, and the pandas C
# parser on one core. Each is pinned with taskset and run several times; the
# best time counts (the machine may be shared). Memory is what the data set
# keeps after the read and the peak during it, per value of the file.
#
#   bash bench/compare_import.sh [build folder, default build-bench]
#
# Environment:
#   KELVORA_IMPORT_FILE     the file (default: the bench's generated 24 M x 9
#                           comma file under $KELVORA_BENCH_DIR, made on first use)
#   KELVORA_BASELINE_BENCH  a bench_import built from an older tree
#   RUNS                    runs per entry (default 3)
#   ONE_CORE, SIX_CORES     taskset core lists (default 0 and 0-5)
#   LOAD                    competing busy processes (default 0): when set,
#                           that many endless loops are pinned to the six
#                           cores for the whole run, so every reader (this
#                           build, the older one, fread, pandas) shares its
#                           cores with them, as on a machine where other
#                           programs build; the ratio to fread under the
#                           same load is the figure to compare with the
#                           quiet run's
#
# The peers are not build dependencies (CI runs no benchmarks); install them
# for this script only: apt-get install r-cran-data.table python3-pandas
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-bench}
bench=$build/bench/bench_import
runs=${RUNS:-3}
one=${ONE_CORE:-0}
six=${SIX_CORES:-0-5}
python=/usr/bin/python3 # Debian's, where python3-pandas lives

if [ ! -x "$bench" ]; then
    echo "no $bench: build with -DKELVORA_BENCH=ON first" >&2
    exit 1
fi
file=${KELVORA_IMPORT_FILE:-}
if [ -z "$file" ]; then
    dir=${KELVORA_BENCH_DIR:-/tmp/kelvora-bench}
    file=$dir/logger-24000000x9.csv
    if [ ! -f "$file.complete" ]; then
        mkdir -p "$dir"
        "$build/bench/kelvora-generate" --rows 24000000 --columns 9 --delimiter comma --out "$file" || exit 1
        touch "$file.complete"
    fi
fi
export KELVORA_IMPORT_FILE=$file

# best <command...>: runs it $runs times; each run prints "seconds [kept peak]";
# prints the line with the smallest seconds.
best() {
    local line kept=""
    for _ in $(seq "$runs"); do
        line=$("$@") || { echo "failed"; return; }
        kept+="$line"$'\n'
    done
    printf '%s' "$kept" | sort -g | head -n 1
}

kelvora() { # cores binary
    local out
    out=$(env -u OMP_NUM_THREADS taskset -c "$1" "$2" --benchmark_filter=BM_ImportCommaFile --benchmark_format=json 2>/dev/null) || return 1
    printf '%s' "$out" | $python -c '
import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
if b.get("error_occurred"):
    sys.exit(1)
print("%.2f %.2f %.2f" % (b["seconds"], b["kept_bytes/value"], b["peak_bytes/value"]))'
}

fread() { # cores threads
    taskset -c "$1" Rscript -e "suppressMessages(library(data.table)); f <- '$file';
        t <- system.time(d <- fread(f, header = FALSE, nThread = $2))[['elapsed']];
        cat(sprintf('%.2f %d\n', t, nrow(d)))" 2>/dev/null
}

pandas() { # cores
    taskset -c "$1" $python -c "
import time, pandas
t = time.perf_counter()
d = pandas.read_csv('$file', header=None, engine='c')
print('%.2f %d' % (time.perf_counter() - t, len(d)))" 2>/dev/null
}

load=${LOAD:-0}
busy=()
stop_load() {
    local pid
    for pid in "${busy[@]}"; do
        kill "$pid" 2>/dev/null
    done
    busy=()
}
trap stop_load EXIT
for _ in $(seq "$load"); do
    taskset -c "$six" sh -c 'while :; do :; done' &
    busy+=($!)
done

size=$(stat -c %s "$file")
echo "file: $file ($((size / 1000000)) MB), best of $runs runs each, cores $one and $six"
echo "competing busy processes on cores $six: $load"
echo "figure from before (one thread): 8.3-9.5 s on 6 cores, 11.6 bytes per value kept; fread 6 threads 5.4-7.1 s"
printf '%-34s %8s %12s %12s\n' "reader" "seconds" "kept B/val" "peak B/val"
show() { # label "seconds [kept peak]"
    local s k p
    read -r s k p <<<"$2"
    printf '%-34s %8s %12s %12s\n' "$1" "$s" "${k:--}" "${p:--}"
}
new1=$(best kelvora "$one" "$bench"); show "Kelvora, 1 core" "$new1"
new6=$(best kelvora "$six" "$bench"); show "Kelvora, 6 cores" "$new6"
if [ -n "${KELVORA_BASELINE_BENCH:-}" ]; then
    old1=$(best kelvora "$one" "$KELVORA_BASELINE_BENCH"); show "Kelvora before, 1 core" "$old1"
    old6=$(best kelvora "$six" "$KELVORA_BASELINE_BENCH"); show "Kelvora before, 6 cores" "$old6"
fi
if command -v Rscript >/dev/null; then
    fr1=$(best fread "$one" 1); show "data.table fread, 1 thread" "${fr1%% *}"
    fr6=$(best fread "$six" 6); show "data.table fread, 6 threads" "${fr6%% *}"
else
    echo "Rscript missing: apt-get install r-cran-data.table"
fi
if $python -c 'import pandas' 2>/dev/null; then
    pd1=$(best pandas "$one"); show "pandas C parser, 1 core" "${pd1%% *}"
else
    echo "pandas missing: apt-get install python3-pandas"
fi
ratio() { awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN { if (a > 0 && b > 0) printf "%.2f", a / b; else printf "-" }'; }
[ -n "${fr6:-}" ] && echo "fread 6 threads / Kelvora 6 cores: $(ratio "$fr6" "$new6") (goal >= 1)"
[ -n "${fr6:-}" ] && [ -n "${old6:-}" ] && echo "fread 6 threads / Kelvora before: $(ratio "$fr6" "$old6")"
[ "$load" -gt 0 ] && echo "under load the lead over fread should hold within a third of the quiet run's ratio"
[ -n "${pd1:-}" ] && echo "pandas / Kelvora 1 core:           $(ratio "$pd1" "$new1") (goal >= 2.5)"
