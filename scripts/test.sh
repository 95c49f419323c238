#!/usr/bin/env bash
# Installs what is missing, builds Kelvora and its tests with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Line tables (-g1) are all a sanitizer report needs and halve the debug
# information the compiler writes and the linker reads. The libraries are
# shared here, so the test programs stay small on disk.
# With them, the test files are parsed once more at -O2 (tests/CMakeLists.txt).
# The check that every header of src/ compiles on its own
# (-DKELVORA_HEADER_CHECK=ON, tests/shape/CMakeLists.txt) is left to a build
# of one's own: one translation unit per header is about 15 CPU-minutes,
# which would take a cold run on two cores past its budget.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DKELVORA_SANITIZE=ON -DKELVORA_SHARED_LIBS=ON -DKELVORA_TESTS=ON \
  -DKELVORA_HEADER_CHECK=OFF -DKELVORA_OPTIMISED_TEST_CHECK=ON > /dev/null
cmake --build build-test
# The fuzz harnesses with clang, which scripts/fuzz.sh uses and gcc does not
# stand in for: a quick plain build (no instrumentation, no optimisation)
# that shows they still compile and link, each run once over its corpus.
CC=clang CXX=clang++ cmake -S . -B build-fuzz-check -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  -DKELVORA_FUZZ=ON -DKELVORA_FUZZ_INSTRUMENT=OFF -DKELVORA_TESTS=OFF > /dev/null
cmake --build build-fuzz-check --target fuzz_harnesses
while read -r harness corpus; do
  QT_LOGGING_RULES="*=false" OMP_NUM_THREADS=1 "build-fuzz-check/fuzz/$harness" "$corpus"/* > /dev/null 2>&1 \
    || { echo "$harness fails on its corpus (clang build)"; exit 1; }
done < build-fuzz-check/fuzz/harnesses.txt
cd build-test
ctest --output-on-failure -j "$(nproc)"
