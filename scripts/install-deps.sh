#!/usr/bin/env bash
# Installs the Debian 12 packages QM764 needs to build, test and run. Run as root (or with sudo).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-qpa-plugins libgl-dev
  libqcustomplot-dev libqcustomplot2.1-qt6
  libhidapi-dev libjpeg62-turbo-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core fonts-liberation
  openbox  # a window manager on the test X server: the splash test needs one to map and expose windows
  xdg-utils  # Help > Contents hands the help page to xdg-open
  clang-format  # the format check of .ci/run
  dpkg-dev  # dpkg-shlibdeps: the Debian package's library dependencies, worked out by CPack
  poppler-utils  # pdftotext: the printing tests read the printed PDF files back as text
  desktop-file-utils appstream shared-mime-info  # the install checks validate the menu entries,
                                                 # the metainfo and the file types with these
  lintian  # the package check runs it on the built package: no errors allowed
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
