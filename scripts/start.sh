#!/usr/bin/env bash
# Installs what is missing, builds Veltrix and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" "$root/build" -DVELTRIX_TESTS=OFF -DVELTRIX_BENCH=OFF
exec "$root/build/bin/veltrix" "$@"
