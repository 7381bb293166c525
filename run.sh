#!/usr/bin/env bash
# Installs what is missing, builds, lays the default data files into ./work without
# overwriting any, and starts the program with ./work as its working folder.
set -euo pipefail
cd "$(dirname "$0")"

scripts/ensure_packages.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DZACHET_BUILD_TESTS=OFF -DZACHET_BUILD_BENCHES=OFF \
    -DZACHET_WARNINGS_AS_ERRORS=OFF
cmake --build build-release -j"$(nproc)"

mkdir -p work
for file in build-release/default-data/*; do
    name=$(basename "$file")
    [ "$name" = stamp ] && continue
    [ -e "work/$name" ] || cp "$file" "work/$name"
done

cd work
exec ../build-release/src/app/zachet
