#!/usr/bin/env bash
# Installs those of the Debian packages named as arguments that are missing
# (through sudo when not root). A user who can do neither is told which
# packages to install.
set -euo pipefail

missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

ask_for_them() {
  echo "Veltrix needs these Debian packages, which are not installed: ${missing[*]}" >&2
  if [ "$(id -u)" -eq 0 ]; then
    echo "apt-get could not install them (see above); once it can, run: apt-get install ${missing[*]}" >&2
  else
    echo "Ask someone who may install packages to run: apt-get install ${missing[*]}" >&2
  fi
  exit 1
}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || ask_for_them
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update || ask_for_them
# sudo builds apt-get's environment afresh: the variable that keeps the
# packages' installers from asking questions goes on its command line.
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" ||
  ask_for_them
