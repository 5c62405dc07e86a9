# shellcheck shell=bash
# The source tree as git sees it: what it tracks and what it would add
# (the working tree's edits and new files included, nothing it ignores).
#
#   tree_files                     prints those files, each ending in a NUL
#   tree_as_repository FOLDER      makes FOLDER a git repository of one commit holding them
[ -z "${soundsize_tree_loaded:-}" ] || return 0
soundsize_tree_loaded=1
# shellcheck source=scripts/lib/project.sh
source "$(dirname "${BASH_SOURCE[0]}")/project.sh"

# A file deleted but not yet staged is left out: git still lists it.
tree_files() {
    git -c safe.directory="$repo" -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1 \
        || fail "$repo is not a git checkout"
    (cd "$repo" && git -c safe.directory="$repo" ls-files -z --cached --others --exclude-standard) \
        | while IFS= read -r -d '' file; do if [ -e "$repo/$file" ]; then printf '%s\0' "$file"; fi; done
}
# As a developer's checkout holds the tree: for a test of what a checkout
# does, with the tree as it stands rather than as last committed.
tree_as_repository() {
    local folder=$1
    mkdir -p "$folder"
    tree_files | (cd "$repo" && tar --null -T - -cf -) | tar -C "$folder" -xf -
    git -C "$folder" init -q
    git -C "$folder" add -A
    git -C "$folder" -c user.name=test -c user.email=test@localhost commit -q -m "The tree as it stands"
}
