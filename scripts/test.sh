#!/usr/bin/env bash
# Installs what is missing, builds Kelvora and its tests with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Line tables (-g1) are all a sanitizer report needs and halve the debug
# information the compiler writes and the linker reads. The libraries are
# shared here, so the test programs stay small on disk.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DKELVORA_SANITIZE=ON -DKELVORA_SHARED_LIBS=ON -DKELVORA_TESTS=ON > /dev/null
cmake --build build-test
cd build-test
ctest --output-on-failure -j "$(nproc)"
