#!/usr/bin/env bash
# Runs every "$ orvanta-reduce ..." example of the given Markdown files, in a
# folder that holds the shipped example file as plans.txt, and compares what
# it prints with the lines the text shows under it, so that the documents
# cannot drift from the program.
#   documented_commands_test.sh ORVANTA_REDUCE EXAMPLE_FILE MARKDOWN...
set -u
program=$(realpath "$1") example=$(realpath "$2")
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "$0")/../check.sh"

run_example() {
    local file=$1 command=$2 shown=$3
    rm -rf "$scratch/work" && mkdir "$scratch/work" && cp "$example" "$scratch/work/plans.txt"
    local printed
    printed=$(cd "$scratch/work" && eval "${EMULATOR:-} \"$program\" ${command#orvanta-reduce }" 2>&1)
    check "$(basename "$file"): \$ $command prints what the text shows" '[ "$printed" = "$shown" ]'
    [ "$printed" = "$shown" ] || printf 'printed:\n%s\nshown:\n%s\n' "$printed" "$shown"
}

examples=0
for file in "$@"; do
    command= shown= in_block=0
    while IFS= read -r line; do
        if [[ $line == '```'* ]]; then
            [ -n "$command" ] && run_example "$file" "$command" "$shown" && examples=$((examples + 1))
            command= shown=
            in_block=$((1 - in_block))
        elif [ "$in_block" -eq 1 ] && [[ $line == '$ orvanta-reduce'* ]]; then
            [ -n "$command" ] && run_example "$file" "$command" "$shown" && examples=$((examples + 1))
            command=${line#\$ } shown=
        elif [ "$in_block" -eq 1 ] && [ -n "$command" ]; then
            shown+=${shown:+$'\n'}$line
        fi
    done <"$file"
done
check "the documents show examples" '[ "$examples" -gt 0 ]'
exit "$failures"
