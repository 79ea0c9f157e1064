#!/usr/bin/env bash
# Holds src/ to its layers: every #include "…" of a file under src/ must name a
# unit on its own level or below, and only src/platform/*.cpp may include SDL
# or fontconfig. A unit is a .cpp and its .h. Exits 1 and names each offence.
#
#   tools/check_layers.sh [SRC_DIR]           the check (the build runs it as a test)
#   tools/check_layers.sh --cycles [SRC_DIR]  the include circles that cross a folder
#
# The levels, bottom first (the folders' README.md files say the same):
#   0 platform/
#   1 frame/ ground: proc, game_state
#   2 actor/
#   3 player/
#   4 enemy/
#   5 menu/
#   6 battle/
#   7 frame/ top: everything else in frame/ (main loop, scene factory, pools, replays)
#   8 net/ online play: protocol, session, the net loop
#   9 main.cpp
set -euo pipefail

mode=check
if [ "${1:-}" = "--cycles" ]; then
    mode=cycles
    shift
fi
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"
cd "$src"

# One line per include: "<unit of the file> <unit included> <file>:<line>".
# Units are paths without their ending; actor/ut/ headers are units of their own.
edges() {
    find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort | while read -r file; do
        awk -v file="$file" '
            /^[ \t]*#[ \t]*include[ \t]*"/ {
                match($0, /"[^"]+"/)
                target = substr($0, RSTART + 1, RLENGTH - 2)
                from = file; sub(/\.(cpp|h)$/, "", from)
                to = target; sub(/\.(cpp|h)$/, "", to)
                if (from != to) print from, to, file ":" NR
            }' "$file"
    done
}

if [ "$mode" = check ]; then
    status=0
    # SDL and fontconfig: their headers only inside platform/'s .cpp files.
    while IFS= read -r hit; do
        case "$hit" in
            platform/*.cpp:*) ;;
            *) echo "check_layers: SDL outside platform/*.cpp: $hit"; status=1 ;;
        esac
    done < <(grep -rnE '^[ \t]*#[ \t]*include[ \t]*[<"](SDL|fontconfig/)' --include='*.cpp' --include='*.h' . | sed 's|^\./||')
    while read -r from to where; do
        echo "$from $to $where"
    done < <(edges) | awk '
        function level(unit) {
            if (unit ~ /^platform\//) return 0
            if (unit == "frame/proc" || unit == "frame/game_state") return 1
            if (unit ~ /^actor\//) return 2
            if (unit ~ /^player\//) return 3
            if (unit ~ /^enemy\//) return 4
            if (unit ~ /^menu\//) return 5
            if (unit ~ /^battle\//) return 6
            if (unit ~ /^frame\//) return 7
            if (unit ~ /^net\//) return 8
            if (unit == "main") return 9
            return -1
        }
        BEGIN { names = "platform|frame (ground)|actor|player|enemy|menu|battle|frame (top)|net|main"; split(names, name, "|") }
        {
            a = level($1); b = level($2)
            if (a < 0 || b < 0) { print "check_layers: " $3 ": " $2 " is in no layer"; bad = 1; next }
            if (b > a) {
                print "check_layers: " $3 ": " $1 " (" name[a + 1] ") includes " $2 " (" name[b + 1] "), a layer above it"
                bad = 1
            }
        }
        END { exit bad }' || status=1
    [ "$status" = 0 ] && echo "check_layers: every include runs down the layers"
    exit "$status"
fi

# --cycles: the units that reach each other through includes (strongly
# connected components); a component that spans more than one folder is a circle
# across folders.
edges | awk '
    { if (!($1 in seen)) { seen[$1] = 1; node[++n] = $1 }
      if (!($2 in seen)) { seen[$2] = 1; node[++n] = $2 }
      out[$1] = out[$1] " " $2 }
    function reach(start,    stack, top, u, parts, k, i) {
        delete visited; top = 0; stack[++top] = start; visited[start] = 1
        while (top > 0) {
            u = stack[top--]
            k = split(out[u], parts, " ")
            for (i = 1; i <= k; ++i) if (!(parts[i] in visited)) { visited[parts[i]] = 1; stack[++top] = parts[i] }
        }
        for (u in visited) r[start, u] = 1
    }
    function folder(unit,    p) { p = index(unit, "/"); return p ? substr(unit, 1, p - 1) : unit }
    END {
        for (i = 1; i <= n; ++i) reach(node[i])
        circles = 0
        for (i = 1; i <= n; ++i) {
            if (node[i] in placed) continue
            members = ""; count = 0; delete folders; folderList = ""
            for (j = 1; j <= n; ++j)
                if (r[node[i], node[j]] && r[node[j], node[i]]) {
                    placed[node[j]] = 1; members = members " " node[j]; ++count
                    f = folder(node[j]); if (!(f in folders)) { folders[f] = 1; folderList = folderList " " f }
                }
            if (count > 1 && split(folderList, tmp, " ") > 1) {
                ++circles
                print "circle of " count " units across" folderList ":" members
            }
        }
        print circles " include circle(s) across folders among " n " units"
    }'
