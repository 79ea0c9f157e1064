#!/usr/bin/env bash
# Installs everything the game and the tests need, builds both into build/,
# then runs every test.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$top/tools/setup.sh"
cd "$top/build"
ctest --output-on-failure -j "$(nproc)"
