#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brindel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of brindel-convert against the program itself: every long option of
# --help is offered, every code page offered after -f and -t is accepted in that place, and
# -c offers exactly the conversions of --list.
# Usage: test_completion.sh COMPLETION_FILE BRINDEL_CONVERT
set -uo pipefail
completion=$1
convert=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# shellcheck source=/dev/null
source "$completion"

# Prints the completions of the command line "$@", the last word being completed.
complete_words() {
    COMP_WORDS=(brindel-convert "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _brindel_convert
    printf '%s\n' "${COMPREPLY[@]}" | sort -u
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'plain text\n' >"$work/in.txt"

# Options.
offered=$(complete_words --)
for option in $("$convert" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qxF -- "$option" <<<"$offered" || fail "--help lists $option, the completion does not"
done
for option in $offered; do
    "$convert" --help | grep -qE -- "(^|[ ,])$option([ ,=]|$)" ||
        fail "the completion offers $option, which --help does not list"
done

# Code pages: accepted as the source with some target, as the target with some source.
accepts() { "$convert" "$@" -o "$work/out.txt" "$work/in.txt" >/dev/null 2>&1; }
sources=$(complete_words -f '')
grep -qx auto <<<"$sources" || fail "-f does not offer auto"
for page in $sources; do
    [[ $page == auto ]] && continue
    accepts -f "$page" -t U || accepts -f "$page" -t W || fail "-f $page is offered but refused"
done
for page in $(complete_words -t ''); do
    accepts -f W -t "$page" || accepts -f L -t "$page" || fail "-t $page is offered but refused"
done
[[ $(complete_words --from = kam) == kamenicky ]] || fail "--from=kam does not complete to kamenicky"

# Conversion codes: exactly those of --list, whatever the case typed.
listed=$("$convert" --list | awk 'NR > 1 { print $2 }' | sort -u)
[[ $(wc -l <<<"$listed") -eq 39 ]] || fail "--list does not show 39 conversions"
[[ $(complete_words -c '') == "$listed" ]] || fail "-c does not offer exactly the codes of --list"
[[ $(complete_words -c k8u) == K8U* ]] || fail "-c k8u does not complete to K8U"

[[ $(complete_words --dbf-mark '' | tr '\n' ' ') == 'K L W ' ]] || fail "--dbf-mark does not offer W, L, K"

if ((failures > 0)); then
    echo "$failures failure(s)"
    exit 1
fi
echo "completion: all checks passed"
