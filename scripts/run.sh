#!/usr/bin/env bash
# Builds the window program and starts it; arguments are passed on to it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDEL_BUILD_TESTS=OFF
cmake --build "$root/build" --target brindel
exec "$root/build/app/brindel" "$@"
