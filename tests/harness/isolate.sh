#!/bin/sh
# Runs one test with a home of its own, so nothing of the machine's home is
# read or changed.
#
#   isolate.sh [--gui] [--namespace] [--as-nobody] [--keep DIR]... -- command [args...]
#
#   --gui        under a virtual X server of its own (xserver.sh)
#   --namespace  in a private mount namespace with a /tmp of its own, a tmpfs on
#                /opt, an empty /opt/tmprpms, and /sys/class/net replaced by a
#                folder that the test fills itself ($PONTREL_TEST_NETDIR); needs root
#   --as-nobody  as the unprivileged user nobody, whose permission checks are real
#   --keep DIR   with --namespace, a folder that stays reachable at its own path
#                should it lie under /tmp (the checkout and the build, say)
#
# The test programs refuse to start anywhere else (testmain.h): they look for
# the marker that this script exports and leaves in the test's folder.
# Interrupted (INT, TERM), it ends the test and its X server, removes the
# test's folder and exits with 130 or 143.
#
# A missing tool skips the test (exit 77), except under CI=true, where it fails.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/xserver.sh"

gui=0 ns=0 nobody=0 inside=0 keep=''
while [ $# -gt 0 ]; do
    case "$1" in
    --gui) gui=1 ;;
    --keep) shift; keep="$keep$(cd "$1" && pwd -P):" ;;
    --namespace) ns=1 ;;
    --as-nobody) nobody=1 ;;
    # The second stage, started by the first inside the new namespace.
    --inside) inside=1 ;;
    --) shift; break ;;
    *) echo "isolate.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

missing() {
    echo "isolate.sh: $1" >&2
    if [ "${CI:-}" = true ]; then exit 1; fi
    exit 77
}

# Whether DIR is one of the colon-ended LIST of folders, or lies in one.
within() {
    list=$2
    while [ -n "$list" ]; do
        case "$1" in
        "${list%%:*}" | "${list%%:*}"/*) return 0 ;;
        esac
        list=${list#*:}
    done
    return 1
}

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing "$tool is not installed"
    done
}

child='' root=''
cleanup() {
    # Not cut short by a second interrupt.
    trap '' INT TERM
    if [ -n "$child" ]; then
        end_process -g "$child"
        child=''
    fi
    xserver_stop
    # Set only in the first stage, which made the folder.
    if [ -n "$root" ]; then
        rm -rf "$root"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The command runs in the background, as dash runs a trap only once the
# foreground command has ended, and in a process group of its own, so that
# whatever it started and left running (the executable an end-to-end test
# starts, say) ends with it.
run() {
    setsid "$@" &
    child=$!
    status=0
    wait "$child" || status=$?
    end_process -g "$child"
    child=''
    return "$status"
}

if [ $inside = 0 ]; then
    need mcookie setsid
    [ $gui = 0 ] || need $xserver_tools
    if [ $ns = 1 ] || [ $nobody = 1 ]; then
        [ "$(id -u)" = 0 ] || missing "this test needs root"
    fi
    [ $ns = 0 ] || need unshare
    [ $nobody = 0 ] || need setpriv

    root=$(mktemp -d /tmp/pontrel-test.XXXXXX)
    mkdir -p "$root/home" "$root/config" "$root/cache" "$root/runtime" "$root/net" "$root/work" \
        "$root/tmp"
    chmod 700 "$root/runtime"
    chmod 755 "$root"
    marker=$(mcookie)
    printf '%s' "$marker" >"$root/.isolated"
    chmod 644 "$root/.isolated"
    export PONTREL_TEST_ISOLATED="$marker"
    export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache"
    export XDG_RUNTIME_DIR="$root/runtime" PONTREL_TEST_ROOT="$root" PONTREL_TEST_NETDIR="$root/net"
    # Temporary files too (QTemporaryDir and the like) stay in the test's folder.
    export TMPDIR="$root/tmp" LC_ALL=C.UTF-8
    unset XDG_DATA_HOME XDG_STATE_HOME DISPLAY XAUTHORITY WAYLAND_DISPLAY
    cd "$root/work"

    if [ $nobody = 1 ] && [ "${1#*/}" != "$1" ]; then
        # The checkout may lie where nobody cannot reach (under /root, say): run a
        # copy of the test program from the test's own folder.
        mkdir -p "$root/bin"
        prog="$root/bin/$(basename "$1")"
        cp "$1" "$prog"
        chmod 755 "$root/bin" "$prog"
        shift
        set -- "$prog" "$@"
    fi
    if [ $nobody = 1 ]; then
        chown -R nobody:nogroup "$root/home" "$root/config" "$root/cache" "$root/runtime" \
            "$root/work" "$root/tmp"
    fi
    if [ $ns = 1 ]; then
        export PONTREL_TEST_KEEP="$keep"
        opts=''
        [ $gui = 0 ] || opts="$opts --gui"
        [ $nobody = 0 ] || opts="$opts --as-nobody"
        # The second stage gives the test 5 s to end on TERM before it sends
        # KILL; this one must wait longer, or it would end the second stage
        # first and leave the test running in a session of its own.
        end_grace=100
        status=0
        run unshare -m --propagation private sh "$0" --inside $opts -- "$@" || status=$?
        exit "$status"
    fi
else
    mount -t tmpfs tmpfs /opt
    mkdir -p /opt/tmprpms
    mount --bind "$PONTREL_TEST_NETDIR" /sys/class/net
    # A /tmp of its own, gone with the namespace, for what the programs leave
    # at fixed places there. It is put together in /opt, the namespace's own,
    # while the old /tmp can still be seen: the test's folder and the folders
    # to keep that lie under the old /tmp are bound into it at their own paths.
    stage=/opt/.tmp
    mkdir "$stage"
    mount -t tmpfs -o mode=1777 tmpfs "$stage"
    bound=''
    rest="$PONTREL_TEST_ROOT:$PONTREL_TEST_KEEP"
    while [ -n "$rest" ]; do
        dir=${rest%%:*}
        rest=${rest#*:}
        case "$dir" in
        /tmp/*) ;;
        *) continue ;;
        esac
        # Inside one bound already, it is there with it.
        ! within "$dir" "$bound" || continue
        mkdir -p "$stage${dir#/tmp}"
        mount --bind "$dir" "$stage${dir#/tmp}"
        bound="$bound$dir:"
    done
    mount --move "$stage" /tmp
    rmdir "$stage"
    cd "$PONTREL_TEST_ROOT/work"
    export PONTREL_TEST_NAMESPACE="$PONTREL_TEST_ISOLATED"
fi

if [ $gui = 1 ]; then
    owner=''
    [ $nobody = 0 ] || owner=nobody:nogroup
    xserver_start "$PONTREL_TEST_ROOT/x" 1280x1024x24 $owner
fi
if [ $nobody = 1 ]; then
    set -- setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
fi
status=0
run "$@" || status=$?
exit "$status"
