#!/bin/sh
# The layer check passes the tree as it is configured and fails each fault
# below: a link fault made by changing one edge of a copy of the link graph,
# an include folder or source fault by configuring the tree again with one
# call added to its end.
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
mkdir -p "$work/build/.cmake/api/v1/query"
: >"$work/build/.cmake/api/v1/query/codemodel-v2"
cmake -S "$src" -B "$work/build" -G Ninja --graphviz="$work/graph/targets.dot" >"$work/configure.log" 2>&1 || {
    cat "$work/configure.log"
    exit 1
}
graph=$work/graph/targets.dot
node() { sed -n "s@^ *\"\(node[0-9]*\)\" \[ label = \"$1\".*@\1@p" "$graph"; }

if ! sh "$check" --built "$work/build" "$graph" >"$work/out" 2>&1; then
    cat "$work/out"
    echo "FAIL: the tree as it is is refused"
    exit 1
fi

music=$(node vd_pages_music_mic)
outputs=$(node vd_pages_outputs_volumes)
link=$(node vd_link)
shell=$(node vd_shell)
# name | how the copy is changed | what the check must say
fails=0
# expect_refusal NAME DOT SAYS: the check fails on the graph DOT and says SAYS.
expect_refusal() {
    if sh "$check" --built "$work/build" "$2" >"$work/out" 2>&1 || ! grep -q "$3" "$work/out"; then
        cat "$work/out"
        echo "FAIL: $1"
        fails=1
    else
        echo "PASS: $1"
    fi
}
while IFS='|' read -r name change says; do
    sed "$change" "$graph" >"$work/changed.dot"
    expect_refusal "$name" "$work/changed.dot" "$says"
done <<CASES
a page links the line|s@^}\$@    \"$music\" -> \"$link\"  // vd_pages_music_mic -> vd_link\\n}@|vd_pages_music_mic -> vd_link: not allowed
a page links a sibling page|s@^}\$@    \"$music\" -> \"$outputs\"  // vd_pages_music_mic -> vd_pages_outputs_volumes\\n}@|vd_pages_music_mic -> vd_pages_outputs_volumes: not allowed
the shell shows the line to its dependers|s@\"$shell\" -> \"$link\" \[ style = dotted \]@\"$shell\" -> \"$link\"@|vd_shell -> vd_link: must be a private link
a library the list does not name|s@// vd_pages_music_mic -> vd_pagekit@// vd_pages_karaoke -> vd_pagekit@|vd_pages_karaoke: not in the list
CASES

# name | the call added at the end of the top folder, without parentheses |
# what the check must say
while IFS='|' read -r name call says; do
    echo "cmake_language(DEFER DIRECTORY \"$src\" CALL $call)" >"$work/added.cmake"
    if ! cmake -S "$src" -B "$work/build" -DCMAKE_PROJECT_INCLUDE="$work/added.cmake" \
        --graphviz="$work/added/targets.dot" >"$work/configure.log" 2>&1; then
        cat "$work/configure.log"
        echo "FAIL: $name: configuring"
        fails=1
    else
        expect_refusal "$name" "$work/added/targets.dot" "$says"
    fi
done <<CASES
the edits include the page kit's folder|target_include_directories vd_edits PRIVATE "$src/pagekit"|vd_edits -> vd_pagekit (include folder pagekit): not allowed
the edits compile a source of the page kit|target_sources vd_edits PRIVATE "$src/pagekit/UserCanSee.cpp"|vd_edits -> vd_pagekit (source pagekit/UserCanSee.cpp): not allowed
a page includes a tool's folder|target_include_directories vd_pages_music_mic PRIVATE "$src/tools/skin-painter"|vd_pages_music_mic: include tools/skin-painter lies in no library's folder
the edits include the page kit's generated headers|target_include_directories vd_edits PRIVATE "$work/build/pagekit/vd_pagekit_autogen/include"|vd_edits -> vd_pagekit (include folder <build>/pagekit/vd_pagekit_autogen/include): not allowed
CASES
exit $fails
