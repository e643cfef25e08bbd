#ifndef PONTREL_E2E_XOPERATOR_H
#define PONTREL_E2E_XOPERATOR_H

// An operator at the X display: finds windows, clicks, types and presses keys
// with xdotool, looks at the screen, and closes a window the way a window
// manager would, with a WM_DELETE_WINDOW client message (there is no window
// manager under Xvfb, and xdotool's windowclose destroys the window instead).

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct xcb_connection_t;

class XOperator
{
public:
    XOperator();
    ~XOperator();
    XOperator(const XOperator &) = delete;
    XOperator &operator=(const XOperator &) = delete;

    bool connected() const { return m_connection != nullptr; }

    // The first viewable window whose title is exactly the given one, or 0.
    uint32_t findWindow(const QString &title) const;
    // Waits until such a window is viewable; 0 after the time-out.
    uint32_t waitForWindow(const QString &title, int timeoutMs = 15000) const;
    // Waits until no such window is viewable.
    bool waitForNoWindow(const QString &title, int timeoutMs = 15000) const;

    void click(QPoint at) const;
    void doubleClick(QPoint at) const;
    void moveTo(QPoint at) const;
    // Types any text into the focused control.
    void type(const QString &text) const;
    // Key names as xdotool takes them ("Return", "ctrl+a", "Down").
    void key(const QStringList &keys) const;

    // What the window shows now.
    QImage grab(uint32_t window) const;
    // Waits until the window's picture holds still: consecutive grabs that
    // differ in fewer pixels than a text cursor's blink changes.
    QImage settled(uint32_t window, int timeoutMs = 15000) const;
    // Waits until the window shows something clearly different from `before`
    // (a page push or pop slides every pixel), then until it holds still and,
    // when `arrived` is given, shows what it tells.
    QImage changedFrom(uint32_t window, const QImage &before, int timeoutMs = 15000,
                       const std::function<bool(const QImage &)> &arrived = {}) const;

    // Asks the window to close, as a window manager's close button does.
    void requestClose(uint32_t window) const;

    // Pixels whose colours differ by more than `tolerance` in a channel.
    static int differingPixels(const QImage &a, const QImage &b, int tolerance = 0);

private:
    uint32_t atom(const char *name) const;
    bool xdotool(const QStringList &args, QString *out = nullptr) const;

    xcb_connection_t *m_connection = nullptr;
};

#endif
