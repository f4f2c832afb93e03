#!/usr/bin/env bash
# Installs what is missing, builds the simulator and plays the bundled demo session, or the
# session given (scripts/demo.sh data/sessions/peach.session); any fl-sim option passes through.
# The build folder and its flags are the test command's (scripts/test.sh), so running one after
# the other compiles the layer once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh demo
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFL_BUILD_TESTS=OFF -DFL_BUILD_BENCH=OFF -DFL_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)" --target fl-sim
./build/fl-sim "$@"
