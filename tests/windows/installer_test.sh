#!/usr/bin/env bash
# Installs Orvanta with its installer under Wine, silently, as the current
# user; checks the files, the Start-menu shortcut and the uninstall entry;
# starts the installed Orvanta, and then the installed orvanta-reduce, and
# while either runs checks that neither the installer nor the uninstaller,
# started as the registry says, touches the installation; checks that a copy
# running elsewhere does not stop installing; then uninstalls silently as the
# registry says and checks that nothing is left behind. Then, with a user's
# own files around: installs into a folder that holds them, runs a copy of
# the uninstaller elsewhere, installs a second time into another folder,
# uninstalls and reinstalls at once, and uninstalls interactively with the
# last page left open; the user's files stay byte for byte, and after every
# uninstall no file is left under the Wine prefix that was not there before.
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
# The user's own folders, at the top of C:, as Wine links the Documents
# folder to the home folder of the machine.
documents="$WINEPREFIX/drive_c"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Every file under the prefix, but the registry's, which Wine rewrites, and
# every folder in the temporary folder, where uninstallers leave theirs.
prefix_files() {
    (cd "$WINEPREFIX" && find . -type f -o -type l -o -path './drive_c/users/*/Temp/*' | grep -v '^\./[a-z]*\.reg$' | LC_ALL=C sort)
}
prefix_files >"$scratch/before"
# The user's own files, which the installer must leave as they are.
user_files=("FS9 Traffic/Flightplans.txt" "FS9 Traffic/README.txt" "Verkehr/flightplans.txt" "Verkehr/README.txt")
for file in "${user_files[@]}"; do
    mkdir -p "$documents/$(dirname "$file")"
    printf 'the user'"'"'s own %s\r\n' "$file" >"$documents/$file"
done
mkdir "$scratch/documents" && (cd "$documents" && cp --parents "${user_files[@]}" "$scratch/documents/")
users_files_intact() { (cd "$scratch/documents" && for file in "${user_files[@]}"; do cmp -s "$file" "$documents/$file" || exit 1; done); }
# Waits, up to two minutes, until nothing matches the pattern; true when nothing does.
none_left() {
    for _ in $(seq 600); do
        compgen -G "$1" >/dev/null || return 0
        sleep 0.2
    done
    return 1
}
# Files under the prefix that are new since before the first install, but
# the user's, waited for while an uninstaller's batch file may still run.
left_behind() {
    local left
    for _ in $(seq 600); do
        left=$(prefix_files | LC_ALL=C comm -13 "$scratch/before" - | grep -v "^\./drive_c/\(FS9 Traffic\|Verkehr\)\(/.*\)\?$\|^\./drive_c/Other Orvanta$")
        [ -z "$left" ] && return 0
        sleep 0.2
    done
    echo "$left"
}

# A command line as Windows hands it over, without the quotes that Wine
# would put around an argument with spaces, which /D= and _?= cannot take;
# it holds no quotes, which Wine would escape in its own way.
windows_command() { "$wine" cmd /d /c "$1"; }
cp "$setup" "$scratch/setup.exe"
setup_windows=$(windows_path "$scratch/setup.exe")

"$wine" "$(windows_path "$setup")" /S
for file in $(cat "$(dirname "$0")/../../packaging/windows/contents.txt") Uninstall.exe; do
    check "installs $file under the user's programs folder" '[ -f "$folder/$file" ]'
done
check "Orvanta-README.txt is the user's guide, with Windows line ends" 'head -1 "$folder/Orvanta-README.txt" | grep -qx $'"'"'# Using Orvanta\r'"'"
check "Uninstall.exe describes itself as the uninstaller" 'strings -el "$folder/Uninstall.exe" | grep -qx "Orvanta $version Uninstall"'
check "the installer describes itself as the installer" 'strings -el "$setup" | grep -qx "Orvanta $version Installer"'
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
run=$(xvfb-run --auto-servernum --server-num="${ORVANTA_FIRST_DISPLAY:-99}" --server-args="-screen 0 1024x768x24" \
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

# orvanta-reduce holds the installation too, whatever path it was started
# through: here through another drive letter for the programs' folder, and
# it waits to write its report into a pipe that nobody reads yet.
ln -sfn "$(dirname "$folder")" "$WINEPREFIX/dosdevices/o:"
cp "$(dirname "$0")/../../examples/flightplans.txt" "$scratch/x.txt"
mkfifo "$scratch/report"
(cd "$scratch" && "$wine" 'O:\Orvanta\orvanta-reduce.exe' $(printf 'x.txt %.0s' $(seq 3000)) >"$scratch/report" 2>/dev/null) &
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
check "while orvanta-reduce runs from another drive letter, the registered silent uninstall refuses with exit code 2" '[ "$status" -eq 2 ]'
check "and removes nothing" '[ -f "$folder/orvanta-reduce.exe" ] && [ -f "$shortcut" ] && "$wine" reg query "$key" >/dev/null 2>&1'
cat <&"$report" >/dev/null
exec {report}<&-
wait "$reducer"
rm "$WINEPREFIX/dosdevices/o:"

# A copy of Orvanta elsewhere is another installation: it does not stop installing.
mkdir "$scratch/copy" && cp "$folder/Orvanta.exe" "$scratch/copy/"
run=$(xvfb-run --auto-servernum --server-num="${ORVANTA_FIRST_DISPLAY:-99}" --server-args="-screen 0 1024x768x24" \
    "$wine" explorer /desktop=Orvanta,1024x768 "$(windows_path "$robot")" --start-and-close \
    "$(windows_path "$scratch/copy/Orvanta.exe")" "$setup_command" | tr -d '\r')
check "a copy of Orvanta running elsewhere does not stop installing" 'grep -qxF "robot: $setup_command exited with 0" <<<"$run"'

uninstall
status=$?
check "the registered silent uninstall succeeds with exit code 0" '[ "$status" -eq 0 ]'
# A helper removes the uninstaller's own file and the folder once it has ended.
check "uninstalling removes the programs folder" 'none_left "$folder"'
check "uninstalling removes the shortcut" '[ ! -e "$shortcut" ]'
check "uninstalling removes the uninstall entry" '! "$wine" reg query "$key" >/dev/null 2>&1'
left=$(left_behind)
check "uninstalling leaves no file behind under the prefix${left:+: $left}" '[ -z "$left" ]'

# A folder of the user's own gets a folder of Orvanta's in it.
traffic_windows='C:\FS9 Traffic'
windows_command "$setup_windows /S /D=$traffic_windows"
status=$?
check "installing into a folder with the user's files succeeds" '[ "$status" -eq 0 ]'
check "and goes into a folder of its own in it" \
    '[ "$(registered InstallLocation)" = "$traffic_windows\\Orvanta" ] && [ -f "$documents/FS9 Traffic/Orvanta/Uninstall.exe" ]'
check "the user's Flightplans.txt and README.txt stay as they were" users_files_intact

# A copy of the uninstaller elsewhere changes nothing, run in its folder as
# the registry's command runs the real one, or as a double-click runs it.
# Then Windows runs a copy of it from the temporary folder and ends at once
# with exit code 0, whatever the copy finds.
cp "$documents/FS9 Traffic/Orvanta/Uninstall.exe" "$documents/Verkehr/"
windows_command 'C:\Verkehr\Uninstall.exe /S _?=C:\Verkehr'
status=$?
check "a copy of the uninstaller run elsewhere refuses with exit code 3" '[ "$status" -eq 3 ]'
"$wine" 'C:\Verkehr\Uninstall.exe' /S
rm "$documents/Verkehr/Uninstall.exe"
check "and, run either way, removes nothing" \
    'users_files_intact && [ -f "$documents/FS9 Traffic/Orvanta/Orvanta.exe" ] && [ -f "$shortcut" ] && "$wine" reg query "$key" >/dev/null 2>&1'

# One installation per user: a second folder takes the first one's place.
other_windows='C:\Other Orvanta'
windows_command "$setup_windows /S /D=$other_windows"
status=$?
check "installing into a second folder succeeds" '[ "$status" -eq 0 ] && [ -f "$documents/Other Orvanta/Uninstall.exe" ]'
# Its uninstaller's file goes once the uninstaller has ended.
check "and removes the first installation, leaving the user's files" \
    'none_left "$documents/FS9 Traffic/Orvanta" && users_files_intact'
check "the registry names the second" '[ "$(registered InstallLocation)" = "$other_windows" ]'

# A file of the user's where Orvanta's folder would go is no folder of
# Orvanta's: nothing is installed, and the installation stays as it was.
mkdir "$documents/Flights" && echo "the user's own Orvanta" >"$documents/Flights/Orvanta"
echo "the user's plans" >"$documents/Flights/plans.txt"
windows_command "$setup_windows /S /D=C:\Flights"
status=$?
check "installing where a file stands at Orvanta's folder refuses with exit code 3" '[ "$status" -eq 3 ]'
check "and changes nothing: the user's file, the installation and its entry stay" \
    '[ "$(cat "$documents/Flights/Orvanta")" = "the user'"'"'s own Orvanta" ] && [ -f "$documents/Other Orvanta/Orvanta.exe" ] \
     && [ -f "$documents/Other Orvanta/Uninstall.exe" ] && [ "$(registered InstallLocation)" = "$other_windows" ]'
rm -r "$documents/Flights"

# A file of the user's in the installation's folder stays through an
# uninstall, and a reinstall at once is whole.
echo "the user's notes" >"$documents/Other Orvanta/notes.txt"
windows_command "cd /d $other_windows & Uninstall.exe /S _?=$other_windows"
status=$?
check "uninstalling with a user's file in the folder succeeds" '[ "$status" -eq 0 ]'
check "and leaves that file alone" '[ "$(cat "$documents/Other Orvanta/notes.txt")" = "the user'"'"'s notes" ]'
windows_command "$setup_windows /S /D=$other_windows"
reinstalled=$(unix_path "$(registered InstallLocation)")
# Once the uninstaller's clean-up copy and its batch file are done, either
# of which would have deleted a new uninstaller in its place.
temp=$(unix_path "$(windows_variable TEMP)")
check "the uninstaller's clean-up ends" 'none_left "$temp/ns*.tmp.exe*"'
check "a reinstall at once is whole, its uninstaller included" \
    '[ -n "$reinstalled" ] && [ -f "$reinstalled/Uninstall.exe" ] && [ -f "$reinstalled/Orvanta.exe" ]'

# An interactive uninstall whose last page stays open long.
run=$(xvfb-run --auto-servernum --server-num="${ORVANTA_FIRST_DISPLAY:-99}" --server-args="-screen 0 1024x768x24" \
    "$wine" explorer /desktop=Orvanta,1024x768 "$(windows_path "$robot")" --uninstall-leaving-last-page 40 \
    "$(registered UninstallString)" | tr -d '\r')
echo "$run"
check "the interactive uninstall, its last page left open for 40 s, succeeds" 'grep -q "exited with 0$" <<<"$run"'
rm "$documents/Other Orvanta/notes.txt"
left=$(left_behind)
check "and leaves no file behind under the prefix${left:+: $left}" '[ -z "$left" ]'
check "the user's files stayed as they were throughout" users_files_intact
exit "$failures"
