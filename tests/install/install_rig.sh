# Sourced by the installer's tests: a folder of its own with the installer
# and the few tools it runs, a way to run it as a user who is not root, a
# package no system has, and the test's failure.
#   install_rig SCRIPT TOOL...   sets work (the folder) and run_as
absent=veltrix-test-package-nobody-has

fail() {
  echo "$(basename "$0" .sh): $*" >&2
  exit 1
}

install_rig() {
  local script="$1"
  shift
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  chmod 755 "$work"
  mkdir "$work/bin"
  local tool
  for tool in "$@"; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
  cp "$script" "$work/install-missing.sh"
  chmod 755 "$work/install-missing.sh"
  run_as=()
  if [ "$(id -u)" -eq 0 ]; then
    run_as=("$(command -v setpriv)" --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  fi
}
