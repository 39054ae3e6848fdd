#!/usr/bin/env bash
# Runs orvanta-reduce with a table of command lines and checks each one's exit
# status, messages and files. The reference reducer is the engine as the
# window program calls it.
#   orvanta_reduce_test.sh ORVANTA_REDUCE REFERENCE_REDUCE EXAMPLE_FILE VERSION [HOLD_LIBRARY]
# HOLD_LIBRARY (hold_read.cpp) lets the POSIX build's signal tests run.
# With RUNNER set (Wine, say), the program runs under it; its line ends may
# then be CR LF. With EMULATOR set, the programs run through it.
set -u
program=$(realpath "$1") reference=$(realpath "$2") example=$(realpath "$3") version=$4 hold=${5:+$(realpath "$5")}
if [ -n "${RUNNER:-}" ]; then
    "$RUNNER" --can-run "$program" || exit 77
fi
failures=0
# Into a file or a pipe, the program under Wine writes its report as cmd's
# programs do, in the OEM code page when it has no console.
text_of_report() { tr -d '\r'; }
if [ -n "${RUNNER:-}" ]; then
    oem=$("$RUNNER" reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v OEMCP 2>/dev/null \
          | tr -d '\r' | sed -n 's/.*OEMCP *REG_SZ *//p')
    text_of_report() { iconv -f "CP${oem:-437}" -t UTF-8 | tr -d '\r'; }
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL ($name): $*"; failures=$((failures + 1)); }

# run NAME STATUS STDOUT_PATTERN STDERR_PATTERN -- ARGUMENTS...
# Runs in a fresh folder that holds plans.txt, after the command in $setup.
# The patterns are extended regular expressions; an empty one asks for no output.
run() {
    name=$1 status=$2 out_pattern=$3 err_pattern=$4
    shift 5
    rm -rf "$scratch/work" && mkdir "$scratch/work" && cp "$example" "$scratch/work/plans.txt"
    (cd "$scratch/work" && eval "${setup:-}" && ${RUNNER:-${EMULATOR:-}} "$program" "$@" >"$scratch/out.raw" 2>"$scratch/err.raw")
    local got=$?
    text_of_report <"$scratch/out.raw" >"$scratch/out"
    text_of_report <"$scratch/err.raw" >"$scratch/err"
    setup=
    [ "$got" -eq "$status" ] || fail "exit status $got, wanted $status"
    if [ -z "$out_pattern" ]; then [ ! -s "$scratch/out" ] || fail "unexpected output: $(cat "$scratch/out")"
    else grep -qE -- "$out_pattern" "$scratch/out" || fail "output '$(cat "$scratch/out")' lacks /$out_pattern/"; fi
    if [ -z "$err_pattern" ]; then [ ! -s "$scratch/err" ] || fail "unexpected error: $(cat "$scratch/err")"
    else grep -qE -- "$err_pattern" "$scratch/err" || fail "errors '$(cat "$scratch/err")' lack /$err_pattern/"; fi
}

# The output file holds what the window program would write with the settings.
written_as_by_the_program() {
    local output=$1 percentage=$2 airport=$3 type=$4
    mkdir -p "$scratch/reference" && cp "$example" "$scratch/reference/plans.txt"
    local expected
    expected=$(${EMULATOR:-} "$reference" "$scratch/reference/plans.txt" "$percentage" "$airport" "$type")
    cmp -s "$scratch/work/$output" "$expected" || fail "$output differs from the window program's result"
    rm -rf "$scratch/reference"
}

# The environment that holds the program once it has read 16 MB, until
# $scratch/held is removed or a signal handler runs: the moment to signal it
# in the middle of a large input, however loaded the machine.
# LD_PRELOAD takes no spaces: the library is copied where there are none.
[ -z "$hold" ] || cp "$hold" "$scratch/hold_read.so"
held=("LD_PRELOAD=$scratch/hold_read.so" ORVANTA_HOLD_AFTER=16000000 "ORVANTA_HOLD_FLAG=$scratch/held")
# AddressSanitizer would have its own library preloaded first.
ldd "$program" 2>/dev/null | grep -q libasan && held+=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
# Waits until the process is held; false when it ended first or after 60 s.
wait_until_held() {
    local pid=$1 deadline=$((SECONDS + 60))
    until [ -e "$scratch/held" ]; do
        [ -e "/proc/$pid" ] && [ $SECONDS -lt $deadline ] || return 1
        sleep 0.01
    done
}

only_files() {
    local listed
    listed=$(cd "$scratch/work" && ls -A | tr '\n' ' ')
    [ "$listed" = "$* " ] || fail "files are '$listed', wanted '$* '"
}

lines=$(grep -c '' "$example")

run "defaults of the dialog" 0 "^plans.txt -> plans_30%_.txt: $lines lines read, [0-9]+ kept$" "" -- plans.txt
written_as_by_the_program "plans_30%_.txt" 30 "#" "#"

run "settings in any case" 0 "^plans.txt -> plans_50%_EDDF_IFR.txt: $lines lines read, [0-9]+ kept$" "" \
    -- -p 50 -a eddf -t ifr plans.txt
written_as_by_the_program "plans_50%_EDDF_IFR.txt" 50 eddf IFR

run "long options" 0 "plans_5%_VFR.txt" "" -- --percentage 5 --airport '#' --type VFR plans.txt
written_as_by_the_program "plans_5%_VFR.txt" 5 "#" VFR

setup="mv plans.txt Flüge.txt"
run "a file name that is not ASCII" 0 "^Flüge.txt -> Flüge_30%_.txt: $lines lines read" "" -- Flüge.txt
only_files Flüge.txt Flüge_30%_.txt

run "airport of four characters that are not ASCII" 0 "plans_30%_ÄÖÜß.txt|plans_30%_äöüß.txt" "" -- -a äöüß plans.txt

run "a failing file does not stop the others" 1 "^plans.txt -> plans_30%_.txt" "^orvanta-reduce: missing.txt: cannot be read: .+" \
    -- missing.txt plans.txt
only_files plans.txt plans_30%_.txt

setup="printf '\\377\\376A\\000C\\000#\\0001\\000' >plans.txt"
run "UTF-16 text" 1 "" "^orvanta-reduce: plans.txt: is UTF-16 text; save it as ANSI or UTF-8 first$" -- plans.txt
only_files plans.txt

setup="echo cut short >.plans_30%_.txt.unfinished-0123456789abcdef"
run "an unfinished result left by a killed run" 0 \
    "^plans.txt: removed \.plans_30%_\.txt\.unfinished-0123456789abcdef, left unfinished by an earlier run$" "" -- plans.txt
only_files plans.txt plans_30%_.txt

setup="ln plans.txt plans_30%_.txt"
run "the result would be the input" 1 "" "^orvanta-reduce: plans.txt: the result would be the input itself$" -- plans.txt
setup="mkdir plans_30%_.txt"
run "a folder at the result's name" 1 "" "^orvanta-reduce: plans.txt: something that is not a regular file stands at the result's name$" -- plans.txt
setup="mkdir folder.txt"
run "a folder to reduce" 1 "" "^orvanta-reduce: folder.txt: is a folder$" -- folder.txt
only_files folder.txt plans.txt
run "a name that cannot hold the airport" 1 "" "^orvanta-reduce: plans.txt: .*character" -- -a E/DF plans.txt
only_files plans.txt

run "a path that begins with /" 0 "^$scratch/work/plans.txt -> $scratch/work/plans_30%_.txt" "" -- "$scratch/work/plans.txt"
run "two such paths" 0 "plans_5%_.txt" "" -- -p 5 "$scratch/work/plans.txt" "$scratch/work/plans.txt"
run "/p is no option" 1 "plans_30%_.txt" "^orvanta-reduce: /p: cannot be read" -- /p 40 plans.txt
only_files plans.txt plans_30%_.txt

# No file of one command destroys another of its files or a result it wrote.
setup="cp plans.txt plans_30%_.txt"
run "a result named with its input is skipped" 0 "^plans_30%_.txt: skipped, it is the result of plans.txt$" "" \
    -- plans_30%_.txt plans.txt
only_files plans.txt plans_30%_.txt
written_as_by_the_program "plans_30%_.txt" 30 "#" "#"
run "a file named twice is reduced once" 0 "^plans.txt: skipped, it was named before$" "" -- plans.txt plans.txt
only_files plans.txt plans_30%_.txt

# A dry run says what each file would keep, and writes nothing.
setup="echo earlier >plans_50%_.txt"
run "a dry run" 0 "^plans.txt -> plans_50%_.txt: $lines lines read, would keep [0-9]+$" "" -- -n -p 50 plans.txt
[ "$(cat "$scratch/work/plans_50%_.txt")" = "earlier" ] || fail "the earlier result changed"
only_files plans.txt plans_50%_.txt
run "a dry run's failures" 1 "" "^orvanta-reduce: missing.txt: cannot be read: .+" -- --dry-run missing.txt
only_files plans.txt

# Standard output that cannot be written: each file is still reduced, and the
# status says that the report was lost; a closed pipe needs no message.
#   report_lost NAME STDERR_PATTERN DESCRIPTOR
report_lost() {
    name=$1
    local want_err=$2 descriptor=$3
    rm -rf "$scratch/work" && mkdir "$scratch/work" && cp "$example" "$scratch/work/a.txt" && cp "$example" "$scratch/work/b.txt"
    (cd "$scratch/work" && ${RUNNER:-${EMULATOR:-}} "$program" a.txt b.txt >&"$descriptor" 2>"$scratch/err.raw")
    local got=$?
    tr -d '\r' <"$scratch/err.raw" >"$scratch/err"
    [ "$got" -eq 1 ] || fail "exit status $got, wanted 1"
    if [ -z "$want_err" ]; then
        [ ! -s "$scratch/err" ] || fail "says '$(cat "$scratch/err")'"
    else
        grep -qE "$want_err" "$scratch/err" || fail "says '$(cat "$scratch/err")', wanted $want_err"
    fi
    only_files a.txt a_30%_.txt b.txt b_30%_.txt
}
exec {full}>/dev/full
report_lost "a full device" "^orvanta-reduce: the report could not be written: " "$full"
exec {full}>&-
# A pipe whose only reader is gone before the program starts.
mkfifo "$scratch/pipe"
exec {pipe_reader}<>"$scratch/pipe" {pipe_writer}>"$scratch/pipe"
exec {pipe_reader}<&-
report_lost "a closed pipe" "" "$pipe_writer"
exec {pipe_writer}>&-

setup="cp plans.txt 'pl[a]ns.txt'"
run "a name with a bracket, as written" 0 "^pl\[a\]ns.txt -> pl\[a\]ns_30%_.txt" "" -- 'pl[a]ns.txt'

if [ -n "${RUNNER:-}" ]; then
    # cmd.exe and PowerShell leave patterns to the program, which matches
    # names whatever their case and takes them in sorted order.
    setup="cp plans.txt Summer.TXT && cp plans.txt winter.txt && cp plans.txt notes.dat"
    run "a pattern that matches many files" 0 "^winter.txt -> " "" -- '*.txt'
    order=$(cut -d' ' -f1 "$scratch/out" | tr '\n' ' ')
    [ "$order" = "plans.txt Summer.TXT winter.txt " ] || fail "reduced in the order '$order'"
    setup="cp plans.txt winter.txt"
    run "a pattern that matches one file" 0 "^winter.txt -> winter_30%_.txt" "" -- 'w?nt*.TXT'
    run "a pattern that matches none" 1 "^plans.txt -> " "^orvanta-reduce: \*.csv: no file matches$" -- '*.csv' plans.txt
    only_files plans.txt plans_30%_.txt
    # As dir matches them: "*." finds the names without an extension, and
    # "?" matches nothing before the extension.
    setup="cp plans.txt notes && cp plans.txt x.txt"
    run "a pattern for names without an extension" 0 "^notes -> n_30%_.txt: [0-9]+ lines read, [0-9]+ kept$" "" -- '*.'
    [ "$(grep -c . "$scratch/out")" -eq 1 ] || fail "reduced '$(cat "$scratch/out")'"
    setup="cp plans.txt x.txt"
    run "a question mark that matches nothing" 0 "^x.txt -> x_30%_.txt" "" -- 'x?.txt'

    # Into a file, the report is what cmd's own programs write there: CR LF
    # line ends, in the console's code page.
    name="the report in a file under code page 850"
    rm -rf "$scratch/work" && mkdir "$scratch/work" && cp "$example" "$scratch/work/Flüge.txt"
    folder=$("$RUNNER" winepath -w "$(dirname "$program")" 2>/dev/null | tr -d '\r')
    (cd "$scratch/work" && "$RUNNER" cmd /d /c "chcp 850 >nul & set PATH=$folder;%PATH% & orvanta-reduce -n Flüge.txt >report.txt")
    LC_ALL=C grep -q $'^Fl\x81ge.txt -> Fl\x81ge_30%_.txt: [0-9]* lines read, would keep [0-9]*\r$' "$scratch/work/report.txt" \
        || fail "the report reads '$(od -c "$scratch/work/report.txt" | head -3)'"
    [ "$(wc -l <"$scratch/work/report.txt")" -eq 1 ] || fail "the report has other lines: $(cat "$scratch/work/report.txt")"

    # Ended by TerminateProcess while it writes, as "End task" and a shutdown
    # end programs: the earlier result stays, and the system removes the
    # unfinished one, which is marked for deletion until it is published.
    name="TerminateProcess during a reduce"
    rm -rf "$scratch/work" && mkdir "$scratch/work"
    yes "$(grep -m1 '#' "$example" | tr -d '\r')" | head -c 300000000 >"$scratch/work/big.txt"
    earlier_result_kept() { printf 'earlier result\n' | cmp -s - "$scratch/work/big_30%_.txt"; }
    # A run that ended before the kill came has written its whole result:
    # it runs again on a file twice as large.
    for _ in 1 2 3; do
        echo "earlier result" >"$scratch/work/big_30%_.txt"
        (cd "$scratch/work" && exec "$RUNNER" "$program" big.txt >/dev/null 2>&1) &
        runner=$!
        for _ in $(seq 1200); do
            compgen -G "$scratch/work/.big_30%_.txt.unfinished-*" >/dev/null && break
            sleep 0.05
        done
        compgen -G "$scratch/work/.big_30%_.txt.unfinished-*" >/dev/null || fail "the run never wrote its result"
        "$RUNNER" taskkill /f /im orvanta-reduce.exe >/dev/null 2>&1
        wait "$runner"
        "$RUNNER" --settle
        earlier_result_kept && break
        mkdir -p "$scratch/reference" && ln -sf "$scratch/work/big.txt" "$scratch/reference/big.txt"
        whole=$(${EMULATOR:-} "$reference" "$scratch/reference/big.txt" 30 "#" "#")
        cmp -s "$scratch/work/big_30%_.txt" "$whole" || break
        rm -rf "$scratch/reference"
        cat "$scratch/work/big.txt" "$scratch/work/big.txt" >"$scratch/big.txt" && mv "$scratch/big.txt" "$scratch/work/big.txt"
    done
    rm -rf "$scratch/reference"
    earlier_result_kept || fail "the earlier result changed, or each run ended before the kill came"
    only_files big.txt big_30%_.txt
else
    setup="cp plans.txt 'p*ans.txt'"
    run "a name with a star, as written" 0 "^p\*ans.txt -> p\*ans_30%_.txt" "" -- 'p*ans.txt'

    # Names that differ in case alone are two files here: their results would meet.
    setup="cp plans.txt plans.TXT"
    run "two files with one result's name" 1 "^plans.txt -> plans_30%_.txt" \
        "^orvanta-reduce: plans.TXT: its result plans_30%_.txt is already the result of plans.txt$" -- plans.txt plans.TXT
    only_files plans.TXT plans.txt plans_30%_.txt
    # A result whose name is a link to another file of the command.
    setup="cp plans.txt other.txt && ln -s other.txt plans_30%_.txt"
    run "a result that would replace another input" 1 "^other.txt -> other_30%_.txt" \
        "^orvanta-reduce: plans.txt: its result plans_30%_.txt would replace other.txt, which is reduced too$" -- plans.txt other.txt
    # Another path to the same folder leads to the same files and results.
    setup="cp plans.txt x.txt && cp plans.txt x.TXT && ln -s . sub"
    run "two results that meet through a linked folder" 1 "^x.txt -> x_30%_.txt" \
        "^orvanta-reduce: sub/x.TXT: its result sub/x_30%_.txt is already the result of x.txt$" -- x.txt sub/x.TXT
    only_files plans.txt sub x.TXT x.txt x_30%_.txt
    setup="ln -s . sub"
    run "a file reached through a linked folder too" 0 "^$scratch/work/sub/plans.txt: skipped, it was named before$" "" \
        -- plans.txt "$scratch/work/sub/plans.txt"
    only_files plans.txt plans_30%_.txt sub
    # One file linked into two folders has a result in each.
    setup="mkdir a b && mv plans.txt a/ && ln a/plans.txt b/plans.txt"
    run "a file linked into two folders" 0 "^b/plans.txt -> b/plans_30%_.txt" "" -- a/plans.txt b/plans.txt
    [ -f "$scratch/work/a/plans_30%_.txt" ] && [ -f "$scratch/work/b/plans_30%_.txt" ] || fail "a result is missing"
    # The mode decides, whoever runs the program.
    setup="echo earlier >plans_30%_.txt && chmod 444 plans_30%_.txt"
    run "a read-only earlier result" 1 "" \
        "^orvanta-reduce: plans.txt: the earlier result at the result's name is marked read-only$" -- plans.txt
    [ "$(cat "$scratch/work/plans_30%_.txt")" = "earlier" ] || fail "the earlier result changed"
    only_files plans.txt plans_30%_.txt
    # A dry run meets a folder that cannot be written as a run would,
    # whether or not an earlier result stands in it.
    name="a dry run in a read-only folder"
    rm -rf "$scratch/work" && mkdir "$scratch/work" && cp "$example" "$scratch/work/plans.txt" && cp "$example" "$scratch/work/other.txt"
    echo earlier >"$scratch/work/other_30%_.txt"
    if unshare --user --map-root-user --mount true 2>/dev/null; then
        unshare --user --map-root-user --mount bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && cd "$1" &&
            ${EMULATOR:-} "$2" -n plans.txt other.txt' _ "$scratch/work" "$program" >"$scratch/out" 2>"$scratch/err"
        got=$?
        [ "$got" -eq 1 ] || fail "exit status $got, wanted 1"
        [ "$(grep -c ': cannot write the result: Read-only file system$' "$scratch/err")" -eq 2 ] || fail "says '$(cat "$scratch/err")'"
        [ ! -s "$scratch/out" ] || fail "predicts '$(cat "$scratch/out")'"
    else
        echo "NOTE: '$name' was skipped: this machine makes no user namespace for a read-only mount"
    fi

    setup="mkfifo pipe.txt"
    run "a named pipe to reduce" 1 "" "^orvanta-reduce: pipe.txt: is not a regular file$" -- pipe.txt
    setup="ln -s nowhere.txt gone.txt"
    run "a dangling link to reduce" 1 "" "^orvanta-reduce: gone.txt: cannot be read: No such file or directory$" -- gone.txt
    setup="ln -s elsewhere.txt plans_30%_.txt"
    run "a link at the result's name" 1 "" "^orvanta-reduce: plans.txt: a link stands at the result's name$" -- plans.txt
    only_files plans.txt plans_30%_.txt
    if [ "$(id -u)" -ne 0 ]; then
        setup="chmod 000 plans.txt"
        run "an unreadable file" 1 "" "^orvanta-reduce: plans.txt: cannot be read: Permission denied$" -- plans.txt
        chmod 644 "$scratch/work/plans.txt"
    else
        echo "NOTE: 'an unreadable file' was skipped: root reads every file"
    fi

    # Interrupted, it stops a shell loop over files at the file it was on: the
    # signal goes to the loop's whole process group, as Ctrl+C in a terminal
    # does, to a shell that has not been told to ignore it.
    yes "$(grep -m1 '#' "$example" | tr -d '\r')" | head -c 40000000 >"$scratch/big.txt"
    for signal in INT TERM; do
        name="a shell loop stopped by SIG$signal"
        rm -rf "$scratch/work" && mkdir "$scratch/work"
        for f in 1 2 3; do ln -s "$scratch/big.txt" "$scratch/work/$f.txt"; done
        rm -f "$scratch/loop" "$scratch/held"
        setsid env --default-signal=INT "${held[@]}" bash -c 'cd "$1" && for f in 1.txt 2.txt 3.txt; do
                echo "$f" >>"$2"; ${EMULATOR:-} "$3" "$f" >/dev/null 2>&1; done' _ "$scratch/work" "$scratch/loop" "$program" &
        loop=$!
        reducer=
        for _ in $(seq 2000); do
            # The list ends without a line end, which read reports as its end.
            read -r reducer _ <"/proc/$loop/task/$loop/children" 2>/dev/null
            [ -n "$reducer" ] && break
            sleep 0.01
        done
        wait_until_held "$reducer" || fail "the run never reached the middle of 1.txt"
        kill "-$signal" -- "-$loop"
        # Let go, should the signal come before the hold waits for it.
        rm -f "$scratch/held"
        wait "$loop"
        # The shell may end before the program has cleaned up.
        for _ in $(seq 2000); do [ -n "$reducer" ] && [ -e "/proc/$reducer" ] && [ "$(cut -d' ' -f3 "/proc/$reducer/stat" 2>/dev/null)" != Z ] || break; sleep 0.01; done
        [ "$(cat "$scratch/loop" 2>/dev/null | tr '\n' ' ')" = "1.txt " ] || fail "the loop went on to '$(cat "$scratch/loop" | tr '\n' ' ')'"
        only_files 1.txt 2.txt 3.txt
    done
    rm -f "$scratch/big.txt" "$scratch/loop"

    # A signal while a large file is reduced, over an earlier result of it:
    # the files finished before stay, the earlier result stays as it was,
    # nothing else is left, and the program dies of the signal, so that a
    # shell loop stops too.
    big="$scratch/big.txt"
    yes "$(grep -m1 '#' "$example" | tr -d '\r')" | head -c 40000000 >"$big"
    for signal in INT:130 TERM:143 HUP:129 QUIT:131; do
        name="SIG${signal%%:*} during a reduce"
        rm -rf "$scratch/work" && mkdir "$scratch/work" && cp "$example" "$scratch/work/a.txt"
        ln -s "$big" "$scratch/work/b.txt" && echo "earlier result" >"$scratch/work/b_30%_.txt"
        rm -f "$scratch/held"
        (cd "$scratch/work" && exec env "${held[@]}" ${EMULATOR:-} "$program" a.txt b.txt >"$scratch/out" 2>"$scratch/err") &
        reducer=$!
        # Signalled in the middle of b.txt: a.txt's result is written by then.
        wait_until_held "$reducer" || fail "the run never reached the middle of b.txt"
        kill "-${signal%%:*}" "$reducer"
        # Let go, should the signal come before the hold waits for it.
        rm -f "$scratch/held"
        wait "$reducer"
        got=$?
        [ "$got" -eq "${signal##*:}" ] || fail "exit status $got, wanted ${signal##*:}"
        grep -q "^orvanta-reduce: b.txt: interrupted; an earlier result was left as it was$" "$scratch/err" \
            || fail "says '$(cat "$scratch/err")'"
        [ "$(cat "$scratch/work/b_30%_.txt")" = "earlier result" ] || fail "the earlier result changed"
        only_files a.txt a_30%_.txt b.txt b_30%_.txt
        written_as_by_the_program "a_30%_.txt" 30 "#" "#"
    done

    # A signal the program was started to ignore (nohup, a background job
    # of a script) does not end it.
    for signal in HUP INT; do
        name="SIG$signal ignored from the start"
        rm -rf "$scratch/work" && mkdir "$scratch/work" && ln -s "$big" "$scratch/work/b.txt"
        rm -f "$scratch/held"
        (cd "$scratch/work" && trap '' "$signal" && exec env "${held[@]}" ${EMULATOR:-} "$program" b.txt >"$scratch/out" 2>"$scratch/err") &
        reducer=$!
        wait_until_held "$reducer" || fail "the run never reached the middle of b.txt"
        kill "-$signal" "$reducer"
        # Let go: a signal ignored ends no wait.
        rm -f "$scratch/held"
        wait "$reducer"
        got=$?
        [ "$got" -eq 0 ] || fail "exit status $got, wanted 0: $(cat "$scratch/err")"
        only_files b.txt b_30%_.txt
    done

    # A report that its reader never reads does not hold the program once
    # it is told to stop.
    name="SIGTERM while the report waits for its reader"
    rm -rf "$scratch/work" && mkdir "$scratch/work" && cp "$example" "$scratch/work/a.txt" && ln -s "$big" "$scratch/work/b.txt"
    echo "earlier result" >"$scratch/work/b_30%_.txt"
    rm -f "$scratch/pipe" && mkfifo "$scratch/pipe"
    exec {pipe_end}<>"$scratch/pipe"
    # Filled until it takes no more, whatever its size.
    dd if=/dev/zero of="/dev/fd/$pipe_end" bs=4096 count=1024 oflag=nonblock 2>/dev/null
    (cd "$scratch/work" && exec ${EMULATOR:-} "$program" a.txt b.txt >&"$pipe_end" 2>"$scratch/err") &
    reducer=$!
    until [ -e "$scratch/work/a_30%_.txt" ] || ! [ -e "/proc/$reducer" ]; do sleep 0.01; done
    kill -TERM "$reducer"
    for _ in $(seq 2000); do [ -e "/proc/$reducer" ] && [ "$(cut -d' ' -f3 "/proc/$reducer/stat" 2>/dev/null)" != Z ] || break; sleep 0.01; done
    if [ -e "/proc/$reducer" ] && [ "$(cut -d' ' -f3 "/proc/$reducer/stat" 2>/dev/null)" != Z ]; then
        fail "still running 20 s after SIGTERM"
        kill -KILL "$reducer"
    fi
    wait "$reducer"
    got=$?
    exec {pipe_end}>&-
    [ "$got" -eq 143 ] || fail "exit status $got, wanted 143"
    [ "$(cat "$scratch/work/b_30%_.txt")" = "earlier result" ] || fail "the earlier result changed"
    only_files a.txt a_30%_.txt b.txt b_30%_.txt

    # A file-size limit reached while writing: the write fails, as on a full disk.
    name="a file-size limit"
    rm -rf "$scratch/work" && mkdir "$scratch/work"
    ln -s "$big" "$scratch/work/b.txt" && echo "earlier result" >"$scratch/work/b_30%_.txt"
    (cd "$scratch/work" && ulimit -f 1000 && exec ${EMULATOR:-} "$program" b.txt >"$scratch/out" 2>"$scratch/err")
    got=$?
    [ "$got" -eq 1 ] || fail "exit status $got, wanted 1"
    grep -q "^orvanta-reduce: b.txt: cannot write the result: File too large$" "$scratch/err" || fail "says '$(cat "$scratch/err")'"
    [ "$(cat "$scratch/work/b_30%_.txt")" = "earlier result" ] || fail "the earlier result changed"
    only_files b.txt b_30%_.txt
    rm "$big"
fi

# 1²³¹° and a 14-byte airport typed in a Latin-1 terminal: each byte that is
# no UTF-8 is a character of its own.
run "a Latin-1 percentage of five characters" 2 "" "--percentage" -- -p $'1\xb2\xb3\xb9\xb0' plans.txt
run "a Latin-1 airport of fourteen characters" 2 "" "--airport" -- -a $'\xc4\xd6\xdc\xdf\xe4\xf6\xfc\xc4\xd6\xdc\xdf\xe4\xf6\xfc' plans.txt
only_files plans.txt

for usage in "-p 1000:--percentage" "-p=40:--percentage" "-p abc:--percentage" "-p 4O:--percentage" "-p -1:--percentage" \
             "-p 5%:--percentage" "-a KJFKX:--airport" "-t XYZ:--type" "--colour red:--colour"; do
    run "usage error ${usage%%:*}" 2 "" "${usage##*:}" -- ${usage%%:*} plans.txt
    only_files plans.txt
done
# An empty airport or type, from an empty shell variable say, would write
# only comment lines under the name of the every-airport result.
# Every spelling of an empty value is refused, also where a next argument
# could be taken for it.
for option in "-a:'#' keeps every airport" "--airport:'#' keeps every airport" "-t:'#' keeps every type" \
              "--type:'#' keeps every type" "-p:--percentage" "--percentage:--percentage"; do
    spelling=${option%%:*} message=${option#*:}
    run "$spelling ''" 2 "" "$message" -- "$spelling" '' p1 plans.txt
    run "$spelling=" 2 "" "$message" -- "$spelling=" p1 plans.txt
    only_files plans.txt
done
# The plan options, against awk reading the same fields: the percentage is
# field 3, the destinations every sixth field from the 11th.
selected_by_awk() {
    local output=$1 program=$2
    tr -d '\r' <"$example" | awk -F, "$program" >"$scratch/awk"
    tr -d '\r' <"$scratch/work/$output" | cmp -s - "$scratch/awk" || fail "$output is not what awk selects"
}
run "--thin" 0 "^plans.txt -> plans_100%_thin-EDDF-30_.txt: $lines lines read, [0-9]+ kept$" "" -- --thin EDDF=30 plans.txt
selected_by_awk "plans_100%_thin-EDDF-30_.txt" '{ t = 0; for (i = 11; i <= NF; i += 6) if ($i == "EDDF") t = 1; if (!t || $3 + 0 <= 30) print }'
run "--at with prefixes, -t and -p" 0 "^plans.txt -> plans_50%_IFR_at-ED\+.LO\+_.txt: " "" -- --at 'ed*,LO*' -t ifr -p 50 plans.txt
selected_by_awk "plans_50%_IFR_at-ED+.LO+_.txt" \
    '{ t = 0; for (i = 11; i <= NF; i += 6) if ($i ~ /^(ED|LO)/) t = 1; if (t && $5 == "IFR" && $3 + 0 <= 50) print }'
run "--check finds the example's repeated registration" 1 \
    "^plans.txt:40: the registration D-AGPV is also that of the plan on line 3$" "" -- --check plans.txt
grep -q "^plans.txt: $lines lines read, 1 found$" "$scratch/out" || fail "no summary: $(cat "$scratch/out")"
only_files plans.txt
setup='head -n 39 plans.txt > clean.txt'
run "--check of a clean file" 0 "^clean.txt: 39 lines read, nothing found$" "" -- --check clean.txt
setup='head -n 39 plans.txt > clean.txt && ln -s clean.txt link.txt'
run "--check of a file by two paths" 0 "^link.txt: skipped, it was named before$" "" -- --check clean.txt link.txt
setup='printf "AC#99,D-XXXX,25%%,WEEK,IFR,1/06:00\r\n" >> plans.txt'
run "a line that is no plan stays and is reported" 0 \
    "^plans.txt:$((lines + 1)): not a flight plan, kept as it is: leg 1 has 1 of its 6 fields$" "" -- --thin EDDF=0 plans.txt
grep -q "^AC#99,D-XXXX," "$scratch/work/plans_100%_thin-EDDF-0_.txt" || fail "the line is not in the result"
grep -qE "^plans.txt -> plans_100%_thin-EDDF-0_.txt: $((lines + 1)) lines read, [0-9]+ kept, 1 found$" "$scratch/out" \
    || fail "the report does not count it: $(cat "$scratch/out")"
run "--check and -n say the same" 0 "^plans.txt:40: the registration D-AGPV" "" -- -n --thin EDDF=30 plans.txt
only_files plans.txt
# Commented out, every line is there, and removing the added marks gives the input back.
for settings in "--thin EDDF=30:plans_100%_thin-EDDF-30_commented_.txt" "-p 30:plans_30%_commented_.txt" \
                "-a EDDF -t IFR:plans_30%_EDDF_IFR_commented_.txt"; do
    run "--comment-out ${settings%%:*}" 0 \
        "^plans.txt -> ${settings##*:}: $lines lines read, [0-9]+ kept, [1-9][0-9]* commented out$" "" \
        -- --comment-out ${settings%%:*} plans.txt
    sed 's#^//##' "$scratch/work/${settings##*:}" | tr -d '\r' | cmp -s - <(tr -d '\r' <"$example") \
        || fail "removing the marks does not give the input back"
done
# The example has no comment lines: what is not commented out is what the window keeps.
grep -v '^//' "$scratch/work/plans_30%_EDDF_IFR_commented_.txt" >"$scratch/kept"
written_as_by_the_program "../kept" 30 EDDF IFR
setup='mkdir out'
run "-o names the result" 0 "^plans.txt -> out/thinned.txt: " "" -- --thin EDDF=30 -o out/thinned.txt plans.txt
[ -s "$scratch/work/out/thinned.txt" ] || fail "no result at out/thinned.txt"
run "-o on the input" 1 "" "^orvanta-reduce: plans.txt: the result would be the input itself$" -- -o plans.txt plans.txt
setup='cp plans.txt b.txt'
run "-o with two files" 2 "" "-o names the result of one file, and 2 are given" -- -o x.txt plans.txt b.txt
only_files b.txt plans.txt
setup='cp plans.txt plans_100%_thin-EDDF-30_.txt'
run "a result of the plan options is skipped as one" 0 \
    "^plans_100%_thin-EDDF-30_.txt: skipped, it is the result of plans.txt$" "" -- --thin EDDF=30 plans.txt plans_100%_thin-EDDF-30_.txt
# Movements: a row for each hour of the week and a total a day, nothing written.
run "--movements" 0 "^EDDF: departures and arrivals per hour \(UTC, days as the files number them; arrivals without @ as written\)$" "" \
    -- --movements eddf plans.txt
[ "$(grep -cE '^ +[0-6] [0-2][0-9]:00 ' "$scratch/out")" = 168 ] || fail "not 168 hours"
[ "$(grep -cE '^ +[0-6] total ' "$scratch/out")" = 7 ] || fail "not 7 days"
[ "$(grep -c '<- busiest, and kept$' "$scratch/out")" = 1 ] || fail "the busiest hour is not marked once"
only_files plans.txt
totals() { grep -E '^ +[0-6] total ' "$scratch/out" | awk '{ d += $3; a += $4 } END { print d, a }'; }
single=$(totals)
setup='cp plans.txt again.txt'
run "several files add up" 0 "^again.txt: $lines lines read$" "" -- --movements EDDF plans.txt again.txt
read -r departures arrivals <<<"$single"
[ "$(totals)" = "$((2 * departures)) $((2 * arrivals))" ] || fail "two copies give $(totals), not twice $single"
run "--movements with --write" 0 "^plans.txt -> plans_30%_plans_.txt: " "" -- --movements EDDF -p 30 --write plans.txt
only_files plans.txt plans_30%_plans_.txt
run "the CSV and the chart" 0 "^EDDF: " "" -- --movements EDDF --peak EDDF=2 --movements-csv m.csv --chart m.svg plans.txt
[ "$(head -n 1 "$scratch/work/m.csv")" = "day,hour,departures,arrivals,departures_kept,arrivals_kept" ] || fail "no CSV header"
[ "$(grep -cE '^[0-6],([0-9]|1[0-9]|2[0-3]),[0-9]+,[0-9]+,[0-9]+,[0-9]+$' "$scratch/work/m.csv")" = 168 ] || fail "not 168 CSV rows"
awk -F, 'NR > 1 { if ($1 * 24 + $2 != NR - 2) bad = 1 } END { exit bad }' "$scratch/work/m.csv" || fail "CSV rows out of order"
xmllint --noout "$scratch/work/m.svg" || fail "the chart is no well-formed XML"
rsvg-convert -o "$scratch/m.png" "$scratch/work/m.svg" && [ -s "$scratch/m.png" ] || fail "the chart does not render"
grep -q "EDDF: departures and arrivals per hour" "$scratch/work/m.svg" || fail "the chart has no title"
# Linux names may hold any byte but "/"; Windows takes no such name.
if [ -z "${RUNNER:-}" ]; then
    setup="cp plans.txt $'m\\x01\\xff.txt'"
    run "a chart of a file whose name is no text" 0 "^EDDF: " "" -- --movements EDDF --chart odd.svg $'m\x01\xff.txt'
    xmllint --noout "$scratch/work/odd.svg" || fail "the chart is no well-formed XML"
fi
# The guide's picture is what the command it names draws.
run "the guide's chart" 0 "^EDDF: thinned to 59 %" "" -- --movements EDDF --peak EDDF=2 --chart peak-chart.svg plans.txt
cmp -s "$scratch/work/peak-chart.svg" "$(dirname "$example")/../docs/peak-chart.svg" \
    || fail "docs/peak-chart.svg is not what the command draws"
# A peak: the highest percentage that meets it, and the result holds it.
run "--peak" 0 "^EDDF: thinned to [0-9]+ % for at most 2 movements an hour; busiest hour before day [0-6] [0-9:]+ with 3, after day [0-6] [0-9:]+ with 2$" "" \
    -- --peak EDDF=2 plans.txt
chosen=$(sed -n 's/^EDDF: thinned to \([0-9]*\) %.*/\1/p' "$scratch/out")
(cd "$scratch/work" && ${RUNNER:-${EMULATOR:-}} "$program" --movements EDDF 'plans_100%_peak-EDDF-2_.txt') 2>&1 \
    | text_of_report >"$scratch/after"
grep -q "^EDDF" "$scratch/after" && ! grep -E '^ +[0-6] [0-9:]+ ' "$scratch/after" | awk '$3 + $4 > 2 { bad = 1 } END { exit !bad }' \
    || fail "the result has an hour of more than 2 movements at EDDF"
# The next percentage up would not meet the peak.
run "--thin one up from the peak's choice" 0 "^EDDF: " "" -- --movements EDDF --thin EDDF=$((chosen + 1)) plans.txt
grep -E '^ +[0-6] [0-9:]+ ' "$scratch/out" | awk '$5 + $6 > 2 { found = 1 } END { exit !found }' \
    || fail "$((chosen + 1)) % would meet the peak too"
setup='printf "AC#99,D-ZERO,0%%,WEEK,IFR,1/06:00,@1/07:00,350,F,1,EDDF,1/08:00,@1/09:00,350,F,2,LOWW\r\n" >> plans.txt'
run "a peak that even 0 % cannot meet" 1 "" "^orvanta-reduce: --peak EDDF=0: EDDF has more than 0 movements in its busiest hour even at 0 %" \
    -- --peak EDDF=0 plans.txt
only_files plans.txt
for usage in "-a EDDF --at EDDF:-a finds a text" "-at EDDF:-at reads as -a t; did you mean --at" \
             "--at=:--at: is empty" "--at '':--at: is empty" "--at ED-F:is not an airport's code" \
             "--at EDDF,:is not an airport's code" "--thin EDDF=:--thin: is not AIRPORT=PERCENT" \
             "--thin EDDF=x:--thin: is not AIRPORT=PERCENT" "--thin =30:--thin: is not an airport's code" \
             "--thin EDDF:--thin: is not AIRPORT=PERCENT" "-o '':--output: is empty" "-o=:--output: is empty" \
             "-o x.txt -n:-o names a result, and -n writes none" "-o x.txt --check:and --check writes none" \
             "--chart x.svg:--chart and --write go with --movements" "--write:go with --movements AIRPORT" \
             "--movements ED*:is one airport's code, not a prefix" "--movements '':is not an airport's code" \
             "--peak EDDF=:--peak: is not AIRPORT=MOVEMENTS" "--peak EDDF=x:--peak: is not AIRPORT=MOVEMENTS" \
             "--movements EDDF --movements-csv plans.txt:plans.txt is plans.txt, which is read" \
             "--movements EDDF --chart '':--chart: is empty" "-o x.txt --movements EDDF:--movements without --write writes none" \
             "--peak EDDF=3 -a EDDF:-a finds a text" "--at ED:is not an airport's code" "--thin E=0:is not an airport's code" \
             "--movements EDDF --write --chart plans_100%_plans_.txt:is the result of plans.txt" \
             "--check --peak EDDF=2:give --peak and --movements without it"; do
    eval "run \"usage error \${usage%%:*}\" 2 \"\" \"\${usage#*:}\" -- ${usage%%:*} plans.txt"
    only_files plans.txt
done
run "no file" 2 "" "FILE" --
run "help" 0 "^Usage: orvanta-reduce \[OPTIONS\] FILE" "" -- --help
grep -q "^  orvanta-reduce -p 50 -a EDDF -t IFR \*.txt  " "$scratch/out" || fail "the help shows no example"
grep -q "^  orvanta-reduce --thin EDDF=30 plans.txt  " "$scratch/out" || fail "the help shows no example of --thin"
grep -q "^  2  the command line is wrong" "$scratch/out" || fail "the help shows no exit statuses"
if [ -n "${RUNNER:-}" ]; then
    run "help as Windows programs ask for it" 0 "^Usage: orvanta-reduce \[OPTIONS\] FILE" "" -- '/?'
fi
run "version" 0 "^orvanta-reduce $version$" "" -- --version

echo "orvanta-reduce: $failures failed"
[ "$failures" -eq 0 ]
