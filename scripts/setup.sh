#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running need.
# Idempotent: only missing packages are installed. Quiet unless something fails.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config clang-14 libclang-rt-14-dev
  # Qt 6.4
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev
  qt6-multimedia-dev qt6-httpserver-dev qt6-websockets-dev
  # runtime modules the -dev packages don't pull in
  libqt6sql6-sqlite qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-controls
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-templates qml6-module-qtquick-shapes qml6-module-qtmultimedia
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  gstreamer1.0-plugins-base
  # libraries
  libzxing-dev libsimdjson-dev libsodium-dev qtkeychain-qt6-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev python3
  # fonts copied into the app at build time
  fonts-lato fonts-dosis fonts-motoya-l-maruberi
  # running without a display
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
if ! { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "setup: installing ${missing[*]} failed" >&2
  exit 1
fi
