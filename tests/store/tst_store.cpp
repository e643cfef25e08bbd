// The configuration-file half of Settings on the temporary home that
// isolate.sh gives each test: opening, backups, the last-used copy, the
// directory, printing, and that no answer is lost however the process ends.
//
// The same binary doubles as the second process some tests need:
//   tst_store --child print TEXT...         prints each TEXT through Settings::print
//   tst_store --child read FILE KEY...      opens FILE and reports each value's type and text
//   tst_store --child answer core|gui FILE STEP...
//                                           sets answers as a page would, then runs the steps

#include "settings.h"
#include "settingsprobe.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace TestFiles;

namespace {

// Everything below a folder, as relative paths, so a stray file shows by name.
QStringList tree(const QString &root)
{
    QStringList entries;
    // Hidden and system entries are listed too, and subfolders are walked, so a dot-file or a file
    // nested anywhere below the root still shows up in a comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root).relativeFilePath(it.next());
    // Sorted so that a comparison with a fixed list does not depend on the order in which the
    // iterator happens to visit entries.
    entries.sort();
    return entries;
}

// The running test binary itself, which runChild starts again in child mode.
QString self()
{
    return QCoreApplication::applicationFilePath();
}

// An exitCode of -1 stands for a child that crashed or was killed after the time limit, not one
// that exited on its own.
struct ChildResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Each extraEnv entry is KEY=VALUE, split at the first '=' only: "QT_QPA_PLATFORM=offscreen" gives
// the key QT_QPA_PLATFORM and the value offscreen, and any later '=' stays in the value.
ChildResult runChild(const QStringList &args, const QStringList &extraEnv = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &kv : extraEnv)
        env.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p.setProcessEnvironment(env);
    // The leading --child makes main hand the run to childMain instead of the test runner.
    p.start(self(), QStringList{"--child"} + args);
    ChildResult r;
    // After 30 seconds the child is killed and reaped; exitCode stays -1 and err carries a message
    // that QVERIFY2 will show.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        r.err = "child did not finish";
        return r;
    }
    // A crash reports -1 here rather than whatever exitCode holds for an abnormal end.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// --child print: each text through the back end, each followed by a mark
// written straight to the descriptor, then an exit that flushes nothing. A
// line that print left in a buffer would come after its mark or not at all.
int childPrint(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Settings s;
    // Texts start at index 2 because argv[0] is --child and argv[1] is the mode name.
    for (int i = 2; i < argc; ++i) {
        s.print(QString::fromLocal8Bit(argv[i]));
        // write goes straight to the descriptor, past stdio's buffer, so each mark lands in the
        // pipe in the order it was issued; a failed write exits with 3 and fails the parent's
        // exit-code check.
        if (::write(STDOUT_FILENO, "|", 1) != 1)
            return 3;
    }
    ::_exit(0);
}

// --child read: a later run opening the file and asking for values with no default.
int childRead(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Settings s;
    // Opened by name, just as a later run of the program would open it.
    s.createSettings(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        // No default is given, so a missing key yields an invalid variant.
        const QVariant v = s.value(QString::fromLocal8Bit(argv[i]));
        // Each line is the type name and the text, for example "QString:1", or "invalid:" for a
        // missing key.
        std::printf("%s:%s\n", v.isValid() ? v.typeName() : "invalid", qPrintable(v.toString()));
    }
    // stdout is fully buffered when it is a pipe, so it is flushed before the function returns.
    std::fflush(stdout);
    return 0;
}

// --child answer: a process made like the program's own (application object
// first, then a Settings that is never deleted), whose answers are set from
// a handler of the running event loop, as the pages' Continue does, and whose
// end comes from the steps.
int childAnswer(int argc, char **argv)
{
    // argv[2] is "core" or "gui", and it picks the kind of application object.
    const bool gui = qstrcmp(argv[2], "gui") == 0;
    std::unique_ptr<QCoreApplication> app(gui ? new QGuiApplication(argc, argv)
                                              : new QCoreApplication(argc, argv));
    // Held by a raw pointer and never deleted, so a pending value can reach the file only through
    // something other than this object's destructor.
    auto *settings = new Settings();
    std::unique_ptr<QWindow> window;
    // Only the GUI child shows a window; closing that only window is what ends its loop in the
    // "close" step.
    if (gui) {
        window.reset(new QWindow);
        window->resize(64, 64);
        window->show();
    }
    const QString file = QString::fromLocal8Bit(argv[3]);
    QStringList steps;
    for (int i = 4; i < argc; ++i)
        steps << QString::fromLocal8Bit(argv[i]);

    // With a zero delay, the lambda runs once exec has started the loop, so every step happens
    // inside an event handler, as a page's Continue does.
    QTimer::singleShot(0, app.get(), [&] {
        // Makes sure the configuration directory exists, so createSettings has somewhere to put
        // the file.
        settings->checkForDirectory();
        settings->createSettings(file);
        settings->beginGroup("AccountSettings");
        // The non-ASCII name is checked by the parent in the escaped form that QSettings writes to
        // the file.
        settings->setValue("AccountName", QStringLiteral("Zoë Ann"));
        settings->setValue("VNCCheck", 2);
        settings->endGroup();
        // Steps run in order within this one handler, so no step waits for another turn of the
        // loop unless it queues something itself.
        for (const QString &step : steps) {
            if (step == "destroy") {
                // Drops the open file while the answers above are still pending.
                settings->destroySettings();
            } else if (step == "reopen") {
                // A second file with a value of its own; the parent checks that it holds exactly
                // that value and nothing of the first file's groups.
                settings->createSettings("second.ini");
                settings->setValue("MachineSettings/DHCPCheck", 2);
            } else if (step == "updateLastUsed") {
                settings->updateLastUsed();
            } else if (step == "quit") {
                QCoreApplication::quit();
            } else if (step == "queued-quit") {
                // The quit is posted, so the loop turns once more before it ends.
                QMetaObject::invokeMethod(app.get(), &QCoreApplication::quit, Qt::QueuedConnection);
            } else if (step == "close") {
                // Used only by the gui rows, where closing the last window ends the loop.
                window->close();
            } else if (step == "stop-now") {
                ::_exit(0);
            } else {
                // Reported on stderr and ended with code 2, so the parent's failure message names
                // the bad step.
                std::fprintf(stderr, "unknown step %s\n", qPrintable(step));
                ::_exit(2);
            }
        }
    });
    // The loop's exit code becomes the child's, which the parent requires to be 0.
    return app->exec();
}

// Here argv[0] is --child. The minimum counts are: print needs only the mode, so it may print no
// texts; read needs a file; answer needs the application kind and a file.
int childMain(int argc, char **argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "print") == 0)
        return childPrint(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "read") == 0)
        return childRead(argc, argv);
    if (argc >= 4 && qstrcmp(argv[1], "answer") == 0)
        return childAnswer(argc, argv);
    // Any other mode, or too few arguments, ends the child with code 2.
    std::fprintf(stderr, "bad child arguments\n");
    return 2;
}

} // namespace

// init gives each test an emptied configuration directory and a new Settings; cleanup drops the
// open file and puts HOME back.
class TestStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noFileOpenValueIsMinusOne_data();
    void noFileOpenValueIsMinusOne();
    void noFileOpenLeavesNoTrace_data();
    void noFileOpenLeavesNoTrace();
    void newFileAppearsOnlyAfterAWrite();
    void existingFileIsBackedUp_data();
    void existingFileIsBackedUp();
    void locationGivesOnlyTheName_data();
    void locationGivesOnlyTheName();
    void secondCreateIsIgnored();
    void updateLastUsedCopiesTheSyncedFile_data();
    void updateLastUsedCopiesTheSyncedFile();
    void updateLastUsedWithLastUsedOpen();
    void destroyRightAfterSetValueKeepsTheValue();
    void printWritesTheLineAndFlushes_data();
    void printWritesTheLineAndFlushes();
    void checkForDirectory_data();
    void checkForDirectory();
    void textColorRoundTrip();
    void machineAndAccountGroupsMatchGoldenFile();
    void noAnswerLostWhenTheProcessEnds_data();
    void noAnswerLostWhenTheProcessEnds();

private:
    // The Settings under test, replaced in every init.
    std::unique_ptr<Settings> s;
    // HOME as it was at init, restored in cleanup because one checkForDirectory row points it
    // somewhere that does not exist.
    QByteArray home;
};

void TestStore::init()
{
    home = qgetenv("HOME");
    // Wiped before every test, so files left by an earlier test cannot feed a later one.
    QDir(configDir()).removeRecursively();
    QFile::remove(configDir()); // where a test left a file in its place
    // Made after the wipe, so nothing from the folder can be opened before the test starts.
    s.reset(new Settings());
}

void TestStore::cleanup()
{
    // Dropping the open file writes what a test left pending, before the next
    // test wipes the folder, so nothing written late lands in another test.
    s->destroySettings();
    s.reset();
    // Restored after the Settings is gone, so the drop still runs under the home the test used.
    qputenv("HOME", home);
}

// With no file open, every default, including -1, an invalid variant and an empty text, must give
// way to the integer -1.
void TestStore::noFileOpenValueIsMinusOne_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<bool>("shortForm");

    QTest::newRow("empty text default") << "AccountSettings/AccountName" << QVariant("") << false;
    QTest::newRow("integer default") << "MachineSettings/DHCPCheck" << QVariant(2) << false;
    QTest::newRow("minus one as default") << "x" << QVariant(-1) << false;
    QTest::newRow("invalid default") << "x" << QVariant() << false;
    // Calls the one-argument form by name, which works only if it is invokable through the
    // meta-object.
    QTest::newRow("short form through the meta-object")
        << "AccountSettings/AccountName" << QVariant() << true;
}

void TestStore::noFileOpenValueIsMinusOne()
{
    QFETCH(QString, key);
    QFETCH(QVariant, defaultValue);
    QFETCH(bool, shortForm);

    // The same key exists in a file that is not open: it must not be read.
    QVERIFY(writeFile(configFile("lastused.ini"), "[AccountSettings]\nAccountName=x\n"));

    QVariant v;
    if (shortForm)
        QVERIFY(QMetaObject::invokeMethod(s.get(), "value", Q_RETURN_ARG(QVariant, v),
                                          Q_ARG(QString, key)));
    else
        v = s->value(key, defaultValue);
    // The type is checked as well, so a text "-1" or a double would not pass.
    QCOMPARE(v.userType(), int(QMetaType::Int));
    QCOMPARE(v.toInt(), -1);
}

void TestStore::noFileOpenLeavesNoTrace_data()
{
    QTest::addColumn<bool>("dirExists");
    QTest::newRow("no configuration directory") << false;
    QTest::newRow("empty configuration directory") << true;
}

void TestStore::noFileOpenLeavesNoTrace()
{
    QFETCH(bool, dirExists);
    if (dirExists)
        QVERIFY(QDir().mkpath(configDir()));
    // Snapshots of the home and XDG config folders, so any file or folder created by the calls
    // below shows up as a difference.
    const QStringList homeBefore = tree(QDir::homePath());
    const QStringList xdgBefore = tree(qEnvironmentVariable("XDG_CONFIG_HOME"));

    // With nothing open, every call here must do nothing: setValue, an unbalanced extra endGroup,
    // sync, updateLastUsed and destroySettings.
    s->setValue("k", 1);
    s->beginGroup("Stale");
    s->setValue("k", 2);
    s->sync();
    s->updateLastUsed();
    s->endGroup();
    s->endGroup();
    s->destroySettings();
    s->beginGroup("Stale"); // left open on purpose
    // Lets the event loop run, so any write that is deferred to it would happen before the
    // comparison.
    QTest::qWait(50);

    QCOMPARE(tree(QDir::homePath()), homeBefore);
    QCOMPARE(tree(qEnvironmentVariable("XDG_CONFIG_HOME")), xdgBefore);
    QCOMPARE(SettingsProbe::settingsFile(*s), QString());

    // Neither the group nor a value set before reaches a file opened later.
    QVERIFY(QDir().mkpath(configDir()));
    s->createSettings("fresh.ini");
    // The group begun while no file was open is not carried over to the new file.
    QCOMPARE(SettingsProbe::openFile(*s)->group(), QString());
    QCOMPARE(s->value("k"), QVariant());
    s->setValue("k", 5);
    s->sync();
    // Only the key set after opening exists; the earlier Stale/k and k values were never stored
    // anywhere.
    QCOMPARE(SettingsProbe::openFile(*s)->allKeys(), QStringList{"k"});
    // Keys outside any group land under [General] in QSettings' ini form.
    QCOMPARE(readFile(configFile("fresh.ini")), QByteArray("[General]\nk=5\n"));
    // The earlier updateLastUsed with nothing open made no last-used copy.
    QVERIFY(!QFileInfo::exists(configFile("lastused.ini")));
}

void TestStore::newFileAppearsOnlyAfterAWrite()
{
    s->checkForDirectory();
    s->createSettings("new.ini");
    // Even after the loop has had time to run, merely opening the file creates nothing on disk.
    QTest::qWait(50);
    QCOMPARE(tree(configDir()), QStringList());
    // Once a file is open, a missing key gives the caller's default, unlike the -1 seen with no
    // file open.
    QCOMPARE(s->value("MachineSettings/DHCPCheck", 0), QVariant(0));

    // As the machine page's Continue does it.
    s->beginGroup("MachineSettings");
    s->setValue("InstallationLocation", 1);
    s->setValue("DHCPCheck", 2);
    s->endGroup();
    // setValue alone does not touch the disk; QTRY_VERIFY then spins the event loop until the file
    // appears.
    QCOMPARE(tree(configDir()), QStringList()); // only the event loop writes it
    QTRY_VERIFY(QFileInfo::exists(configFile("new.ini")));
    // A file that did not exist before it was opened gets no backup.
    QCOMPARE(tree(configDir()), QStringList{"new.ini"}); // still no backup

    const QByteArray text = readFile(configFile("new.ini"));
    QVERIFY2(text.startsWith("[MachineSettings]\n"), text);
    QVERIFY2(text.contains("\nInstallationLocation=1\n"), text);
    QVERIFY2(text.contains("\nDHCPCheck=2\n"), text);

    // Set in this run: numbers. Read by a later run: texts.
    QCOMPARE(s->value("MachineSettings/DHCPCheck", 0).userType(), int(QMetaType::Int));
    // The ini file stores text, so a fresh process reads "1" and "2" back as QString, and the
    // missing key as "invalid" with empty text.
    const ChildResult r = runChild({"read", "new.ini", "MachineSettings/InstallationLocation",
                                    "MachineSettings/DHCPCheck", "MachineSettings/Missing"});
    QVERIFY2(r.exitCode == 0, r.err);
    QCOMPARE(r.out, QByteArray("QString:1\nQString:2\ninvalid:\n"));
}

// A backup is named by chopping the last four characters of the name and appending "-backup.ini":
// "machine.conf" becomes "machine." plus the suffix, and "machine01" becomes "machi" plus the
// suffix.
void TestStore::existingFileIsBackedUp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("backup");
    QTest::addColumn<bool>("olderBackup");

    QTest::newRow("plain name") << "machine.ini"
                                << "machine-backup.ini" << false;
    QTest::newRow("older backup replaced") << "machine.ini"
                                           << "machine-backup.ini" << true;
    QTest::newRow("last-used file") << "lastused.ini"
                                    << "lastused-backup.ini" << true;
    QTest::newRow("other extension loses four characters") << "machine.conf"
                                                           << "machine.-backup.ini" << false;
    QTest::newRow("no extension loses four characters") << "machine01"
                                                        << "machi-backup.ini" << false;
}

void TestStore::existingFileIsBackedUp()
{
    QFETCH(QString, name);
    QFETCH(QString, backup);
    QFETCH(bool, olderBackup);

    // Written by hand, in a shape QSettings would not write itself, so that
    // only a byte copy gives the same bytes.
    const QByteArray original = "; kept as written\n[MachineSettings]\nDHCPCheck = 2\n";
    QVERIFY(writeFile(configFile(name), original));
    if (olderBackup)
        QVERIFY(writeFile(configFile(backup), QByteArray(400, 'o')));

    s->createSettings(name);
    QCOMPARE(readFile(configFile(backup)), original);
    // Opening copies the file but does not rewrite it.
    QCOMPARE(readFile(configFile(name)), original);
    // A value read from a file comes back as text, "2", not as an integer.
    QCOMPARE(s->value("MachineSettings/DHCPCheck", 0), QVariant("2"));

    // The backup keeps what the file held when it was opened.
    s->setValue("MachineSettings/DHCPCheck", 0);
    s->sync();
    QVERIFY(readFile(configFile(name)).contains("DHCPCheck=0"));
    QCOMPARE(readFile(configFile(backup)), original);
    QStringList expectedTree{name, backup};
    expectedTree.sort();
    // No file other than the original and its backup appears.
    QCOMPARE(tree(configDir()), expectedTree);
}

// @ROOT@ and @HOME@ are replaced at run time with the isolated root and the home path.
void TestStore::locationGivesOnlyTheName_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("name");

    QTest::newRow("no slash") << "plain.ini"
                              << "plain.ini";
    QTest::newRow("another directory") << "@ROOT@/elsewhere/other.ini"
                                       << "other.ini";
    QTest::newRow("relative directory") << "sub/dir/rel.ini"
                                        << "rel.ini";
    QTest::newRow("file URL") << "file://@ROOT@/elsewhere/url.ini"
                              << "url.ini";
    QTest::newRow("the configuration directory") << "@HOME@/pontrel_installer_config/same.ini"
                                                 << "same.ini";
}

void TestStore::locationGivesOnlyTheName()
{
    QFETCH(QString, location);
    QFETCH(QString, name);

    // The isolated root given to the test by its environment.
    const QString root = qEnvironmentVariable("PONTREL_TEST_ROOT");
    location.replace("@ROOT@", root).replace("@HOME@", QDir::homePath());
    QVERIFY(writeFile(configFile(name), "[G]\nk=config directory\n"));
    // A file at the named place itself, which must be neither read nor backed up.
    const QString named = location.startsWith("file://") ? location.mid(7)
                          : QDir::isRelativePath(location)
                              ? QDir::currentPath() + QLatin1Char('/') + location
                              : location;
    // False only for the configuration-directory row, where the named place and the config copy
    // are the same file.
    const bool elsewhere = named != configFile(name);
    if (elsewhere)
        QVERIFY(writeFile(named, "[G]\nk=elsewhere\n"));
    const QStringList namedDirBefore = tree(QFileInfo(named).path());

    s->createSettings(location);
    // Whatever the location, only its last component counts, and the file is looked up in the
    // configuration directory.
    QCOMPARE(SettingsProbe::settingsFile(*s), configFile(name));
    QCOMPARE(s->value("G/k"), QVariant("config directory"));
    // For example, "rel.ini" chopped by four characters gives "rel", so the backup is
    // "rel-backup.ini", made in the configuration directory.
    QVERIFY(QFileInfo::exists(configFile(name.chopped(4) + "-backup.ini")));
    if (elsewhere) {
        // Nothing is written beside the named file, not even a backup.
        QCOMPARE(tree(QFileInfo(named).path()), namedDirBefore);
        QCOMPARE(readFile(named), QByteArray("[G]\nk=elsewhere\n"));
    }
}

void TestStore::secondCreateIsIgnored()
{
    QVERIFY(writeFile(configFile("first.ini"), "[G]\nk=first\n"));
    QVERIFY(writeFile(configFile("second.ini"), "[G]\nk=second\n"));
    s->createSettings("first.ini");
    // Kept so the next checks can tell whether the same QSettings object is still the one open.
    QSettings *const opened = SettingsProbe::openFile(*s);
    // Removed so that any backup made by the two later calls would show up in the final tree.
    QVERIFY(QFile::remove(configFile("first-backup.ini")));

    // While a file is open, both calls do nothing, even the one naming the same file again.
    s->createSettings("second.ini");
    s->createSettings("first.ini");

    QCOMPARE(SettingsProbe::openFile(*s), opened);
    QCOMPARE(SettingsProbe::settingsFile(*s), configFile("first.ini"));
    QCOMPARE(s->value("G/k"), QVariant("first"));
    // Neither ignored call made a backup.
    QCOMPARE(tree(configDir()), QStringList({"first.ini", "second.ini"}));
}

void TestStore::updateLastUsedCopiesTheSyncedFile_data()
{
    QTest::addColumn<bool>("lastUsedExisted");
    QTest::newRow("no last-used file yet") << false;
    QTest::newRow("older last-used file replaced") << true;
}

void TestStore::updateLastUsedCopiesTheSyncedFile()
{
    QFETCH(bool, lastUsedExisted);
    QVERIFY(writeFile(configFile("machine.ini"), "[MachineSettings]\nDHCPCheck=0\n"));
    if (lastUsedExisted)
        QVERIFY(writeFile(configFile("lastused.ini"), QByteArray(400, 'o')));

    s->createSettings("machine.ini");
    s->beginGroup("AccountSettings");
    s->setValue("AccountName", "op");
    s->setValue("VNCCheck", 2);
    s->endGroup();
    s->updateLastUsed(); // no event loop in between: only the sync can have written

    const QByteArray text = readFile(configFile("machine.ini"));
    // The pending account values were written by a sync inside updateLastUsed.
    QVERIFY2(text.contains("[AccountSettings]\nAccountName=op\nVNCCheck=2\n"), text);
    QVERIFY2(text.contains("[MachineSettings]\nDHCPCheck=0\n"), text);
    // The last-used file is a byte-for-byte copy of the file just synced.
    QCOMPARE(readFile(configFile("lastused.ini")), text);
    // Replacing the last-used file does not back up its old contents.
    QVERIFY(!QFileInfo::exists(configFile("lastused-backup.ini")));
}

void TestStore::updateLastUsedWithLastUsedOpen()
{
    const QByteArray original = "[MachineSettings]\nDHCPCheck=0\n";
    QVERIFY(writeFile(configFile("lastused.ini"), original));

    // The configuration page opens it by its full path.
    s->createSettings(configFile("lastused.ini"));
    s->beginGroup("AccountSettings");
    s->setValue("AccountName", "op");
    s->endGroup();
    s->updateLastUsed();

    // With the last-used file itself open, updateLastUsed neither syncs nor copies it.
    QCOMPARE(readFile(configFile("lastused.ini")), original); // no sync
    // This backup came from opening the file, before any value was set.
    QCOMPARE(readFile(configFile("lastused-backup.ini")), original);
    QCOMPARE(tree(configDir()), QStringList({"lastused-backup.ini", "lastused.ini"}));
    // The pending value is still written later, once the event loop runs.
    QTRY_VERIFY(
        readFile(configFile("lastused.ini")).contains("[AccountSettings]\nAccountName=op\n"));
}

void TestStore::destroyRightAfterSetValueKeepsTheValue()
{
    s->checkForDirectory();
    s->createSettings("dropped.ini");
    s->setValue("MachineSettings/DHCPCheck", 2);
    // Dropped with the value still pending.
    s->destroySettings();

    // After the drop, reads behave as if no file had ever been opened.
    QCOMPARE(s->value("MachineSettings/DHCPCheck", 0), QVariant(-1));
    QCOMPARE(SettingsProbe::openFile(*s), nullptr);
    // The file name is kept even though the file itself is closed.
    QCOMPARE(SettingsProbe::settingsFile(*s), configFile("dropped.ini"));
    // The dropped value still reaches the file.
    QTRY_COMPARE(readFile(configFile("dropped.ini")),
                 QByteArray("[MachineSettings]\nDHCPCheck=2\n"));

    // Another file can be opened afterwards, and reads what was kept.
    s->createSettings("dropped.ini");
    // Read back from the file, the value comes back as text.
    QCOMPARE(s->value("MachineSettings/DHCPCheck"), QVariant("2"));
}

// Each text is expected as its line and a newline, followed by the child's mark: {"first", "", "
// third  "} gives "first\n|\n|  third  \n|", so an empty text is a bare newline and spaces are
// kept. The non-ASCII row expects the UTF-8 bytes of its text.
void TestStore::printWritesTheLineAndFlushes_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty text") << QStringList{""} << QByteArray("\n|");
    QTest::newRow("command line") << QStringList{"cp -f a 'b c'"} << QByteArray("cp -f a 'b c'\n|");
    QTest::newRow("non-ASCII") << QStringList{"Zoë 日本"}
                               << QByteArray("Zo\xc3\xab \xe6\x97\xa5\xe6\x9c\xac\n|");
    QTest::newRow("several lines")
        << QStringList{"first", "", "  third  "} << QByteArray("first\n|\n|  third  \n|");
}

void TestStore::printWritesTheLineAndFlushes()
{
    QFETCH(QStringList, texts);
    QFETCH(QByteArray, expected);
    // The child's _exit flushes nothing, so every byte here had to be written by print itself.
    const ChildResult r = runChild(QStringList{"print"} + texts);
    QVERIFY2(r.exitCode == 0, r.err);
    QCOMPARE(r.out, expected);
}

void TestStore::checkForDirectory_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("directory missing") << "missing";
    QTest::newRow("directory exists") << "exists";
    QTest::newRow("home missing") << "no home";
    QTest::newRow("regular file in its place") << "file";
}

void TestStore::checkForDirectory()
{
    QFETCH(QString, situation);
    // HOME lies at "home" under this root, which is why the missing row expects
    // "home/pontrel_installer_config".
    const QString root = qEnvironmentVariable("PONTREL_TEST_ROOT");
    if (situation == "exists")
        QVERIFY(writeFile(configFile("machine.ini"), "[G]\nk=1\n"));
    if (situation == "file")
        QVERIFY(writeFile(configDir(), "not a directory"));
    if (situation == "no home")
        qputenv("HOME", QFile::encodeName(root + "/gone/home"));
    const QStringList rootBefore = tree(root);

    s->checkForDirectory();

    if (situation == "missing") {
        QVERIFY(QFileInfo(configDir()).isDir());
        // Exactly one new entry, the configuration directory, and nothing else under the root.
        QStringList expected = QStringList(rootBefore) << "home/pontrel_installer_config";
        expected.sort();
        QCOMPARE(tree(root), expected);
    } else if (situation == "exists") {
        QCOMPARE(tree(root), rootBefore);
        QCOMPARE(readFile(configFile("machine.ini")), QByteArray("[G]\nk=1\n"));
    } else {
        QCOMPARE(tree(root), rootBefore);
        if (situation == "file")
            QCOMPARE(readFile(configDir()), QByteArray("not a directory"));
    }
}

void TestStore::textColorRoundTrip()
{
    // The colour starts empty, and any text is returned as set, including an empty one and one
    // that is not a colour.
    QCOMPARE(s->getTextColor(), QString());
    for (const QString &color :
         QStringList{"#ff0000", "#80123456", "", "not a colour, ü", "black"}) {
        s->setTextColor(color);
        QCOMPARE(s->getTextColor(), color);
    }
    // Colours are not stored under the home.
    QCOMPARE(tree(QDir::homePath()), QStringList());
}

void TestStore::machineAndAccountGroupsMatchGoldenFile()
{
    s->checkForDirectory();
    s->createSettings("machine-account.ini");
    s->beginGroup("MachineSettings");
    s->setValue("InstallationLocation", 1);
    s->setValue("DHCPCheck", 2);
    s->setValue("NvidiaCheck", 0);
    s->setValue("RocketCheck", 2);
    s->setValue("InfinityCheck", 0);
    s->endGroup();
    s->beginGroup("AccountSettings");
    s->setValue("AccountName", QStringLiteral("Jürgen de la Cruz 日本"));
    s->setValue("LogInAutoCheck", 0);
    s->setValue("ReqPasswordCheck", 2);
    s->setValue("VNCCheck", 2);
    s->endGroup();
    // The values are written by the event loop, so the test waits for the file before comparing.
    QTRY_VERIFY(QFileInfo::exists(configFile("machine-account.ini")));

    // Compared byte for byte with the expected file kept beside the tests.
    QCOMPARE(readFile(configFile("machine-account.ini")),
             readFile(PONTREL_TESTS_DIR "/golden/machine-account.ini"));

    // And a later run reads the name back unchanged.
    const ChildResult r = runChild({"read", "machine-account.ini", "AccountSettings/AccountName"});
    QVERIFY2(r.exitCode == 0, r.err);
    QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("QString:Jürgen de la Cruz 日本\n"));
}

// Each row is a way the process can end after the answers have been set, from a direct or queued
// quit, a closed window, an open last-used file or a dropped file.
void TestStore::noAnswerLostWhenTheProcessEnds_data()
{
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("core: quit from C++") << "core"
                                         << "answers.ini" << QStringList{"quit"};
    QTest::newRow("core: quit after the loop turns") << "core"
                                                     << "answers.ini" << QStringList{"queued-quit"};
    QTest::newRow("core: last-used file open, quit from C++")
        << "core"
        << "lastused.ini" << QStringList{"updateLastUsed", "quit"};
    QTest::newRow("core: dropped, then quit") << "core"
                                              << "answers.ini" << QStringList{"destroy", "quit"};
    QTest::newRow("core: dropped, another opened, then quit")
        << "core"
        << "answers.ini" << QStringList{"destroy", "reopen", "quit"};
    // _exit runs no cleanup and the loop never turns again, so this row passes only if
    // destroySettings writes the file before it returns.
    QTest::newRow("core: dropped file written at once")
        << "core"
        << "answers.ini" << QStringList{"destroy", "stop-now"};
    QTest::newRow("gui: quit from C++") << "gui"
                                        << "answers.ini" << QStringList{"quit"};
    QTest::newRow("gui: window closed") << "gui"
                                        << "answers.ini" << QStringList{"close"};
    QTest::newRow("gui: last-used file open, window closed")
        << "gui"
        << "lastused.ini" << QStringList{"updateLastUsed", "close"};
    QTest::newRow("gui: last-used file open, quit from C++")
        << "gui"
        << "lastused.ini" << QStringList{"updateLastUsed", "quit"};
}

void TestStore::noAnswerLostWhenTheProcessEnds()
{
    QFETCH(QString, app);
    QFETCH(QString, file);
    QFETCH(QStringList, steps);

    // The offscreen platform lets the GUI child open its window without a display.
    const ChildResult r =
        runChild(QStringList{"answer", app, file} + steps, {"QT_QPA_PLATFORM=offscreen"});
    // Exit code 0 means the loop ended on its own and no unknown step was met.
    QVERIFY2(r.exitCode == 0, r.err);

    const QByteArray text = readFile(configFile(file));
    // The name is matched in the escaped form that QSettings writes into the file.
    QVERIFY2(text.contains("[AccountSettings]\nAccountName=Zo\\xeb Ann\nVNCCheck=2\n"), text);
    // With reopen, the second file must hold its own value and none of the first file's groups.
    if (steps.contains("reopen"))
        QCOMPARE(readFile(configFile("second.ini")),
                 QByteArray("[MachineSettings]\nDHCPCheck=2\n"));
}

#include "testmain.h"

int main(int argc, char **argv)
{
    // Runs before the child branch, so child invocations get the same check as the parent.
    TestHarness::requireIsolation(argv[0], TestHarness::Needs::OwnHome);
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return childMain(argc - 1, argv + 1);
    // Only the parent makes its application object here; each child makes its own.
    QCoreApplication app(argc, argv);
    TestStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store.moc"
