#ifndef PONTREL_ACCOUNTPAGE_H
#define PONTREL_ACCOUNTPAGE_H

// Reaching the account page the way the operator does, and looking at what it
// shows, for the account page's tests.

#include "settingsprobe.h"
#include "testfiles.h"
#include "wizard.h"

#include <QSettings>

namespace AccountPage {

// A last-used file whose machine group already names a site, so that only the
// host name has to be typed on the way; `account` is the AccountSettings
// group's body (lines of key=value), or empty for a file without that group.
inline QByteArray fileWith(const QByteArray &account)
{
    QByteArray text = "[MachineSettings]\nInstallationLocation=1\n";
    if (!account.isEmpty())
        text += "\n[AccountSettings]\n" + account;
    return text;
}

// The visible item that shows exactly `text` (a label, a tool tip's text, a
// list entry), searched through the whole window, pop-ups included.
inline QQuickItem *shownText(QQuickItem *root, const QString &text)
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

inline QQuickItem *shownText(const Wizard &w, const QString &text)
{
    return shownText(w.window->contentItem(), text);
}

// The page stack animates every push and pop; input is only sent once the
// new page stands still.
inline bool settled(const Wizard &w, const QString &pageName)
{
    QObject *stack = w.window->findChild<QObject *>(QStringLiteral("stack"));
    return QTest::qWaitFor(
        [&] { return w.pageName() == pageName && stack && !stack->property("busy").toBool(); },
        10000);
}

// From the first page to the account page with clicks and typing: Continue,
// the site (if the file names none) and a host name, Continue, Continue.
inline bool open(Wizard &w, const QString &host = QStringLiteral("cell7"))
{
    if (!w.ready() || !settled(w, QStringLiteral("mainViewPage")))
        return false;
    w.click(w.item(QStringLiteral("continue_btn")));
    if (!settled(w, QStringLiteral("machineSettingsPage")))
        return false;

    QQuickItem *combobox = w.item(QStringLiteral("combobox"));
    if (combobox->property("currentIndex").toInt() == 0) {
        w.click(combobox);
        QQuickItem *entry = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (entry = shownText(w, QStringLiteral("Wexmoor Inc."))); }))
            return false;
        QTest::qWait(300); // the pop-up's opening transition
        w.click(entry);
        if (!QTest::qWaitFor([&] { return combobox->property("currentIndex").toInt() == 1; }))
            return false;
    }
    w.click(w.item(QStringLiteral("hostname")));
    w.type(host);
    QQuickItem *next = w.item(QStringLiteral("continue_btn"));
    if (!QTest::qWaitFor([&] { return next->isEnabled(); }))
        return false;
    w.click(next);
    if (!settled(w, QStringLiteral("installSettingsPage")))
        return false;
    w.click(w.item(QStringLiteral("continue_btn")));
    return settled(w, QStringLiteral("accountSettingsPage"));
}

inline bool checked(const Wizard &w, const char *name)
{
    return w.item(QLatin1String(name))->property("checked").toBool();
}

inline QString text(const Wizard &w, const char *name)
{
    return w.item(QLatin1String(name))->property("text").toString();
}

inline bool warningShown(const Wizard &w)
{
    return w.object(QStringLiteral("warning"))->property("visible").toBool();
}

inline bool continueEnabled(const Wizard &w)
{
    return w.item(QStringLiteral("continue_btn"))->isEnabled();
}

inline bool hasActiveFocus(const Wizard &w, const char *name)
{
    return w.item(QLatin1String(name))->hasActiveFocus();
}

// Clicks a field and types into it, as the operator fills it in.
inline void fill(const Wizard &w, const char *field, const QString &value)
{
    w.click(w.item(QLatin1String(field)));
    w.type(value);
}

} // namespace AccountPage

#endif
