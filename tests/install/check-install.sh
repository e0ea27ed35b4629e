#!/usr/bin/env bash
# Checks what `cmake --install` places and what the Debian package holds, with the desktop's own
# validators. Exits 77 (skipped) when a tool is missing.
#   check-install.sh tree BUILD_DIR CMAKE        install into a temporary prefix and validate it
#   check-install.sh package BUILD_DIR CPACK     build the Debian package, check its contents and run
#                    [PROGRAM SIM UNHARDENED]    lintian on it (skipped, 77, after the other checks when
#                                                lintian is missing); UNHARDENED is the one hardening
#                                                the build leaves out on purpose (fortify-functions), any,
#                                                or none (the default)
set -euo pipefail
mode=$1 build=$2 tool=$3 unhardened=${6:-none}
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
png_size() {  # the width and height in a PNG file's header
  od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'
}
# The documentation Debian asks for: the copyright in the machine-readable form, with a licence text
# for every licence a file stanza names, and the compressed changelog and manual pages.
check_docs() {  # the folder of share/doc/qm764, the folder of share/man/man1
  local doc=$1 man=$2
  head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in the machine-readable format"
  grep -q '^Files: \*$' "$doc/copyright" || fail "copyright does not cover every file"
  for licence in $(sed -n 's/^License: \(.*\)/\1/p' "$doc/copyright" | sort -u); do
    grep -A1 "^License: $licence\$" "$doc/copyright" | grep -q '^ ' || fail "copyright lacks the text of $licence"
  done
  gzip -dc "$doc/changelog.gz" | head -1 | grep -q '^qm764 ([0-9.]*) ' || fail "changelog.gz is no changelog of qm764"
  for page in qm764 qm764-meter-sim; do
    gzip -dc "$man/$page.1.gz" | grep -q '^\.TH QM764.* 1 ' || fail "no manual page $page(1)"
  done
}

case $mode in
tree) need desktop-file-validate appstreamcli update-mime-database ;;
package)
  need dpkg-deb dpkg-shlibdeps
  grep -q '^set(CPACK_DEBIAN_PACKAGE_MAINTAINER "..*")$' "$build/CPackConfig.cmake" ||
    { echo "SKIP: no maintainer (configure with -DQM764_MAINTAINER=\"Name <address>\")"; exit 77; }
  ;;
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
    share/metainfo/$id.metainfo.xml lib/udev/rules.d/70-qm764.rules \
    share/doc/qm764/copyright share/doc/qm764/changelog.gz share/doc/qm764/README.md \
    share/man/man1/qm764.1.gz share/man/man1/qm764-meter-sim.1.gz
  [ -x "$prefix/bin/qm764" ] && [ -x "$prefix/bin/qm764-meter-sim" ] || fail "programs are not executable"
  for size in 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/qm764.png
    [ -f "$icon" ] || fail "no $size px icon"
    [ "$(png_size "$icon")" = "${size}x$size" ] || fail "the $size px icon is $(png_size "$icon")"
  done
  check_docs "$prefix/share/doc/qm764" "$prefix/share/man/man1"

  desktop-file-validate "$prefix/share/applications/$id.desktop" "$prefix/share/applications/$id.help.desktop"
  grep -qx 'Exec=qm764 %F' "$prefix/share/applications/$id.desktop" || fail "program entry does not pass files"
  # Only the program's own types: a desktop without another program for text files must not make it
  # the one that opens every .txt (tables still open from the command line and through Open With).
  grep -qx 'MimeType=application/x-qm764-chart;application/x-qm764-collection;' \
    "$prefix/share/applications/$id.desktop" || fail "program entry claims other types than its own"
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
    ./usr/share/metainfo/$id.metainfo.xml ./usr/lib/udev/rules.d/70-qm764.rules \
    ./usr/share/doc/qm764/copyright ./usr/share/doc/qm764/changelog.gz ./usr/share/doc/qm764/README.md \
    ./usr/share/man/man1/qm764.1.gz \
    ./usr/share/icons/hicolor/128x128/apps/qm764.png ./usr/share/icons/hicolor/256x256/apps/qm764.png; do
    grep -qxF "$f" "$tmp/contents" || fail "$f is not in the package"
  done
  # Nothing outside /usr: what the program writes lives in the user's folders.
  ! grep -v '^\./$\|^\./usr/' "$tmp/contents" || fail "files outside /usr"
  [ "$(dpkg-deb -f "$deb" Package)" = qm764 ] || fail "package name"
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libqt6widgets6 libhidapi-hidraw0 libjpeg62-turbo libqcustomplot2.1-qt6 qt6-qpa-plugins xdg-utils; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
  done
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/$id.help.desktop |
    grep -qxF 'Exec=xdg-open "/usr/share/qm764/QM764Help.htm"' || fail "packaged help entry"
  dpkg-deb -x "$deb" "$tmp/root"
  check_docs "$tmp/root/usr/share/doc/qm764" "$tmp/root/usr/share/man/man1"
  # The changelog's entry is this version's, signed by the package's maintainer.
  maintainer=$(dpkg-deb -f "$deb" Maintainer)
  gzip -dc "$tmp/root/usr/share/doc/qm764/changelog.gz" | head -1 | grep -qF "qm764 ($(dpkg-deb -f "$deb" Version))" ||
    fail "changelog is not of this version"
  gzip -dc "$tmp/root/usr/share/doc/qm764/changelog.gz" | grep -qF " -- $maintainer  " ||
    fail "changelog is not signed by $maintainer"
  echo "$(basename "$deb"): $(wc -l <"$tmp/contents") entries; Maintainer: $maintainer; Depends: $depends"

  command -v lintian >/dev/null || { echo "SKIP: lintian is missing; the rest of the package is checked"; exit 77; }
  # Errors fail; the warnings and notes that remain are printed for the log. The programs are built with
  # Debian's hardening flags: no hardening-no-* tag, whatever its level, but that of what the build
  # leaves out on purpose.
  status=0
  lintian -I --fail-on error --tag-display-limit 0 "$deb" >"$tmp/lintian" 2>&1 || status=$?
  grep -v 'running with root privileges' "$tmp/lintian" || true
  [ "$status" -eq 0 ] || fail "lintian reports errors"
  if [ "$unhardened" != any ]; then
    missing=$(grep -o 'hardening-no-[a-z-]*' "$tmp/lintian" | grep -vx "hardening-no-$unhardened" || true)
    [ -z "$missing" ] || fail "lintian finds a program built without hardening: $missing"
  fi
  ;;
*) fail "unknown mode $mode" ;;
esac
