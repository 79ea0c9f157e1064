#!/usr/bin/env bash
# Builds the Debian packages of the game and checks them.
#
#   tools/package.sh [BUILDDIR]      (default: build-package/)
#
# Configures a release build of its own with Debian's standard compiler and
# linker flags (dpkg-buildflags: fortified functions, stack protector, full
# RELRO, immediate binding), without the test suites, builds it, runs
# `cpack -G DEB`, and checks the result with desktop-file-validate,
# appstreamcli validate --no-net and lintian --pedantic, which must report no
# warning and no error. The packages land in BUILDDIR:
# permoka_<version>_<arch>.deb (the program) and permoka-data_<version>_all.deb
# (its data). It needs the packages of both tools/debian-packages*.txt
# (tools/setup.sh installs them).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$top/build-package}"

for tool in cmake cpack dpkg-buildflags dpkg-shlibdeps dpkg-deb file desktop-file-validate appstreamcli lintian; do
    if ! command -v "$tool" > /dev/null; then
        echo "package.sh: $tool is missing; run tools/setup.sh (it installs tools/debian-packages*.txt)" >&2
        exit 1
    fi
done

# -Wno-restrict: GCC 12 reports a false overlap inside std::string's inlined
# concatenation once the fortified functions are on (tools/sim/sim_main.cpp).
cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=Release -DPERMOKA_TESTS=OFF \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -Wno-restrict" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS) -Wl,-z,now" > /dev/null
cmake --build "$out" -j "$(nproc)"
rm -f "$out"/permoka_*.deb "$out"/permoka-data_*.deb
(cd "$out" && cpack -G DEB > /dev/null)
game="$(ls "$out"/permoka_*.deb)"
data="$(ls "$out"/permoka-data_*.deb)"
for deb in "$game" "$data"; do
    echo "package: $deb"
    dpkg-deb -f "$deb" Package Version Architecture Section Depends
done

check="$(mktemp -d)"
trap 'rm -rf "$check"' EXIT
dpkg-deb -x "$game" "$check"
echo "--- desktop-file-validate"
desktop-file-validate "$check"/usr/share/applications/permoka.desktop && echo "permoka.desktop: valid"
echo "--- appstreamcli validate --no-net"
appstreamcli validate --no-net "$check"/usr/share/metainfo/*.metainfo.xml
echo "--- lintian --pedantic"
# Any warning or error fails the script; notes and pedantic remarks are shown.
lintian --pedantic --fail-on error,warning --info "$game" "$data"
echo "package.sh: $game and $data built and checked"
