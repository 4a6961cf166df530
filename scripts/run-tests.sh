#!/usr/bin/env bash
# Builds and runs every test: the fuzz targets for a short while (when clang is
# there), a plain build, then the same tests under ASan and UBSan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-deps.sh"
jobs="$(nproc)"

"$root/scripts/run-fuzz.sh" "$root/build-fuzz"

# Whatever an earlier configure of build/ left in its cache, the tests and
# benchmarks are built.
"$root/scripts/build.sh" "$root/build" -DVELTRIX_TESTS=ON -DVELTRIX_BENCH=ON
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" --timeout 120
# The program under abuse (idle, slow, pipelined and non-reading clients,
# endless wait blocks, a crowd of BLE devices at the chooser, SIGTERM): the
# short run holds the same limits.
timeout 60 "$root/build/bin/veltrix_stress" --short
"$root/scripts/check-package.sh" "$root/build"

"$root/scripts/build.sh" "$root/build-asan" -DVELTRIX_SANITIZE=ON -DVELTRIX_TESTS=ON -DVELTRIX_BENCH=OFF
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" --timeout 240
