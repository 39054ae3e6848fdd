#!/usr/bin/env bash
# orvanta-reduce short of memory, under a limit of its address space: out of
# memory on one file, that file fails with its reason, its earlier result
# stays, nothing is left behind, and the others go on; shorter of memory,
# before any file is begun, it says so too and never aborts.
#   out_of_memory_test.sh ORVANTA_REDUCE EXAMPLE_FILE
# Skipped where the limit cannot show this: under AddressSanitizer, which
# reserves far more than any such limit, and under an emulator, whose own
# memory the limit counts and which fails in its own ways near it.
set -u
program=$(realpath "$1") example=$(realpath "$2")
if ldd "$program" 2>/dev/null | grep -q libasan; then
    echo "SKIPPED: AddressSanitizer cannot run under a memory limit"
    exit 77
fi
# The processor the program is for, from its ELF header.
case $(od -An -tx1 -j18 -N1 "$program" | tr -d ' ') in
    3e) processor=x86_64 ;;
    b7) processor=aarch64 ;;
    *) processor=other ;;
esac
if [ "$processor" != "$(uname -m)" ]; then
    echo "SKIPPED: this $processor program runs under an emulator here, whose own memory the limit would count"
    exit 77
fi
source "$(dirname "$0")/../check.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
work=$scratch/work
mkdir "$work"
files_are() { [ "$(cd "$work" && ls -A | tr '\n' ' ')" = "$* " ]; }

cp "$example" "$work/a.txt" && cp "$example" "$work/c.txt"
line="$(grep -m1 '#' "$example" | tr -d '\r'),$(head -c 4000000 /dev/zero | tr '\0' x)"
printf '%s\r\n%s\r\n' "$line" "$line" >"$work/b.txt"
echo "earlier result" >"$work/b_30%_.txt"
# The limit under which a small file is reduced, as the program's own needs
# differ between builds: halved down to 500 KB between 4 MB and 4 GB.
low=4000 high=4000000 limit=
if (cd "$work" && ulimit -v "$high" && exec "$program" -n a.txt) >/dev/null 2>&1; then
    while [ $((high - low)) -gt 500 ]; do
        middle=$(((low + high) / 2))
        if (cd "$work" && ulimit -v "$middle" && exec "$program" -n a.txt) >/dev/null 2>&1; then
            high=$middle
        else
            low=$middle
        fi
    done
    limit=$((high + 1500))
fi
check "a memory limit is found under which a small file is reduced" '[ -n "$limit" ]'
(cd "$work" && ulimit -v "${limit:-60000}" && exec "$program" a.txt b.txt c.txt >"$scratch/out" 2>"$scratch/err")
status=$? out=$(cat "$scratch/out") err=$(cat "$scratch/err")
check "out of memory on one file, the command exits with 1 (limit $limit KB)" '[ "$status" -eq 1 ]'
check "and says so: $err" \
    'grep -qx "orvanta-reduce: b.txt: not enough memory; an earlier result was left as it was" <<<"$err"'
check "the files after it are still reduced" 'grep -q "^c.txt -> c_30%_.txt" <<<"$out"'
check "its earlier result stays as it was" '[ "$(cat "$work/b_30%_.txt")" = "earlier result" ]'
check "nothing is left behind" 'files_are a.txt a_30%_.txt b.txt b_30%_.txt c.txt c_30%_.txt'

# Shorter of memory: "not enough memory" and exit status 1, or the system's
# loader cannot start the program at all (127); never an abort.
for ((kb = high - 2500; kb < high; kb += 40)); do
    (cd "$work" && ulimit -v "$kb" && exec "$program" -n a.txt >/dev/null 2>"$scratch/err")
    status=$? err=$(cat "$scratch/err")
    case $status in
        0 | 127) ;;
        1) check "under $kb KB it says 'not enough memory'" 'grep -qE "^orvanta-reduce: (a.txt: )?not enough memory" <<<"$err"' ;;
        *) check "under $kb KB it ends with 0, 1 or 127, not $status: $err" false ;;
    esac
done
echo "out of memory: $failures failed"
exit "$failures"
