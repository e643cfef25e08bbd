#!/bin/sh
# Runs one test with a home of its own, so nothing of the machine's home is
# read or changed.
#
#   isolate.sh [--gui] [--namespace] [--as-nobody] -- command [args...]
#
#   --gui        under a virtual X server of its own (xvfb-run)
#   --namespace  in a private mount namespace with a tmpfs on /opt, an empty
#                /opt/tmprpms, and /sys/class/net replaced by a folder that the
#                test fills itself ($PONTREL_TEST_NETDIR); needs root
#   --as-nobody  as the unprivileged user nobody, whose permission checks are real
#
# A missing tool skips the test (exit 77), except under CI=true, where it fails.
set -eu

gui=0 ns=0 nobody=0
while [ $# -gt 0 ]; do
    case "$1" in
    --gui) gui=1 ;;
    --namespace) ns=1 ;;
    --as-nobody) nobody=1 ;;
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

[ $gui = 0 ] || command -v xvfb-run >/dev/null || missing "xvfb-run is not installed"
if [ $ns = 1 ] || [ $nobody = 1 ]; then
    [ "$(id -u)" = 0 ] || missing "this test needs root"
fi
[ $ns = 0 ] || command -v unshare >/dev/null || missing "unshare is not installed"
[ $nobody = 0 ] || command -v setpriv >/dev/null || missing "setpriv is not installed"

root=$(mktemp -d /tmp/pontrel-test.XXXXXX)
trap 'rm -rf "$root"' EXIT INT TERM
mkdir -p "$root/home" "$root/config" "$root/cache" "$root/runtime" "$root/net" "$root/work"
chmod 700 "$root/runtime"
chmod 755 "$root"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache"
export XDG_RUNTIME_DIR="$root/runtime" PONTREL_TEST_ROOT="$root" PONTREL_TEST_NETDIR="$root/net"
export LC_ALL=C.UTF-8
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
if [ $gui = 1 ]; then
    set -- xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
fi
if [ $nobody = 1 ]; then
    # xvfb-run runs as nobody too, so that the X authority file is nobody's.
    chown -R nobody:nogroup "$root/home" "$root/config" "$root/cache" "$root/runtime" "$root/work"
    set -- setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
fi
if [ $ns = 1 ]; then
    set -- unshare -m --propagation private sh -c '
        mount -t tmpfs tmpfs /opt &&
        mkdir -p /opt/tmprpms &&
        mount --bind "$PONTREL_TEST_NETDIR" /sys/class/net &&
        exec "$@"' isolate "$@"
fi
"$@"
