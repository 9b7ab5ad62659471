#!/usr/bin/env bash
# Times whole-file conversions of a generated file against cat, cp and iconv, side by side.
#
#   bench/whole_file.sh TEXT.utf8 [BUILD_DIR] [SIZE_MIB]
#
# TEXT is Czech prose in UTF-8 (see bench/data/README.md). From it the script makes a
# SIZE_MIB (default 256) file in code page 852, the same text in Windows-1250 and in UTF-8, then
# times, with the page cache warm and the best of three runs each:
#   cat and cp of the 852 file (the floor: copying the bytes), dd of it (the same by read and
#   write calls, as any converter must),
#   brindel-bench-convert LW (852 -> Windows-1250, the engine's file driver) and
#   iconv -f CP852 -t CP1250 on the same file,
#   and UW / WU against iconv for the UTF-8 directions.
# BUILD_DIR is a build configured with -DBRINDEL_BUILD_BENCH=ON (default build/bench); use a
# Release build for figures. The peak memory column needs GNU time (/usr/bin/time).
# On a busy machine compare the CPU columns: wall time then mostly measures the waiting.
set -euo pipefail

text=${1:?usage: $0 TEXT.utf8 [BUILD_DIR] [SIZE_MIB]}
build=${2:-build/bench}
mib=${3:-256}
driver=$build/bench/brindel-bench-convert
[[ -x $driver ]] || { echo "$0: no $driver; build with -DBRINDEL_BUILD_BENCH=ON" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/brindel-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

size=$((mib * 1024 * 1024))
# 852 first: a single-byte file can be cut to the exact size without splitting a character.
iconv -f UTF-8 -t CP852//TRANSLIT "$text" > "$work/piece.852"
: > "$work/src.852"
while (( $(stat -c %s "$work/src.852") < size )); do
    cat "$work/piece.852" "$work/piece.852" "$work/piece.852" "$work/piece.852" >> "$work/src.852"
done
truncate -s "$size" "$work/src.852"
iconv -c -f CP852 -t CP1250 "$work/src.852" > "$work/src.1250" || true
iconv -f CP1250 -t UTF-8 "$work/src.1250" > "$work/src.utf8"

have_gnu_time=false
if /usr/bin/time -f %M true >/dev/null 2>&1; then have_gnu_time=true; fi

# best_of LABEL INPUT COMMAND...: runs COMMAND three times, keeps the run with the least wall
# time and prints its wall time, its CPU time (user + system, which the other processes of a
# busy machine disturb less), the rate over INPUT and the peak resident memory.
declare -A wall cpu
best_of() {
    local label=$1 input=$2; shift 2
    local best_wall="" best_cpu="" rss="-"
    for _ in 1 2 3; do
        rm -f "$work/out"
        cat "$input" > /dev/null # keep the input in the page cache
        local TIMEFORMAT='%3R %3U %3S'
        if $have_gnu_time; then
            { time /usr/bin/time -f %M -o "$work/rss" "$@" 2> "$work/err"; } 2> "$work/time"
            rss=$(( $(tail -n 1 "$work/rss") / 1024 ))
        else
            { time "$@" 2> "$work/err"; } 2> "$work/time"
        fi
        local r u s
        read -r r u s < "$work/time"
        if [[ -z $best_wall ]] || awk -v a="$r" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then
            best_wall=$r
            best_cpu=$(awk -v u="$u" -v s="$s" 'BEGIN { printf "%.3f", u + s }')
        fi
    done
    wall[$label]=$best_wall
    cpu[$label]=$best_cpu
    awk -v l="$label" -v w="$best_wall" -v c="$best_cpu" -v b="$(stat -c %s "$input")" -v m="$rss" \
        'BEGIN { printf "%-26s %8.3f s %8.3f s %9.1f MB/s %8s MiB\n", l, w, c, b / w / 1e6, m }'
}

ratio() {
    awk -v l="$1 / $2" -v w1="${wall[$1]}" -v w2="${wall[$2]}" -v c1="${cpu[$1]}" -v c2="${cpu[$2]}" \
        'BEGIN { printf "  %-44s %6.2fx wall %6.2fx cpu\n", l, w1 / w2, (c2 > 0 ? c1 / c2 : 0) }'
}

echo "input: $(stat -c %s "$work/src.852") bytes of 852, $(stat -c %s "$work/src.utf8") bytes of UTF-8"
printf '%-26s %10s %10s %14s %12s\n' "command" "wall" "cpu" "rate (wall)" "peak RSS"
best_of "cat 852" "$work/src.852" sh -c 'cat "$1" > "$2"' sh "$work/src.852" "$work/out"
best_of "cp 852" "$work/src.852" cp "$work/src.852" "$work/out"
# cat and cp copy inside the kernel (copy_file_range); a converter must read the bytes into its
# own memory and write them back. dd with 128 KiB blocks is that plain read/write copy.
best_of "dd bs=128K 852" "$work/src.852" dd status=none bs=128K if="$work/src.852" of="$work/out"
best_of "brindel LW" "$work/src.852" "$driver" LW "$work/src.852" "$work/out"
best_of "iconv CP852 -> CP1250" "$work/src.852" \
    sh -c 'iconv -c -f CP852 -t CP1250 "$1" > "$2"' sh "$work/src.852" "$work/out"
best_of "cat UTF-8" "$work/src.utf8" sh -c 'cat "$1" > "$2"' sh "$work/src.utf8" "$work/out"
best_of "brindel UW" "$work/src.utf8" "$driver" UW "$work/src.utf8" "$work/out"
best_of "iconv UTF-8 -> CP1250" "$work/src.utf8" \
    sh -c 'iconv -c -f UTF-8 -t CP1250 "$1" > "$2"' sh "$work/src.utf8" "$work/out"
best_of "brindel WU" "$work/src.1250" "$driver" WU "$work/src.1250" "$work/out"
best_of "iconv CP1250 -> UTF-8" "$work/src.1250" \
    sh -c 'iconv -f CP1250 -t UTF-8 "$1" > "$2"' sh "$work/src.1250" "$work/out"

echo "ratios (time):"
ratio "brindel LW" "cat 852"
ratio "brindel LW" "cp 852"
ratio "brindel LW" "dd bs=128K 852"
ratio "iconv CP852 -> CP1250" "brindel LW"
ratio "brindel UW" "cat UTF-8"
ratio "iconv UTF-8 -> CP1250" "brindel UW"
ratio "iconv CP1250 -> UTF-8" "brindel WU"
