// isFileWritable and isFileReadable as an unprivileged user, for whom the
// permission bits decide (root passes every check). The ctest entry runs this
// as nobody inside a home that belongs to nobody.

#include "settings.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Data-driven check of Settings::isFileWritable and isFileReadable. Each row of answers_data names
// what to build (nothing, a file, a directory, a link to a file, or a dangling link), its mode
// bits, a path and the two expected answers. answers builds that object under HOME, or in the
// current directory for "./" paths, then compares both Settings answers with the row. initTestCase
// runs first and stops the run under root.
class TestStorePermissions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
};

void TestStorePermissions::initTestCase()
{
    if (::geteuid() == 0)
        QFAIL("root passes every permission check; run this as an unprivileged user "
              "(ctest -R store_permissions)");
}

void TestStorePermissions::answers_data()
{
    QTest::addColumn<QString>("kind"); // what stands at the path
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("path"); // relative to HOME unless it starts with "./"
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("readable");

    // A path that does not exist yet, even inside a missing directory, is expected to count as
    // both writable and readable.
    QTest::newRow("nothing there") << "none" << 0 << "missing/new.ini" << true << true;
    QTest::newRow("read-only file") << "file" << 0444 << "ro.ini" << false << true;
    QTest::newRow("write-only file") << "file" << 0222 << "wo.ini" << true << false;
    QTest::newRow("file with no permission") << "file" << 0000 << "none.ini" << false << false;
    QTest::newRow("read-write file") << "file" << 0644 << "rw.ini" << true << true;
    QTest::newRow("read-only directory") << "dir" << 0555 << "ro.d" << false << true;
    QTest::newRow("write-only directory") << "dir" << 0333 << "wo.d" << true << false;
    QTest::newRow("directory with no permission") << "dir" << 0000 << "none.d" << false << false;
    QTest::newRow("relative name, read-only") << "file" << 0444 << "./rel-ro.ini" << false << true;
    QTest::newRow("link to a read-only file") << "link" << 0444 << "link.ini" << false << true;
    QTest::newRow("dangling link") << "dangling" << 0 << "dangling.ini" << true << true;
}

void TestStorePermissions::answers()
{
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(QString, path);
    QFETCH(bool, writable);
    QFETCH(bool, readable);

    // For "./rel-ro.ini", full stays relative and the file lands in the current directory.
    const QString full = path.startsWith("./") ? path : QDir::homePath() + '/' + path;
    const QByteArray native = QFile::encodeName(full);
    if (kind == "file" || kind == "link") {
        const QString target = kind == "link" ? full + ".target" : full;
        // The content is written before the chmod, so even modes 0000 and 0444 end up with a file
        // that has content.
        QVERIFY(TestFiles::writeFile(target, "[G]\nk=1\n"));
        // For links the mode goes on the target, so the answers must come from the file the link
        // points to.
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(mode)), 0);
        if (kind == "link")
            QVERIFY(QFile::link(target, full));
    } else if (kind == "dir") {
        QVERIFY(QDir().mkpath(full));
        // The mode is applied after mkpath, because mode 0000 or 0555 would block nothing here but
        // must not limit creation.
        QCOMPARE(::chmod(native.constData(), mode_t(mode)), 0);
    } else if (kind == "dangling") {
        // The link target is never created, so this path resolves to nothing.
        QVERIFY(QFile::link(QDir::homePath() + "/no-such-target", full));
    }

    Settings s;
    // Relative rows drop the "./" so Settings sees a bare name such as "rel-ro.ini".
    QCOMPARE(s.isFileWritable(path.startsWith("./") ? path.mid(2) : full), writable);
    QCOMPARE(s.isFileReadable(path.startsWith("./") ? path.mid(2) : full), readable);
}

#include "testmain.h"

PONTREL_TEST_GUILESS_MAIN(TestStorePermissions)
#include "tst_store_permissions.moc"
