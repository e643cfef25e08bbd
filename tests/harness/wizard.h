#ifndef PONTREL_WIZARD_H
#define PONTREL_WIZARD_H

// The real wizard in a real window, for tests that drive it with real input:
// the resource tree's main.qml, the real Settings object and the Universal style,
// on whatever HOME the test runs with (isolate.sh gives each test its own).

#include "settings.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

class Wizard
{
public:
    // How long to wait for what an input brings about: a bound for a machine
    // that runs every test at once, not a measure of speed.
    static constexpr int patience = 30000;

    // Call once, before the first Wizard is made (the style is fixed at the
    // first document that imports the controls).
    static void initStyle() { QQuickStyle::setStyle(QStringLiteral("Universal")); }

    Wizard()
    {
        settings = new Settings(); // never deleted, as in the program
        engine.reset(new QQmlApplicationEngine);
        engine->rootContext()->setContextProperty(QStringLiteral("Settings"), settings);
        engine->load(QUrl(QStringLiteral("qrc:/main.qml")));
        if (!engine->rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        if (window) {
            window->requestActivate();
            if (!QTest::qWaitForWindowActive(window, patience))
                window = nullptr;
        }
    }

    bool ready() const { return window && window->isVisible() && window->isActive(); }

    // The page on top of the stack.
    QQuickItem *page() const
    {
        QObject *stack = window->findChild<QObject *>(QStringLiteral("stack"));
        return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    QString pageName() const
    {
        const QQuickItem *pane = page();
        if (!pane)
            return {};
        for (QQuickItem *child : pane->findChildren<QQuickItem *>())
            if (child->objectName().endsWith(QLatin1String("Page")))
                return child->objectName();
        return {};
    }

    // An element of the top page by its objectName.
    QQuickItem *item(const QString &name) const
    {
        QQuickItem *top = page();
        return top ? top->findChild<QQuickItem *>(name) : nullptr;
    }

    QObject *object(const QString &name) const
    {
        QQuickItem *top = page();
        return top ? top->findChild<QObject *>(name) : nullptr;
    }

    QPoint centreOf(const QQuickItem *it) const
    {
        return it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint();
    }

    void click(const QQuickItem *it) const { clickAt(centreOf(it)); }

    void clickAt(QPoint p) const
    {
        QTest::mouseMove(window, p);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, p);
        QTest::qWait(20);
    }

    void hover(QPoint p) const { QTest::mouseMove(window, p); }

    // Typed one character at a time into whatever has the focus; any text,
    // non-ASCII included.
    void type(const QString &text) const
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::qWait(10);
    }

    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        QTest::keyClick(window, k, m);
        QTest::qWait(10);
    }

    // The stack's depth: how many pages lie on it.
    int depth() const
    {
        QObject *stack = window->findChild<QObject *>(QStringLiteral("stack"));
        return stack ? stack->property("depth").toInt() : -1;
    }

    // True once the stack has finished its push or pop transition, so that
    // the top page stands where its items are drawn.
    bool waitUntilSettled() const
    {
        QObject *stack = window->findChild<QObject *>(QStringLiteral("stack"));
        return stack &&
               QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); }, patience);
    }

    // A visible window of the program other than the wizard: the file dialog,
    // which Qt shows as a QML window of its own.
    QQuickWindow *otherWindow() const
    {
        for (QWindow *w : QGuiApplication::topLevelWindows())
            if (w != window && w->isVisible())
                if (auto *q = qobject_cast<QQuickWindow *>(w))
                    return q;
        return nullptr;
    }

    static bool activate(QWindow *w)
    {
        w->requestActivate();
        return QTest::qWaitForWindowActive(w, patience);
    }

    // The first item of a window's scene that isA `className` and for which
    // `match` holds.
    static QQuickItem *findItem(QQuickWindow *w, const char *className,
                                const std::function<bool(QQuickItem *)> &match = {})
    {
        return findBelow(w->contentItem(), className, match);
    }

    // Whether the object's class, or one it derives from, has a name that
    // starts with `className`: a style's QML control such as
    // "ItemDelegate_QMLTYPE_3" is found as "ItemDelegate" and as "QQuickItemDelegate".
    static bool isA(const QObject *o, const char *className)
    {
        for (const QMetaObject *m = o->metaObject(); m; m = m->superClass())
            if (QByteArray(m->className()).startsWith(className))
                return true;
        return false;
    }

    // Walks the visual tree, which is not always the object tree.
    static QQuickItem *findBelow(QQuickItem *top, const char *className,
                                 const std::function<bool(QQuickItem *)> &match = {})
    {
        for (QQuickItem *it : top->childItems()) {
            if (isA(it, className) && (!match || match(it)))
                return it;
            if (QQuickItem *found = findBelow(it, className, match))
                return found;
        }
        return nullptr;
    }

    static void clickIn(QQuickWindow *w, const QQuickItem *it)
    {
        const QPoint p = it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint();
        QTest::mouseMove(w, p);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
        QTest::qWait(20);
    }

    static void typeIn(QWindow *w, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::qWait(10);
    }

    static void keyIn(QWindow *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w, k, m);
        QTest::qWait(10);
    }

    // Answers the open file dialog as an operator does: a click into its path
    // field, the field's text replaced by `path`, then Enter.
    bool chooseInDialog(const QString &path) const
    {
        QQuickWindow *dialog = otherWindow();
        if (!dialog || !activate(dialog))
            return false;
        QQuickItem *field = findItem(dialog, "TextField", [](QQuickItem *it) {
            return it->property("text").toString().startsWith(QLatin1Char('/'));
        });
        if (!field)
            return false;
        clickIn(dialog, field);
        keyIn(dialog, Qt::Key_A, Qt::ControlModifier);
        typeIn(dialog, path);
        keyIn(dialog, Qt::Key_Return);
        return QTest::qWaitFor([&] { return !dialog->isVisible(); }, patience) && activate(window);
    }

    // Cancels the open file dialog with a click on its Cancel button.
    bool cancelDialog() const
    {
        QQuickWindow *dialog = otherWindow();
        if (!dialog || !activate(dialog))
            return false;
        QQuickItem *cancel = findItem(dialog, "Button", [](QQuickItem *it) {
            return it->property("text").toString() == QLatin1String("Cancel");
        });
        if (!cancel)
            return false;
        clickIn(dialog, cancel);
        return QTest::qWaitFor([&] { return !dialog->isVisible(); }, patience) && activate(window);
    }

    Settings *settings = nullptr;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;
};

#endif
