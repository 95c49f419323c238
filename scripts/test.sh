#!/usr/bin/env bash
# Installs what is missing, builds Kelvora and its tests with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Line tables (-g1) are all a sanitizer report needs and halve the debug
# information the compiler writes and the linker reads. The libraries are
# shared here, so the test programs stay small on disk.
# With -DKELVORA_OPTIMISED_TEST_CHECK=ON every test file is parsed once more
# by gcc at -O2 (tests/CMakeLists.txt), as a Release build with the tests
# compiles it, since some code compiles at -O0 only.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DKELVORA_SANITIZE=ON -DKELVORA_SHARED_LIBS=ON -DKELVORA_TESTS=ON \
  -DKELVORA_HEADER_CHECK=OFF -DKELVORA_OPTIMISED_TEST_CHECK=ON > /dev/null
cmake --build build-test
# A clang tree for two checks that gcc's sanitized tree does not make:
# - the fuzz harnesses, which scripts/fuzz.sh builds with clang: a quick
#   plain build (no instrumentation, no optimisation) that shows they still
#   compile and link, each run once over its corpus;
# - the header check (-DKELVORA_HEADER_CHECK=ON,
#   cmake/KelvoraHeaderCheck.cmake): every header and every source file of
#   src/ parsed on its own, one translation unit each, without the unity
#   batches and the precompiled header of the libraries, so a file that
#   leans on an include it does not make fails the run. clang parses a file
#   in about three quarters of gcc's time, and a header its source includes
#   first is parsed there only, which keeps a cold run on two cores in
#   budget.
CC=clang CXX=clang++ cmake -S . -B build-fuzz-check -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  -DKELVORA_FUZZ=ON -DKELVORA_FUZZ_INSTRUMENT=OFF -DKELVORA_TESTS=OFF -DKELVORA_HEADER_CHECK=ON > /dev/null
cmake --build build-fuzz-check --target fuzz_harnesses kelvora_header_check
while read -r harness corpus; do
  QT_LOGGING_RULES="*=false" OMP_NUM_THREADS=1 "build-fuzz-check/fuzz/$harness" "$corpus"/* > /dev/null 2>&1 \
    || { echo "$harness fails on its corpus (clang build)"; exit 1; }
done < build-fuzz-check/fuzz/harnesses.txt
cd build-test
ctest --output-on-failure -j "$(nproc)"
