#!/bin/sh
# The layer check passes the tree's own graph and fails each fault below,
# made by changing one edge of a copy of that graph.
# Usage: tst_check_layers.sh <source-dir> [<build-dir>]
# Given the configured build folder, the scratch configure starts from its
# cache and compiler checks, so that only the tree's own files are read again.
set -eu
src=$1
built=${2:-}
check=$src/scripts/check-layers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -n "$built" ] && [ -f "$built/CMakeCache.txt" ]; then
    mkdir -p "$work/build/CMakeFiles"
    awk -v from="$built" -v to="$work/build" '{
        out = ""
        while ((i = index($0, from)) > 0) { out = out substr($0, 1, i - 1) to; $0 = substr($0, i + length(from)) }
        print out $0
    }' "$built/CMakeCache.txt" >"$work/build/CMakeCache.txt"
    for d in "$built"/CMakeFiles/[0-9]*; do
        [ -d "$d" ] && cp -R "$d" "$work/build/CMakeFiles/"
    done
fi
cmake -S "$src" -B "$work/build" -G Ninja --graphviz="$work/graph/targets.dot" >"$work/configure.log" 2>&1 || {
    cat "$work/configure.log"
    exit 1
}
graph=$work/graph/targets.dot
node() { sed -n "s@^ *\"\(node[0-9]*\)\" \[ label = \"$1\".*@\1@p" "$graph"; }

if ! sh "$check" --graph "$graph" >"$work/out" 2>&1; then
    cat "$work/out"
    echo "FAIL: the tree's own graph is refused"
    exit 1
fi

music=$(node vd_pages_music_mic)
outputs=$(node vd_pages_outputs_volumes)
link=$(node vd_link)
shell=$(node vd_shell)
# name | how the copy is changed | what the check must say
fails=0
while IFS='|' read -r name change says; do
    sed "$change" "$graph" >"$work/changed.dot"
    if sh "$check" --graph "$work/changed.dot" >"$work/out" 2>&1 || ! grep -q "$says" "$work/out"; then
        cat "$work/out"
        echo "FAIL: $name"
        fails=1
    else
        echo "PASS: $name"
    fi
done <<CASES
a page links the line|s@^}\$@    \"$music\" -> \"$link\"  // vd_pages_music_mic -> vd_link\\n}@|vd_pages_music_mic -> vd_link: not allowed
a page links a sibling page|s@^}\$@    \"$music\" -> \"$outputs\"  // vd_pages_music_mic -> vd_pages_outputs_volumes\\n}@|vd_pages_music_mic -> vd_pages_outputs_volumes: not allowed
the shell shows the line to its dependers|s@\"$shell\" -> \"$link\" \[ style = dotted \]@\"$shell\" -> \"$link\"@|vd_shell -> vd_link: must be a private link
a library the list does not name|s@// vd_pages_music_mic -> vd_pagekit@// vd_pages_karaoke -> vd_pagekit@|vd_pages_karaoke: not in the list
CASES
exit $fails
