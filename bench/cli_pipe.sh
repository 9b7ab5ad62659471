#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brindel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Times the pipe `brindel-convert -c CODE < SRC > OUT` against copying the same file, side by
# side.
#
#   bench/cli_pipe.sh BRINDEL_CONVERT TEXT.utf8 [SIZE_MIB] [ROUNDS]
#
# BRINDEL_CONVERT is the built tool (a Release build); TEXT is Czech prose in UTF-8, repeated to
# SIZE_MIB (default 256) MiB of code page 852, with the same text in Windows-1250 and UTF-8 made
# by iconv. In ROUNDS (default 5) interleaved rounds it runs `cat < SRC > OUT`, `dd bs=256K`
# and the tool for LW, UW and WU, and reports the medians with their ratios to dd and cat, and
# the peak memory of each conversion. Files go to TMPDIR, default /dev/shm (memory).
set -euo pipefail

if (($# < 2)); then
    sed -n '5,13p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
tool=$(realpath "$1")
text=$(realpath "$2")
mib=${3:-256}
rounds=${4:-5}

source "$(dirname "$0")/timing.sh"
work=$(mktemp -d "${TMPDIR:-/dev/shm}/brindel-cli-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
make_inputs "$text" "$work" "$mib"
out=$work/out
echo "input: $mib MiB of code page 852 text; $rounds interleaved rounds"

add_command "cat 852" "cat < $work/src.852 > $out"
add_command "dd bs=256K 852" "dd status=none bs=256K < $work/src.852 > $out"
add_command "brindel-convert -c LW" "$tool -c LW < $work/src.852 > $out"
add_command "brindel-convert -c UW" "$tool -c UW < $work/src.utf8 > $out"
add_command "brindel-convert -c WU" "$tool -c WU < $work/src.1250 > $out"
# Room for the largest output (the UTF-8 text) and a little more, warmed before every run.
run_rounds "$rounds" "$out" $(($(stat -c %s "$work/src.utf8") * 11 / 10))
report "dd bs=256K 852" "cat 852"

echo "peak memory (KiB): LW $(peak_rss_kib "$tool -c LW < $work/src.852 > $out")," \
    "UW $(peak_rss_kib "$tool -c UW < $work/src.utf8 > $out")," \
    "WU $(peak_rss_kib "$tool -c WU < $work/src.1250 > $out")"
