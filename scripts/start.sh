#!/usr/bin/env bash
# Installs what building and running Veltrix need, when missing, builds it
# without its tests and starts it. Its build folder is its own: the tests'
# folder (build/, scripts/run-tests.sh) never holds a build made without them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-deps.sh" program
"$root/scripts/build.sh" "$root/build-program" -DVELTRIX_TESTS=OFF -DVELTRIX_BENCH=OFF
exec "$root/build-program/bin/veltrix" "$@"
