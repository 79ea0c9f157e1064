#!/usr/bin/env bash
# Sets up, builds and starts the game.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$top/tools/setup.sh"
exec "$top/build/permoka" "$@"
