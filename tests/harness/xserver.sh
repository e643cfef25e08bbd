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
#   end_process [-g] PID
#       ends a child of the shell (with -g, the process group it leads): TERM,
#       then KILL if it is still there after $end_grace tenths of a second (5 s
#       unless set; a TERM that arrives while the child is still starting is
#       lost), and waits for it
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
    # The test's folder is open to every user: the cookie is not.
    chmod 600 "$XAUTHORITY"
    if [ -n "${3:-}" ]; then
        chown "$3" "$1" "$XAUTHORITY"
    fi
    : >"$1/display"
    Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 "$2" -nolisten tcp \
        3>"$1/display" 2>"$1/log" </dev/null &
    xserver_pid=$!
    # The number is read again on every round, so that one read while it was
    # being written does no harm.
    xserver_tries=0
    while :; do
        xserver_number=$(cat "$1/display" 2>/dev/null) || xserver_number=''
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
        end_process "$xserver_pid"
        xserver_pid=''
    fi
}

end_process() {
    if [ "$1" = -g ]; then
        set -- "-$2" "$2"
    else
        set -- "$1" "$1"
    fi
    # dash's kill takes "--" only after -s.
    kill -s TERM -- "$1" 2>/dev/null || return 0
    end_process_tries=0
    while kill -s 0 -- "$1" 2>/dev/null; do
        end_process_tries=$((end_process_tries + 1))
        if [ "$end_process_tries" -gt "${end_grace:-50}" ]; then
            kill -s KILL -- "$1" 2>/dev/null || true
            break
        fi
        sleep 0.1
    done
    wait "$2" 2>/dev/null || true
}
