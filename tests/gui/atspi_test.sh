#!/usr/bin/env bash
# Starts Orvanta on a virtual display with its own session bus, as a Linux
# desktop with a screen reader runs it, and reads it over AT-SPI.
#   atspi_test.sh ORVANTA
set -u
program=$1
# Debian's own Python holds the AT-SPI bindings.
python=/usr/bin/python3
if ! "$python" -c 'import pyatspi' 2>/dev/null || ! command -v dbus-run-session >/dev/null; then
    echo "SKIPPED: no AT-SPI bindings (python3-pyatspi) or no dbus-run-session"
    exit 77
fi
check=$(dirname "$0")/atspi_check.py
# The session bus starts the accessibility bus when the program asks for it.
exec dbus-run-session -- xvfb-run --auto-servernum --server-num="${ORVANTA_FIRST_DISPLAY:-99}" bash -c '
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$1" &
    program=$!
    "$2" "$3"
    status=$?
    kill "$program" 2>/dev/null
    wait "$program" 2>/dev/null
    exit "$status"' _ "$program" "$python" "$check" 2> >(grep -v "Failed to set fd limit" >&2)
