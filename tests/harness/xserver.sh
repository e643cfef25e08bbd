# A virtual X server of one's own, for sh scripts to source (tests/harness/isolate.sh,
# docs/take-screenshots.sh). The server picks a free display number itself and
# reports it (-displayfd): `xvfb-run -a` looks for a free number first and starts
# the server after, so servers started at the same moment can pick the same one.
#
#   xserver_start DIR SCREEN [OWNER]
#       starts Xvfb (SCREEN as in -screen 0, e.g. 1280x1024x24) with its files in
#       DIR, waits until it serves a client, and exports DISPLAY and XAUTHORITY;
#       with OWNER (user:group) the authority file becomes OWNER's, so that a
#       client running as that user may connect to the server, which stays root's
#   xserver_stop
#       ends the server, if one runs
#
# $xserver_tools names the programs these need.

xserver_tools='Xvfb xauth xdpyinfo mcookie'
xserver_pid=''

xserver_start() {
    mkdir -p "$1"
    XAUTHORITY=$1/auth
    export XAUTHORITY
    : >"$XAUTHORITY"
    # A cookie for any display number (family and number left open), as the
    # number is known only once the server runs, and it reads the file as it starts.
    echo "ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 $(mcookie)" |
        xauth -q -f "$XAUTHORITY" nmerge -
    if [ -n "${3:-}" ]; then
        chown "$3" "$1" "$XAUTHORITY"
    fi
    Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 "$2" -nolisten tcp \
        3>"$1/display" 2>"$1/log" </dev/null &
    xserver_pid=$!
    # The number is read again on every round, so that one read while it was
    # being written does no harm.
    xserver_tries=0
    while :; do
        xserver_number=$(cat "$1/display")
        if [ -n "$xserver_number" ] && xdpyinfo -display ":$xserver_number" >/dev/null 2>&1; then
            break
        fi
        xserver_tries=$((xserver_tries + 1))
        if [ "$xserver_tries" -gt 300 ] || ! kill -0 "$xserver_pid" 2>/dev/null; then
            echo "xserver.sh: Xvfb did not start:" >&2
            cat "$1/log" >&2
            xserver_stop
            return 1
        fi
        sleep 0.1
    done
    DISPLAY=:$xserver_number
    export DISPLAY
}

xserver_stop() {
    if [ -n "$xserver_pid" ]; then
        kill "$xserver_pid" 2>/dev/null || true
        wait "$xserver_pid" 2>/dev/null || true
        xserver_pid=''
    fi
}
