#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brindel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The help page opens offline and stays true to the program: valid UTF-8, nothing loaded from
# outside the page, every in-page link has its target, and its table of conversions holds
# exactly the conversions of brindel-convert --list.
# Usage: test_help_page.sh HELP_PAGE [BRINDEL_CONVERT]
set -uo pipefail
page=$1
convert=${2:-}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

iconv -f UTF-8 -t UTF-8 "$page" >/dev/null 2>&1 || fail "the page is not valid UTF-8"
grep -qi '<meta charset="utf-8">' "$page" || fail "the page does not declare UTF-8"
grep -q '<html lang="cs">' "$page" || fail "the page does not declare Czech"

# Self-contained: no images, scripts, style sheets, frames or fonts from anywhere else.
if grep -nEi '<(img|script|link|iframe|object|embed)[ >]|[ ]src=|url\(|@import' "$page"; then
    fail "the page loads something from outside itself"
fi
if grep -nEi 'href="[a-z]+:' "$page"; then
    fail "the page links outside itself"
fi

ids=$(grep -oE ' id="[^"]+"' "$page" | sed -E 's/ id="(.*)"/\1/' | sort -u)
for anchor in $(grep -oE 'href="#[^"]+"' "$page" | sed -E 's/href="#(.*)"/\1/' | sort -u); do
    grep -qxF "$anchor" <<<"$ids" || fail "the link #$anchor has no target"
done

if [[ -n $convert ]]; then
    listed=$("$convert" --list | awk 'NR > 1 { print $2 }' | sort)
    shown=$(sed -n '/<table class="matrix">/,/<\/table>/p' "$page" |
        grep -oE '<td>[A-Z0-9]+</td>' | sed -E 's/<\/?td>//g' | sort)
    [[ $shown == "$listed" ]] ||
        fail "the table of conversions differs from --list: $(diff <(echo "$listed") <(echo "$shown") | grep '^[<>]' | tr '\n' ' ')"
fi

if ((failures > 0)); then
    echo "$failures failure(s)"
    exit 1
fi
echo "help page: all checks passed"
