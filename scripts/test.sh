#!/usr/bin/env bash
# Builds everything and runs every test: once in an optimised build (with the benchmarks, so they
# cannot rot, and with the fuzz target, which replays its corpus as a test), once in a debug build
# under AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors in both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# A default printer (a PDF queue) for the printing test; never fails the run.
"$root/scripts/setup-printer.sh"

jobs=$(nproc)

run_suite() {
    local dir=$1; shift
    cmake -S "$root" -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== plain build"
# Configured for the prefix /usr, as the package is, so that the package check below reuses it.
run_suite "$root/build/test" -DCMAKE_BUILD_TYPE=Release -DBRINDEL_WARNINGS_AS_ERRORS=ON \
    -DBRINDEL_BUILD_BENCH=ON -DCMAKE_INSTALL_PREFIX=/usr

echo "== sanitizer build (ASan + UBSan)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DBRINDEL_WARNINGS_AS_ERRORS=ON \
    -DBRINDEL_SANITIZE=ON
"$root/scripts/check-package.sh" "$root/build/test"
