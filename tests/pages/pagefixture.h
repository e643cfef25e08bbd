#ifndef PONTREL_PAGEFIXTURE_H
#define PONTREL_PAGEFIXTURE_H

// What the tests of the answer pages share: a stored last-used file to start
// from, the way to the page under test with real input, a reader of the INI
// file as it lies on disk, and how a tool tip is shown and hidden.

#include "settingsprobe.h"
#include "testfiles.h"
#include "wizard.h"

#include <QFile>
#include <QMap>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>

namespace PageFixture {

// Bytes that no INI writer would leave: control characters, stray brackets
// and equals signs, invalid UTF-8, no line that is a group or a known key.
inline QByteArray garbage()
{
    QByteArray bytes;
    for (int i = 0; i < 512; ++i)
        bytes.append(char((i * 97 + 13) % 256));
    return bytes;
}

// The file as it lies on disk, "Group/Key" to the value's text; read by hand,
// not through QSettings, whose cache would answer for a file not yet written.
inline QMap<QString, QString> readIni(const QString &path)
{
    QMap<QString, QString> values;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    QString group;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
        } else if (line.contains(QLatin1Char('='))) {
            const int eq = line.indexOf(QLatin1Char('='));
            const QString key = line.left(eq).trimmed();
            values.insert(group.isEmpty() || group == QLatin1String("General")
                              ? key
                              : group + QLatin1Char('/') + key,
                          line.mid(eq + 1).trimmed());
        }
    }
    return values;
}

// The keys of one group, in the form "Key=value".
inline QStringList groupOnDisk(const QString &path, const QString &group)
{
    QStringList entries;
    const QMap<QString, QString> values = readIni(path);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key().startsWith(group + QLatin1Char('/')))
            entries << it.key().mid(group.size() + 1) + QLatin1Char('=') + it.value();
    return entries;
}

// The wizard of one test; the file it opened is let go at the end, so that
// nothing of it reaches the next test's files.
struct Page : Wizard
{
    ~Page() { settings->destroySettings(); }

    QVariant member(const char *name) const
    {
        return SettingsProbe::members(*settings).value(QLatin1String(name));
    }

    bool checked(const char *name) const { return item(name)->property("checked").toBool(); }
    bool enabled(const char *name) const { return item(name)->isEnabled(); }
    QString text(const char *name) const { return item(name)->property("text").toString(); }

    // Continue on the top page, waiting for the page named `next`.
    bool forward(const QString &next) const
    {
        click(item(QStringLiteral("continue_btn")));
        return QTest::qWaitFor([&] { return pageName() == next; }) && waitUntilSettled();
    }

    bool back(const QString &previous) const
    {
        click(item(QStringLiteral("back_btn")));
        return QTest::qWaitFor([&] { return pageName() == previous; }) && waitUntilSettled();
    }

    // Picks a location the operator's way: a click on the box, then on the
    // entry in the list that opens.
    bool chooseLocation(int index) const
    {
        static const QStringList entries{QString(), QStringLiteral("Wexmoor Inc."),
                                         QStringLiteral("Tollivant")};
        QQuickItem *box = item(QStringLiteral("combobox"));
        QObject *popup = box->property("popup").value<QObject *>();
        click(box);
        if (!QTest::qWaitFor([&] { return popup->property("opened").toBool(); }))
            return false;
        QQuickItem *entry = findItem(window, "QQuickItemDelegate", [&](QQuickItem *it) {
            return it->isVisible() && it->property("text").toString() == entries.value(index);
        });
        if (!entry)
            return false;
        click(entry);
        return QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }) &&
               box->property("currentIndex").toInt() == index;
    }

    // Types into a text field after a click on it.
    void typeInto(const char *name, const QString &text) const
    {
        click(item(QLatin1String(name)));
        type(text);
    }

    // The tool tip that an element shows: its own ToolTip child, or else the
    // shared one of its attached ToolTip.
    static QObject *toolTipOf(QQuickItem *it)
    {
        for (QObject *child : it->children())
            if (child->inherits("QQuickToolTip"))
                return child;
        QQmlExpression attached(qmlContext(it), it, QStringLiteral("ToolTip.toolTip"));
        return attached.evaluate().value<QObject *>();
    }

    static QString toolTipText(QQuickItem *it)
    {
        for (QObject *child : it->children())
            if (child->inherits("QQuickToolTip"))
                return child->property("text").toString();
        QQmlExpression attached(qmlContext(it), it, QStringLiteral("ToolTip.text"));
        return attached.evaluate().toString();
    }
};

// From a start with `stored` as the last-used file to the machine page.
inline bool toMachinePage(Page &w, const QByteArray &stored)
{
    return TestFiles::storeLastUsed(stored) && w.ready() &&
           w.forward(QStringLiteral("machineSettingsPage"));
}

// The element's tool tip holds `text`, opens only after the hover delay and
// closes once the pointer leaves (onto the empty band under Back).
inline void toolTipShowsAfterDelayAndHides(const Page &w, const QString &element,
                                           const QString &text)
{
    QQuickItem *it = w.item(element);
    QVERIFY(it);
    QObject *tip = Page::toolTipOf(it);
    QVERIFY(tip);
    QCOMPARE(Page::toolTipText(it), text);

    w.hover(w.centreOf(it) + QPoint(0, 1));
    w.hover(w.centreOf(it));
    QTRY_VERIFY(it->property("hovered").toBool());
    QVERIFY(!tip->property("visible").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(tip->property("visible").toBool(), 5000);
    QCOMPARE(tip->property("text").toString(), text);

    w.hover(w.centreOf(w.item("back_btn")) + QPoint(0, 30));
    QTRY_VERIFY(!tip->property("visible").toBool());
}

} // namespace PageFixture

#endif
