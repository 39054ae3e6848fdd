#!/usr/bin/env bash
# Builds every package a second time, from a copy of the source in another
# folder, and compares it byte for byte with what scripts/package left in
# dist/: the same source must give the same packages wherever it is built.
#   reproducible_test.sh SOURCE_DIR
set -u
source_dir=$(cd "$1" && pwd)
# Inside the source's build folder, where ccache takes its paths for the source's own.
scratch="$source_dir/build/reproducible"
rm -rf "$scratch" && mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "$0")/../check.sh"

epoch=$("$source_dir/scripts/source-date")
# The files of the source as they are, changes not yet committed included,
# without what builds made.
mkdir -p "$scratch/copy"
if [ -e "$source_dir/.git" ]; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$scratch/copy/" 2>/dev/null)
else
    (cd "$source_dir" && tar --exclude=./build --exclude=./dist -cf - .) | tar -xf - -C "$scratch/copy"
fi
if ! (cd "$scratch/copy" && SOURCE_DATE_EPOCH=$epoch scripts/package >"$scratch/package.log" 2>&1); then
    tail -20 "$scratch/package.log"
    check "the second build of the packages succeeds" false
    exit "$failures"
fi
for package in "$source_dir"/dist/*.deb "$source_dir"/dist/*.zip "$source_dir"/dist/*-setup.exe "$source_dir"/dist/SHA256SUMS; do
    name=$(basename "$package")
    check "$name is the same from a second build elsewhere" 'cmp -s "$package" "$scratch/copy/dist/$name"'
done
exit "$failures"
