#!/usr/bin/env bash
# Installs what is missing, builds the simulator and plays the bundled demo session.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFL_BUILD_TESTS=OFF -DFL_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target fl-sim
./build/fl-sim "$@"
