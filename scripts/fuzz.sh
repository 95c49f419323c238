#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for a while
# (default 60 seconds) on a copy of its seed corpus in tests/fixtures/fuzz/.
# Inputs that crash are left as crash-* files in build-fuzz/fuzz/; add them to
# the corpus once fixed, so that the ordinary tests replay them.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELVORA_FUZZ=ON -DKELVORA_FUZZ_INSTRUMENT=ON -DKELVORA_TESTS=OFF > /dev/null
cmake --build build-fuzz --target fuzz_harnesses
cd build-fuzz/fuzz
export ASAN_OPTIONS="detect_leaks=1"
# One thread per harness (the engine's parallel loops would otherwise spin
# a team of idle threads per run), and no debug log on the terminal.
export OMP_NUM_THREADS=1
export QT_LOGGING_RULES="*=false"
while read -r harness corpus; do
  case "$harness" in
    fuzz_number) max_len=256 ;;
    fuzz_compassmatrix) max_len=1024 ;;
    fuzz_patterndb) max_len=32768 ;; # a database file is pages of 512 bytes or more
    *) max_len=4096 ;;
  esac
  mkdir -p "corpus/$harness"
  cp -n "$corpus"/* "corpus/$harness/" 2>/dev/null || true
  "./$harness" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 "corpus/$harness"
done < harnesses.txt
