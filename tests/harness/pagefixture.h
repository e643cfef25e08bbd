#ifndef PONTREL_PAGEFIXTURE_H
#define PONTREL_PAGEFIXTURE_H

// What every test of the wizard's pages shares: stored last-used files to
// start from, the way to the page under test with real input, what a page
// shows and holds, a reader of the INI file as it lies on disk, and how a tool
// tip is found.

#include "settingsprobe.h"
#include "testfiles.h"
#include "wizard.h"

#include <QFile>
#include <QMap>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>

namespace PageFixture {

const QString mainPage = QStringLiteral("mainViewPage");
const QString machinePage = QStringLiteral("machineSettingsPage");
const QString installPage = QStringLiteral("installSettingsPage");
const QString accountPage = QStringLiteral("accountSettingsPage");

// The pages in the order in which Continue pushes them.
const QStringList pageOrder{mainPage, machinePage, installPage, accountPage};

// A last-used file whose machine group already names a site, so that only the
// host name has to be typed on the way; `groups` follow it.
inline QByteArray withSite(const QByteArray &groups = {})
{
    return "[MachineSettings]\nInstallationLocation=1\n\n" + groups;
}

// The same with `account` as the AccountSettings group's body (lines of
// key=value), or without that group where it is empty.
inline QByteArray withAccount(const QByteArray &account)
{
    return withSite(account.isEmpty() ? QByteArray() : "[AccountSettings]\n" + account);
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
    bool hasActiveFocus(const char *name) const { return item(name)->hasActiveFocus(); }
    bool continueEnabled() const { return enabled("continue_btn"); }
    bool warningShown() const
    {
        return object(QStringLiteral("warning"))->property("visible").toBool();
    }

    // The visible item that shows exactly `text` (a label, a tool tip's text, a
    // list entry), searched through the whole window, pop-ups included.
    static QQuickItem *shownText(QQuickItem *root, const QString &text)
    {
        if (!root || !root->isVisible() || root->opacity() <= 0)
            return nullptr;
        const QVariant t = root->property("text");
        if (t.isValid() && t.toString() == text && root->width() > 0)
            return root;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = shownText(child, text))
                return found;
        return nullptr;
    }

    QQuickItem *shownText(const QString &text) const
    {
        return shownText(window->contentItem(), text);
    }

    // The page stack animates every push and pop; input is only sent once the
    // page named `name` is on top and stands still.
    bool settled(const QString &name) const
    {
        QObject *stack = window->findChild<QObject *>(QStringLiteral("stack"));
        return QTest::qWaitFor(
            [&] { return pageName() == name && stack && !stack->property("busy").toBool(); },
            patience);
    }

    // Continue on the top page, waiting for the page named `next`.
    bool forward(const QString &next) const
    {
        click(item(QStringLiteral("continue_btn")));
        return settled(next);
    }

    bool back(const QString &previous) const
    {
        click(item(QStringLiteral("back_btn")));
        return settled(previous);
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
        if (!QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, patience))
            return false;
        QQuickItem *entry = findItem(window, "QQuickItemDelegate", [&](QQuickItem *it) {
            return it->isVisible() && it->property("text").toString() == entries.value(index);
        });
        if (!entry)
            return false;
        click(entry);
        return QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, patience) &&
               box->property("currentIndex").toInt() == index;
    }

    // Clicks a field and types into it, as the operator fills it in.
    void fill(const char *field, const QString &value) const
    {
        click(item(QLatin1String(field)));
        type(value);
    }

    // What the machine page needs before its Continue takes a press: a site
    // where the file names none, and a host name.
    bool answerMachinePage(const QString &host = QStringLiteral("cell7")) const
    {
        if (item(QStringLiteral("combobox"))->property("currentIndex").toInt() == 0 &&
            !chooseLocation(1))
            return false;
        fill("hostname", host);
        return QTest::qWaitFor([&] { return continueEnabled(); }, patience);
    }

    // From the first page to the page named `target`, with clicks and typing:
    // on the machine page a site (if the file names none) and `host`.
    bool open(const QString &target = accountPage,
              const QString &host = QStringLiteral("cell7")) const
    {
        if (!ready() || !settled(mainPage))
            return false;
        for (int i = 1; i <= pageOrder.indexOf(target); ++i) {
            if (pageName() == machinePage && !answerMachinePage(host))
                return false;
            if (!forward(pageOrder.at(i)))
                return false;
        }
        return pageName() == target;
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

// From a start with `stored` as the last-used file (none where it is null) to
// the page named `target`.
inline bool openWith(Page &w, const QByteArray &stored, const QString &target)
{
    return TestFiles::storeLastUsed(stored) && w.open(target);
}

} // namespace PageFixture

#endif
