#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed program
# there; then the window's own tests of its data folder run from a copy of its
# test program laid beside the installed one.
#   installed_layout.sh BUILD_DIR PREFIX UI_TESTS
# Exits 77 (skipped) when a Veltrix already serves the WeDo port.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1" prefix="$2" ui_tests="$3"

rm -rf "$prefix"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for laid in bin/veltrix share/veltrix/Earth.png share/veltrix/languages/French-Français.po share/veltrix/help/index.html \
  share/veltrix/templates/WeDo_template.sb2 share/applications/veltrix.desktop \
  share/icons/hicolor/128x128/apps/veltrix.png lib/udev/rules.d/70-veltrix.rules; do
  [ -e "$prefix/$laid" ] || { echo "installed_layout: the install lacks $laid" >&2; exit 1; }
done

"$here/../../scripts/try-program.sh" "$prefix/bin/veltrix"

cp "$ui_tests" "$prefix/bin/"
"$here/../../scripts/try-window-data.sh" "$prefix/bin/$(basename "$ui_tests")" ||
  { echo "installed_layout: the window did not find its data from the installed layout" >&2; exit 1; }
echo "installed_layout: the installed program and window found their data"
