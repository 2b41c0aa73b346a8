#!/usr/bin/env bash
# Installs what is missing, builds a Release and writes the Debian package
# build-package/zsebkassza_<version>_amd64.deb (CPack; the dependencies of the
# programs come from dpkg-shlibdeps).
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps (dpkg-dev) and file, which CPack asks which files are programs.
bash scripts/deps.sh dpkg-dev file
# Debian's hardening flags; the build type adds the optimisation.
DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_BUILD_MAINT_OPTIONS
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CFLAGS CXXFLAGS LDFLAGS
# The release date of the metadata is the last commit's, so the same sources give the same package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse HEAD >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
# The flags are read when the build folder is first made: start afresh each time.
rm -rf build-package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DZSK_TESTS=OFF -DZSK_BENCH=OFF
cmake --build build-package --parallel "${ZSK_JOBS:-$(nproc)}"
(cd build-package && cpack -G DEB)
ls -l build-package/zsebkassza_*_amd64.deb
