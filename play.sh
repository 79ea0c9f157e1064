#!/usr/bin/env bash
# Installs what the game needs, builds the game and its data into build-play/
# (no tests: ./test.sh builds those into build/), and starts it.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$top/tools/setup.sh" --game
exec "$top/build-play/permoka" "$@"
