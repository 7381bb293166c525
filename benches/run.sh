#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and the bench programs in Release (build-bench/, GCC), generates the data
# in a temporary folder, runs every step and its floor as separate processes and prints a table
# of median times and peak memory.
#
#   benches/run.sh                       full sizes, 5 runs of each step
#   benches/run.sh --smoke               small sizes, 1 run of each step
#   benches/run.sh --build-dir DIR       use an already configured build folder (Debug is fine)
#   benches/run.sh --runs N --timeout S  runs per step (at least 5 in full mode), limit per run
#
# The class on a PostgreSQL server comes last, in a table of its own (bench_class_server).
#
# Exits non-zero when a step fails, or (with --smoke) when one runs out of time.
set -euo pipefail

export LC_ALL=C.UTF-8
root=$(cd "$(dirname "$0")/.." && pwd)
smoke=0
build_dir=""
runs=""
timeout=60
while [ $# -gt 0 ]; do
    case "$1" in
        --smoke) smoke=1 ;;
        --build-dir) build_dir=$2; shift ;;
        --runs) runs=$2; shift ;;
        --timeout) timeout=$2; shift ;;
        *) echo "usage: $0 [--smoke] [--build-dir DIR] [--runs N] [--timeout S]" >&2; exit 2 ;;
    esac
    shift
done
if [ -z "$runs" ]; then
    runs=$([ "$smoke" = 1 ] && echo 1 || echo 5)
fi

data=$(mktemp -d "${TMPDIR:-/tmp}/zachet-bench.XXXXXX")
trap 'rm -rf "$data"' EXIT
mkdir -m 700 "$data/runtime"
export XDG_RUNTIME_DIR=$data/runtime
export QT_QPA_PLATFORM=offscreen

targets=(zachet default_data_files bench_run bench_bare_window bench_statistics bench_bank
         bench_topics bench_rtf bench_no_sync bench_statistics_window bench_class
         bench_class_server)
if [ -z "$build_dir" ]; then
    build_dir=$root/build-bench
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        CXX=${CXX:-g++} cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
            -DZACHET_BUILD_TESTS=OFF -DZACHET_BUILD_BENCHES=ON >/dev/null
    fi
fi
build_dir=$(cd "$build_dir" && pwd)
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}" >/dev/null

bin=$build_dir/benches
zachet=$build_dir/bin/zachet
defaults=$build_dir/share/zachet/data
no_sync=$build_dir/benches/libbench_no_sync.so

log=$data/log

if [ "$smoke" = 1 ]; then
    stat_sizes=(3000 30000); stat_questions=200; journal=300
    list_questions=300
    order_questions=300
    bank_sizes=(100 1000); text_questions=100
    topics=5; topic_questions=10
    paragraphs=20000
    class_sizes=(30 300)
else
    stat_sizes=(300000 3000000); stat_questions=20000; journal=30000
    list_questions=3000
    order_questions=30000
    bank_sizes=(10000 100000); text_questions=10000
    topics=50; topic_questions=100
    paragraphs=2000000
    class_sizes=(30 300)
fi

# Measurements: m_time[key] seconds, m_rss[key] KiB (medians), m_status[key] ok|timeout|failed.
declare -A m_time m_rss m_status
failures=0
timeouts=0

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) exit; print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

value() {  # value KEY TEXT: the last KEY=... line of TEXT
    printf '%s\n' "$2" | sed -n "s/^$1=//p" | tail -n 1
}

# run_once KEY [CHECK...] -- [--cwd DIR] -- COMMAND...
# One run of the command under bench_run, unless KEY has already timed out or failed. The time
# is the step's own step_s line, or the whole process's wall clock when it prints none. Each
# CHECK is key=value or key>=value on the command's output; a run that misses one fails.
declare -A m_times m_rsses
run_once() {
    local key=$1
    shift
    local checks=()
    while [ "$1" != -- ]; do
        checks+=("$1")
        shift
    done
    shift
    [ "${m_status[$key]:-ok}" = ok ] || return 0
    local out status
    out=$("$bin/bench_run" --timeout "$timeout" "$@" 2>>"$log") || true
    status=$(value status "$out")
    if [ "$status" = ok ]; then
        local check
        for check in "${checks[@]}"; do
            local name=${check%%[>=]*} want=${check##*=} got
            got=$(value "$name" "$out")
            if [ -z "$got" ] || { [[ $check == *">="* ]] && ((got < want)); } ||
                { [[ $check != *">="* ]] && [ "$got" != "$want" ]; }; then
                echo "$key: expected $check, got '$got'" >>"$log"
                status=failed
            fi
        done
    fi
    case "$status" in
        ok)
            local step
            step=$(value step_s "$out")
            m_times[$key]+="${step:-$(value wall_s "$out")} "
            m_rsses[$key]+="$(value peak_rss_kb "$out") "
            ;;
        timeout) timeouts=$((timeouts + 1)) ;;
        *)
            status=failed
            failures=$((failures + 1))
            echo "$key failed:" >&2
            tail -n 20 "$log" >&2
            ;;
    esac
    m_status[$key]=$status
    : >"$log"
}

# measure KEY [CHECK...] -- ARGUMENTS...: $runs runs of one step.
measure() {
    for ((run = 0; run < runs; run++)); do
        run_once "$@"
    done
}

# alternate KEY: $runs runs each of the step in the array prog and its floor in the array floor,
# taken in turn, so that a change in the machine's load touches both alike.
alternate() {
    for ((run = 0; run < runs; run++)); do
        run_once "$1.prog" "${prog[@]}"
        run_once "$1.floor" "${floor[@]}"
    done
}

# Setup steps are not measured; a failure stops the whole run.
setup() {
    "$@" 2>>"$log" >/dev/null || { echo "setup failed: $*" >&2; cat "$log" >&2; exit 1; }
}

echo "Generating data and measuring in $data ($runs run(s) per step, limit ${timeout} s)..." >&2

# Start-up: the default files plus a small bank, so that the main window opens straight away.
mkdir "$data/start"
for file in "$defaults"/*; do
    [ "$(basename "$file")" = stamp ] || cp "$file" "$data/start/"
done
setup "$bin/bench_bank" bank "$data/start" 5
prog=(-- --cwd "$data/start" -- "$zachet")
floor=(-- --cwd "$data/start" -- "$bin/bench_bare_window")
ZACHET_EXIT_AT_FIRST_PAINT=1 alternate start

for program in statistics bank topics rtf class; do
    measure "idle.$program" -- -- "$bin/bench_$program" idle
done

for records in "${stat_sizes[@]}"; do
    folder=$data/stat$records
    mkdir "$folder"
    setup "$bin/bench_statistics" gen "$folder" "$records" "$stat_questions" "$journal"
    prog=(questions="$stat_questions" -- -- "$bin/bench_statistics" tally "$folder")
    floor=(bytes=$((records * 284 + journal * 70)) -- -- "$bin/bench_statistics" floor "$folder")
    alternate "stat$records"
    rm -rf "$folder"
done

# The window's own Статистика: ten records per question, every question listed.
folder=$data/window
mkdir "$folder"
setup "$bin/bench_statistics" gen "$folder" $((list_questions * 10)) "$list_questions" "$list_questions"
measure window.prog lines=$((list_questions * 3)) -- -- "$bin/bench_statistics_window" "$folder"
rm -rf "$folder"

folder=$data/order
mkdir "$folder"
setup "$bin/bench_statistics" gen "$folder" $((order_questions * 3)) "$order_questions" 10
measure order.prog questions="$order_questions" -- -- "$bin/bench_statistics" order "$folder"

for questions in "${bank_sizes[@]}"; do
    folder=$data/bank$questions
    mkdir "$folder"
    prog=(-- -- "$bin/bench_bank" save "$folder" "$questions")
    floor=(-- -- "$bin/bench_bank" save-floor "$folder" "$questions")
    alternate "save$questions"
    prog=(questions="$questions" -- -- "$bin/bench_bank" load "$folder")
    floor=(bytes=$((questions * 1316)) -- -- "$bin/bench_bank" load-floor "$folder")
    alternate "load$questions"
    rm -rf "$folder"
done

folder=$data/text
mkdir "$folder"
prog=(questions="$text_questions" -- -- "$bin/bench_bank" text-save "$folder" "$text_questions")
floor=(-- -- "$bin/bench_bank" save-floor "$folder" "$text_questions")
alternate text-save
prog=(lines=$((text_questions * 7)) -- -- "$bin/bench_bank" text-load "$folder")
floor=(bytes=$((text_questions * 1316)) -- -- "$bin/bench_bank" load-floor "$folder")
alternate text-load

folder=$data/topics
mkdir "$folder"
setup "$bin/bench_topics" setup "$folder" "$topics" "$topic_questions"
prog=(questions=$((topics * topic_questions)) -- -- "$bin/bench_topics" merge "$folder" "$topics")
floor=(bytes=$((topics * topic_questions * 1316)) -- -- "$bin/bench_topics" floor "$folder" "$topics")
alternate merge
# The same merge with fsync and fdatasync made no-ops: how much of it is the syncs.
measure merge-unsynced.prog questions=$((topics * topic_questions)) -- -- \
    env LD_PRELOAD="$no_sync" "$bin/bench_topics" merge "$folder" "$topics"

rtf=$data/long.rtf
setup "$bin/bench_rtf" gen "$rtf" "$paragraphs"
rtf_bytes=$(stat -c %s "$rtf")
prog=("paragraphs>=$paragraphs" -- -- "$bin/bench_rtf" read "$rtf")
floor=(bytes="$rtf_bytes" -- -- "$bin/bench_rtf" read-floor "$rtf")
alternate rtf-read
measure rtf-read-qt.floor paragraphs="$paragraphs" -- -- "$bin/bench_rtf" read-qt "$paragraphs"
# The floor writes what the writer wrote, so the writer's runs come first; when the writer ran
# out of time, the floor writes the generated file instead.
measure rtf-write.prog -- -- "$bin/bench_rtf" write "$data/written.rtf" "$paragraphs"
[ "${m_status[rtf-write.prog]}" = ok ] && written=$data/written.rtf || written=$rtf
measure rtf-write.floor -- -- "$bin/bench_rtf" write-floor "$written" "$data/floor.rtf"

# A class: every station's sessions sent at once while the teacher collects them.
for sessions in "${class_sizes[@]}"; do
    folder=$data/class$sessions
    mkdir -p "$folder/work"
    for file in "$defaults"/*; do
        [ "$(basename "$file")" = stamp ] || cp "$file" "$folder/work/"
    done
    setup "$bin/bench_class" setup "$folder" "$sessions"
    prog=(sessions="$sessions" -- -- "$bin/bench_class" collect "$folder")
    floor=(-- -- "$bin/bench_class" floor "$folder")
    alternate "class$sessions"
    rm -rf "$folder"
done

# ---- the table ----

for key in "${!m_status[@]}"; do
    if [ "${m_status[$key]}" = ok ]; then
        m_time[$key]=$(printf '%s\n' ${m_times[$key]} | median)
        m_rss[$key]=$(printf '%s\n' ${m_rsses[$key]} | median)
    fi
done

seconds() {  # a time as ms below one second, else s
    awk -v t="$1" 'BEGIN { if (t < 1) printf "%.3g ms", t * 1000; else printf "%.3g s", t }'
}

time_cell() {
    case "${m_status[$1]:-none}" in
        ok) seconds "${m_time[$1]}" ;;
        timeout) echo "> ${timeout} s" ;;
        none) echo "—" ;;
        *) echo "failed" ;;
    esac
}

rss_cell() {  # peak RSS in MiB, with its rise over the idle process when there is one
    local key=$1 idle=${2:-}
    if [ "${m_status[$key]:-none}" != ok ]; then
        echo "—"
    elif [ -n "$idle" ] && [ "${m_status[$idle]}" = ok ]; then
        awk -v r="${m_rss[$key]}" -v i="${m_rss[$idle]}" \
            'BEGIN { printf "%.1f MiB (%+.1f)", r / 1024, (r - i) / 1024 }'
    else
        awk -v r="${m_rss[$key]}" 'BEGIN { printf "%.1f MiB", r / 1024 }'
    fi
}

ratio_cell() {
    if [ "${m_status[$1]:-none}" = ok ] && [ "${m_status[$2]:-none}" = ok ]; then
        awk -v p="${m_time[$1]}" -v f="${m_time[$2]}" \
            'BEGIN { if (f > 0) printf "%.1f", p / f; else print "—" }'
    elif [ "${m_status[$1]:-none}" = timeout ] && [ "${m_status[$2]:-none}" = ok ]; then
        awk -v p="$timeout" -v f="${m_time[$2]}" 'BEGIN { printf "> %.0f", p / f }'
    else
        echo "—"
    fi
}

rows=()
row() {  # row LABEL KEY IDLE [FLOOR]: KEY.prog against FLOOR (KEY.floor by default)
    local label=$1 key=$2 idle=${3:-} floor=${4:-$2.floor}
    rows+=("$label|$(time_cell "$key.prog")|$(time_cell "$floor")|$(ratio_cell "$key.prog" \
"$floor")|$(rss_cell "$key.prog" "$idle")|$(rss_cell "$floor" "$idle")")
}

row "Start-up to first paint (whole process)" start
for records in "${stat_sizes[@]}"; do
    row "Статистика, $records records + $journal journal lines" "stat$records" idle.statistics
done
row "Статистика in its window, $list_questions questions listed" window
row "Упорядочить, $order_questions questions" order idle.statistics
for questions in "${bank_sizes[@]}"; do
    row "Bank save, $questions questions" "save$questions" idle.bank
    row "Bank load, $questions questions" "load$questions" idle.bank
done
row "Test text save, $text_questions questions" text-save idle.bank
row "Test text load, $text_questions questions" text-load idle.bank
row "Merge $topics tests of $topic_questions (floor: copy into one file)" merge idle.topics
row "Merge as above, fsync and fdatasync made no-ops" merge-unsynced idle.topics merge.floor
row "RTF read, $paragraphs paragraphs, $((rtf_bytes / 1000)) kB" rtf-read idle.rtf
row "RTF read as above (floor: Qt's setPlainText of as many)" rtf-read idle.rtf rtf-read-qt.floor
row "RTF write, $paragraphs paragraphs" rtf-write idle.rtf
for sessions in "${class_sizes[@]}"; do
    row "Class: $sessions sessions sent at once, all collected" "class$sessions" idle.class
done

# Aligned by characters (bash counts UTF-8 characters; awk here may count bytes).
print_table() {
    local -a widths=() cells
    local line i text
    for line in "$@"; do
        IFS='|' read -ra cells <<<"$line"
        for i in "${!cells[@]}"; do
            ((${#cells[i]} > ${widths[i]:-0})) && widths[i]=${#cells[i]}
        done
    done
    for line in "$@"; do
        IFS='|' read -ra cells <<<"$line"
        text="|"
        for i in "${!widths[@]}"; do
            local cell=${cells[i]:-}
            [ "$cell" = - ] && cell=$(printf '%*s' "${widths[i]}" '' | tr ' ' -)
            text+=" $cell$(printf '%*s' $((widths[i] - ${#cell})) '') |"
        done
        echo "$text"
    done
}

print_table "Figure|Program|Floor|Ratio|Program peak RSS (+ over idle)|Floor peak RSS (+ over idle)" \
    "-|-|-|-|-|-" "${rows[@]}"

idle_line="Idle peak RSS (the baseline of \"+\"):"
for program in statistics bank topics rtf class; do
    idle_line+=" bench_$program $(rss_cell "idle.$program"),"
done
echo
echo "${idle_line%,}."
cat <<EOF
Times are medians of $runs run(s): in-process around the step, except start-up (the whole
process). Peak RSS is the whole process's; "+" is its rise over the same bench program started
idle. Статистика in its window: from the click until the list is filled, the files read too;
no floor. Floors: start-up, a bare 1014 x 704 QMainWindow to its first paint; Статистика, one 64 KiB
read loop over both files; saves, fwrite + fdatasync of the bytes of danye.dat and of kv.dat;
loads, one fread of danye.dat; merge, the topic files read and written as one file, no sync;
RTF, reading the file / writing the writer's output, no sync; the second RTF read row, Qt's
QTextDocument::setPlainText of as many one-letter paragraphs, no undo; class, as many files of
the sessions' sizes written into one folder (write, fsync, rename) by as many threads as there
are stations, then read and deleted. nproc=$(nproc); build: $build_dir.
EOF

# The class on a PostgreSQL server: a table of its own, each figure beside pgbench's on the
# server the bench starts itself (it says so and skips when the server or PgBouncer is not
# installed). It limits its own waits, so that it never leaves a server behind.
echo
class_server=("$bin/bench_class_server" "$defaults" --runs "$runs")
[ "$smoke" = 1 ] && class_server+=(--smoke)
if ! "${class_server[@]}" 2>>"$log"; then
    echo "bench_class_server failed:" >&2
    tail -n 20 "$log" >&2
    failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ] || { [ "$smoke" = 1 ] && [ "$timeouts" -gt 0 ]; }; then
    exit 1
fi
