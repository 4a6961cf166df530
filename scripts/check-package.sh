#!/usr/bin/env bash
# Makes the Debian package from a built tree, installs it with dpkg, starts the
# installed program as a user who is not root (and the window's data folder
# tests against the installed data), and removes the package again:
#   check-package.sh [build dir]    (default: build)
# Needs root, as CI has; skipped where Veltrix is installed already, so that a
# developer's own copy is never replaced or removed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
user=veltrix-try
package=veltrix

fail() {
  echo "package: $*" >&2
  exit 1
}

if [ "$(id -u)" -ne 0 ]; then
  echo "package: needs root to install a package, skipped"
  exit 0
fi
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
  echo "package: $package is installed on this machine already, skipped"
  exit 0
fi

out="$build/package"
rm -rf "$out"
timeout 600 cpack --config "$build/CPackConfig.cmake" -B "$out" >"$build/cpack.log" 2>&1 ||
  { cat "$build/cpack.log"; fail "cpack failed"; }
debs=("$out"/"$package"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in $out"
deb="${debs[0]}"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "package: $(basename "$deb"), depends on $depends"
case "$depends" in *libqt6widgets6*) ;; *) fail "the package does not declare its Qt libraries" ;; esac
contents="$(dpkg-deb -c "$deb")"
for laid in ./usr/bin/veltrix ./usr/share/veltrix/Earth.png ./usr/share/veltrix/languages/French-Français.po \
  ./usr/share/veltrix/help/index.html \
  ./usr/share/applications/veltrix.desktop ./usr/share/icons/hicolor/128x128/apps/veltrix.png \
  ./usr/lib/udev/rules.d/70-veltrix.rules; do
  grep -qF " $laid" <<<"$contents" || fail "the package lacks $laid"
done
templates="$(grep -c '/usr/share/veltrix/templates/.*\.sb2$' <<<"$contents" || true)"
[ "$templates" -ge 10 ] || fail "the package holds $templates templates"

installed=""
finish() {
  if [ -n "$installed" ]; then timeout 120 dpkg -r "$package" >/dev/null || echo "package: dpkg -r failed" >&2; fi
}
trap finish EXIT
timeout 300 dpkg -i "$deb" || fail "dpkg -i failed"
installed=yes

# Not root, not in the dialout group: a user as the program is made for.
if ! id "$user" >/dev/null 2>&1; then
  useradd --system --no-create-home --shell /usr/sbin/nologin "$user" || fail "cannot add the user $user"
fi
command -v veltrix >/dev/null || fail "veltrix is not on the PATH"
timeout 120 "$root/scripts/try-program.sh" --user "$user" "$(command -v veltrix)" || fail "the installed program failed"

# The window's own test of its data folder, as the same user, from a bin/
# whose share/ is the system's: the installed French file and templates.
[ -x "$build/bin/ui_tests" ] || fail "no $build/bin/ui_tests: build with the tests"
window="$(mktemp -d)"
trap 'rm -rf "$window"; finish' EXIT
mkdir "$window/bin"
ln -s /usr/share "$window/share"
cp "$build/bin/ui_tests" "$window/bin/"
chmod -R a+rX "$window"
timeout 300 "$root/scripts/try-window-data.sh" --user "$user" "$window/bin/ui_tests" ||
  fail "the window did not find the installed data"

installed=""
timeout 120 dpkg -r "$package" >/dev/null || fail "dpkg -r failed"
[ ! -e /usr/bin/veltrix ] || fail "dpkg -r left /usr/bin/veltrix behind"
echo "package: built, installed, run as $user and removed"
