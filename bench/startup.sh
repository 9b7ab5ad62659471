#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brindel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Times the window program's start-up: the three-argument run of a one-byte file, which starts
# the program, shows the main window, converts one block when the window becomes active and
# ends. Its time bounds the start-up to the first shown window from above.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR is a Release build (default build/bench); RUNS (default 15) runs on the offscreen
# platform and, where Xvfb is installed, as many on a virtual X server, interleaved. Reports the
# median and the fastest run of each, in wall time and in CPU time (GNU time, /usr/bin/time). The settings folder (XDG_CONFIG_HOME) and the files are
# temporary, in TMPDIR (default /dev/shm), and are checked to hold nothing but the target after
# the runs.
set -euo pipefail

build=$(realpath "${1:-build/bench}")
runs=${2:-15}
window=$build/app/brindel
[[ -x $window ]] || { echo "$0: no $window" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/dev/shm}/brindel-startup-XXXXXX")
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/config" "$work/run"
printf 'a\n' > "$work/src.txt"

platforms=(offscreen)
if command -v Xvfb > /dev/null; then
    display=:$((90 + RANDOM % 400))
    Xvfb "$display" -nolisten tcp > /dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    if kill -0 "$xvfb_pid" 2> /dev/null; then
        platforms+=(xcb)
    fi
fi

# Wall time in microseconds from the clock; CPU time (user + system) from GNU time, which a busy
# machine disturbs less than the wall time.
declare -A wall cpu
for ((run = 1; run <= runs; ++run)); do
    for platform in "${platforms[@]}"; do
        rm -f "$work/out.txt"
        start=$(date +%s%N)
        (cd "$work/run" && QT_QPA_PLATFORM=$platform DISPLAY=${display:-} \
            XDG_CONFIG_HOME=$work/config /usr/bin/time -f '%U %S' -o "$work/cpu" \
            "$window" "$work/src.txt" "$work/out.txt" LW)
        end=$(date +%s%N)
        [[ -f $work/out.txt ]] || { echo "$0: the run on $platform wrote no target" >&2; exit 1; }
        wall[$platform]+="$(((end - start) / 1000)) "
        cpu[$platform]+="$(awk '{ print ($1 + $2) * 1e6 }' "$work/cpu") "
    done
done

# summary LIST: the median and the smallest of a list of microseconds, in milliseconds.
summary() {
    echo "$1" | tr ' ' '\n' | grep -v '^$' | sort -g |
        awk '{ v[NR] = $1 } END {
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%9.1f ms %9.1f ms", m / 1000, v[1] / 1000 }'
}

echo "load average: $(cut -d ' ' -f 1-3 /proc/loadavg); $runs runs each"
printf '%-10s %12s %12s %12s %12s\n' platform "wall median" "wall best" "cpu median" "cpu best"
for platform in "${platforms[@]}"; do
    printf '%-10s %s %s\n' "$platform" "$(summary "${wall[$platform]}")" \
        "$(summary "${cpu[$platform]}")"
done
left=$(find "$work/config" "$work/run" -mindepth 1 | wc -l)
echo "files left in the settings folder and the working directory: $left"
