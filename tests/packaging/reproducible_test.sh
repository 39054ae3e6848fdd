#!/usr/bin/env bash
# Builds every package a second time, from a copy of the source in another
# folder, and compares it byte for byte with what scripts/package left in
# dist/: the same commit must give the same packages wherever it is built.
#   reproducible_test.sh SOURCE_DIR
set -u
source_dir=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "$0")/../check.sh"

epoch=$(cd "$source_dir" && git log -1 --format=%ct)
# The files of the checkout as they are, changes not yet committed included.
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$scratch/" 2>/dev/null)
mkdir -p "$scratch/copy" && (cd "$scratch" && find . -mindepth 1 -maxdepth 1 ! -name copy -exec mv -t copy/ {} +)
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
