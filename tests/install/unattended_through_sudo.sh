#!/usr/bin/env bash
# A normal user's install runs unattended: the installer's questions are
# turned off in apt-get's own environment, which sudo builds afresh.
#   unattended_through_sudo.sh INSTALL_MISSING
set -euo pipefail
# shellcheck source=install_rig.sh
. "$(dirname "$0")/install_rig.sh"
install_rig "$1" bash dpkg-query grep id env
log="$work/apt-get.log"
touch "$log"
chmod 666 "$log"
# A sudo that keeps only PATH of the caller's environment, as sudo's
# env_reset does, and an apt-get that notes each call with the variable.
printf '#!/bin/sh\nexec env -i PATH="$PATH" "$@"\n' >"$work/bin/sudo"
printf '#!/bin/sh\necho "$1 DEBIAN_FRONTEND=$DEBIAN_FRONTEND" >>"%s"\n' "$log" >"$work/bin/apt-get"
chmod 755 "$work/bin/sudo" "$work/bin/apt-get"

said="$(cd "$work" && "${run_as[@]}" /usr/bin/env PATH="$work/bin" DEBIAN_FRONTEND=readline \
  "$work/install-missing.sh" "$absent" 2>&1)" || fail "the install failed: $said"
grep -qx "install DEBIAN_FRONTEND=noninteractive" "$log" ||
  fail "apt-get install did not run unattended: $(cat "$log")"
echo "unattended_through_sudo: apt-get install got DEBIAN_FRONTEND=noninteractive through sudo"
