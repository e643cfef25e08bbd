/*
 * Drives an X display for end-to-end tests. Input goes through xdotool subprocesses; screen reads
 * and close requests go through an XCB connection opened in the constructor. If that connection
 * fails, m_connection stays null, so grab and requestClose return early while the xdotool calls
 * still work. Waiting for pictures is layered: grab reads the pixels, differingPixels counts
 * changes between two grabs, settled polls until consecutive grabs hold still, and changedFrom
 * waits for a large change from a reference picture before handing over to settled.
 */
#include "xoperator.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Pause between retries when searching for windows and polling for change.
constexpr int pollMs = 50;
// A text cursor is a line of a few dozen pixels; a page that slides changes
// nearly all of the window's 300 000.
constexpr int stillPixels = 150;
// A grab counts as changed from the reference only above this many differing pixels, about 3% of a
// 300 000-pixel window.
constexpr int changedPixels = 10000;

} // namespace

XOperator::XOperator()
{
    // A null display name makes XCB use the DISPLAY environment variable.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even on failure, and it must still be disconnected.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
}

XOperator::~XOperator()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool XOperator::xdotool(const QStringList &args, QString *out) const
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    // On a time-out the caller gets false and no output, after up to 10 s.
    if (!p.waitForFinished(10000))
        return false;
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

uint32_t XOperator::findWindow(const QString &title) const
{
    QString out;
    // The pattern is unanchored unless anchored; regex characters in titles
    // are escaped.
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    // The anchors make the match exact: the title "a.b" becomes "^a\.b$", so "xa.bc" and "axb" are
    // not found.
    if (!xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), pattern},
                 &out))
        return 0;
    const QStringList ids = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Only the first decimal window id is used; a line that is not a number also gives 0, the same
    // as no match.
    return ids.isEmpty() ? 0 : ids.first().toUInt();
}

uint32_t XOperator::waitForWindow(const QString &title, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    // The loop searches at least once, even with a time-out of 0.
    do {
        if (const uint32_t w = findWindow(title))
            return w;
        QThread::msleep(pollMs);
    } while (timer.elapsed() < timeoutMs);
    return 0;
}

bool XOperator::waitForNoWindow(const QString &title, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    do {
        if (!findWindow(title))
            return true;
        QThread::msleep(pollMs);
    } while (timer.elapsed() < timeoutMs);
    return false;
}

void XOperator::moveTo(QPoint at) const
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

void XOperator::click(QPoint at) const
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

void XOperator::doubleClick(QPoint at) const
{
    // Two button-1 clicks 80 ms apart.
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
             QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
             QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
}

void XOperator::type(const QString &text) const
{
    // "--" ends option parsing, so text beginning with '-' is typed as it stands.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"),
             QStringLiteral("--"), text});
}

void XOperator::key(const QStringList &keys) const
{
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"),
                        QStringLiteral("--")} +
            keys);
}

uint32_t XOperator::atom(const char *name) const
{
    // only_if_exists is 0, so the atom is created if it does not exist; XCB replies are released
    // with free.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const uint32_t a = reply->atom;
    std::free(reply);
    return a;
}

void XOperator::requestClose(uint32_t window) const
{
    if (!m_connection)
        return;
    xcb_client_message_event_t event;
    // Zeroing fills the unused data words and padding of the 32-byte event.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With no propagation and an empty event mask, the X server delivers the event to the client
    // that created the window.
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&event));
    // Without a flush the request would stay in the output buffer, because nothing here waits for
    // a reply.
    xcb_flush(m_connection);
}

QImage XOperator::grab(uint32_t window) const
{
    if (!m_connection || !window)
        return {};
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    if (!geometry)
        return {};
    const uint16_t width = geometry->width;
    const uint16_t height = geometry->height;
    const uint8_t depth = geometry->depth;
    std::free(geometry);

    xcb_get_image_reply_t *reply = xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u),
        nullptr);
    if (!reply)
        return {};
    QImage image;
    const int length = xcb_get_image_data_length(reply);
    // Xvfb's 24-bit visuals store 32 bits a pixel, blue first.
    if (depth >= 24 && height > 0 && length >= int(width) * 4 * height) {
        const QImage view(xcb_get_image_data(reply), width, height, length / height,
                          QImage::Format_RGB32);
        // The view borrows the reply's buffer, which is freed next, so a deep copy is kept.
        image = view.copy();
    }
    std::free(reply);
    return image;
}

int XOperator::differingPixels(const QImage &a, const QImage &b, int tolerance)
{
    if (a.size() != b.size() || a.isNull())
        return a.width() * a.height() + b.width() * b.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Reads each row as 32-bit pixels, the format that grab produces.
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (qAbs(qRed(ra[x]) - qRed(rb[x])) > tolerance ||
                qAbs(qGreen(ra[x]) - qGreen(rb[x])) > tolerance ||
                qAbs(qBlue(ra[x]) - qBlue(rb[x])) > tolerance)
                ++count;
    }
    return count;
}

// A window that is mapped but not yet drawn shows one colour (or, for a
// window over another, what lies beneath it): not a picture to settle on.
static bool uniform(const QImage &image)
{
    if (image.isNull())
        return true;
    // Only the colour bits are compared, sampling every 7th pixel in both directions.
    const QRgb first = image.pixel(0, 0) & 0xffffff;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if ((image.pixel(x, y) & 0xffffff) != first)
                return false;
    return true;
}

QImage XOperator::settled(uint32_t window, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    QImage previous = grab(window);
    int stillFor = 0;
    while (timer.elapsed() < timeoutMs) {
        QThread::msleep(80);
        const QImage current = grab(window);
        if (!uniform(current) && differingPixels(previous, current) < stillPixels) {
            // Four still grabs in a row, 80 ms apart, are needed. A uniform or moving grab starts
            // the count again.
            if (++stillFor >= 4)
                return current;
        } else {
            stillFor = 0;
        }
        previous = current;
    }
    return {};
}

QImage XOperator::changedFrom(uint32_t window, const QImage &before, int timeoutMs,
                              const std::function<bool(const QImage &)> &arrived) const
{
    QElapsedTimer timer;
    timer.start();
    bool changed = false;
    while (timer.elapsed() < timeoutMs) {
        const QImage current = grab(window);
        // Once set, changed stays true, so later passes go straight to waiting for stillness.
        changed =
            changed || (!current.isNull() && differingPixels(before, current) > changedPixels);
        if (changed) {
            // settled gets the remaining time but at least 1000 ms, so the whole call can run past
            // timeoutMs.
            const QImage still =
                settled(window, int(qMax<qint64>(1000, timeoutMs - timer.elapsed())));
            // If `arrived` rejects the still picture, polling goes on and waits for stillness
            // again.
            if (!still.isNull() && (!arrived || arrived(still)))
                return still;
        }
        QThread::msleep(pollMs);
    }
    return {};
}
