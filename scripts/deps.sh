#!/usr/bin/env bash
# Installs what the build, the program and the tests need (Debian 12), and the
# packages named as arguments. Run as root.
set -euo pipefail
# Every package is named directly: installs run without recommends, so nothing
# may rely on a library that another package happens to bring along.
pkgs=(cmake ninja-build g++ ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libgl1-mesa-dev
  libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins qt6-translations-l10n
  libsqlite3-dev libpq-dev libsodium-dev libboost-dev libcurl4-openssl-dev libssl-dev zlib1g-dev
  libxlsxwriter-dev liborcus-dev libixion-dev
  postgresql postgresql-client libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool openbox x11-utils imagemagick poppler-utils fontconfig fonts-texgyre fonts-dejavu-core
  python3 openssl ca-certificates unzip clang-format-14 e2fsprogs mount "$@")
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
