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
#                           the six-core readers (this build, the older one,
#                           fread) run twice in the same session: first as
#                           above, then with that many endless loops pinned
#                           to the six cores, as on a machine where other
#                           programs build. Each pass prints the times and
#                           the ratio to fread; the loaded ratio must keep at
#                           least two thirds of the quiet one
#   SIX_ONLY                when set, the one-core entries (this build,
#                           fread with one thread, pandas) are left out
#   LAYOUT                  comma (default), space (a single space between
#                           fields) or aligned (columns right-aligned in 10
#                           characters, as printf "%10.4f" and fixed-width
#                           loggers write them): the file generated, and for
#                           space and aligned this build reads it as "Open
#                           Data File" does (BM_ImportProposedFile: the
#                           proposal, then the read) and pandas with
#                           sep=r"\s+"; fread finds the layout itself. Those
#                           files are 300 MB (12 columns, date and time first); sparse: a 24 M-row comma
#                           logger under a names line whose last two columns
#                           hold a value every 2,400 rows (a GPS fix a
#                           minute) and an empty field between, read as the
#                           page reads it; fread and pandas take its names
#                           line; ragged: the same size of file as tag
#                           firmware writes it, lines of four lengths (a 1 Hz
#                           pair on every 40th line, a GPS fix pair on every
#                           500th, each only on its lines), and ragged-full
#                           the same table with every line whole, the absent
#                           fields empty (the figure ragged keeps to)
#   ALTERNATE               when set, one pass only: this build, fread and
#                           pandas on one core, then this build and fread on
#                           the six, each in turn run by run, with the wall
#                           time each reports of its read and the CPU time of
#                           its whole process (start-up included: R's and
#                           Python's are a few tenths of a second)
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
layout=${LAYOUT:-comma}
case $layout in
comma) rows=24000000 columns=9 shape=(--delimiter comma) name=csv filter=BM_ImportCommaFile ;;
space) rows=3000000 columns=12 shape=(--delimiter space) name=space.txt filter=BM_ImportProposedFile ;;
aligned) rows=2200000 columns=12 shape=(--aligned 10) name=aligned.txt filter=BM_ImportProposedFile ;;
sparse) rows=24000000 columns=11 shape=(--delimiter comma --names --sparse 2:2400) name=sparse.csv
    filter=BM_ImportProposedFile ;;
ragged) rows=24000000 columns=11 shape=(--delimiter comma --names --ragged) name=ragged.csv
    filter=BM_ImportProposedFile ;;
ragged-full) rows=24000000 columns=11 shape=(--delimiter comma --names --ragged --sparse 4) name=ragged-full.csv
    filter=BM_ImportProposedFile ;;
*) echo "LAYOUT is comma, space, aligned, sparse, ragged or ragged-full" >&2; exit 2 ;;
esac
file=${KELVORA_IMPORT_FILE:-}
if [ -z "$file" ]; then
    dir=${KELVORA_BENCH_DIR:-/tmp/kelvora-bench}
    file=$dir/logger-${rows}x$columns.$name
    if [ ! -f "$file.complete" ]; then
        mkdir -p "$dir"
        "$build/bench/kelvora-generate" --rows "$rows" --columns "$columns" "${shape[@]}" --out "$file" || exit 1
        touch "$file.complete"
    fi
fi
export KELVORA_IMPORT_FILE=$file

# best <command...>: runs it $runs times; each run prints "seconds [kept peak]";
# prints the line with the smallest seconds.
best() {
    local line kept=""
    for _ in $(seq "${RUNS:-3}"); do
        line=$("$@") || { echo "failed"; return; }
        kept+="$line"$'\n'
    done
    printf '%s' "$kept" | sort -g | head -n 1
}

kelvora() { # cores binary
    local out
    out=$(env -u OMP_NUM_THREADS taskset -c "$1" "$2" --benchmark_filter="$filter" --benchmark_format=json 2>/dev/null) || return 1
    printf '%s' "$out" | $python -c '
import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
if b.get("error_occurred"):
    sys.exit(1)
print("%.2f %.2f %.2f" % (b["seconds"], b.get("kept_bytes/value", 0), b.get("peak_bytes/value", 0)))'
}

header=FALSE pandas_header=None
case $layout in sparse | ragged*) header=TRUE pandas_header=0 ;; esac
fread() { # cores threads
    taskset -c "$1" Rscript -e "suppressMessages(library(data.table)); f <- '$file';
        t <- system.time(d <- fread(f, header = $header, nThread = $2))[['elapsed']];
        cat(sprintf('%.2f %d\n', t, nrow(d)))" 2>/dev/null
}

separator=""
[ "$layout" = space ] || [ "$layout" = aligned ] && separator=", sep=r'\\s+'"
pandas() { # cores
    taskset -c "$1" $python -c "
import time, pandas
t = time.perf_counter()
d = pandas.read_csv('$file', header=$pandas_header, engine='c'$separator)
print('%.2f %d' % (time.perf_counter() - t, len(d)))" 2>/dev/null
}

# timed <command...>: the seconds the command reports of its read (its first
# output word) and the CPU seconds (user + system) of its whole process.
timed() {
    local out tm s u y TIMEFORMAT='%U %S'
    out=$(mktemp) tm=$(mktemp)
    { time "$@" >"$out" 2>/dev/null; } 2>"$tm"
    read -r s _ <"$out"
    read -r u y <"$tm"
    rm -f "$out" "$tm"
    if [ -z "$s" ] || [ "$s" = failed ]; then
        echo failed
        return
    fi
    awk -v s="$s" -v u="$u" -v y="$y" 'BEGIN { printf "%s %.2f\n", s, u + y }'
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
start_load() {
    for _ in $(seq "$load"); do
        taskset -c "$six" sh -c 'while :; do :; done' &
        busy+=($!)
    done
}

size=$(stat -c %s "$file")
echo "file: $file ($((size / 1000000)) MB), best of $runs runs each, cores $one and $six"
echo "machine load before the run: $(cut -d ' ' -f 1-3 /proc/loadavg) (1, 5, 15 min; $(nproc) cores)"
echo "figures from before: when the reader read on one thread, 8.3-9.5 s on 6 cores, 11.6 bytes per value kept"
echo "  (fread 6 threads 5.4-7.1 s); before the reader's rounds and 2 MB pages, 1.67x fread on 6 cores quiet,"
echo "  and 4 M rows read in 1.1 s quiet but 7.2 s while other programs built on the same cores"
show() { # label "seconds [kept peak]"
    local s k p
    read -r s k p <<<"$2"
    printf '%-34s %8s %12s %12s\n' "$1" "$s" "${k:--}" "${p:--}"
}
header() {
    echo
    echo "$1"
    printf '%-34s %8s %12s %12s\n' "reader" "seconds" "kept B/val" "peak B/val"
}
ratio() { awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN { if (a > 0 && b > 0) printf "%.2f", a / b; else printf "-" }'; }
have_fread=0
command -v Rscript >/dev/null && have_fread=1

# six_cores <pass name>: this build, the older one and fread on the six cores,
# taking turns run by run (so that a change in the machine's load between
# runs falls on all three alike); sets new6, old6, fr6.
six_cores() {
    local a="" b="" c="" line
    for _ in $(seq "$runs"); do
        line=$(RUNS=1 best kelvora "$six" "$bench"); a+="$line"$'\n'
        if [ -n "${KELVORA_BASELINE_BENCH:-}" ]; then
            line=$(RUNS=1 best kelvora "$six" "$KELVORA_BASELINE_BENCH"); b+="$line"$'\n'
        fi
        if [ "$have_fread" = 1 ]; then
            line=$(RUNS=1 best fread "$six" 6); c+="$line"$'\n'
        fi
    done
    pick() { printf '%s' "$1" | grep -v failed | sort -g | head -n 1; }
    new6=$(pick "$a"); show "Kelvora, 6 cores" "${new6:-failed}"
    old6=""
    if [ -n "${KELVORA_BASELINE_BENCH:-}" ]; then
        old6=$(pick "$b"); show "Kelvora before, 6 cores" "${old6:-failed}"
    fi
    fr6=""
    if [ "$have_fread" = 1 ]; then
        fr6=$(pick "$c"); show "data.table fread, 6 threads" "${fr6%% *}"
        echo "$1: fread 6 threads / Kelvora 6 cores: $(ratio "$fr6" "$new6") (goal >= 1)"
        [ -n "$old6" ] && echo "$1: fread 6 threads / Kelvora before:  $(ratio "$fr6" "$old6")"
    else
        echo "Rscript missing: apt-get install r-cran-data.table"
    fi
}

if [ -n "${ALTERNATE:-}" ]; then
    # Each reader in turn, run by run, so that the machine's load falls on
    # all alike; the best wall time of each, and its CPU time in that run.
    labels=("Kelvora, 1 core" "data.table fread, 1 thread" "pandas C parser, 1 core" "Kelvora, 6 cores"
        "data.table fread, 6 threads")
    results=("" "" "" "" "")
    for _ in $(seq "$runs"); do
        results[0]+="$(timed kelvora "$one" "$bench")"$'\n'
        [ "$have_fread" = 1 ] && results[1]+="$(timed fread "$one" 1)"$'\n'
        results[2]+="$(timed pandas "$one")"$'\n'
        results[3]+="$(timed kelvora "$six" "$bench")"$'\n'
        [ "$have_fread" = 1 ] && results[4]+="$(timed fread "$six" 6)"$'\n'
    done
    echo
    echo "alternating pass, $layout layout ($runs runs each, best wall time; CPU of that run's process)"
    printf '%-34s %8s %8s\n' "reader" "wall s" "CPU s"
    best_of=()
    for k in 0 1 2 3 4; do
        best_of[k]=$(printf '%s' "${results[k]}" | grep -v failed | sort -g | head -n 1)
        read -r w c <<<"${best_of[k]:-- -}"
        printf '%-34s %8s %8s\n' "${labels[k]}" "$w" "$c"
    done
    both() { # peer kelvora: wall and CPU ratios
        read -r pw pc <<<"$1"
        read -r kw kc <<<"$2"
        awk -v pw="$pw" -v pc="$pc" -v kw="$kw" -v kc="$kc" 'BEGIN {
            if (pw > 0 && kw > 0) printf "wall %.2f, CPU %.2f", pw / kw, pc / kc; else printf "-" }'
    }
    echo "fread 1 thread / Kelvora 1 core:    $(both "${best_of[1]}" "${best_of[0]}") (goal >= 1)"
    echo "pandas / Kelvora 1 core:            $(both "${best_of[2]}" "${best_of[0]}") (goal >= 1)"
    echo "fread 6 threads / Kelvora 6 cores:  $(both "${best_of[4]}" "${best_of[3]}") (goal >= 1)"
    echo "machine load after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
    exit 0
fi

header "quiet pass: no competing process of this script's own"
if [ -z "${SIX_ONLY:-}" ]; then
    new1=$(best kelvora "$one" "$bench"); show "Kelvora, 1 core" "$new1"
    if [ "$have_fread" = 1 ]; then
        fr1=$(best fread "$one" 1); show "data.table fread, 1 thread" "${fr1%% *}"
    fi
    if $python -c 'import pandas' 2>/dev/null; then
        pd1=$(best pandas "$one"); show "pandas C parser, 1 core" "${pd1%% *}"
        echo "pandas / Kelvora 1 core: $(ratio "$pd1" "$new1") (goal >= 2.5)"
    else
        echo "pandas missing: apt-get install python3-pandas"
    fi
fi
six_cores "quiet"
quiet_new=$new6 quiet_old=$old6 quiet_fr=$fr6

if [ "$load" -gt 0 ]; then
    start_load
    header "loaded pass: $load busy processes pinned to cores $six (load now $(cut -d ' ' -f 1 /proc/loadavg))"
    six_cores "loaded"
    stop_load
    echo "machine load after the loaded pass: $(cut -d ' ' -f 1-3 /proc/loadavg)"
    if [ -n "$fr6" ] && [ -n "$quiet_fr" ]; then
        lead() { # label quiet-kelvora loaded-kelvora
            awk -v q="$(ratio "$quiet_fr" "$2")" -v l="$(ratio "$fr6" "$3")" -v label="$1" 'BEGIN {
                if (q > 0 && l > 0)
                    printf "%s: lead over fread quiet %.2f, loaded %.2f, kept %.0f %% (goal >= 67 %%: %s)\n",
                        label, q, l, 100 * l / q, (l >= q * 2 / 3) ? "met" : "missed" }'
        }
        lead "Kelvora" "$quiet_new" "$new6"
        [ -n "$quiet_old" ] && [ -n "$old6" ] && lead "Kelvora before" "$quiet_old" "$old6"
    fi
fi
