#!/usr/bin/env bash
# Checks the packages that scripts/package left in DIST: their checksums,
# what each Windows zip holds, and the Debian packages, one for each
# processor, as lintian sees them.
#   packages_test.sh DIST VERSION
set -u
dist=$1 version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "$0")/../check.sh"

check "SHA256SUMS holds every package, and they match it" \
    '(cd "$dist" && [ "$(wc -l <SHA256SUMS)" -eq 8 ] && sha256sum --quiet -c SHA256SUMS)'

expected=$(tr "\n" " " <"$(dirname "$0")/../../packaging/windows/contents.txt")
for flavour in win64 win32; do
    check "Orvanta-$version-$flavour-setup.exe is there" '[ -f "$dist/Orvanta-$version-$flavour-setup.exe" ]'
    check "Orvanta-$version-$flavour-debug.zip holds the debug data of both programs" \
        '[ "$(cmake -E tar tf "$dist/Orvanta-$version-$flavour-debug.zip" | sed "s|.*/||" | sort | tr "\n" " ")" = "Orvanta.exe.debug orvanta-reduce.exe.debug " ]'
    name=Orvanta-$version-$flavour
    mkdir -p "$scratch/$flavour"
    (cd "$scratch/$flavour" && cmake -E tar xf "$dist/$name.zip")
    check "$name.zip holds exactly $expected" \
        '[ "$(cd "$scratch/$flavour/$name" && ls | sort)" = "$(tr " " "\n" <<<"$expected" | grep . | sort)" ]'
    check "its notices give the licences of CLI11 and winpthreads" \
        'grep -q "^CLI11" "$scratch/$flavour/$name/THIRD-PARTY-NOTICES.txt" \
         && grep -q "^winpthreads" "$scratch/$flavour/$name/THIRD-PARTY-NOTICES.txt" \
         && grep -q "Redistributions in binary form" "$scratch/$flavour/$name/THIRD-PARTY-NOTICES.txt"'
    check "its README is the user's guide, with Windows line ends" \
        'head -1 "$scratch/$flavour/$name/Orvanta-README.txt" | grep -qx $'"'"'# Using Orvanta\r'"'"
done

for machine in amd64:x86-64 arm64:aarch64; do
    architecture=${machine%%:*}
    deb="$dist/orvanta_${version}_$architecture.deb"
    check "there is $(basename "$deb")" '[ -f "$deb" ]'
    check "it is built for $architecture" '[ "$(dpkg-deb -f "$deb" Architecture)" = "$architecture" ]'
    check "its programs are built for $architecture" \
        'dpkg-deb -x "$deb" "$scratch/$architecture" \
         && file "$scratch/$architecture/usr/bin/orvanta" | grep -q " ${machine#*:}," \
         && file "$scratch/$architecture/usr/bin/orvanta-reduce" | grep -q " ${machine#*:},"'
    findings=$(lintian -EvIL +pedantic "$deb" 2>/dev/null)
    [ -z "$findings" ] || printf '%s\n' "$findings"
    check "lintian finds nothing in $(basename "$deb")" '[ -z "$findings" ]'
done
exit "$failures"
