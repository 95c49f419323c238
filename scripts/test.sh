#!/usr/bin/env bash
# Installs what is missing, builds Kelvora and its tests with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVORA_SANITIZE=ON -DKELVORA_TESTS=ON > /dev/null
cmake --build build-test
cd build-test
ctest --output-on-failure -j "$(nproc)"
