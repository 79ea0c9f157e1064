#!/usr/bin/env bash
# The web build's tests: builds what is missing (tools/web/build.sh, cached),
# plays the replay suite on the node build of the sim (state lines identical
# to the native expectations), then the browser test in headless Chromium
# against the site served on 127.0.0.1 (tools/web/browser_test.js).
#
# usage: tools/web/test.sh
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
web="$top/build-web"
cd "$top"

start=$(date +%s)
tools/web/build.sh
echo "build: $(( $(date +%s) - start )) s"

tools/web/replay_suite.sh "$web" "$web/native/data"

work="$(mktemp -d)"
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
node tools/web/serve.js "$web/site" 0 > "$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do
    grep -q "http://" "$work/server.log" && break
    sleep 0.1
done
url="$(grep -o 'http://[^ ]*' "$work/server.log")"
[ -n "$url" ] || { echo "test.sh: the local server did not start:"; cat "$work/server.log"; exit 1; }

NODE_PATH="$web/npm/node_modules" node tools/web/browser_test.js "$url" \
    "$web/native/tools/sim/permoka-sim" "$web/native/data" "$work/browser"
echo "web tests: $(( $(date +%s) - start )) s in all"
