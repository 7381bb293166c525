#!/usr/bin/env bash
# Installs what is missing, builds and runs every test on the offscreen platform, then
# compiles the optimised build that run.sh starts.
set -euo pipefail
cd "$(dirname "$0")"

scripts/ensure_packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug
cmake --build build -j"$(nproc)"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")

# The optimised build that run.sh starts must compile without warnings as well.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DZACHET_BUILD_TESTS=OFF
cmake --build build-release -j"$(nproc)"
