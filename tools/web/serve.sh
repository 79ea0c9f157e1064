#!/usr/bin/env bash
# Serves the site (build-web/site/, made by tools/web/build.sh) on 127.0.0.1
# and prints its address; Ctrl+C stops it.
#
# usage: tools/web/serve.sh [PORT]   (default 8080)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
site="$top/build-web/site"
[ -f "$site/index.html" ] || { echo "serve.sh: no site in $site (run tools/web/build.sh first)" >&2; exit 1; }
exec node "$top/tools/web/serve.js" "$site" "${1:-8080}"
