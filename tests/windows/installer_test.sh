#!/usr/bin/env bash
# Installs Orvanta with its installer under Wine, silently, as the current
# user; checks the files, the Start-menu shortcut and the uninstall entry;
# starts the installed Orvanta, and then the installed orvanta-reduce, and
# while either runs checks that neither the installer nor the uninstaller,
# started as the registry says, touches the installation; checks that a copy
# running elsewhere does not stop installing; then uninstalls silently as the
# registry says and checks that nothing is left behind.
#   installer_test.sh SETUP_EXE ROBOT_EXE VERSION
set -u
setup=$1 robot=$2 version=$3
wine=${RUNNER:-$(dirname "$0")/../wine-run}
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
for file in $(cat "$(dirname "$0")/../../packaging/windows/contents.txt") Uninstall.exe; do
    check "installs $file under the user's programs folder" '[ -f "$folder/$file" ]'
done
check "README.txt is the user's guide, with Windows line ends" 'head -1 "$folder/README.txt" | grep -qx $'"'"'# Using Orvanta\r'"'"
check "the notices name CLI11 and winpthreads" \
    'grep -q "^CLI11" "$folder/THIRD-PARTY-NOTICES.txt" && grep -q "^winpthreads" "$folder/THIRD-PARTY-NOTICES.txt"'
check "a Start-menu shortcut" '[ -f "$shortcut" ]'
check "which starts Orvanta in the user's documents" \
    'strings -el "$shortcut" | grep -qixF "$(windows_variable USERPROFILE)\\Documents"'
entry=$("$wine" reg query "$key" 2>/dev/null | tr -d '\r')
check "an uninstall entry with name, version, publisher and icon" \
    'grep -q "DisplayName.*Orvanta$" <<<"$entry" && grep -q "DisplayVersion.*$version$" <<<"$entry" \
     && grep -q "Publisher.*The Orvanta developers" <<<"$entry" && grep -q "DisplayIcon.*Orvanta.exe,0" <<<"$entry"'

# The uninstaller is started as the registry says, as Settings and
# deployment tools start it.
registered() { "$wine" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"; }
setup_command="\"$(windows_path "$setup")\" /S"
uninstall_command=$(registered QuietUninstallString)
interactive_uninstall=$(registered UninstallString)
check "the registered uninstall runs in place, so that its exit code is its own" \
    '[ "$uninstall_command" = "\"$folder_windows\\Uninstall.exe\" /S _?=$folder_windows" ] \
     && [ "$interactive_uninstall" = "\"$folder_windows\\Uninstall.exe\" _?=$folder_windows" ]'
touch -d @0 "$folder/Orvanta.exe"
# Without /S each asks to close Orvanta first; the robot answers Cancel.
question="Orvanta is running. Close it, then choose Retry."
run=$(xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
    "$wine" explorer /desktop=Orvanta,1024x768 "$(windows_path "$robot")" --start-and-close "$folder_windows\\Orvanta.exe" \
    "$setup_command" "$uninstall_command" "cancel:${setup_command% /S}" "cancel:$interactive_uninstall" | tr -d '\r')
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

# orvanta-reduce holds the installation too: here it waits to write its
# report into a pipe that nobody reads yet.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$(dirname "$0")/../../examples/flightplans.txt" "$scratch/x.txt"
mkfifo "$scratch/report"
(cd "$scratch" && "$wine" "$folder_windows\\orvanta-reduce.exe" $(printf 'x.txt %.0s' $(seq 3000)) >"$scratch/report" 2>/dev/null) &
reducer=$!
exec {report}<"$scratch/report"
for _ in $(seq 300); do
    [ -e "$scratch/x_30%_.txt" ] && break
    sleep 0.1
done
# Started as the registered string says, checked above.
uninstall() { "$wine" "$folder_windows\\Uninstall.exe" /S "_?=$folder_windows" >/dev/null 2>&1; }
uninstall
status=$?
check "while orvanta-reduce runs, the registered silent uninstall refuses with exit code 2" '[ "$status" -eq 2 ]'
check "and removes nothing" '[ -f "$folder/orvanta-reduce.exe" ] && [ -f "$shortcut" ] && "$wine" reg query "$key" >/dev/null 2>&1'
cat <&"$report" >/dev/null
exec {report}<&-
wait "$reducer"

# A copy of Orvanta elsewhere is another installation: it does not stop installing.
mkdir "$scratch/copy" && cp "$folder/Orvanta.exe" "$scratch/copy/"
run=$(xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
    "$wine" explorer /desktop=Orvanta,1024x768 "$(windows_path "$robot")" --start-and-close \
    "$(windows_path "$scratch/copy/Orvanta.exe")" "$setup_command" | tr -d '\r')
check "a copy of Orvanta running elsewhere does not stop installing" 'grep -qxF "robot: $setup_command exited with 0" <<<"$run"'

uninstall
status=$?
check "the registered silent uninstall succeeds with exit code 0" '[ "$status" -eq 0 ]'
# A helper removes the uninstaller's own file and the folder once it has ended.
for _ in $(seq 300); do
    [ -e "$folder" ] || break
    sleep 0.1
done
check "uninstalling removes the programs folder" '[ ! -e "$folder" ]'
check "uninstalling removes the shortcut" '[ ! -e "$shortcut" ]'
check "uninstalling removes the uninstall entry" '! "$wine" reg query "$key" >/dev/null 2>&1'
exit "$failures"
