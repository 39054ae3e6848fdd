#!/usr/bin/env bash
# Installs Orvanta with its installer under Wine, silently, as the current
# user; checks the files, the Start-menu shortcut and the uninstall entry;
# starts the installed program and, while it runs, checks that neither the
# installer nor the uninstaller touches it; closes it, then uninstalls
# silently and checks that nothing is left behind.
#   installer_test.sh SETUP_EXE ROBOT_EXE VERSION
set -u
setup=$1 robot=$2 version=$3
wine=${RUNNER:-$(dirname "$0")/../../cmake/wine-run}
"$wine" --can-run "$setup" || exit 77
source "$(dirname "$0")/../check.sh"
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
windows_path() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
windows_variable() { "$wine" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanta'

folder_windows="$(windows_variable LOCALAPPDATA)\\Programs\\Orvanta"
folder=$(unix_path "$folder_windows")
shortcut="$(unix_path "$(windows_variable APPDATA)")/Microsoft/Windows/Start Menu/Programs/Orvanta.lnk"

"$wine" "$(windows_path "$setup")" /S
for file in Orvanta.exe orvanta-reduce.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt flightplans.txt Uninstall.exe; do
    check "installs $file under the user's programs folder" '[ -f "$folder/$file" ]'
done
check "README.txt is the user's guide, with Windows line ends" 'head -1 "$folder/README.txt" | grep -qx $'"'"'# Using Orvanta\r'"'"
check "the notices name CLI11 and winpthreads" \
    'grep -q "^CLI11" "$folder/THIRD-PARTY-NOTICES.txt" && grep -q "^winpthreads" "$folder/THIRD-PARTY-NOTICES.txt"'
check "a Start-menu shortcut" '[ -f "$shortcut" ]'
entry=$("$wine" reg query "$key" 2>/dev/null | tr -d '\r')
check "an uninstall entry with name, version, publisher and icon" \
    'grep -q "DisplayName.*Orvanta$" <<<"$entry" && grep -q "DisplayVersion.*$version$" <<<"$entry" \
     && grep -q "Publisher.*The Orvanta developers" <<<"$entry" && grep -q "DisplayIcon.*Orvanta.exe,0" <<<"$entry"'

# The uninstaller runs in place (_?=) so that its exit code is its own.
setup_command="\"$(windows_path "$setup")\" /S"
uninstall_command="\"$folder_windows\\Uninstall.exe\" /S _?=$folder_windows"
touch -d @0 "$folder/Orvanta.exe"
# Without /S each asks to close Orvanta first; the robot answers Cancel.
question="Orvanta is running. Close it, then choose Retry."
run=$(xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
    "$wine" explorer /desktop=Orvanta,1024x768 "$(windows_path "$robot")" --start-and-close "$folder_windows\\Orvanta.exe" \
    "$setup_command" "$uninstall_command" "cancel:${setup_command% /S}" "cancel:${uninstall_command/ \/S/}" | tr -d '\r')
echo "$run"
check "the installed Orvanta.exe starts and closes" 'grep -qx "robot: 0 checks failed" <<<"$run"'
for command in "$setup_command" "$uninstall_command"; do
    what=$([[ $command == *Uninstall* ]] && echo uninstaller || echo installer)
    check "while it runs, the $what refuses silently with exit code 2" 'grep -qxF "robot: $command exited with 2" <<<"$run"'
    check "and without /S asks to close Orvanta, then, cancelled, ends with exit code 2" \
        'grep -qxF "robot: ${command/ \/S/} asked: $question" <<<"$run" \
         && grep -qxF "robot: ${command/ \/S/} exited with 2" <<<"$run"'
done
check "the installer leaves the installed program as it was" '[ "$(stat -c %Y "$folder/Orvanta.exe")" = 0 ]'
check "the uninstaller removes nothing" \
    '[ -f "$folder/Orvanta.exe" ] && [ -f "$shortcut" ] && "$wine" reg query "$key" >/dev/null 2>&1'

"$wine" "$folder_windows\\Uninstall.exe" /S
# The uninstaller finishes from a copy of itself, after this call returns.
for _ in $(seq 300); do
    [ -e "$folder" ] || break
    sleep 0.1
done
check "uninstalling removes the programs folder" '[ ! -e "$folder" ]'
check "uninstalling removes the shortcut" '[ ! -e "$shortcut" ]'
check "uninstalling removes the uninstall entry" '! "$wine" reg query "$key" >/dev/null 2>&1'
exit "$failures"
