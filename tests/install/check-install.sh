#!/usr/bin/env bash
# Checks what `cmake --install` places and what the Debian package holds, with the desktop's own
# validators. Exits 77 (skipped) when a tool is missing.
#   check-install.sh tree BUILD_DIR CMAKE        install into a temporary prefix and validate it
#   check-install.sh package BUILD_DIR CPACK     build the Debian package and list its contents
set -euo pipefail
mode=$1 build=$2 tool=$3
id=org.qm764.qm764

need() {
  for t in "$@"; do
    command -v "$t" >/dev/null || { echo "SKIP: $t is missing (scripts/install-deps.sh installs it)"; exit 77; }
  done
}
fail() { echo "FAIL: $*"; exit 1; }
expect_files() {  # root, then paths below it
  local root=$1; shift
  for f in "$@"; do [ -f "$root/$f" ] || fail "$f is not installed"; done
}

case $mode in
tree) need desktop-file-validate appstreamcli update-mime-database ;;
package) need dpkg-deb dpkg-shlibdeps ;;
esac
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

case $mode in
tree)
  prefix=$tmp/prefix
  "$tool" --install "$build" --prefix "$prefix" >/dev/null
  expect_files "$prefix" bin/qm764 bin/qm764-meter-sim share/qm764/QM764Help.htm \
    share/applications/$id.desktop share/applications/$id.help.desktop \
    share/icons/hicolor/64x64/apps/qm764.png share/mime/packages/qm764.xml \
    share/metainfo/$id.metainfo.xml lib/udev/rules.d/70-qm764.rules
  [ -x "$prefix/bin/qm764" ] && [ -x "$prefix/bin/qm764-meter-sim" ] || fail "programs are not executable"

  desktop-file-validate "$prefix/share/applications/$id.desktop" "$prefix/share/applications/$id.help.desktop"
  grep -qx 'Exec=qm764 %F' "$prefix/share/applications/$id.desktop" || fail "program entry does not pass files"
  for type in application/x-qm764-chart application/x-qm764-collection text/plain text/csv; do
    grep -q "^MimeType=.*$type;" "$prefix/share/applications/$id.desktop" || fail "program entry lacks $type"
  done
  # The help entry names the page where this prefix put it.
  grep -qxF "Exec=xdg-open \"$prefix/share/qm764/QM764Help.htm\"" "$prefix/share/applications/$id.help.desktop" ||
    fail "help entry does not open the installed page"

  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
  grep -q '<modalias>usb:v16C0p0764d\*</modalias>' "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "metainfo does not claim the meter"

  # The MIME database built from our file alone must know both types by their extensions.
  # (the prefix is put on the search path only to quiet the note that it is not there)
  XDG_DATA_DIRS=$prefix/share update-mime-database "$prefix/share/mime" 2>"$tmp/mime.err"
  [ ! -s "$tmp/mime.err" ] || { cat "$tmp/mime.err"; fail "update-mime-database complained"; }
  expect_files "$prefix/share/mime" application/x-qm764-chart.xml application/x-qm764-collection.xml
  grep -q 'application/x-qm764-chart:\*\.ghf' "$prefix/share/mime/globs" || fail ".ghf is not a chart"
  grep -q 'application/x-qm764-collection:\*\.rec' "$prefix/share/mime/globs" || fail ".rec is not a collection"
  ;;
package)
  "$tool" --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; fail "cpack failed"; }
  deb=$(ls "$tmp"/pkg/qm764_*.deb)
  dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/contents"
  for f in ./usr/bin/qm764 ./usr/bin/qm764-meter-sim ./usr/share/qm764/QM764Help.htm \
    ./usr/share/applications/$id.desktop ./usr/share/applications/$id.help.desktop \
    ./usr/share/icons/hicolor/64x64/apps/qm764.png ./usr/share/mime/packages/qm764.xml \
    ./usr/share/metainfo/$id.metainfo.xml ./usr/lib/udev/rules.d/70-qm764.rules; do
    grep -qxF "$f" "$tmp/contents" || fail "$f is not in the package"
  done
  # Nothing outside /usr: what the program writes lives in the user's folders.
  ! grep -v '^\./$\|^\./usr/' "$tmp/contents" || fail "files outside /usr"
  [ "$(dpkg-deb -f "$deb" Package)" = qm764 ] || fail "package name"
  dpkg-deb -f "$deb" Maintainer | grep -q . || fail "no maintainer"
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libqt6widgets6 libhidapi-hidraw0 libjpeg62-turbo libqcustomplot2.1-qt6 qt6-qpa-plugins; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
  done
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/$id.help.desktop |
    grep -qxF 'Exec=xdg-open "/usr/share/qm764/QM764Help.htm"' || fail "packaged help entry"
  echo "$(basename "$deb"): $(wc -l <"$tmp/contents") entries; Depends: $depends"
  ;;
*) fail "unknown mode $mode" ;;
esac
