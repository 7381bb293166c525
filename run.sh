#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, lays the default data files into ./work without
# overwriting any, and starts the program with ./work as its working folder. The build's own
# output goes to build-release/build.log; the terminal gets one line per stage.
set -euo pipefail
cd "$(dirname "$0")"

build="build-release"
log=$build/build.log
first_run=false
[ -f "$build/CMakeCache.txt" ] || first_run=true

if $first_run; then
    echo "Проверяю нужные пакеты…"
fi
scripts/ensure_packages.sh build

mkdir -p "$build"
: >"$log"
failed() {
    echo "$1 не удалась; подробности в $log:" >&2
    tail -n 20 "$log" >&2
    exit 1
}

if $first_run; then
    echo "Настраиваю сборку (вывод сборки пишется в $log)…"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZACHET_BUILD_TESTS=OFF \
        -DZACHET_BUILD_BENCHES=OFF -DZACHET_WARNINGS_AS_ERRORS=OFF >>"$log" 2>&1 ||
        failed "Настройка сборки"
fi

# Shows the build's percentage on one updating line, and only once something is compiled or
# linked: a build with nothing to do stays silent.
# Outside a terminal the stage is named once, without the updating count.
show_progress() {
    local line percent="" last="" shown=false
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$log"
        [[ $line =~ ^\[\ *([0-9]+)%\] ]] && percent=${BASH_REMATCH[1]}
        if ! $shown && [[ $line =~ (Building|Linking|Generating|Writing) ]]; then
            shown=true
            [ -t 1 ] || echo "Собираю программу…"
        fi
        if $shown && [ -t 1 ] && [ -n "$percent" ] && [ "$percent" != "$last" ]; then
            printf '\rСобираю программу: %3s%%' "$percent"
            last=$percent
        fi
    done
    if $shown && [ -t 1 ]; then
        printf '\n'
    fi
}
cmake --build "$build" -j"$(nproc)" 2>&1 | show_progress || failed "Сборка"

mkdir -p work
laid=()
for file in "$build"/share/zachet/data/*; do
    name=$(basename "$file")
    [ "$name" = stamp ] && continue
    [ -e "work/$name" ] && continue
    cp "$file" "work/$name"
    laid+=("$name")
done
if [ ${#laid[@]} -gt 0 ]; then
    echo "Положил в папку work начальные файлы: ${laid[*]}"
fi

echo "Запускаю программу."
cd work
exec ../"$build"/bin/zachet
