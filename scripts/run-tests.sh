#!/usr/bin/env bash
# Builds and runs every test: the fuzz targets for a short while (when clang is
# there), a plain build, then the same tests under ASan and UBSan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-deps.sh"
jobs="$(nproc)"

"$root/scripts/run-fuzz.sh" "$root/build-fuzz"

"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" --timeout 120
"$root/scripts/check-package.sh" "$root/build"

"$root/scripts/build.sh" "$root/build-asan" -DVELTRIX_SANITIZE=ON -DVELTRIX_BENCH=OFF
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" --timeout 240
