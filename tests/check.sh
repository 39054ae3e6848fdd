# The checks of the test scripts, sourced by them: `check WHAT CONDITION`
# evaluates CONDITION, prints "ok: WHAT" or "FAIL: WHAT", and counts the
# failures in $failures, which the script ends with as its exit status.
failures=0
check() {
    if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi
}
