#!/usr/bin/env bash
# Compiles the whole tree, tests included, with Clang and warnings as errors, so that code
# GCC accepts but Clang rejects (or warns about) is caught. The tests run in the GCC build.
set -euo pipefail
cd "$(dirname "$0")/.."

CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=
cmake --build build-clang -j"$(nproc)"
