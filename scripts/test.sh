#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs the whole suite.
# FL_JOBS sets how many jobs build and test at once (all the processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${FL_JOBS:-$(nproc)}"
bash scripts/setup.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFL_BUILD_TESTS=ON -DFL_BUILD_BENCH=ON -DFL_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
