#!/usr/bin/env bash
# Installs the build into a temporary prefix and packs it as CPack does:
# every file in place, a valid desktop entry and AppStream record, a Debian
# package that holds them, names its dependencies and satisfies lintian, and
# an installed orvanta-reduce that works (run through EMULATOR, where set).
#   linux_package_test.sh BUILD_DIR EXAMPLE_FILE VERSION ARCHITECTURE
set -u
build=$1 example=$2 version=$3 architecture=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "$0")/../check.sh"

metainfo=share/metainfo/io.github.orvanta.orvanta.metainfo.xml
mapfile -t expected <"$(dirname "$0")/../../packaging/linux/contents.txt"

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
for file in "${expected[@]}"; do
    check "installs $file" '[ -f "$scratch/prefix/$file" ]'
done
check "the desktop entry is valid" 'desktop-file-validate "$scratch/prefix/share/applications/orvanta.desktop"'
check "the AppStream record is valid" 'appstreamcli validate --no-net "$scratch/prefix/$metainfo" >/dev/null'
check "the manual pages name the version" \
    'zgrep -q "Orvanta $version" "$scratch/prefix/share/man/man1/orvanta.1.gz" \
     && zgrep -q "Orvanta $version" "$scratch/prefix/share/man/man1/orvanta-reduce.1.gz"'
check "the README is the user's guide" 'grep -q "^# Using Orvanta" "$scratch/prefix/share/doc/orvanta/README.md"'
check "the copyright file names CLI11 in orvanta-reduce" \
    'grep -q "^Files: usr/bin/orvanta-reduce" "$scratch/prefix/share/doc/orvanta/copyright" \
     && grep -q "^License: BSD-3-clause" "$scratch/prefix/share/doc/orvanta/copyright"'
cp "$example" "$scratch/plans.txt"
check "the installed orvanta-reduce reduces the example" \
    '${EMULATOR:-} "$scratch/prefix/bin/orvanta-reduce" -a EDDF "$scratch/plans.txt" >/dev/null && [ -s "$scratch/plans_30%_EDDF.txt" ]'

(cd "$build" && cpack -B "$scratch/package" >/dev/null)
deb="$scratch/package/orvanta_${version}_${architecture}.deb"
check "CPack makes $(basename "$deb")" '[ -f "$deb" ]'
contents=$(dpkg-deb -c "$deb" 2>/dev/null)
for file in "${expected[@]}"; do
    check "the package holds /usr/$file" 'grep -q " \./usr/$file$" <<<"$contents"'
done
fields=$(dpkg-deb -f "$deb" Package Version Depends 2>/dev/null)
check "the package is orvanta $version" 'grep -qx "Package: orvanta" <<<"$fields" && grep -qx "Version: $version" <<<"$fields"'
check "its dependencies come from the binaries" 'grep -q "libqt6widgets6" <<<"$fields" && grep -q "libc6" <<<"$fields" && grep -q "qt6-qpa-plugins" <<<"$fields"'
# Everything lintian knows, pedantic and experimental tags included; the one
# tag the package overrides is not shown.
findings=$(lintian -EvIL +pedantic "$deb" 2>/dev/null)
[ -z "$findings" ] || printf '%s\n' "$findings"
check "lintian finds nothing" '[ -z "$findings" ]'
exit "$failures"
