#!/bin/sh
# Start-up benchmark: the installer against a bare window with the same
# imports and size (bench/bare.qml, started by bench/barelauncher the way the
# installer starts itself), side by side under one virtual X server.
#
#   sh bench/startup.sh [-n RUNS] [-s SETTLE_MS] [BUILD_DIR]
#
# BUILD_DIR holds a built pontrel-installer (default build/, as tools/build.sh
# makes it); the helpers are built into BUILD_DIR/bench. Each program is run
# once to warm the caches, then RUNS times (default 9), alternating which of
# the two goes first in each round. For every run bench/mapwait times, from
# outside, process start to the map of the window and to its first frame,
# and reads the peak resident memory SETTLE_MS (default 1000) after the first
# frame. Prints the medians and the ratios installer / bare window; the aim is
# 1.10 or less for the first frame and for the memory.
#
# Runs with a temporary HOME and XDG folders; touches nothing of the caller's.
# Needs Xvfb, xauth, xdpyinfo, cmake, a C compiler and the xcb development files.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")

if [ "${1:-}" = "--inner" ]; then
    shift
    runs=$1 settle=$2 build=$3 out=$4
    exe=$build/pontrel-installer
    bare=$build/bench/barelauncher

    one() { # name, program and its arguments
        name=$1
        shift
        if ! "$build/bench/mapwait" -s "$settle" -- "$@" >>"$out/$name.txt" \
            2>>"$out/$name.log"; then
            echo "startup.sh: a run of $name failed; see below" >&2
            tail -n 20 "$out/$name.log" >&2
            exit 1
        fi
    }

    # Warm-up: fills the QML cache and the page cache, not counted.
    one warmup "$exe"
    one warmup "$bare" "$here/bare.qml"
    i=1
    while [ "$i" -le "$runs" ]; do
        if [ $((i % 2)) -eq 1 ]; then
            one installer "$exe"
            one bare "$bare" "$here/bare.qml"
        else
            one bare "$bare" "$here/bare.qml"
            one installer "$exe"
        fi
        i=$((i + 1))
    done
    exit 0
fi

runs=9
settle=1000
while getopts n:s: opt; do
    case $opt in
    n) runs=$OPTARG ;;
    s) settle=$OPTARG ;;
    *)
        echo "usage: $0 [-n RUNS] [-s SETTLE_MS] [BUILD_DIR]" >&2
        exit 2
        ;;
    esac
done
shift $((OPTIND - 1))
build=$(cd "${1:-$top/build}" && pwd)

if [ ! -x "$build/pontrel-installer" ]; then
    echo "startup.sh: no $build/pontrel-installer; run tools/build.sh first" >&2
    exit 2
fi
. "$top/tests/harness/xserver.sh"
for tool in $xserver_tools cmake; do
    command -v "$tool" >/dev/null || {
        echo "startup.sh: $tool is missing" >&2
        exit 2
    }
done

cmake -S "$here" -B "$build/bench" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build/bench" >/dev/null

tmp=$(mktemp -d)
trap 'xserver_stop; rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM
mkdir -p "$tmp/home" "$tmp/out"
export HOME="$tmp/home"
export XDG_CONFIG_HOME="$tmp/home/.config"
export XDG_CACHE_HOME="$tmp/home/.cache"
export XDG_DATA_HOME="$tmp/home/.local/share"
export XDG_STATE_HOME="$tmp/home/.local/state"
unset QT_QUICK_CONTROLS_STYLE QT_QUICK_CONTROLS_CONF QT_QPA_PLATFORM QT_QUICK_BACKEND

cd "$tmp/home"
xserver_start "$tmp/x" 1280x1024x24
sh "$here/startup.sh" --inner "$runs" "$settle" "$build" "$tmp/out"
xserver_stop

# Median of field $2 (map_ms, frame_ms, hwm_kib) in file $1.
median() {
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1" | sort -n | awk '
        { v[NR] = $1 }
        END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "Start-up under Xvfb, $runs runs each (medians), peak memory ${settle} ms after the first frame"
printf '%-28s %12s %12s %14s\n' "" "map (ms)" "frame (ms)" "peak RSS (MiB)"
for name in installer bare; do
    printf '%-28s %12s %12s %14s\n' \
        "$([ $name = installer ] && echo pontrel-installer || echo 'bare window (bare.qml)')" \
        "$(median "$tmp/out/$name.txt" map_ms)" "$(median "$tmp/out/$name.txt" frame_ms)" \
        "$(median "$tmp/out/$name.txt" hwm_kib | awk '{ printf "%.1f", $1 / 1024 }')"
done
awk -v m1="$(median "$tmp/out/installer.txt" map_ms)" \
    -v m0="$(median "$tmp/out/bare.txt" map_ms)" \
    -v f1="$(median "$tmp/out/installer.txt" frame_ms)" \
    -v f0="$(median "$tmp/out/bare.txt" frame_ms)" \
    -v r1="$(median "$tmp/out/installer.txt" hwm_kib)" \
    -v r0="$(median "$tmp/out/bare.txt" hwm_kib)" 'BEGIN {
        verdict = "within the target of 1.10"
        if (f1 / f0 > 1.10 || r1 / r0 > 1.10) verdict = "above the target of 1.10"
        printf "%-28s %12.2f %12.2f %14.2f\n", "ratio installer / bare", m1 / m0, f1 / f0, r1 / r0
        print "first frame and memory: " verdict
    }'
echo "Every run (installer):"
sed 's/^/  /' "$tmp/out/installer.txt"
echo "Every run (bare window):"
sed 's/^/  /' "$tmp/out/bare.txt"
