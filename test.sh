#!/usr/bin/env bash
# Installs what is missing, builds and runs every test on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"

scripts/ensure_packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug
cmake --build build -j"$(nproc)"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
