// The installation page in the real wizard: its starting state from the stored
// file, the partition box's hold on the all-disk box, what Continue saves and
// hands on, and the way back and forth (its tool tips: tst_pagetables.cpp).

#include "pagefixture.h"

using namespace PageFixture;
using TestFiles::lastUsed;

namespace {

// Reads the four boxes in the order partition, all disk, journaling, boot loader, which is the
// order of every QList<bool> compared against it in this file.
QList<bool> boxes(const Page &w)
{
    return {w.checked("partition"), w.checked("useAllHardDiskCheckBox"), w.checked("journaling"),
            w.checked("bootload")};
}

// Reads the four values Continue handed on, in the same order as boxes(); each is 2 for a ticked
// box and 0 for an unticked one.
QVariantList handed(const Page &w)
{
    return {w.member("m_partition"), w.member("m_use"), w.member("m_journal"), w.member("m_boot")};
}

// Builds the expected InstallSettings lines with the keys in alphabetical order, not argument
// order; for example, group(2, 0, 0, 2) gives AllDiskCheck=0, BootloadCheck=2, JournalingCheck=0,
// PartitionCheck=2. The lists are compared whole, so this order matters.
QStringList group(int partition, int all, int journal, int boot)
{
    return {"AllDiskCheck=" + QString::number(all), "BootloadCheck=" + QString::number(boot),
            "JournalingCheck=" + QString::number(journal),
            "PartitionCheck=" + QString::number(partition)};
}

} // namespace

class TestInstallPage : public QObject
{
    Q_OBJECT

private slots:
    // Sets the wizard's style once, before any test opens a page.
    void initTestCase() { Wizard::initStyle(); }

    void startingState_data();
    void startingState();
    void continueSaves_data();
    void continueSaves();
    void partitionBoxGovernsAllDisk();
    void continueAgainReadsWhatItSaved();
    void navigationKeepsOrRebuildsThePage();
};

// Only the stored value 2 ticks a box. The all-disk box shows ticked only when the partition box
// is ticked too, and it is enabled exactly when the partition box is ticked.
void TestInstallPage::startingState_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QList<bool>>("checked"); // partition, all disk, journaling, boot loader
    QTest::addColumn<bool>("allDiskEnabled");

    const QList<bool> none{false, false, false, false};
    // An empty byte array stands for a settings file that does not exist yet.
    QTest::newRow("no file yet") << QByteArray() << none << false;
    QTest::newRow("file without the group") << withSite("") << none << false;
    QTest::newRow("partition and all disk")
        << withSite("[InstallSettings]\nPartitionCheck=2\nAllDiskCheck=2\n")
        << QList<bool>{true, true, false, false} << true;
    // A stored all-disk 2 is not shown while the partition box is unticked: the all-disk box stays
    // unticked and disabled.
    QTest::newRow("all disk without partition")
        << withSite("[InstallSettings]\nPartitionCheck=0\nAllDiskCheck=2\n") << none << false;
    QTest::newRow("partition alone")
        << withSite("[InstallSettings]\nPartitionCheck=2\nAllDiskCheck=0\n")
        << QList<bool>{true, false, false, false} << true;
    QTest::newRow("journaling and boot loader")
        << withSite("[InstallSettings]\nJournalingCheck=2\nBootloadCheck=2\n")
        << QList<bool>{false, false, true, true} << false;
    QTest::newRow("1, true and -1 are unchecked")
        << withSite("[InstallSettings]\nPartitionCheck=1\nAllDiskCheck=2\n"
                    "JournalingCheck=true\nBootloadCheck=-1\n")
        << none << false;
    // The partition tick enables the all-disk box, but the stored "true" is not 2, so the box
    // stays unticked.
    QTest::newRow("all disk true beside partition")
        << withSite("[InstallSettings]\nPartitionCheck=2\nAllDiskCheck=true\n")
        << QList<bool>{true, false, false, false} << true;
    QTest::newRow("garbage bytes") << garbage() << none << false;
}

// Continue is enabled in every row, whatever the stored file holds.
void TestInstallPage::startingState()
{
    QFETCH(QByteArray, stored);
    QFETCH(QList<bool>, checked);
    QFETCH(bool, allDiskEnabled);

    Page w;
    // Writes the stored bytes as the file, then walks the wizard to the installation page; the
    // test fails if that page never comes up.
    QVERIFY(openWith(w, stored, installPage));
    QCOMPARE(boxes(w), checked);
    QCOMPARE(w.enabled("useAllHardDiskCheckBox"), allDiskEnabled);
    QVERIFY(w.enabled("continue_btn"));
}

// Each row: the stored group, the boxes clicked in order, then Continue; what
// the group holds on disk afterwards and what reaches Settings.
void TestInstallPage::continueSaves_data()
{
    // The saved column is the group as read back from disk. The choices column lists the handed
    // values in the order of handed().
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QVariantList>("choices"); // partition, all disk, journaling, boot loader

    const QByteArray bothStored = withSite("[InstallSettings]\nPartitionCheck=2\n"
                                           "AllDiskCheck=2\nJournalingCheck=2\n"
                                           "BootloadCheck=2\n");
    const QByteArray allDiskAlone =
        withSite("[InstallSettings]\nPartitionCheck=0\nAllDiskCheck=2\n");

    // Even with nothing touched, Continue writes the whole group, with every key at 0.
    QTest::newRow("new file, untouched")
        << QByteArray() << QStringList{} << group(0, 0, 0, 0) << QVariantList{0, 0, 0, 0};
    QTest::newRow("new file, partition then all disk")
        << QByteArray() << QStringList{"partition", "useAllHardDiskCheckBox"} << group(2, 2, 0, 0)
        << QVariantList{2, 2, 0, 0};
    QTest::newRow("journaling and boot loader")
        << QByteArray() << QStringList{"journaling", "bootload"} << group(0, 0, 2, 2)
        << QVariantList{0, 0, 2, 2};
    // A click on the all-disk box while the partition box is unticked changes nothing.
    QTest::newRow("all disk clicked while disabled")
        << QByteArray() << QStringList{"useAllHardDiskCheckBox"} << group(0, 0, 0, 0)
        << QVariantList{0, 0, 0, 0};
    QTest::newRow("stored answers kept")
        << bothStored << QStringList{} << group(2, 2, 2, 2) << QVariantList{2, 2, 2, 2};
    QTest::newRow("stored answers unticked")
        << bothStored << QStringList{"useAllHardDiskCheckBox", "journaling", "bootload"}
        << group(2, 0, 0, 0) << QVariantList{2, 0, 0, 0};
    QTest::newRow("partition unticked drops all disk")
        << bothStored << QStringList{"partition"} << group(0, 0, 2, 2) << QVariantList{0, 0, 2, 2};
    // The all-disk click ticks the box; unticking the partition box clears it; ticking the
    // partition box again restores the stored 0, so the earlier tick is lost.
    QTest::newRow("tick, untick, tick: stored all disk 0 stays unticked")
        << withSite("[InstallSettings]\nPartitionCheck=2\nAllDiskCheck=0\n")
        << QStringList{"useAllHardDiskCheckBox", "partition", "partition"} << group(2, 0, 0, 0)
        << QVariantList{2, 0, 0, 0};
    QTest::newRow("untick, tick: stored all disk 2 comes back")
        << bothStored << QStringList{"partition", "partition"} << group(2, 2, 2, 2)
        << QVariantList{2, 2, 2, 2};
    QTest::newRow("all disk stored alone, partition left unticked")
        << allDiskAlone << QStringList{} << group(0, 0, 0, 0) << QVariantList{0, 0, 0, 0};
    // The all-disk box starts unticked; ticking the partition box brings back the stored 2.
    QTest::newRow("all disk stored alone, partition ticked")
        << allDiskAlone << QStringList{"partition"} << group(2, 2, 0, 0)
        << QVariantList{2, 2, 0, 0};
    // A garbage file reads like no file, so ticking the partition box restores an all-disk value
    // of 0.
    QTest::newRow("file of garbage bytes") << garbage() << QStringList{"partition", "bootload"}
                                           << group(2, 0, 0, 2) << QVariantList{2, 0, 0, 2};
}

void TestInstallPage::continueSaves()
{
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, saved);
    QFETCH(QVariantList, choices);

    Page w;
    QVERIFY(openWith(w, stored, installPage));
    for (const QString &name : clicks)
        w.click(w.item(name));
    // Continue pushes the account page on top, so the stack holds four pages.
    QVERIFY(w.forward(accountPage));
    QCOMPARE(w.depth(), 4);
    QCOMPARE(handed(w), choices);
    // The file write can land after Continue returns, so the comparison is retried until the group
    // on disk matches.
    QTRY_COMPARE(groupOnDisk(lastUsed(), "InstallSettings"), saved);
}

void TestInstallPage::partitionBoxGovernsAllDisk()
{
    Page w;
    // Only the partition box is stored, so the all-disk box starts enabled and unticked.
    QVERIFY(openWith(w, withSite("[InstallSettings]\nPartitionCheck=2\n"), installPage));
    QVERIFY(w.enabled("useAllHardDiskCheckBox"));
    w.click(w.item("useAllHardDiskCheckBox"));
    QVERIFY(w.checked("useAllHardDiskCheckBox"));
    w.click(w.item("useAllHardDiskCheckBox"));
    QVERIFY(!w.checked("useAllHardDiskCheckBox"));
    w.click(w.item("useAllHardDiskCheckBox"));
    QVERIFY(w.checked("useAllHardDiskCheckBox"));

    // Unticking the partition box unticks and disables the all-disk box at once.
    w.click(w.item("partition"));
    QVERIFY(!w.checked("partition"));
    QVERIFY(!w.checked("useAllHardDiskCheckBox"));
    QVERIFY(!w.enabled("useAllHardDiskCheckBox"));
    // This click reaches a disabled box and is ignored.
    w.click(w.item("useAllHardDiskCheckBox"));
    QVERIFY(!w.checked("useAllHardDiskCheckBox"));

    // Ticking it again brings back the stored answer, not the earlier tick.
    w.click(w.item("partition"));
    QVERIFY(w.enabled("useAllHardDiskCheckBox"));
    // The file holds no AllDiskCheck, which reads as unticked, so none of the three earlier clicks
    // come back.
    QVERIFY(!w.checked("useAllHardDiskCheckBox"));

    // The boxes below do not depend on the partition box.
    w.click(w.item("journaling"));
    w.click(w.item("bootload"));
    w.click(w.item("partition"));
    // Unticking the partition box a second time clears only the all-disk box; journaling and boot
    // loader keep their ticks.
    QCOMPARE(boxes(w), (QList<bool>{false, false, true, true}));
    QVERIFY(!w.enabled("useAllHardDiskCheckBox"));
    QVERIFY(w.enabled("journaling"));
    QVERIFY(w.enabled("bootload"));
}

// The all-disk answer that this page's own Continue saved is what a later
// tick of the partition box brings back.
void TestInstallPage::continueAgainReadsWhatItSaved()
{
    Page w;
    QVERIFY(openWith(w, QByteArray(), installPage));
    // Keeps the page item, so the test can show that coming back from the account page returns the
    // same item and not a rebuilt one.
    QQuickItem *page = w.page();
    w.click(w.item("partition"));
    w.click(w.item("useAllHardDiskCheckBox"));
    QVERIFY(w.forward(accountPage));
    QQuickItem *firstAccount = w.page();
    QCOMPARE(handed(w), (QVariantList{2, 2, 0, 0}));

    QVERIFY(w.back(installPage));
    QCOMPARE(w.page(), page);
    QCOMPARE(boxes(w), (QList<bool>{true, true, false, false}));
    // The file started empty, so the all-disk tick that returns here can only come from the group
    // this page's first Continue saved.
    w.click(w.item("partition"));
    QVERIFY(!w.checked("useAllHardDiskCheckBox"));
    w.click(w.item("partition"));
    QVERIFY(w.checked("useAllHardDiskCheckBox"));
    w.click(w.item("bootload"));
    QVERIFY(w.forward(accountPage));
    QCOMPARE(w.depth(), 4);
    // The second Continue pushes a new account page instead of reusing the first.
    QVERIFY(w.page() != firstAccount);
    QCOMPARE(handed(w), (QVariantList{2, 2, 0, 2}));
    QTRY_COMPARE(groupOnDisk(lastUsed(), "InstallSettings"), group(2, 2, 0, 2));
}

void TestInstallPage::navigationKeepsOrRebuildsThePage()
{
    Page w;
    QVERIFY(openWith(w, QByteArray(), installPage));
    w.click(w.item("partition"));
    w.click(w.item("journaling"));
    QVERIFY(w.forward(accountPage));

    // Beneath the account page it stays as it was left.
    QVERIFY(w.back(installPage));
    // The edits from before Continue are still on the page, because it stayed on the stack.
    QCOMPARE(boxes(w), (QList<bool>{true, false, true, false}));

    // Edits that Continue never saved are gone with the page.
    w.click(w.item("bootload"));
    w.click(w.item("partition"));
    // Going back to the machine page pops the installation page, leaving two pages.
    QVERIFY(w.back(machinePage));
    QCOMPARE(w.depth(), 2);
    QVERIFY(w.forward(installPage));
    // The rebuilt page reads the saved file, so the boot-loader tick and the partition untick made
    // after Continue are gone.
    QCOMPARE(boxes(w), (QList<bool>{true, false, true, false}));
    // The saved partition tick enables the all-disk box again.
    QVERIFY(w.enabled("useAllHardDiskCheckBox"));
}

#include "testmain.h"

PONTREL_TEST_MAIN(TestInstallPage)
#include "tst_installpage.moc"
