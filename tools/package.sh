#!/usr/bin/env bash
# Builds the Debian package of the game and checks it.
#
#   tools/package.sh [BUILDDIR]      (default: build-package/)
#
# Configures a release build of its own with Debian's standard compiler and
# linker flags (dpkg-buildflags: fortified functions, stack protector, full
# RELRO), without the test suites, builds it, runs `cpack -G DEB`, and checks the
# result with desktop-file-validate, appstreamcli validate --no-net and lintian.
# The package lands in BUILDDIR as permoka_<version>_<arch>.deb. It needs the
# packages of tools/debian-packages.txt (tools/setup.sh installs them).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$top/build-package}"

for tool in cmake cpack dpkg-buildflags dpkg-shlibdeps dpkg-deb file desktop-file-validate appstreamcli lintian; do
    if ! command -v "$tool" > /dev/null; then
        echo "package.sh: $tool is missing; run tools/setup.sh (it installs tools/debian-packages.txt)" >&2
        exit 1
    fi
done

# -Wno-restrict: GCC 12 reports a false overlap inside std::string's inlined
# concatenation once the fortified functions are on (tools/sim/sim_main.cpp).
cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=Release -DPERMOKA_TESTS=OFF \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -Wno-restrict" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS) -Wl,-z,now" > /dev/null
cmake --build "$out" -j "$(nproc)"
rm -f "$out"/permoka_*.deb
(cd "$out" && cpack -G DEB > /dev/null)
deb="$(ls "$out"/permoka_*.deb)"
echo "package: $deb"
dpkg-deb -f "$deb" Package Version Section Depends

check="$(mktemp -d)"
trap 'rm -rf "$check"' EXIT
dpkg-deb -x "$deb" "$check"
echo "--- desktop-file-validate"
desktop-file-validate "$check"/usr/share/applications/permoka.desktop && echo "permoka.desktop: valid"
echo "--- appstreamcli validate --no-net"
appstreamcli validate --no-net "$check"/usr/share/metainfo/*.metainfo.xml
echo "--- lintian"
# Errors fail the script; warnings and notes are shown.
lintian --fail-on error --info "$deb"
echo "package.sh: $deb built and checked"
