#!/usr/bin/env bash
# The documents keep up with the tree: the engineer's guide
# (docs/engineering.md) names every file of it in its map (the section "The
# tree", by path or by a pattern such as docs/setup/*.png), and the README
# and the guide name no path of the tree, link no file and no heading, and
# give no SOUNDSIZE_ setting that is not there. A file added, moved or
# removed without its line in the guide fails here, saying which.
# The tree is what git tracks and would add, as scripts/package.sh takes
# it; outside a git checkout (the Debian package's build) there is no such
# list, and the test is skipped.
# Usage: docs_paths_test.sh [source-tree]
set -euo pipefail
shopt -s extglob
export LC_ALL=C.UTF-8
repo=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)
guide=docs/engineering.md
documents=(README.md "$guide")
cd "$repo"

# Its own checkout, not one that it lies inside of (an unpacked source
# package in someone's clone), nor a worktree whose repository is out of
# reach (in the Debian 13 root, which mounts only the tree itself).
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" != "$(pwd -P)" ]; then
    echo "SKIP: git has no list of the files in $repo (not a checkout of its own, or its repository out of reach)"
    exit 77
fi
files=()
while IFS= read -r -d '' file; do
    [ -e "$file" ] && files+=("$file")
done < <(git ls-files -z --cached --others --exclude-standard)
declare -A in_tree=() folders=()
for file in "${files[@]}"; do
    in_tree[$file]=1
    folder=$file
    while [[ $folder == */* ]]; do
        folder=${folder%/*}
        folders[$folder]=1
    done
done

problems=0
problem() {
    echo "FAIL: $*"
    problems=$((problems + 1))
}

# The words of a text (standard input) that may be paths: those of its
# `code` spans and its indented code blocks, with a leading VARIABLE= and
# trailing punctuation taken off. Only the words under a folder of the tree,
# and the names of the files at its top, are paths of the tree; a word with
# <placeholders> in it stands for many.
path_words() {
    local text word
    text=$(cat)
    # A code span may go on over a line's end.
    { tr '\n' ' ' <<<"$text" | grep -o "\`[^\`]*\`" | tr -d "\`" || true; grep '^    ' <<<"$text" || true; } \
        | tr -s ' \t' '\n' \
        | while IFS= read -r word; do
            word=${word#*[A-Z_]=}
            word=${word%%+([),.;:])}
            if [[ $word == [!/]*/* && $word != *'<'* && -n ${folders[${word%%/*}]:-} ]] \
                || [[ -n $word && $word != */* && -n ${in_tree[$word]:-} ]]; then
                echo "$word"
            fi
        done
}

# A named path is a file or folder of the tree, a pattern that matches one
# of its files, or what the tree's .gitignore files say a build makes there.
exists_in_tree() {
    local path=${1%/} file
    if [ -n "${in_tree[$path]:-}" ] || [ -n "${folders[$path]:-}" ]; then
        return 0
    fi
    if [[ $path == *'*'* ]]; then
        for file in "${files[@]}"; do
            # shellcheck disable=SC2053 # the path is the pattern
            [[ $file == $path ]] && return 0
        done
    fi
    git check-ignore -q --no-index "$1"
}

# GitHub's anchors: the heading in lower case, without punctuation, its
# spaces made hyphens; a second heading of the same words gets "-1".
anchors() {
    grep '^#' "$1" | sed -E 's/^#+ +//; s/.*/\L&/; s/[^[:alnum:] _-]//g; s/ /-/g' \
        | awk '{ print (seen[$0]++ ? $0 "-" seen[$0] - 1 : $0) }'
}

for document in "${documents[@]}"; do
    [ -f "$document" ] || { problem "$document is missing"; continue; }
    while IFS= read -r path; do
        exists_in_tree "$path" || problem "$document names $path, which is not in the tree"
    done < <(path_words <"$document" | sort -u)

    while IFS= read -r link; do
        target=${link%%#*}
        anchor=${link#"$target"}
        if [ -n "$target" ]; then
            target=$(realpath -m --relative-to=. "$(dirname "$document")/$target")
            exists_in_tree "$target" || { problem "$document links $link, which is not in the tree"; continue; }
        else
            target=$document
        fi
        if [ -n "$anchor" ] && ! anchors "$target" | grep -qxF -- "${anchor#\#}"; then
            problem "$document links $link, but $target has no such heading"
        fi
    done < <(grep -oE '\]\([^)]+\)' "$document" | sed -E 's/^\]\(//; s/\)$//' | grep -v '://' | sort -u)
done

# Every file is in the guide's map.
mapped=$(sed -n '/^## The tree$/,/^## /p' "$guide" | path_words | sort -u)
[ -n "$mapped" ] || problem "$guide has no section \"The tree\" naming the tree's files"
for file in "${files[@]}"; do
    named=
    while IFS= read -r pattern; do
        # shellcheck disable=SC2053 # the named path may be a pattern
        if [[ $file == $pattern ]]; then
            named=1
            break
        fi
    done <<<"$mapped"
    [ -n "$named" ] || problem "$file is not named in the map of $guide (the section \"The tree\")"
done

# Every setting the documents give is read somewhere in the tree.
sources=()
for file in "${files[@]}"; do
    [[ $file == *.md || $file == *.png || $file == *.bmp || $file == *.ico ]] || sources+=("$file")
done
while IFS= read -r setting; do
    grep -qwF -- "$setting" "${sources[@]}" || problem "the documents name $setting, which nothing in the tree reads"
done < <(grep -ohE 'SOUNDSIZE_[A-Z0-9_]+' "${documents[@]}" | sort -u)

if [ "$problems" -ne 0 ]; then
    echo "$problems problems: the documents and the tree differ"
    exit 1
fi
echo "PASS: ${#files[@]} files, all in $guide's map; every path, link and setting the documents name is there"
