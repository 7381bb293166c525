#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs every test on the offscreen platform (in build/).
#
# --sanitize builds everything with Clang under AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors, with the fuzz targets (in build-sanitize/), and runs every test there,
# each fuzz target's committed corpus included.
set -euo pipefail
cd "$(dirname "$0")"

build=build
options=(-DCMAKE_BUILD_TYPE=Debug)
groups=(build tests)
case "${1:-}" in
    "") ;;
    --sanitize)
        build=build-sanitize
        options+=(-DZACHET_SANITIZE=ON -DZACHET_WARNINGS_AS_ERRORS=ON)
        groups+=(sanitizer)
        export CC=clang CXX=clang++
        ;;
    *)
        echo "usage: $0 [--sanitize]" >&2
        exit 2
        ;;
esac

scripts/ensure_packages.sh "${groups[@]}"
cmake -S . -B "$build" "${options[@]}"
cmake --build "$build" -j"$(nproc)"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
