/*
 * mapwait: starts a program and times, from outside, how long it takes until
 * its first top-level window is mapped and until the first frame is drawn
 * into that window; then reads the program's peak resident memory and ends
 * it.
 *
 *   mapwait [-t timeout_ms] [-s settle_ms] -- program [args...]
 *
 * Prints one line: "map_ms=... frame_ms=... hwm_kib=... maxrss_kib=...".
 *
 * The times are counted from just before fork(). The map time is when the
 * server reports the MapNotify of a window whose _NET_WM_PID is the child's;
 * the frame time is the first DAMAGE report inside that window's rectangle
 * after its map (Qt creates its windows with no background, so the server
 * paints nothing into them itself: the first damage is the program's own
 * first frame). The damage is watched on the root window, set up before the
 * program starts, so that no frame can come before the watch does. The
 * DAMAGE requests are sent by hand so that no extra development package is
 * needed. The peak memory is VmHWM of /proc/<pid>/status, read settle_ms
 * after the first frame, right before the program is sent SIGTERM; maxrss is
 * what wait4() reports afterwards.
 *
 * Needs no window manager (under Xvfb top-level windows are children of the
 * root window, whose SubstructureNotify events tell us about them).
 */
#define _GNU_SOURCE
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#define MAX_WINDOWS 256

static xcb_extension_t damage_ext = {"DAMAGE", 0};

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void die(const char *msg)
{
    fprintf(stderr, "mapwait: %s\n", msg);
    exit(2);
}

/* Sends one DAMAGE request; xcb wants two spare iovecs in front of it. */
static unsigned int damage_request(xcb_connection_t *c, uint8_t minor, void *req, size_t len,
                                   int isvoid)
{
    struct iovec parts[3];
    xcb_protocol_request_t pr = {1, &damage_ext, minor, (uint8_t)isvoid};
    ((uint8_t *)req)[1] = minor;
    parts[2].iov_base = req;
    parts[2].iov_len = len;
    return xcb_send_request(c, isvoid ? 0 : XCB_REQUEST_CHECKED, parts + 2, &pr);
}

static void damage_init(xcb_connection_t *c)
{
    struct
    {
        uint8_t major, minor;
        uint16_t length;
        uint32_t client_major, client_minor;
    } req = {0, 0, 0, 1, 1};
    xcb_generic_error_t *err = NULL;
    unsigned int seq = damage_request(c, 0, &req, sizeof req, 0);
    void *reply = xcb_wait_for_reply(c, seq, &err);
    if (!reply)
        die("the X server does not answer DAMAGE QueryVersion");
    free(reply);
}

static void damage_create(xcb_connection_t *c, xcb_window_t w)
{
    struct
    {
        uint8_t major, minor;
        uint16_t length;
        uint32_t damage, drawable;
        uint8_t level, pad[3];
    } req = {0, 0, 0, xcb_generate_id(c), w, 0 /* RawRectangles: every report */, {0, 0, 0}};
    damage_request(c, 1, &req, sizeof req, 1);
}

static long window_pid(xcb_connection_t *c, xcb_window_t w, xcb_atom_t pid_atom)
{
    long pid = -1;
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, pid_atom, XCB_ATOM_CARDINAL, 0, 1), NULL);
    if (r && xcb_get_property_value_length(r) == 4)
        pid = *(uint32_t *)xcb_get_property_value(r);
    free(r);
    return pid;
}

static long vm_hwm_kib(pid_t pid)
{
    char path[64], line[256];
    long kib = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmHWM: %ld kB", &kib) == 1)
            break;
    fclose(f);
    return kib;
}

int main(int argc, char **argv)
{
    int timeout_ms = 30000, settle_ms = 1000, opt;
    while ((opt = getopt(argc, argv, "+t:s:")) != -1) {
        if (opt == 't')
            timeout_ms = atoi(optarg);
        else if (opt == 's')
            settle_ms = atoi(optarg);
        else
            die("usage: mapwait [-t timeout_ms] [-s settle_ms] -- program [args...]");
    }
    if (optind >= argc)
        die("no program given");

    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        die("cannot connect to the X display");
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &damage_ext);
    if (!ext || !ext->present)
        die("the X server has no DAMAGE extension");
    damage_init(c);
    const uint8_t damage_notify = ext->first_event;

    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_intern_atom_reply_t *ar =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "_NET_WM_PID"), NULL);
    if (!ar)
        die("cannot intern _NET_WM_PID");
    xcb_atom_t pid_atom = ar->atom;
    free(ar);
    damage_create(c, screen->root);
    xcb_flush(c);

    const double t0 = now_ms();
    pid_t child = fork();
    if (child < 0)
        die("fork failed");
    if (child == 0) {
        close(xcb_get_file_descriptor(c));
        execvp(argv[optind], argv + optind);
        fprintf(stderr, "mapwait: cannot run %s: %s\n", argv[optind], strerror(errno));
        _exit(127);
    }

    /* Every top-level window seen: its rectangle, and once mapped, the time
     * of its map and of the first damage inside it after that. */
    struct
    {
        xcb_window_t id;
        int16_t x, y;
        uint16_t w, h;
        int checked;
        double mapped, drawn;
    } win[MAX_WINDOWS];
    int n_win = 0, ours = -1;
    double frame_at = 0;
    struct pollfd pfd = {xcb_get_file_descriptor(c), POLLIN, 0};

    for (;;) {
        xcb_generic_event_t *ev;
        while ((ev = xcb_poll_for_event(c))) {
            const double t = now_ms();
            const uint8_t type = ev->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY && n_win < MAX_WINDOWS) {
                xcb_create_notify_event_t *e = (xcb_create_notify_event_t *)ev;
                win[n_win].id = e->window;
                win[n_win].x = e->x;
                win[n_win].y = e->y;
                win[n_win].w = e->width;
                win[n_win].h = e->height;
                win[n_win].checked = 0;
                win[n_win].mapped = win[n_win].drawn = -1;
                ++n_win;
            } else if (type == XCB_CONFIGURE_NOTIFY) {
                xcb_configure_notify_event_t *e = (xcb_configure_notify_event_t *)ev;
                for (int i = 0; i < n_win; ++i)
                    if (win[i].id == e->window) {
                        win[i].x = e->x;
                        win[i].y = e->y;
                        win[i].w = e->width;
                        win[i].h = e->height;
                    }
            } else if (type == XCB_MAP_NOTIFY) {
                xcb_map_notify_event_t *e = (xcb_map_notify_event_t *)ev;
                for (int i = 0; i < n_win; ++i)
                    if (win[i].id == e->window && !e->override_redirect && win[i].mapped < 0)
                        win[i].mapped = t;
            } else if (type == damage_notify) {
                /* type, level, sequence, drawable, damage, timestamp, then
                 * the damaged area in root coordinates */
                const uint8_t *d = (const uint8_t *)ev;
                int16_t ax, ay;
                uint16_t aw, ah;
                memcpy(&ax, d + 16, 2);
                memcpy(&ay, d + 18, 2);
                memcpy(&aw, d + 20, 2);
                memcpy(&ah, d + 22, 2);
                for (int i = 0; i < n_win; ++i)
                    if (win[i].mapped >= 0 && win[i].drawn < 0 && ax < win[i].x + win[i].w &&
                        win[i].x < ax + aw && ay < win[i].y + win[i].h && win[i].y < ay + ah)
                        win[i].drawn = t;
            }
            free(ev);
        }
        /* Identify our window outside the event loop so that the round trip
         * does not delay the time stamps of events queued behind it. */
        for (int i = 0; ours < 0 && i < n_win; ++i) {
            if (win[i].mapped >= 0 && !win[i].checked) {
                win[i].checked = 1;
                if (window_pid(c, win[i].id, pid_atom) == child)
                    ours = i;
            }
        }
        if (ours >= 0 && frame_at == 0 && win[ours].drawn >= 0)
            frame_at = win[ours].drawn;

        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "mapwait: %s ended before its first frame\n", argv[optind]);
            return 1;
        }
        if (frame_at > 0 && now_ms() - frame_at >= settle_ms)
            break;
        if (now_ms() - t0 > timeout_ms) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            die("timed out waiting for the first frame");
        }
        if (xcb_connection_has_error(c))
            die("lost the X connection");
        poll(&pfd, 1, 10);
    }

    const long hwm = vm_hwm_kib(child);
    kill(child, SIGTERM);
    int status;
    struct rusage ru;
    if (wait4(child, &status, 0, &ru) != child)
        die("wait4 failed");
    printf("map_ms=%.1f frame_ms=%.1f hwm_kib=%ld maxrss_kib=%ld\n", win[ours].mapped - t0,
           frame_at - t0, hwm, ru.ru_maxrss);
    xcb_disconnect(c);
    return 0;
}
