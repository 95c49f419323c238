#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for a while
# (default 60 seconds) on a copy of the seed corpus in tests/fixtures/fuzz/.
# Inputs that crash are left as crash-* files in build-fuzz/fuzz/; add them to
# the corpus once fixed, so that the ordinary tests replay them.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELVORA_FUZZ=ON -DKELVORA_TESTS=OFF > /dev/null
cmake --build build-fuzz --target fuzz_delimited fuzz_gps fuzz_number fuzz_xml fuzz_project fuzz_compassmatrix fuzz_chartleaf
work=build-fuzz/fuzz/corpus
mkdir -p "$work/delimited" "$work/gps" "$work/number" "$work/xml" "$work/project" "$work/compassmatrix" "$work/fuzz_chartleaf"
cp -n tests/fixtures/fuzz/delimited/* "$work/delimited/" 2>/dev/null || true
cp -n tests/fixtures/fuzz/gps/* "$work/gps/" 2>/dev/null || true
cp -n tests/fixtures/fuzz/number/* "$work/number/" 2>/dev/null || true
cp -n tests/fixtures/fuzz/xml/* "$work/xml/" 2>/dev/null || true
cp -n tests/fixtures/fuzz/project/* "$work/project/" 2>/dev/null || true
cp -n tests/fixtures/fuzz/compassmatrix/* "$work/compassmatrix/" 2>/dev/null || true
cp -n tests/fixtures/fuzz/fuzz_chartleaf/* "$work/fuzz_chartleaf/" 2>/dev/null || true
cd build-fuzz/fuzz
export ASAN_OPTIONS="detect_leaks=1"
# One thread per harness (the engine's parallel loops would otherwise spin
# a team of idle threads per run), and no debug log on the terminal.
export OMP_NUM_THREADS=1
export QT_LOGGING_RULES="*=false"
./fuzz_delimited -max_total_time="$seconds" -max_len=4096 -timeout=10 corpus/delimited
./fuzz_gps -max_total_time="$seconds" -max_len=4096 -timeout=10 corpus/gps
./fuzz_number -max_total_time="$seconds" -max_len=256 -timeout=10 corpus/number
./fuzz_xml -max_total_time="$seconds" -max_len=4096 -timeout=10 corpus/xml
./fuzz_project -max_total_time="$seconds" -max_len=4096 -timeout=10 corpus/project
./fuzz_compassmatrix -max_total_time="$seconds" -max_len=1024 -timeout=10 corpus/compassmatrix
./fuzz_chartleaf -max_total_time="$seconds" -max_len=4096 -timeout=10 corpus/fuzz_chartleaf
