#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brindel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Times the pipe `brindel-convert -c LW < big > out` against `cat big > out` and
# `iconv -f CP852 -t CP1250 big > out` on the same 256 MiB of code page 852 text, side by side,
# and measures the peak memory of each.
#
# Usage: bench/cli_pipe.sh BRINDEL_CONVERT SAMPLE_UTF8_TEXT [SIZE_MIB]
#   BRINDEL_CONVERT   the built tool (a Release build)
#   SAMPLE_UTF8_TEXT  real Czech prose in UTF-8, repeated to the size wanted
#   SIZE_MIB          default 256
# Targets: within 1.2x of cat, at least 8x faster than iconv, peak memory under 10 MB.
# The large files go to a temporary directory (TMPDIR, else /tmp) and are removed at the end.
set -euo pipefail

if (($# < 2)); then
    sed -n '3,14p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
tool=$(realpath "$1")
sample=$(realpath "$2")
size_mib=${3:-256}

work=$(mktemp -d "${TMPDIR:-/tmp}/brindel-cli-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The sample in code page 852 (letters that 852 lacks are dropped by iconv -c), repeated up to
# the size.
iconv -c -f UTF-8 -t CP852 "$sample" > "$work/chunk"
big=$work/big.852
bytes=$((size_mib * 1024 * 1024))
: > "$big"
while (($(stat -c %s "$big") < bytes)); do
    cat "$work/chunk" >> "$big"
done
truncate -s "$bytes" "$big"
echo "input: $size_mib MiB of code page 852 text"

# Sanity check: the tool and iconv agree on the Czech letters of the sample.
"$tool" -c LW < "$work/chunk" > "$work/tool.out"
iconv -f CP852 -t CP1250 "$work/chunk" > "$work/iconv.out"
if ! cmp -s "$work/tool.out" "$work/iconv.out"; then
    echo "note: brindel-convert and iconv differ on the sample (letters outside the 40)"
fi

out=$work/out
cmd_tool="$tool -c LW < $big > $out"
cmd_cat="cat $big > $out"
cmd_iconv="iconv -f CP852 -t CP1250 $big > $out"

declare -A mean
if command -v hyperfine > /dev/null; then
    hyperfine --warmup 1 --runs 5 --export-json "$work/times.json" \
        -n brindel-convert "$cmd_tool" -n cat "$cmd_cat" -n iconv "$cmd_iconv"
    while read -r name value; do
        mean[$name]=$value
    done < <(python3 -c '
import json, sys
for r in json.load(open(sys.argv[1]))["results"]:
    print(r["command"], r["mean"])' "$work/times.json")
else
    echo "hyperfine not found: timing with date, best of 5 runs"
    for name in brindel-convert cat iconv; do
        case $name in
            brindel-convert) cmd=$cmd_tool ;;
            cat) cmd=$cmd_cat ;;
            iconv) cmd=$cmd_iconv ;;
        esac
        best=
        for _ in 1 2 3 4 5; do
            start=$(date +%s%N)
            bash -c "$cmd"
            end=$(date +%s%N)
            run=$((end - start))
            if [[ -z $best ]] || ((run < best)); then best=$run; fi
        done
        best=$(python3 -c "print($best / 1e9)")
        mean[$name]=$best
        printf '%-16s %.3f s\n' "$name" "${mean[$name]}"
    done
fi

peak() {
    # Peak resident memory in kB of a shell command.
    if [[ -x /usr/bin/time ]]; then
        /usr/bin/time -f '%M' bash -c "$1" 2>&1 >/dev/null | tail -1
    else
        echo "n/a"
    fi
}

echo
printf '%-16s %10s %14s\n' "command" "time (s)" "peak RSS (kB)"
for name in brindel-convert cat iconv; do
    case $name in
        brindel-convert) cmd="exec $cmd_tool" ;;
        cat) cmd="exec $cmd_cat" ;;
        iconv) cmd="exec $cmd_iconv" ;;
    esac
    printf '%-16s %10.3f %14s\n' "$name" "${mean[$name]}" "$(peak "$cmd")"
done
if [[ ! -x /usr/bin/time ]]; then
    echo "(peak memory not measured: /usr/bin/time is missing)"
fi

echo
ratio_cat=$(python3 -c "print(f'{${mean[brindel-convert]} / ${mean[cat]}:.2f}')")
ratio_iconv=$(python3 -c "print(f'{${mean[iconv]} / ${mean[brindel-convert]}:.1f}')")
echo "brindel-convert / cat:   ${ratio_cat}x   (target: at most 1.2x)"
echo "iconv / brindel-convert: ${ratio_iconv}x   (target: at least 8x)"
