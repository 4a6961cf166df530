#!/usr/bin/env bash
# Installs the Debian packages that Veltrix needs, when missing:
#   setup-deps.sh           everything: the program, its tests, benchmarks,
#                           fuzzing, package check and format check
#   setup-deps.sh program   only what building and running the program need
set -euo pipefail

# Building the program and running it; it opens its help page and the
# Scratch projects with xdg-open, which a minimal system may lack.
program=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev libhidapi-dev zlib1g-dev libminizip-dev libboost-context-dev
  xdg-utils
)
# The rest: GoogleTest and Google Benchmark; msgfmt checks the language files
# and unzip the project files; zip makes a fuzzing seed; curl polls the
# started program; offscreen windows need a font; cpack needs dpkg-dev and
# file; clang fuzzes; clang-format checks the format.
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev
  gettext unzip zip fonts-dejavu-core
  dpkg-dev file curl
  clang libclang-rt-14-dev clang-format
)

case "${1:-all}" in
  program) packages=("${program[@]}") ;;
  all) packages=("${program[@]}" "${tests[@]}") ;;
  *)
    echo "usage: setup-deps.sh [program]" >&2
    exit 2
    ;;
esac
"$(dirname "$0")/install-missing.sh" "${packages[@]}"
