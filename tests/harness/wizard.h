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

#include <memory>

class Wizard
{
public:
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
            if (!QTest::qWaitForWindowActive(window))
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

    Settings *settings = nullptr;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;
};

#endif
