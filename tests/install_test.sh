#!/bin/sh
# Installs the build into a temporary prefix and checks that a desktop would find the viewer:
# the programs, the desktop entry naming them, the icon and the file types; and that the
# installed viewer runs, snapshot included.
#   install_test.sh BUILD_DIR MODEL
set -eu
build=$1
model=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/talmo bin/talmo-snapshot share/applications/talmo.desktop \
         share/icons/hicolor/scalable/apps/talmo.svg share/mime/packages/talmo.xml; do
    [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
grep -q '^Exec=talmo %f$' "$prefix/share/applications/talmo.desktop"
grep -q '^MimeType=.*application/x-rose-model;' "$prefix/share/applications/talmo.desktop"
grep -q 'glob pattern="\*.mdl"' "$prefix/share/mime/packages/talmo.xml"

"$prefix/bin/talmo" --version | grep -q '^talmo '
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/talmo" --log-dir "$prefix" --snapshot "$prefix/model.png" "$model" --size 200x150
[ -s "$prefix/model.png" ] || { echo "the installed viewer wrote no snapshot"; exit 1; }
echo "installed and ran from $prefix"
