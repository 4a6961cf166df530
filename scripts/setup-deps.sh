#!/usr/bin/env bash
# Installs the Debian packages that building and testing Veltrix need, when missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev libhidapi-dev zlib1g-dev libminizip-dev libboost-context-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  gettext unzip zip fonts-dejavu-core
  dpkg-dev file curl
  clang libclang-rt-14-dev clang-format
)

"$(dirname "$0")/install-missing.sh" "${packages[@]}"
