#!/usr/bin/env bash
# Installs everything Vandrel needs to build, run and test on Debian 12.
# Usage: tools/install-deps.sh [run|test]   (default: test, which is a superset)
set -euo pipefail
what=${1:-test}

run_pkgs=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-multimedia-dev libqt6multimedia6 qt6-qpa-plugins
  libjpeg-dev libsndfile1-dev
  fp-utils
  fonts-dejavu-core fonts-liberation
  qt6-translations-l10n
  # F1 opens the help: xdg-open finds the file's type with `file` and its
  # viewer (xchm) in the desktop files' cache that desktop-file-utils keeps.
  xchm xdg-utils file desktop-file-utils
)
test_pkgs=(
  libgtest-dev libbenchmark-dev libxcb1-dev
  # The first-run test clones the source tree.
  git
  clang libclang-rt-14-dev clang-format clang-tidy
  xvfb xdotool x11-utils x11-apps netpbm openbox
  pulseaudio pulseaudio-utils
  espeak-ng sox tango-icon-theme python3
  # The screen-reader pass: a D-Bus session, the accessibility bus, its client.
  dbus at-spi2-core python3-pyatspi
  # The Debian package: its build (dpkg-shlibdeps, dpkg-buildflags) and checks.
  dpkg-dev lintian appstream
)

pkgs=("${run_pkgs[@]}")
[ "$what" = test ] && pkgs+=("${test_pkgs[@]}")

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
