#!/usr/bin/env bash
# Runs the window's own tests of its data folder (UiDataFolder.*) from a copy
# of its test program, one test per process as that program wants: beside a
# build's data, or in an installed bin/ whose data lies in share/veltrix.
#   try-window-data.sh [--user NAME] UI_TESTS
# With --user (root only) the tests run as that user. Fails when one fails,
# or when none ran.
set -euo pipefail

user=""
if [ "${1:-}" = "--user" ]; then
  user="$2"
  shift 2
fi
ui_tests="${1:?usage: try-window-data.sh [--user NAME] UI_TESTS}"

fail() {
  echo "try-window-data: $*" >&2
  exit 1
}

run_as=()
if [ -n "$user" ]; then
  id "$user" >/dev/null 2>&1 || fail "no user $user"
  run_as=(setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups)
fi

mapfile -t names < <("$ui_tests" --gtest_list_tests --gtest_filter='UiDataFolder.*' |
  awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
[ ${#names[@]} -gt 0 ] || fail "$ui_tests holds no test of the data folder"
for name in "${names[@]}"; do
  said="$(cd "$(dirname "$ui_tests")" &&
    QT_QPA_PLATFORM=offscreen timeout 60 "${run_as[@]}" "$ui_tests" --gtest_filter="$name" 2>&1)" ||
    { echo "$said"; fail "$name failed"; }
  # A filter that matches nothing passes too: the test must have run.
  grep -q '\[  PASSED  \] 1 test\.' <<<"$said" || { echo "$said"; fail "$name did not run"; }
done
echo "try-window-data: the window found its data (${#names[@]} tests)"
