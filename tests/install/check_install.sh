#!/usr/bin/env bash
# Installs the build into a prefix with a blank in its name (and once more staged with DESTDIR)
# and checks what the desktop will read: desktop entries, the MIME package, icons, the install
# folder and its link to the viewer.
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, command...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

prefix="$work/pre fix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; exit 1; }
apps="$prefix/share/applications"
for program in astrava AstravaSaver astrava-check; do
  check "program $program" test -x "$prefix/bin/$program"
done
folder="$prefix/share/astrava"
for part in Maps Audio Pix Docs ScreenShots; do
  check "install folder has $part" test -d "$folder/$part"
done
check "install folder has the settings file" test -f "$folder/astrava.sxcfg"
check "install folder has the manual" test -f "$folder/Docs/Manual.html"
check "install folder's link leads to the viewer" test "$(readlink -f "$folder/astrava")" = "$(readlink -f "$prefix/bin/astrava")"
check "the link is relative" bash -c '[[ $(readlink "$1") != /* ]]' _ "$folder/astrava"
check "no launcher art in the install folder" test ! -e "$folder/Icons" -a ! -e "$folder/Saver"

for entry in astrava astrava-open astrava-saver astrava-manual; do
  check "desktop entry $entry validates" desktop-file-validate "$apps/$entry.desktop"
done
check "menu entry starts the installed viewer" grep -qxF "Exec=\"$prefix/bin/astrava\"" "$apps/astrava.desktop"
check "opening a map passes it after -m" grep -qxF "Exec=\"$prefix/bin/astrava\" -m %f" "$apps/astrava-open.desktop"
check "map entry carries the map type" grep -qxF "MimeType=application/x-astrava-map;" "$apps/astrava-open.desktop"
check "saver settings entry" grep -qxF "Exec=\"$prefix/bin/AstravaSaver\" /c" "$apps/astrava-saver.desktop"

mime="$prefix/share/mime"
check "MIME package is well-formed XML" xmllint --noout "$mime/packages/astrava.xml"
check "MIME database takes the package" update-mime-database "$mime"
for type in map library system; do
  check "MIME type application/x-astrava-$type" test -f "$mime/application/x-astrava-$type.xml"
done
for glob in "map:*.sxmap" "library:*.sxlib" "system:*.sxsys"; do
  check "glob $glob" grep -qF "application/x-astrava-$glob" "$mime/globs2"
done

icons="$prefix/share/icons/hicolor"
for size in 16 22 24 32 48 64 128 256; do
  check "icon ${size}x${size}" bash -c 'file "$1" | grep -q "PNG image data, $2 x $2"' _ "$icons/${size}x${size}/apps/astrava.png" "$size"
done
check "scalable icon is well-formed" xmllint --noout "$icons/scalable/apps/astrava.svg"
check "saver icon 32" test -f "$icons/32x32/apps/astrava-saver.png"
check "saver icon 48" test -f "$icons/48x48/apps/astrava-saver.png"

# A staged install for a package: files below DESTDIR, paths in the entries without it.
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr > "$work/stage.log" || { cat "$work/stage.log"; exit 1; }
check "staged viewer" test -x "$work/stage/usr/bin/astrava"
check "staged entry names the final path" grep -qxF 'Exec="/usr/bin/astrava"' "$work/stage/usr/share/applications/astrava.desktop"
check "staged link" test "$(readlink "$work/stage/usr/share/astrava/astrava")" = "../../bin/astrava"

echo "$failures failure(s)"
exit $((failures > 0))
