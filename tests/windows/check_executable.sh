#!/usr/bin/env bash
# Checks a Windows build of Orvanta from outside: a GUI program and its
# console companion that import only from DLLs every Windows has, and carry
# their icon, version record and a manifest that asks for the user's own
# rights and long paths; and the executables the packages ship, stripped.
#   check_executable.sh OBJDUMP WINDRES ORVANTA_EXE REDUCE_EXE VERSION SHIPPED_EXE...
set -u
objdump=$1 windres=$2 exe=$3 reduce=$4 version=$5
shift 5
numbers=${version//./, }
source "$(dirname "$0")/../check.sh"
headers=$("$objdump" -p "$exe")
imports=$(grep -oP 'DLL Name: \K\S+' <<<"$headers" | tr 'a-z' 'A-Z' | sort -u)
allowed='^(KERNEL32|USER32|GDI32|COMDLG32|COMCTL32|SHELL32|OLE32|MSVCRT|ADVAPI32)\.DLL$'
echo "imports: $(tr '\n' ' ' <<<"$imports")"
check "imports only from system DLLs" '! grep -qvE "$allowed" <<<"$imports"'
check "GUI subsystem" 'grep -q "Subsystem.*(Windows GUI)" <<<"$headers"'
check "runs on Windows 7 and newer" 'grep -qE "MajorOSystemVersion\s+[4-6]$" <<<"$headers"'

resources=$("$windres" --input "$exe" --output-format rc 2>/dev/null)
check "menu 101 with Start, Info, Close" 'grep -A5 "^101 MENU" <<<"$resources" | tr -d "\n" | grep -q "\"&Start\", 40001 *MENUITEM \"&Info\", 40002 *MENUITEM \"&Close\", 40003"'
check "dialog 102 \"Parameter\"" 'grep -A3 "^102 DIALOG" <<<"$resources" | grep -q "CAPTION \"Parameter\""'
check "icon 103" 'grep -qE "^103 14 " <<<"$resources"'
check "version record $version naming Orvanta.exe" 'grep -q "FILEVERSION $numbers" <<<"$resources" && grep -q "\"OriginalFilename\", \"Orvanta.exe\"" <<<"$resources"'
check "application manifest" 'grep -q "^1 24 " <<<"$resources"'

headers=$("$objdump" -p "$reduce")
imports=$(grep -oP 'DLL Name: \K\S+' <<<"$headers" | tr 'a-z' 'A-Z' | sort -u)
check "orvanta-reduce.exe imports only from system DLLs" '! grep -qvE "$allowed" <<<"$imports"'
check "orvanta-reduce.exe is a console program" 'grep -q "Subsystem.*(Windows CUI)" <<<"$headers"'
resources=$("$windres" --input "$reduce" --output-format rc 2>/dev/null)
check "orvanta-reduce.exe has the icon" 'grep -qE "^1 14 " <<<"$resources"'
check "orvanta-reduce.exe has a version record $version" 'grep -q "FILEVERSION $numbers" <<<"$resources" && grep -q "\"OriginalFilename\", \"orvanta-reduce.exe\"" <<<"$resources"'
check "orvanta-reduce.exe has the application manifest" 'grep -q "^1 24 " <<<"$resources"'

# The manifest is embedded as it is written.
for program in "$exe" "$reduce"; do
    check "$(basename "$program") runs with the user's own rights" 'grep -aq "level=\"asInvoker\"" "$program"'
    check "$(basename "$program") takes long paths" 'grep -aq "<longPathAware[^>]*>true<" "$program"'
    check "$(basename "$program") has its GDI text scaled sharply" 'grep -aq "<gdiScaling[^>]*>true<" "$program"'
    check "$(basename "$program") names its version as $version" \
        '"$windres" --input "$program" --output-format rc 2>/dev/null | grep -q "\"FileVersion\", \"$version\""'
done
for shipped in "$@"; do
    check "the shipped $(basename "$shipped") holds no debug data" '! "$objdump" -h "$shipped" | grep -q "\.debug_"'
    check "and names its debug file" '"$objdump" -h "$shipped" | grep -q "\.gnu_debuglink"'
done
exit "$failures"
