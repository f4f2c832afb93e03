#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFL_BUILD_TESTS=ON -DFL_BUILD_BENCH=ON -DFL_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
