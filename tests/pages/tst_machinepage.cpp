// The machine page in the real wizard: its starting state from the stored
// file, what the operator's input saves and hands on, and the way back and
// forth (its tool tips: tst_pagetables.cpp).

#include "pagefixture.h"

using namespace PageFixture;
using TestFiles::lastUsed;

namespace {

// A file in which every machine answer is 2 and the location is 2; several rows start from it.
const QByteArray allStored = "[MachineSettings]\nInstallationLocation=2\nDHCPCheck=2\n"
                             "NvidiaCheck=2\nRocketCheck=2\nInfinityCheck=2\n";

// Runs one step of an operator's script: "loc N", "host TEXT" or "click NAME".
bool act(const Page &w, const QString &step)
{
    // The first word is the verb. section(' ', 1) keeps everything after the first space, blanks
    // included, so "host    " gives three blanks and "host  Cell 7/a&b\\1 日本 " keeps its leading
    // blank.
    const QString what = step.section(QLatin1Char(' '), 0, 0);
    const QString arg = step.section(QLatin1Char(' '), 1);
    if (what == QLatin1String("loc"))
        return w.chooseLocation(arg.toInt());
    if (what == QLatin1String("host")) {
        w.fill("hostname", arg);
        return true;
    }
    if (what == QLatin1String("click")) {
        w.click(w.item(arg));
        return true;
    }
    // An unknown verb returns false, so the QVERIFY2 in continueSaves names the step that failed.
    return false;
}

} // namespace

class TestMachinePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Wizard::initStyle(); }

    void startingState_data();
    void startingState();
    void continueSaves_data();
    void continueSaves();
    void continueFollowsEveryChange();
    void continueAgainAfterComingBack();
    void pageBeneathKeepsEditsAndFreshPageReadsStore();
};

void TestMachinePage::startingState_data()
{
    QTest::addColumn<QByteArray>("stored");
    // The location column is the combo box's index, and shown is the text it displays.
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<bool>>("boxes"); // dhcp, nvidia, rocket, inf

    const QList<bool> none{false, false, false, false};
    QTest::newRow("no file yet") << QByteArray() << 0 << "" << none;
    // A file holding only another group reads like no file.
    QTest::newRow("file without the group")
        << QByteArray("[InstallSettings]\nPartitionCheck=2\n") << 0 << "" << none;
    QTest::newRow("Tollivant with DHCP")
        << QByteArray("[MachineSettings]\nInstallationLocation=2\nDHCPCheck=2\n") << 2
        << "Tollivant" << QList<bool>{true, false, false, false};
    QTest::newRow("every answer stored")
        << allStored << 2 << "Tollivant" << QList<bool>{true, true, true, true};
    // As on the installation page, only 2 ticks a box; the values 1, true, -1 and 0 all leave
    // boxes unticked.
    QTest::newRow("1, true, -1 and 0 are unchecked")
        << QByteArray("[MachineSettings]\nInstallationLocation=1\nDHCPCheck=1\n"
                      "NvidiaCheck=true\nRocketCheck=-1\nInfinityCheck=0\n")
        << 1 << "Wexmoor Inc." << none;
    // Index 3 from the file is kept, although the combo box shows no text for it.
    QTest::newRow("location 3, edited by hand")
        << QByteArray("[MachineSettings]\nInstallationLocation=3\nInfinityCheck=2\n") << 3 << ""
        << QList<bool>{false, false, false, true};
    QTest::newRow("garbage bytes") << garbage() << 0 << "" << none;
}

void TestMachinePage::startingState()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, location);
    QFETCH(QString, shown);
    QFETCH(QList<bool>, boxes);

    Page w;
    QVERIFY(openWith(w, stored, machinePage));
    QCOMPARE(w.item("combobox")->property("currentIndex").toInt(), location);
    QCOMPARE(w.item("combobox")->property("displayText").toString(), shown);
    const QList<bool> actual{w.checked("dhcp"), w.checked("nvidia"), w.checked("rocket"),
                             w.checked("inf")};
    QCOMPARE(actual, boxes);
    // The host name is never read from the file: the field starts empty and shows the placeholder
    // "livecd".
    QCOMPARE(w.text("hostname"), QString());
    QCOMPARE(w.item("hostname")->property("placeholderText").toString(), QStringLiteral("livecd"));
    // Continue starts disabled in every row, even with a stored location, because the host name is
    // empty.
    QVERIFY(!w.enabled("continue_btn"));
}

// Each row: the stored file, the operator's steps, then Continue; what the
// group holds on disk afterwards and what reaches Settings.
void TestMachinePage::continueSaves_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QVariantList>("handed"); // site, host, dhcp, nvid, rp, rpinf

    // Keys in alphabetical order, while the arguments run loc, dhcp, nvid, rp, inf; for example,
    // group(1, 2, 0, 0, 0) gives DHCPCheck=2, InfinityCheck=0, InstallationLocation=1,
    // NvidiaCheck=0, RocketCheck=0.
    auto group = [](int loc, int dhcp, int nvid, int rp, int inf) {
        return QStringList{
            "DHCPCheck=" + QString::number(dhcp), "InfinityCheck=" + QString::number(inf),
            "InstallationLocation=" + QString::number(loc), "NvidiaCheck=" + QString::number(nvid),
            "RocketCheck=" + QString::number(rp)};
    };

    QTest::newRow("new file, Wexmoor, DHCP")
        << QByteArray() << QStringList{"loc 1", "host cell-07", "click dhcp"}
        << group(1, 2, 0, 0, 0) << QVariantList{1, "cell-07", 2, 0, 0, 0};
    QTest::newRow("Tollivant, every hardware box")
        << QByteArray()
        << QStringList{"loc 2", "host tc2", "click nvidia", "click rocket", "click inf"}
        << group(2, 0, 2, 2, 2) << QVariantList{2, "tc2", 0, 2, 2, 2};
    QTest::newRow("stored answers, two unticked")
        << allStored << QStringList{"click dhcp", "click rocket", "host x"} << group(2, 0, 2, 0, 2)
        << QVariantList{2, "x", 0, 2, 0, 2};
    QTest::newRow("stored location changed")
        << allStored << QStringList{"loc 1", "host x"} << group(1, 2, 2, 2, 2)
        << QVariantList{1, "x", 2, 2, 2, 2};
    // act() passes three blanks. They enable Continue and are handed on untrimmed.
    QTest::newRow("host name of blanks only")
        << QByteArray() << QStringList{"loc 1", "host    "} << group(1, 0, 0, 0, 0)
        << QVariantList{1, "   ", 0, 0, 0, 0};
    QTest::newRow("host name exactly as typed")
        << QByteArray() << QStringList{"loc 2", "host  Cell 7/a&b\\1 日本 "} << group(2, 0, 0, 0, 0)
        << QVariantList{2, " Cell 7/a&b\\1 日本 ", 0, 0, 0, 0};
    // A stored location 3 is saved and handed on unchanged when only the host name is filled in.
    QTest::newRow("location 3 kept and passed on")
        << QByteArray("[MachineSettings]\nInstallationLocation=3\n") << QStringList{"host x"}
        << group(3, 0, 0, 0, 0) << QVariantList{3, "x", 0, 0, 0, 0};
    QTest::newRow("file of garbage bytes")
        << garbage() << QStringList{"loc 1", "host x", "click inf"} << group(1, 0, 0, 0, 2)
        << QVariantList{1, "x", 0, 0, 0, 2};
}

void TestMachinePage::continueSaves()
{
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, saved);
    QFETCH(QVariantList, handed);

    Page w;
    QVERIFY(openWith(w, stored, machinePage));
    for (const QString &step : steps)
        QVERIFY2(act(w, step), qPrintable(step));
    QVERIFY(w.enabled("continue_btn"));
    QVERIFY(w.forward(installPage));
    // Continue pushes the installation page as the third page on the stack.
    QCOMPARE(w.depth(), 3);

    const QVariantList actual{w.member("m_site"), w.member("m_host"), w.member("m_dhcp"),
                              w.member("m_nvid"), w.member("m_rp"),   w.member("m_rpinf")};
    QCOMPARE(actual, handed);

    // On disk once the deferred write has run; the host name never is.
    QTRY_COMPARE(groupOnDisk(lastUsed(), "MachineSettings"), saved);
    QVERIFY(QFileInfo::exists(lastUsed()));
    const QByteArray content = TestFiles::readFile(lastUsed());
    // Searching for "ostname" catches a key spelled with either case of its first letter.
    QVERIFY(!content.contains("ostname"));
    // Only trimmed names of two or more characters are searched for; a blank or one-letter name
    // could turn up in the file by chance.
    if (handed.at(1).toString().trimmed().size() > 1)
        QVERIFY(!content.contains(handed.at(1).toString().trimmed().toUtf8()));
}

// Continue is enabled only while a nonzero location is chosen and the host field is non-empty; a
// lone blank counts as non-empty.
void TestMachinePage::continueFollowsEveryChange()
{
    Page w;
    QVERIFY(openWith(w, QByteArray(), machinePage));
    QVERIFY(!w.enabled("continue_btn"));
    QVERIFY(w.chooseLocation(1));
    QVERIFY(!w.enabled("continue_btn")); // no host name yet
    w.fill("hostname", "a");
    QVERIFY(w.enabled("continue_btn"));
    w.key(Qt::Key_Backspace);
    QVERIFY(!w.enabled("continue_btn"));
    // The typed blank goes into the host field, which has just been emptied, making its text a
    // single space.
    w.type(" ");
    QVERIFY(w.enabled("continue_btn"));
    QVERIFY(w.chooseLocation(0));
    QVERIFY(!w.enabled("continue_btn"));
    QVERIFY(w.chooseLocation(2));
    QVERIFY(w.enabled("continue_btn"));

    // A disabled Continue takes no press.
    w.click(w.item("hostname"));
    w.key(Qt::Key_A, Qt::ControlModifier);
    w.key(Qt::Key_Delete);
    QVERIFY(!w.enabled("continue_btn"));
    w.click(w.item("continue_btn"));
    // The wait gives a wrongly accepted press time to change the page or write the file.
    QTest::qWait(200);
    QCOMPARE(w.pageName(), machinePage);
    // No InstallationLocation key means Continue never ran its save.
    QVERIFY(!readIni(lastUsed()).contains("MachineSettings/InstallationLocation"));
}

void TestMachinePage::continueAgainAfterComingBack()
{
    Page w;
    QVERIFY(openWith(w, QByteArray(), machinePage));
    QVERIFY(w.chooseLocation(1));
    w.fill("hostname", "first");
    w.click(w.item("dhcp"));
    QVERIFY(w.forward(installPage));
    QQuickItem *firstInstall = w.page();
    // DHCPCheck is the first key in alphabetical order. Waiting for it ensures the first save is
    // on disk before the test goes back.
    QTRY_COMPARE(groupOnDisk(lastUsed(), "MachineSettings").value(0), "DHCPCheck=2");

    QVERIFY(w.back(machinePage));
    QVERIFY(w.chooseLocation(2));
    // The field still holds "first", so this text is added to it and "first-again" is handed on.
    w.fill("hostname", "-again");
    // DHCP was ticked before the first Continue, so this click unticks it.
    w.click(w.item("dhcp"));
    w.click(w.item("nvidia"));
    QVERIFY(w.forward(installPage));
    QCOMPARE(w.depth(), 3);
    QVERIFY(w.page() != firstInstall);

    const QVariantList handed{w.member("m_site"), w.member("m_host"), w.member("m_dhcp"),
                              w.member("m_nvid"), w.member("m_rp"),   w.member("m_rpinf")};
    QCOMPARE(handed, (QVariantList{2, "first-again", 0, 2, 0, 0}));
    QTRY_COMPARE(groupOnDisk(lastUsed(), "MachineSettings"),
                 (QStringList{"DHCPCheck=0", "InfinityCheck=0", "InstallationLocation=2",
                              "NvidiaCheck=2", "RocketCheck=0"}));
}

void TestMachinePage::pageBeneathKeepsEditsAndFreshPageReadsStore()
{
    Page w;
    QVERIFY(openWith(w, QByteArray(), machinePage));
    QVERIFY(w.chooseLocation(2));
    w.fill("hostname", "keep-me");
    w.click(w.item("nvidia"));
    QVERIFY(w.forward(installPage));

    // Edited after Continue, so never saved: the page beneath keeps them.
    w.click(w.item("journaling"));
    QVERIFY(w.back(machinePage));
    QCOMPARE(w.text("hostname"), QStringLiteral("keep-me"));
    QVERIFY(w.checked("nvidia"));
    w.click(w.item("rocket"));
    w.click(w.item("nvidia"));
    QVERIFY(w.forward(installPage));
    // The rocket and nvidia clicks were made before this Continue, so they are saved; the
    // installation page they lead to is new, without the journaling tick.
    QVERIFY(!w.checked("journaling")); // a fresh installation page
    QVERIFY(w.back(machinePage));
    QVERIFY(w.checked("rocket"));
    QVERIFY(!w.checked("nvidia"));

    // Unsaved edits, then back to the first page and on: a fresh page from
    // the store, with an empty host name.
    w.click(w.item("dhcp"));
    w.click(w.item("rocket"));
    QVERIFY(w.back(mainPage));
    QVERIFY(w.forward(machinePage));
    QCOMPARE(w.depth(), 2);
    QCOMPARE(w.text("hostname"), QString());
    // The rebuilt machine page reads the store: location 2 and rocket from the second Continue,
    // nvidia unticked by it, and the unsaved dhcp and rocket clicks lost.
    QCOMPARE(w.item("combobox")->property("currentIndex").toInt(), 2);
    QVERIFY(!w.checked("dhcp"));
    QVERIFY(!w.checked("nvidia"));
    QVERIFY(w.checked("rocket"));
    // The host name is not stored, so the rebuilt page starts with Continue disabled.
    QVERIFY(!w.enabled("continue_btn"));
}

#include "testmain.h"

PONTREL_TEST_MAIN(TestMachinePage)
#include "tst_machinepage.moc"
