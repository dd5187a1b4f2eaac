#!/usr/bin/env bash
# Builds the Debian packages (tavrel and tavrel-annonce) and checks them as a packager would:
# lintian on both, the software centres' validator on the metainfo, the menu entry's
# validator. Usage: bash scripts/package.sh [build folder]   (default build-package; a folder
# that is already configured, such as the test build, is built as it is configured)
# The packages are left in the build folder. Exits 1 when a check fails; lintian's remarks
# (I:) are shown and do not fail it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
tavrel_install_deps || exit 1
build=${1:-build-package}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVREL_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j4
rm -f "$build"/tavrel_*.deb "$build"/tavrel-annonce_*.deb
(cd "$build" && cpack -G DEB >/dev/null)

status=0
# --no-net: the screenshots' addresses are checked for their form only; nothing is fetched.
appstreamcli validate --pedantic --no-net "$build"/packaging/example.quenor.tavrel.metainfo.xml ||
  status=1
desktop-file-validate packaging/example.quenor.tavrel.desktop || status=1
lintian --fail-on error,warning --display-info "$build"/tavrel_*.deb "$build"/tavrel-annonce_*.deb ||
  status=1
ls -l "$build"/tavrel_*.deb "$build"/tavrel-annonce_*.deb
exit $status
