#!/bin/sh
# Takes the README's screenshots of the wizard: the real executable under a
# virtual X server of its own, a temporary home, driven with xdotool clicks
# and typing as an operator would. The last Continue is never pressed, so
# nothing is run and nothing outside the temporary home is touched.
#
#   sh docs/take-screenshots.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR holds a built pontrel-installer (default build/); the PNG files go
# to OUT_DIR (default docs/). Needs Xvfb, xdotool and ImageMagick's import.
#
# The click positions follow the pages' layout in the 640x480 window, which
# opens at 0,0 with no window manager; after a change of layout, look at the
# pictures again.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build=$(cd "${1:-$top/build}" && pwd)
out=$(mkdir -p "${2:-$here}" && cd "${2:-$here}" && pwd)
exe=$build/pontrel-installer

[ -x "$exe" ] || {
    echo "take-screenshots.sh: no $exe; run tools/build.sh first" >&2
    exit 2
}
. "$top/tests/harness/xserver.sh"
for tool in $xserver_tools xdotool /usr/bin/import; do
    command -v "$tool" >/dev/null || {
        echo "take-screenshots.sh: $tool is missing" >&2
        exit 2
    }
done

tmp=$(mktemp -d)
app=''
cleanup() {
    if [ -n "$app" ]; then
        end_process "$app"
    fi
    xserver_stop
    rm -rf "$tmp"
}
on_exit() {
    rc=$?
    cleanup
    exit "$rc"
}
trap on_exit EXIT
trap 'exit 130' INT TERM

# A display of our own, so that no other X client on this machine can end up
# on ours or we on theirs.
xserver_start "$tmp/x" 1024x768x24

mkdir -p "$tmp/home"
export HOME="$tmp/home"
export XDG_CONFIG_HOME="$tmp/home/.config"
export XDG_CACHE_HOME="$tmp/home/.cache"
export XDG_DATA_HOME="$tmp/home/.local/share"
unset QT_QPA_PLATFORM QT_QUICK_BACKEND QT_SCALE_FACTOR
cd "$tmp/home"
"$exe" >"$tmp/stdout" 2>"$tmp/stderr" &
app=$!

timeout 30 xdotool search --sync --name '^Pontrel Installer$' >/dev/null

# Pointer parked outside the window, so that no hover highlight or tool tip
# shows in a picture.
park() { xdotool mousemove 1000 700; }
# Generous pauses: the machine may be busy, and a popup or a page push that
# is still under way would swallow the next click.
click() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.6
}
type_text() {
    xdotool type --delay 40 "$1"
    sleep 0.2
}
shot() {
    park
    sleep 1
    kill -0 "$app" 2>/dev/null || {
        echo "take-screenshots.sh: the installer ended early" >&2
        cat "$tmp/stderr" >&2
        exit 1
    }
    /usr/bin/import -window root -crop 640x480+0+0 +repage "$out/$1"
    echo "$out/$1"
}

# First page as it opens.
shot page-1-configuration.png

# The file dialog over it, then cancelled (its Cancel button sits at the
# bottom right of the dialog, which opens at 0,0).
click 320 284
shot file-dialog.png
geometry=$(xdotool search --name '^Please choose an existing or new settings file$' \
    getwindowgeometry --shell)
eval "$geometry"
click $((WIDTH - 124)) $((HEIGHT - 17))
sleep 0.5

# Machine page: Wexmoor Inc. chosen, a host name typed, DHCP ticked.
click 320 346
sleep 0.5
click 432 155
sleep 1
click 415 179
click 432 199
type_text cell-07
click 215 233
shot page-2-machine.png

# Installation page: fresh, then with the default partitioning and the
# whole disk.
click 413 360
sleep 0.5
shot page-3-installation-manual.png
click 177 163
click 177 215
shot page-3-installation.png

# Account page, filled in; its Continue is left alone.
click 413 360
sleep 0.5
click 420 162
type_text operator
click 420 198
type_text s3cret
click 182 252
click 182 290
click 408 318
type_text vncpass
shot page-4-account.png

if [ -s "$tmp/stdout" ]; then
    echo "take-screenshots.sh: the installer printed something; no command should have run:" >&2
    cat "$tmp/stdout" >&2
    exit 1
fi
