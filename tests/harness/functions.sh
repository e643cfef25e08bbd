#!/bin/sh
# Fails unless the test functions that Qt Test runs in PROGRAM (its own
# -functions list) are exactly FUNCTION...: the ones that tests/CMakeLists.txt
# found in the source and gave an entry each. A function it missed would
# otherwise never run.
#
#   functions.sh PROGRAM FUNCTION...
set -eu
program=$1
shift
expected=$(printf '%s()\n' "$@" | sort)
actual=$("$program" -functions | sort)
if [ "$actual" != "$expected" ]; then
    echo "functions.sh: the ctest entries of $program do not match its test functions" >&2
    echo "entries:   " $expected >&2
    echo "functions: " $actual >&2
    echo "(a test function is found at the member indentation of a private slots section)" >&2
    exit 1
fi
