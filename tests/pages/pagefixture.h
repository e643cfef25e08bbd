#ifndef PONTREL_PAGEFIXTURE_H
#define PONTREL_PAGEFIXTURE_H

// What the tests of the answer pages share: a stored last-used file to start
// from, the way to the page under test with real input, and a reader of the
// INI file as it lies on disk.

#include "settingsinspector.h"
#include "wizard.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>

namespace PageFixture {

inline QString configDir()
{
    return QDir::homePath() + QStringLiteral("/pontrel_installer_config");
}

inline QString lastUsed()
{
    return configDir() + QStringLiteral("/lastused.ini");
}

// Bytes that no INI writer would leave: control characters, stray brackets
// and equals signs, invalid UTF-8, no line that is a group or a known key.
inline QByteArray garbage()
{
    QByteArray bytes;
    for (int i = 0; i < 512; ++i)
        bytes.append(char((i * 97 + 13) % 256));
    return bytes;
}

// Leaves the configuration directory holding only `content` as lastused.ini
// (no file at all when it is null).
inline bool storeLastUsed(const QByteArray &content)
{
    QDir(configDir()).removeRecursively();
    if (content.isNull())
        return true;
    if (!QDir().mkpath(configDir()))
        return false;
    QFile f(lastUsed());
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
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
        return SettingsInspector::members(*settings).value(QLatin1String(name));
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
    return storeLastUsed(stored) && w.ready() && w.forward(QStringLiteral("machineSettingsPage"));
}

} // namespace PageFixture

#endif
