#!/usr/bin/env bash
# Runs console_test.exe on a virtual display of its own, once Wine has let go
# of the tests before: a desktop of theirs that is still closing would
# otherwise take the new console, on a display that is gone.
#   console_test.sh CONSOLE_TEST_EXE ORVANTA_REDUCE_EXE EXAMPLE_FILE
set -u
wine=${RUNNER:-$(dirname "$0")/../wine-run}
"$wine" --can-run "$2" || exit 77
"$wine" --settle
exec xvfb-run --auto-servernum --server-num="${ORVANTA_FIRST_DISPLAY:-99}" "$wine" "$@"
