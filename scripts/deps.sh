#!/usr/bin/env bash
# Installs what the build, the program and the tests need (Debian 12). Run as root.
set -euo pipefail
pkgs=(cmake ninja-build g++ ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6sql6-sqlite libqt6sql6-psql libgl1-mesa-dev
  libsqlite3-dev libpq-dev libsodium-dev libboost-dev libcurl4-openssl-dev libxlsxwriter-dev libfreexl-dev liborcus-dev
  postgresql libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick poppler-utils fonts-texgyre python3 openssl ca-certificates unzip)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" != 0 ]; then
    echo "Missing packages (run as root to install): ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
