#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brindel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Times whole-file conversions into a named target against copying the same file, side by side.
#
#   bench/whole_file.sh TEXT.utf8 [BUILD_DIR] [SIZE_MIB] [ROUNDS]
#
# TEXT is Czech prose in UTF-8 (see bench/data/README.md). From it the script makes a SIZE_MIB
# (default 256) file in code page 852 and the same text in Windows-1250 and UTF-8, then runs, in
# ROUNDS (default 5) interleaved rounds:
#   cat SRC > OUT and dd bs=256K (the floor: a plain read/write copy, as any converter must do);
#   brindel-convert -c LW / UW / WU -o OUT SRC;
#   the window program's three-argument mode for LW (on the offscreen platform);
# and reports each median with its ratio to dd and cat, and the peak memory of each conversion.
# Files go to TMPDIR, default /dev/shm (memory), so that the disk does not dominate.
# BUILD_DIR is a Release build (default build/bench).
set -euo pipefail

text=$(realpath "${1:?usage: $0 TEXT.utf8 [BUILD_DIR] [SIZE_MIB] [ROUNDS]}")
build=$(realpath "${2:-build/bench}")
mib=${3:-256}
rounds=${4:-5}
convert=$build/cli/brindel-convert
window=$build/app/brindel
[[ -x $convert ]] || { echo "$0: no $convert" >&2; exit 2; }

source "$(dirname "$0")/timing.sh"
work=$(mktemp -d "${TMPDIR:-/dev/shm}/brindel-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
make_inputs "$text" "$work" "$mib"
out=$work/out
echo "input: $(stat -c %s "$work/src.852") bytes of 852, $(stat -c %s "$work/src.utf8") of UTF-8;" \
    "$rounds interleaved rounds"

add_command "cat 852" "cat $work/src.852 > $out"
add_command "dd bs=256K 852" "dd status=none bs=256K if=$work/src.852 of=$out"
add_command "brindel-convert -c LW -o" "$convert -c LW -o $out $work/src.852"
add_command "brindel-convert -c UW -o" "$convert -c UW -o $out $work/src.utf8"
add_command "brindel-convert -c WU -o" "$convert -c WU -o $out $work/src.1250"
if [[ -x $window ]]; then
    add_command "brindel SRC OUT LW (window)" \
        "QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config $window $work/src.852 $out LW"
fi
# Room for the largest output (the UTF-8 text) and a little more, warmed before every run.
run_rounds "$rounds" "$out" $(($(stat -c %s "$work/src.utf8") * 11 / 10))
report "dd bs=256K 852" "cat 852"
echo "UTF-8 input: $(stat -c %s "$work/src.utf8") bytes; Windows-1250 input:" \
    "$(stat -c %s "$work/src.1250") bytes (the ratios above are against the 852 file's copy)"

echo "peak memory (KiB): LW $(peak_rss_kib "$convert -c LW -o $out $work/src.852")," \
    "UW $(peak_rss_kib "$convert -c UW -o $out $work/src.utf8")," \
    "WU $(peak_rss_kib "$convert -c WU -o $out $work/src.1250")"
