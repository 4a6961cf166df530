#!/usr/bin/env bash
# A user who is not root and has no sudo, or a sudo that refuses, gets the
# names of the missing packages, and nothing installs them.
#   missing_packages_named.sh INSTALL_MISSING
set -euo pipefail
# shellcheck source=install_rig.sh
. "$(dirname "$0")/install_rig.sh"
# What the script runs, and an apt-get that tells when it is called.
install_rig "$1" bash dpkg-query grep id
printf '#!/bin/sh\necho "apt-get was called"\n' >"$work/bin/apt-get"
chmod 755 "$work/bin/apt-get"
for sudo in none refusing; do
  if [ "$sudo" = refusing ]; then
    printf '#!/bin/sh\necho "you may not use sudo" >&2\nexit 1\n' >"$work/bin/sudo"
    chmod 755 "$work/bin/sudo"
  fi
  said="$(cd "$work" && "${run_as[@]}" /usr/bin/env PATH="$work/bin" "$work/install-missing.sh" "$absent" bash 2>&1)" &&
    fail "with sudo $sudo it succeeded: $said"
  grep -q "$absent" <<<"$said" || fail "with sudo $sudo the message does not name $absent: $said"
  grep -qw bash <<<"$said" && fail "with sudo $sudo the message names bash, which is installed: $said"
  grep -q "apt-get was called" <<<"$said" && fail "with sudo $sudo apt-get was called: $said"
done
echo "missing_packages_named: the missing package was named, nothing was installed"
