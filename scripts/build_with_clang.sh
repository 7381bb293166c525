#!/usr/bin/env bash
# Compiles the whole tree, tests included, with Clang, optimised and with warnings as errors, so
# that code GCC accepts but Clang rejects or warns about is caught, and warnings that only an
# optimised build reports. The tests run in the GCC build.
set -euo pipefail
cd "$(dirname "$0")/.."

CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release
cmake --build build-clang -j"$(nproc)"
