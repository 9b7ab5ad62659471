# SPDX-FileCopyrightText: 2026 The Brindel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Shared by the whole-file benchmarks (sourced, not run): the inputs made from one Czech text,
# and timing of several commands in interleaved rounds, reported as medians. Needs python3 (for
# a clock finer than GNU time's 10 ms steps) and GNU time (/usr/bin/time) for peak memory.

# make_inputs TEXT.utf8 DIR SIZE_MIB: writes DIR/src.852 (SIZE_MIB MiB of code page 852), and the
# same text as DIR/src.1250 (Windows-1250) and DIR/src.utf8 (UTF-8), all made by iconv.
make_inputs() {
    local text=$1 dir=$2 mib=$3
    local size=$((mib * 1024 * 1024))
    # 852 first: a single-byte file can be cut to the exact size without splitting a letter.
    iconv -c -f UTF-8 -t CP852//TRANSLIT "$text" > "$dir/piece.852" 2> /dev/null || true
    cat "$dir/piece.852" "$dir/piece.852" "$dir/piece.852" "$dir/piece.852" > "$dir/piece4.852"
    : > "$dir/src.852"
    while (($(stat -c %s "$dir/src.852") < size)); do
        cat "$dir/piece4.852" >> "$dir/src.852"
    done
    truncate -s "$size" "$dir/src.852"
    iconv -c -f CP852 -t CP1250 "$dir/src.852" > "$dir/src.1250" || true
    iconv -f CP1250 -t UTF-8 "$dir/src.1250" > "$dir/src.utf8"
    rm -f "$dir/piece.852" "$dir/piece4.852"
}

# Commands to time: add_command LABEL SHELL-COMMAND. The command runs under bash -c.
labels=()
declare -A commands
add_command() {
    labels+=("$1")
    commands[$1]=$2
}

# run_rounds ROUNDS OUT: runs every command once per round, in the order added, removing OUT
# before each run, and keeps each run's wall time and CPU time (user + system, which the other
# processes of a busy machine disturb less), in seconds, in wall[LABEL] and cpu[LABEL] as lists.
# The times are taken around the child alone (wait4), to the microsecond.
#
# Before each run a file of WARM_BYTES (default 0: none) is written beside OUT and removed, so
# that every command finds as much recently used memory as it can need. On a virtual machine the
# memory the system has not used for a while can be far slower to touch (the host provides it
# anew); without this, a command that writes more than the one before it paid for that.
declare -A wall cpu
run_rounds() {
    local rounds=$1 out=$2 warm=${3:-0} label e c
    for label in "${labels[@]}"; do wall[$label]="" cpu[$label]=""; done
    for ((round = 1; round <= rounds; ++round)); do
        for label in "${labels[@]}"; do
            rm -f "$out"
            if ((warm > 0)); then
                head -c "$warm" /dev/zero > "$out.warm"
                rm -f "$out.warm"
            fi
            read -r e c < <(time_command "${commands[$label]}")
            wall[$label]+="$e "
            cpu[$label]+="$c "
        done
    done
}

# time_command SHELL-COMMAND: prints the wall and CPU seconds of one run of the command under
# bash -c; a failing command stops the benchmark.
time_command() {
    python3 -c '
import os, sys, time
start = time.perf_counter()
pid = os.spawnvp(os.P_NOWAIT, "bash", ["bash", "-c", sys.argv[1]])
_, status, usage = os.wait4(pid, 0)
wall = time.perf_counter() - start
if os.waitstatus_to_exitcode(status) != 0:
    sys.exit("failed: " + sys.argv[1])
print(f"{wall:.6f} {usage.ru_utime + usage.ru_stime:.6f}")
' "$1"
}

# median LIST: the median of a list of numbers.
median() {
    echo "$1" | tr ' ' '\n' | grep -v '^$' | sort -g |
        awk '{ v[NR] = $1 } END { printf "%.4f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# fastest LIST: the smallest of a list of numbers.
fastest() {
    echo "$1" | tr ' ' '\n' | grep -v '^$' | sort -g | head -n 1
}

# report BASE...: one line per command with its median wall and CPU time and their ratios to
# each BASE's, and then its fastest wall time with the ratio to the first BASE's fastest. On a
# shared machine the runs of one command often fall into a fast and a slow group (the memory
# the system hands out is at times far slower to touch); the fastest runs compare the work.
report() {
    local label base
    printf '%-30s %8s %8s' "command" "wall" "cpu"
    for base in "$@"; do printf ' %18s' "wall/cpu vs $base"; done
    printf ' %18s\n' "fastest wall"
    for label in "${labels[@]}"; do
        printf '%-30s %7ss %7ss' "$label" "$(median "${wall[$label]}")" "$(median "${cpu[$label]}")"
        for base in "$@"; do
            awk -v a="$(median "${wall[$label]}")" -v b="$(median "${wall[$base]}")" \
                -v c="$(median "${cpu[$label]}")" -v d="$(median "${cpu[$base]}")" \
                'BEGIN { printf " %8.2fx %7.2fx", a / b, (d > 0 ? c / d : 0) }'
        done
        awk -v a="$(fastest "${wall[$label]}")" -v b="$(fastest "${wall[$1]}")" \
            'BEGIN { printf " %8.4fs %7.2fx\n", a, a / b }'
    done
}

# peak_rss_kib COMMAND: the peak resident memory of a shell command in KiB (GNU time), or n/a.
peak_rss_kib() {
    if /usr/bin/time -f %M true > /dev/null 2>&1; then
        /usr/bin/time -f %M bash -c "exec $1" 2>&1 > /dev/null | tail -n 1
    else
        echo "n/a"
    fi
}
