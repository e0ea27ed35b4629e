#!/usr/bin/env bash
# The Debian package's maintainer over repeated configures of one build folder: looked up anew at each
# configure until the builder sets QM764_MAINTAINER, whose choice then holds; without any, the package
# refuses to be made, naming QM764_MAINTAINER. The compressed changelog is signed by the same maintainer
# right after each configure, as cpack alone takes it. It configures a small project that takes the
# maintainer and the package's documents as the real one does (cmake/Maintainer.cmake,
# cmake/PackageDocs.cmake), in a scratch folder outside any git checkout and without the machine's
# identities, so it takes seconds.
#   check-maintainer.sh SOURCE_DIR CMAKE CPACK
set -euo pipefail
source=$1 cmake=$2 cpack=$3
fail() { echo "FAIL: $*"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/src" "$tmp/home"
cat >"$tmp/src/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(maintainer VERSION 1.0 LANGUAGES NONE)
include(GNUInstallDirs)
include($source/cmake/Maintainer.cmake)
include($source/cmake/PackageDocs.cmake)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME maintainer-check)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "\${QM764_PACKAGE_MAINTAINER}")
include(CPack)
EOF
cd "$tmp"

# Configures build/ with only the identities given as NAME=VALUE before the cmake arguments.
configure() {
  local vars=()
  while [ $# -gt 0 ] && [[ $1 == *=* && $1 != -* ]]; do vars+=("$1"); shift; done
  env -u DEBFULLNAME -u DEBEMAIL HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home" GIT_CONFIG_NOSYSTEM=1 \
    GIT_CEILING_DIRECTORIES="$tmp" "${vars[@]}" "$cmake" -S src -B build "$@" >"$tmp/configure.log" 2>&1 ||
    { cat "$tmp/configure.log"; fail "configure $*"; }
}
expect() {  # the maintainer the package would name, after what happened
  local got signed
  got=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_MAINTAINER "\(.*\)")$/\1/p' build/CPackConfig.cmake)
  [ "$got" = "$1" ] || fail "$2: the package's maintainer is \"$got\", expected \"$1\""
  [ -f build/packaging/changelog.gz ] || fail "$2: no compressed changelog after the configure"
  signed=$(gzip -dc build/packaging/changelog.gz | sed -n 's/^ -- \(.*\)  .*$/\1/p')
  [ "$signed" = "$1" ] || fail "$2: the compressed changelog is signed by \"$signed\", expected \"$1\""
}

configure
expect "" "no identity at all"
! (cd build && "$cpack") >"$tmp/cpack.log" 2>&1 || fail "a package was made without a maintainer"
grep -q 'QM764_MAINTAINER' "$tmp/cpack.log" || { cat "$tmp/cpack.log"; fail "the refusal does not name QM764_MAINTAINER"; }

configure DEBFULLNAME="Ann Packager" DEBEMAIL=ann@example.org
expect "Ann Packager <ann@example.org>" "DEBFULLNAME and DEBEMAIL set after a configure without them"
configure DEBEMAIL="Bo Builder <bo@example.org>"
expect "Bo Builder <bo@example.org>" "DEBEMAIL alone as Name <address>"
configure DEBFULLNAME=Nobody DEBEMAIL=nobody@localhost
expect "" "a made-up address"

if command -v git >/dev/null; then
  git init -q src
  git -C src config user.name "Git Person"
  git -C src config user.email git@example.org
  configure
  expect "Git Person <git@example.org>" "the checkout's git identity"
fi

configure DEBFULLNAME="Ann Packager" DEBEMAIL=ann@example.org -DQM764_MAINTAINER="Cy Chooser <cy@example.org>"
expect "Cy Chooser <cy@example.org>" "the builder's choice over DEBFULLNAME and DEBEMAIL"
configure DEBFULLNAME="Ann Packager" DEBEMAIL=ann@example.org
expect "Cy Chooser <cy@example.org>" "the builder's choice, kept at the next configure"
configure DEBFULLNAME="Ann Packager" DEBEMAIL=ann@example.org -DQM764_MAINTAINER=
expect "Ann Packager <ann@example.org>" "the choice given up again"

# A build folder whose cache still holds an empty maintainer looked up under the earlier rule.
rm -rf build src/.git
echo 'set(QM764_MAINTAINER "" CACHE STRING "The Debian package'"'"'s maintainer: Name <address>")' >old-cache.cmake
configure -C old-cache.cmake
expect "" "an earlier empty maintainer, no identity"
configure DEBFULLNAME="Ann Packager" DEBEMAIL=ann@example.org
expect "Ann Packager <ann@example.org>" "an earlier empty maintainer, then DEBFULLNAME and DEBEMAIL"
echo "maintainer: every configure as expected"
