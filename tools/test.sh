#!/bin/sh
# Builds and runs every test; ends with ctest's summary and fails when a test fails.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$top/build"}
"$top/tools/build.sh" "$build"
cd "$build"
ctest --output-on-failure --timeout 900 -j"$(nproc)"
