#!/usr/bin/env bash
# Runs one test executable in a throw-away home, config, data, cache and
# working folder, on the offscreen platform unless a display is given.
set -u
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelvora-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/work" "$tmp/tmp"
export HOME="$tmp/home"
export XDG_CONFIG_HOME="$tmp/home/.config"
export XDG_DATA_HOME="$tmp/home/.local/share"
export XDG_CACHE_HOME="$tmp/home/.cache"
export XDG_RUNTIME_DIR="$tmp/runtime"
# Tests that write into the system's temporary folder (QDir::tempPath())
# get one of their own too: two test programs, or two checkouts' runs of
# one, writing the same file name there read each other's files.
export TMPDIR="$tmp/tmp"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if [ -z "${DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
export KELVORA_TEST_MODE=1
# Idle OpenMP threads sleep, as in the program (its start sets the same):
# ctest runs several test programs at once, each with a thread per core,
# and a thread that spins at a barrier takes the core another program's
# thread is waiting for.
export OMP_WAIT_POLICY="${OMP_WAIT_POLICY:-passive}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/lsan.supp}"
cd "$tmp/work"
"$@"
