#!/usr/bin/env bash
# Installs what the side-by-side benchmark compares with and measures through,
# when missing: nginx (the reference server) and strace (system calls per
# poll). The program itself needs neither; its own setup never installs them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-missing.sh" nginx-light strace
# The benchmark starts nginx itself, with a configuration of its own on a
# loopback port; the system's service is not wanted.
if command -v systemctl >/dev/null && systemctl is-active --quiet nginx 2>/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" systemctl stop nginx
fi
