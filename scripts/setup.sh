#!/usr/bin/env bash
# Installs from Debian's packages what a command needs and is missing:
#   setup.sh demo   the simulator (compiler, CMake, Boost.JSON, simdjson)
#   setup.sh test   the whole suite as well (GoogleTest, Google Benchmark)
#   setup.sh ci     what CI runs as well (clang 14 and its sanitizer and fuzzing runtimes)
set -euo pipefail
packages=(cmake g++ make libboost-json1.81-dev libsimdjson-dev)
case "${1:-test}" in
  demo) ;;
  test) packages+=(libgtest-dev libgmock-dev libbenchmark-dev) ;;
  ci) packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev) ;;
  *) echo "usage: setup.sh [demo|test|ci]" >&2; exit 1 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
