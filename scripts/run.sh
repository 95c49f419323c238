#!/usr/bin/env bash
# Installs what is missing, builds Kelvora (release) and starts it from the
# checkout, so it finds its icons and the example files.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVORA_TESTS=OFF > /dev/null
cmake --build build
exec ./build/kelvora "$@"
