// What every page of the wizard does alike, one table per rule across the
// four pages: each tool tip's exact text and its timing, presses that go
// through the tool-tip areas to the controls beneath, and the space bar after
// a Continue or Back that has already acted.

#include "pagefixture.h"

using namespace PageFixture;

namespace {

// A place in the pane's padding, with nothing under it on any page.
const QPoint emptySpot(5, 5);

// Whether `area` lies above `it` at the scene point `p`: it holds the point
// and stacks higher than the ancestor of `it` that stands beside it.
bool liesAbove(const QQuickItem *area, QQuickItem *it, QPointF p)
{
    while (it && it->parentItem() != area->parentItem())
        it = it->parentItem();
    return it && area->contains(area->mapFromScene(p)) && area->z() > it->z();
}

bool covers(const Page &w, QQuickItem *area, QQuickItem *control)
{
    return liesAbove(area, control, w.centreOf(control));
}

// The tool-tip area that lies above the scene point `p` of `it`, if any.
QQuickItem *areaAbove(const Page &w, QQuickItem *it, QPointF p)
{
    for (QQuickItem *area : w.page()->findChildren<QQuickItem *>())
        if (area != it && area->objectName().endsWith(QLatin1String("ToolTipArea")) &&
            liesAbove(area, it, p))
            return area;
    return nullptr;
}

// A point of `it` with no tool-tip area above it, its centre where it can be;
// a null point where every point of it is covered.
QPoint uncoveredPoint(const Page &w, QQuickItem *it)
{
    const QPointF centre(it->width() / 2, it->height() / 2);
    if (!areaAbove(w, it, it->mapToScene(centre)))
        return it->mapToScene(centre).toPoint();
    for (int y = 2; y < it->height() - 1; y += 2)
        for (int x = 2; x < it->width() - 1; x += 2)
            if (!areaAbove(w, it, it->mapToScene(QPointF(x, y))))
                return it->mapToScene(QPointF(x, y)).toPoint();
    return {};
}

} // namespace

class TestPageTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Wizard::initStyle(); }

    void toolTips_data();
    void toolTips();
    void pressesGoThroughToolTipAreas_data();
    void pressesGoThroughToolTipAreas();
    void spaceBarAfterContinueOrBack_data();
    void spaceBarAfterContinueOrBack();
};

// Every tool tip of the four pages, word for word. `over` names the control
// whose centre the pointer rests on; empty, the element's own uncovered part.
void TestPageTables::toolTips_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("over");
    QTest::addColumn<QString>("text");

    QTest::newRow("first page, Load button") << mainPage << "load_config_btn"
                                             << ""
                                             << "Create a new or load an existing configuration";

    QTest::newRow("machine page, location area")
        << machinePage << "locationToolTipArea"
        << ""
        << "This sets up specifics particular to the site, such as the rsync server and yum "
           "repository";
    QTest::newRow("machine page, host-name area") << machinePage << "hostnameToolTipArea"
                                                  << ""
                                                  << "Hostname of the test cell computer";
    QTest::newRow("machine page, host-name field") << machinePage << "hostname"
                                                   << ""
                                                   << "Hostname of the test cell computer";
    QTest::newRow("machine page, DHCP box")
        << machinePage << "dhcp"
        << ""
        << "Check this box if the network is connected to a DHCP server\n"
           "If unsure whether the network has a DHCP server, \ncheck with "
           "the network administrator \nor view the network configuration "
           "on a system already connected";
    QTest::newRow("machine page, Nvidia box") << machinePage << "nvidia"
                                              << ""
                                              << "";
    QTest::newRow("machine page, RocketPort box") << machinePage << "rocket"
                                                  << ""
                                                  << "";
    QTest::newRow("machine page, RocketPort Infinity box") << machinePage << "inf"
                                                           << ""
                                                           << "";

    QTest::newRow("installation page, partition area")
        << installPage << "partitionToolTipArea"
        << ""
        << "Using the Pontrel defaults automatically installs a boot loader and disables "
           "file journaling";
    QTest::newRow("installation page, all-disk area")
        << installPage << "allDiskToolTipArea"
        << ""
        << "Use all disk space on hard drive for installation\n"
           "IMPORTANT: This erases and reformats the entire hard disk";
    QTest::newRow("installation page, journaling box")
        << installPage << "journaling"
        << ""
        << "Disable file system journaling for all partitions (recommended), \nbecause it "
           "can interfere with Pontrel writing data";
    QTest::newRow("installation page, boot-loader box")
        << installPage << "bootload"
        << ""
        << "If the hard disk already has a boot partition, leave unchecked\nIMPORTANT: "
           "For machines with more than one hard disk, a boot partition \nis not needed "
           "on each disk, but only on the primary disk";

    QTest::newRow("account page, name area, over the name field")
        << accountPage << "nameToolTipArea"
        << "accountName"
        << "Enter your account name";
    QTest::newRow("account page, password area, over the password field")
        << accountPage << "passwordToolTipArea"
        << "accountPassword"
        << "Enter your account password";
    const QString logInTip = QStringLiteral("Decide whether this user account should "
                                            "automatically login each time the computer is "
                                            "started");
    QTest::newRow("account page, log-in area, over automatic log-in")
        << accountPage << "loginToolTipArea"
        << "logInAutomaticallyRadioButton" << logInTip;
    QTest::newRow("account page, log-in area, over the password log-in")
        << accountPage << "loginToolTipArea"
        << "requirePasswordRadioButton" << logInTip;
    QTest::newRow("account page, VNC box") << accountPage << "vncCheck"
                                           << ""
                                           << "Choose whether to enable VNC";
    QTest::newRow("account page, VNC password area, over its field")
        << accountPage << "vncPasswordToolTipArea"
        << "vncPasswordTextField"
        << "Enter a password for VNC";
    QTest::newRow("account page, refused-name warning")
        << accountPage << "warning"
        << ""
        << "Do not use \"pontreluser\", \"tcp\", or \"root\" as the name)";
}

// The tip holds its text, opens only after the window's delay of hovering,
// shows that text, and closes once the pointer leaves.
void TestPageTables::toolTips()
{
    QFETCH(QString, page);
    QFETCH(QString, element);
    QFETCH(QString, over);
    QFETCH(QString, text);

    Page w;
    QVERIFY(openWith(w, QByteArray(), page));

    // A tip of the page's own, which its rules alone show (the refused name):
    // hovering its field, however long, does not.
    QObject *own = w.object(element);
    if (own && own->inherits("QQuickToolTip")) {
        QCOMPARE(own->property("text").toString(), text);
        QQuickItem *owner = own->property("parent").value<QQuickItem *>();
        QVERIFY(owner);
        w.hover(w.centreOf(owner));
        QTest::qWait(1500);
        QVERIFY(!own->property("visible").toBool());
        return;
    }

    QQuickItem *it = w.item(element);
    QVERIFY(it);
    QObject *tip = Page::toolTipOf(it);
    QVERIFY(tip);
    QCOMPARE(Page::toolTipText(it), text);

    // Where the pointer rests, and what takes its hover there: the element
    // itself, or else the area above all of it (the host-name field), which
    // must then show the same text.
    QPoint at;
    if (over.isEmpty()) {
        at = uncoveredPoint(w, it);
        if (at.isNull()) {
            at = w.centreOf(it);
            it = areaAbove(w, it, at);
            QVERIFY(it);
            tip = Page::toolTipOf(it);
            QCOMPARE(Page::toolTipText(it), text);
        }
    } else {
        QQuickItem *control = w.item(over);
        QVERIFY(control);
        QVERIFY2(covers(w, it, control), "the area does not lie above the control");
        at = w.centreOf(control);
    }

    w.hover(emptySpot);
    QTest::qWait(50);
    w.hover(at);
    QTRY_VERIFY(it->property("hovered").toBool());
    QTest::qWait(200);
    QVERIFY2(!tip->property("visible").toBool(), "the tip waits for the window's delay");
    QTRY_VERIFY_WITH_TIMEOUT(tip->property("visible").toBool(), 5000);
    QCOMPARE(tip->property("text").toString(), text);
    if (!text.isEmpty())
        QVERIFY(w.shownText(text));

    w.hover(emptySpot);
    QTRY_VERIFY_WITH_TIMEOUT(!tip->property("visible").toBool(), 5000);
}

// Each row: a control beneath a tool-tip area (none for a control with a tip
// of its own), and the stored file it starts from, such that the press has
// something to change: VNC on for its password field, the partition box
// ticked for the all-disk box.
void TestPageTables::pressesGoThroughToolTipAreas_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("control");

    QTest::newRow("machine page, location box")
        << machinePage << QByteArray() << "locationToolTipArea"
        << "combobox";
    QTest::newRow("machine page, host-name field")
        << machinePage << QByteArray() << "hostnameToolTipArea"
        << "hostname";
    QTest::newRow("installation page, partition box")
        << installPage << QByteArray() << "partitionToolTipArea"
        << "partition";
    QTest::newRow("installation page, all-disk box")
        << installPage << withSite("[InstallSettings]\nPartitionCheck=2\n") << "allDiskToolTipArea"
        << "useAllHardDiskCheckBox";
    const QByteArray vncOn = withAccount("VNCCheck=2\n");
    QTest::newRow("account page, name field") << accountPage << vncOn << "nameToolTipArea"
                                              << "accountName";
    QTest::newRow("account page, password field") << accountPage << vncOn << "passwordToolTipArea"
                                                  << "accountPassword";
    QTest::newRow("account page, automatic log-in") << accountPage << vncOn << "loginToolTipArea"
                                                    << "logInAutomaticallyRadioButton";
    QTest::newRow("account page, password log-in") << accountPage << vncOn << "loginToolTipArea"
                                                   << "requirePasswordRadioButton";
    QTest::newRow("account page, VNC password field")
        << accountPage << vncOn << "vncPasswordToolTipArea"
        << "vncPasswordTextField";
    QTest::newRow("account page, VNC box, its own tip") << accountPage << vncOn << ""
                                                        << "vncCheck";
}

void TestPageTables::pressesGoThroughToolTipAreas()
{
    QFETCH(QString, page);
    QFETCH(QByteArray, stored);
    QFETCH(QString, area);
    QFETCH(QString, control);

    Page w;
    QVERIFY(openWith(w, stored, page));
    QQuickItem *target = w.item(control);
    QVERIFY(target);
    if (!area.isEmpty()) {
        // The premise: the area really lies above the control here.
        QQuickItem *a = w.item(area);
        QVERIFY(a);
        QVERIFY(covers(w, a, target));
    }

    if (Wizard::isA(target, "QQuickComboBox")) {
        QVERIFY(w.chooseLocation(1));
    } else if (target->property("checkable").toBool()) {
        const bool wasChecked = target->property("checked").toBool();
        w.click(target);
        QTRY_COMPARE(target->property("checked").toBool(), !wasChecked);
    } else {
        QVERIFY(target->isEnabled());
        QCOMPARE(target->property("text").toString(), QString());
        w.click(target);
        QTRY_VERIFY(target->hasActiveFocus());
        w.type(QStringLiteral("through"));
        QCOMPARE(target->property("text").toString(), QStringLiteral("through"));
    }
}

// Each row: the page to start on, then presses of "continue" and "back" and of
// the space bar, which must change nothing after the button has acted.
void TestPageTables::spaceBarAfterContinueOrBack_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("presses");

    QTest::newRow("first page: Continue, Back, Continue")
        << mainPage << QStringList{"continue", "space", "back", "continue", "space"};
    QTest::newRow("machine page: Continue, then Back")
        << machinePage << QStringList{"continue", "space", "back", "space"};
    QTest::newRow("installation page: Continue, then Back twice")
        << installPage << QStringList{"continue", "space", "back", "back", "space"};
    QTest::newRow("account page: Back") << accountPage << QStringList{"back", "space"};
}

void TestPageTables::spaceBarAfterContinueOrBack()
{
    QFETCH(QString, page);
    QFETCH(QStringList, presses);

    Page w;
    QVERIFY(openWith(w, QByteArray(), page));
    for (const QString &press : presses) {
        const int at = pageOrder.indexOf(w.pageName());
        QCOMPARE(w.depth(), at + 1);
        if (press == QLatin1String("continue")) {
            if (w.pageName() == machinePage)
                QVERIFY(w.answerMachinePage());
            QVERIFY(w.forward(pageOrder.value(at + 1)));
        } else if (press == QLatin1String("back")) {
            QVERIFY(w.back(pageOrder.value(at - 1)));
        } else {
            w.key(Qt::Key_Space);
            QTest::qWait(300);
            QCOMPARE(w.pageName(), pageOrder.value(at));
            QCOMPARE(w.depth(), at + 1);
        }
    }
}

#include "testmain.h"

PONTREL_TEST_MAIN(TestPageTables)
#include "tst_pagetables.moc"
