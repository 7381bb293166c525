#!/usr/bin/env bash
# Installs what is missing, builds, lays the default data files into ./work without
# overwriting any, and starts the program with ./work as its working folder.
set -euo pipefail
cd "$(dirname "$0")"

scripts/ensure_packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"

mkdir -p work
for file in build/default-data/*; do
    name=$(basename "$file")
    [ "$name" = stamp ] && continue
    cp -n "$file" "work/$name"
done

cd work
exec ../build/src/app/zachet
