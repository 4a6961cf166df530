#!/usr/bin/env bash
# Installs what the side-by-side benchmark compares with and measures through,
# when missing: nginx (the reference server) and strace (system calls per
# poll). The program itself needs neither; its own setup never installs them.
set -euo pipefail

packages=(nginx-light strace)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update
# Installed only to be started by the benchmark, with a configuration of its
# own on a loopback port; the system's service is not wanted.
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
if command -v systemctl >/dev/null && systemctl is-active --quiet nginx 2>/dev/null; then
  "${sudo_cmd[@]}" systemctl stop nginx
fi
