#!/usr/bin/env bash
# Sets up and builds the game, then runs every test.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$top/tools/setup.sh"
cd "$top/build"
ctest --output-on-failure -j "$(nproc)"
