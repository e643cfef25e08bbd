// Whole runs of the real executable, operated from outside as an operator
// would: clicks, typing and key presses at the X display, the window closed
// with a window manager's close request. Runs in a mount namespace of its own
// (isolate.sh --namespace): /opt/tmprpms holds the kickstart tests' pristine
// kickstart files and /sys/class/net is an empty folder, so the machine has
// neither eth0 nor eth1. The partition editor and the install script are the
// kickstart tests' stand-ins, which record how they were called. What a run
// prints and the kickstart file it leaves are compared with the kickstart
// tests' expected files for the same answers.

#include "pagelayout.h"
#include "testfiles.h"
#include "xoperator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <memory>

using namespace PageLayout;
using TestFiles::readFile;
using TestFiles::writeFile;

namespace {

const QString windowTitle = QStringLiteral("Pontrel Installer");
const QString dialogTitle = QStringLiteral("Please choose an existing or new settings file");
const QString fixtures = QStringLiteral(PONTREL_KICKSTART_FIXTURES);
const QString kickstartDir = QStringLiteral("/opt/tmprpms");
const QString wexmoorKs = QStringLiteral("/opt/tmprpms/pontrel-wexmoor-final.ks");
const QString tolliKs = QStringLiteral("/opt/tmprpms/pontrel-tolli-final.ks");
const QString runtimeDir = QStringLiteral("/tmp/runtime-pontrel_dev");

// Everything the shell would take for its own: command substitution in both
// forms, quotes, the escape character, and what sed takes for its own.
const QString vncPassword = QStringLiteral("q$(:>Kp8z)`:>Jr4`\"\\& /Zk 'w");
const QString accountPassword = QStringLiteral("Wq7 r#Lm");

QStringList lines(const QByteArray &text)
{
    return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// What a run prints and the kickstart file it leaves, as the kickstart tests
// expect them for the same answers (the name of their row's files).
QString expectedStdout(const QString &run)
{
    return QString::fromUtf8(readFile(fixtures + QStringLiteral("/stdout-%1.txt").arg(run)));
}

QByteArray expectedKickstart(const QString &run)
{
    return readFile(fixtures + QStringLiteral("/expected-%1.ks").arg(run));
}

const QByteArray firstRunLastUsed = "[AccountSettings]\n"
                                    "AccountName=tc-ann\n"
                                    "LogInAutoCheck=2\n"
                                    "ReqPasswordCheck=0\n"
                                    "VNCCheck=2\n"
                                    "\n"
                                    "[InstallSettings]\n"
                                    "AllDiskCheck=2\n"
                                    "BootloadCheck=0\n"
                                    "JournalingCheck=2\n"
                                    "PartitionCheck=2\n"
                                    "\n"
                                    "[MachineSettings]\n"
                                    "DHCPCheck=0\n"
                                    "InfinityCheck=2\n"
                                    "InstallationLocation=1\n"
                                    "NvidiaCheck=2\n"
                                    "RocketCheck=0\n";

// A complete set of answers for runs that continue from the file: Tollivant,
// DHCP, partitioning by hand, a boot-loader line and automatic log-in.
const QByteArray manualLastUsed = "[AccountSettings]\n"
                                  "AccountName=mo\n"
                                  "LogInAutoCheck=2\n"
                                  "ReqPasswordCheck=0\n"
                                  "VNCCheck=0\n"
                                  "\n"
                                  "[InstallSettings]\n"
                                  "AllDiskCheck=0\n"
                                  "BootloadCheck=0\n"
                                  "JournalingCheck=0\n"
                                  "PartitionCheck=0\n"
                                  "\n"
                                  "[MachineSettings]\n"
                                  "DHCPCheck=2\n"
                                  "InfinityCheck=0\n"
                                  "InstallationLocation=2\n"
                                  "NvidiaCheck=0\n"
                                  "RocketCheck=0\n";

// Every four characters in a row of the secret: a text that holds any of them
// holds part of the secret.
QStringList partsOf(const QString &secret)
{
    QStringList parts;
    for (int i = 0; i + 4 <= secret.size(); ++i)
        parts << secret.mid(i, 4);
    return parts;
}

QString firstPartIn(const QByteArray &text, const QString &secret)
{
    for (const QString &part : partsOf(secret))
        if (text.contains(part.toUtf8()))
            return part;
    return {};
}

// Dark pixels in a band of the picture: the leftmost and rightmost, or an
// empty rectangle when there are none.
QRect darkIn(const QImage &image, const QRect &band)
{
    int left = INT_MAX;
    int right = -1;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    return right < 0 ? QRect() : QRect(left, band.top(), right - left + 1, band.height());
}

// A page that has slid all the way in shows its bold title centred 120 px
// above the window's centre, alone in its band.
bool pageArrived(const QImage &page)
{
    const QRect title = darkIn(page, QRect(0, 105, windowWidth, 30));
    return title.isValid() && qAbs(title.center().x() - windowWidth / 2) <= 4;
}

// The file dialog has listed the folder's files: text in the given rows.
bool dialogListed(const QImage &dialog, int rows)
{
    const QPoint last = FileDialog::fileRow(rows - 1);
    return dialog.height() > last.y() + 10 &&
           darkIn(dialog, QRect(last.x() - 20, last.y() - 6, 60, 12)).isValid();
}

// One operator's machine: a home, a working directory with the install
// script, a search path with the partition editor first, and a record of what
// the stand-ins were asked to do. The executable may be started several times
// on it.
class Machine
{
public:
    explicit Machine(XOperator &x) : x(x)
    {
        home = dir.path() + QStringLiteral("/home");
        work = dir.path() + QStringLiteral("/work");
        bin = dir.path() + QStringLiteral("/bin");
        record = dir.path() + QStringLiteral("/record");
        callerRuntime = dir.path() + QStringLiteral("/caller-runtime");
        for (const QString &d : {home, work, bin, record, callerRuntime, configDir()})
            QDir().mkpath(d);
        QFile::setPermissions(callerRuntime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        TestFiles::copyExecutable(fixtures + QStringLiteral("/bin/gparted"),
                                  bin + QStringLiteral("/gparted"));
        TestFiles::copyExecutable(fixtures + QStringLiteral("/pontrelinst.sh"),
                                  work + QStringLiteral("/pontrelinst.sh"));
    }

    ~Machine()
    {
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    QString configDir() const { return TestFiles::configDir(home); }
    QString configFile(const QString &name) const { return TestFiles::configFile(name, home); }

    // Fresh kickstart fixtures and an empty record before each start.
    static bool resetKickstarts()
    {
        QDir ks(kickstartDir);
        for (const QString &name : ks.entryList(QDir::Files))
            ks.remove(name);
        for (const QString &name : {QStringLiteral("pontrel-wexmoor-final.ks.orig"),
                                    QStringLiteral("pontrel-tolli-final.ks.orig")})
            if (!QFile::copy(fixtures + QLatin1Char('/') + name, ks.filePath(name)))
                return false;
        return true;
    }

    // Starts the executable and waits for its window. `env` adds to or, with
    // an empty value in `unset`, removes from the caller's environment.
    bool start(const QProcessEnvironment &extra = {}, const QStringList &unset = {},
               const QString &workingDir = {})
    {
        if (!launch(extra, unset, workingDir))
            return false;
        window = x.waitForWindow(windowTitle);
        if (!window)
            return false;
        shown = x.settled(window);
        return !shown.isNull();
    }

    // Starts the executable, through `wrapper` (a command that takes the
    // program and runs it) when one is given, without waiting for a window.
    bool launch(const QProcessEnvironment &extra = {}, const QStringList &unset = {},
                const QString &workingDir = {}, const QStringList &wrapper = {})
    {
        if (!resetKickstarts())
            return false;
        QFile::remove(callLog());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), callerRuntime);
        env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value("PATH"));
        env.insert(QStringLiteral("PONTREL_FAKE_DIR"), record);
        env.remove(QStringLiteral("QT_QUICK_CONTROLS_STYLE"));
        for (const QString &key : extra.keys())
            env.insert(key, extra.value(key));
        for (const QString &key : unset)
            env.remove(key);

        process.reset(new QProcess);
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(workingDir.isEmpty() ? work : workingDir);
        if (wrapper.isEmpty())
            process->start(QStringLiteral(PONTREL_INSTALLER), QStringList());
        else
            process->start(wrapper.first(), wrapper.mid(1) << QStringLiteral(PONTREL_INSTALLER));
        return process->waitForStarted(10000);
    }

    // Waits for the process to end; false when it does not end in time.
    bool finish(int timeoutMs = 30000)
    {
        if (!process->waitForFinished(timeoutMs))
            return false;
        out = process->readAllStandardOutput();
        err = process->readAllStandardError();
        exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        return true;
    }

    // What the stand-ins were asked to do; they only write the log when called.
    QString callLog() const { return record + QStringLiteral("/calls.log"); }
    QStringList calls() const { return lines(readFile(callLog())); }

    // Presses a button that replaces the page, and waits until the new page
    // holds still.
    bool press(QPoint button)
    {
        x.moveTo(button);
        const QImage before = x.grab(window);
        x.click(button);
        shown = x.changedFrom(window, before.isNull() ? shown : before, 15000, pageArrived);
        return !shown.isNull();
    }

    void fill(QPoint field, const QString &text)
    {
        x.click(field);
        x.key({QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
        x.type(text);
    }

    // Opens the location list and walks down to the entry: 1 Wexmoor Inc., 2 Tollivant.
    void chooseLocation(int index)
    {
        x.click(MachinePage::location);
        x.settled(window);
        QStringList keys;
        for (int i = 0; i < index; ++i)
            keys << QStringLiteral("Down");
        keys << QStringLiteral("Return");
        x.key(keys);
    }

    // The window as it stands with nothing under the pointer.
    QImage look()
    {
        x.moveTo(awayFromWindow);
        return x.settled(window);
    }

    XOperator &x;
    QTemporaryDir dir{qEnvironmentVariable("PONTREL_TEST_ROOT", QDir::tempPath()) +
                      QStringLiteral("/e2e.XXXXXX")};
    QString home, work, bin, record, callerRuntime;
    std::unique_ptr<QProcess> process;
    uint32_t window = 0;
    QImage shown;
    QByteArray out, err;
    int exitCode = -1;
};

// What the first run's operator sees on entering a page, where a field starts
// empty on every visit.
struct EntryLooks
{
    QImage hostnameField;
    QImage passwordField;
};

QImage fieldAt(const QImage &page, QPoint centre)
{
    // The fields are 160 x 30 or 40; their middle 120 x 20 holds any text.
    return page.copy(centre.x() - 60, centre.y() - 10, 120, 20);
}

// Two starts of the same program may differ by a colour step or two on glyph
// edges; typed text differs by far more.
bool sameLook(const QImage &a, const QImage &b)
{
    return a.size() == b.size() && XOperator::differingPixels(a, b, 8) == 0;
}

int pixelsOf(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                ++count;
    return count;
}

int otherThan(const QImage &image, const QRect &area, QRgb colour)
{
    return area.width() * area.height() - pixelsOf(image, area, colour);
}

void keepShot(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("PONTREL_E2E_SHOTS");
    if (!dir.isEmpty() && !image.isNull())
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class EndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void firstRun();
    void continueWithLastUsed();
    void chosenFile();
    void manualPartitioning();
    void unexpectedLocation();
    void closeOnEachPage_data();
    void closeOnEachPage();
    void runtimeDirectory_data();
    void runtimeDirectory();
    void sameWindow_data();
    void sameWindow();
    void missingModule();

private:
    void walkFirstRun(Machine &m, EntryLooks *looks);
    void verifyFirstRunResults(Machine &m);
    void continueToTheEnd(Machine &m, const QString &host, bool vnc);

    std::unique_ptr<XOperator> x;
};

void EndToEnd::initTestCase()
{
    x.reset(new XOperator);
    if (!x->connected())
        QSKIP("no X display: run under isolate.sh --gui");
    if (!QFileInfo(kickstartDir).isDir() || !QFileInfo(kickstartDir).isWritable())
        QSKIP("no /opt/tmprpms of its own: run under isolate.sh --namespace");
    // The network lines depend on the devices: this must be the empty test folder.
    QVERIFY2(QDir(QStringLiteral("/sys/class/net"))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                 .isEmpty(),
             "/sys/class/net is not the empty test folder");
    QVERIFY(QFileInfo(QStringLiteral(PONTREL_INSTALLER)).isExecutable());
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")}), 0);
}

// Every page answered from a fresh home: Wexmoor Inc., static network, default
// partitions on the whole disk, journaling off, no boot loader, automatic
// log-in and VNC with the hostile password.
void EndToEnd::walkFirstRun(Machine &m, EntryLooks *looks)
{
    XOperator &op = *x;
    QVERIFY(m.start());
    QVERIFY(m.press(MainView::continueButton));

    if (looks)
        looks->hostnameField = fieldAt(m.look(), MachinePage::hostname);
    m.chooseLocation(1);
    m.fill(MachinePage::hostname, QStringLiteral("cell-07.lab"));
    op.click(MachinePage::nvidia);
    op.click(MachinePage::infinity);
    QVERIFY(m.press(MachinePage::continueButton));

    op.click(InstallPage::partition);
    op.click(InstallPage::allDisk);
    op.click(InstallPage::journaling);
    QVERIFY(m.press(InstallPage::continueButton));

    if (looks)
        looks->passwordField = fieldAt(m.look(), AccountPage::password);
    m.fill(AccountPage::name, QStringLiteral("tc-ann"));
    m.fill(AccountPage::password, accountPassword);
    op.click(AccountPage::logInAutomatically);
    op.click(AccountPage::vnc);
    m.fill(AccountPage::vncPassword, vncPassword);
    op.settled(m.window);
    op.click(AccountPage::continueButton);
    QVERIFY(m.finish());
}

void EndToEnd::verifyFirstRunResults(Machine &m)
{
    QCOMPARE(m.exitCode, 0);
    QCOMPARE(QString::fromUtf8(m.out), expectedStdout(QStringLiteral("wexmoor-static-no-devices")));
    QCOMPARE(readFile(wexmoorKs), expectedKickstart(QStringLiteral("wexmoor-static-no-devices")));
    QCOMPARE(readFile(m.configFile(QStringLiteral("lastused.ini"))), firstRunLastUsed);
    QCOMPARE(m.calls(),
             QStringList{
                 QStringLiteral("pontrelinst.sh [1] runtime=%1 cwd=%2").arg(runtimeDir, m.work)});

    // The password reached the kickstart file as text and nothing else: the
    // shell ran none of it.
    QVERIFY(!QFileInfo::exists(m.work + QStringLiteral("/Kp8z")));
    QVERIFY(!QFileInfo::exists(m.work + QStringLiteral("/Jr4")));

    for (const QString &secret : {vncPassword, accountPassword}) {
        QString part = firstPartIn(m.out, secret);
        QVERIFY2(part.isEmpty(), qPrintable(QStringLiteral("stdout holds ") + part));
        part = firstPartIn(m.err, secret);
        QVERIFY2(part.isEmpty(), qPrintable(QStringLiteral("stderr holds ") + part));
        QDirIterator it(m.home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            part = firstPartIn(readFile(file), secret);
            QVERIFY2(part.isEmpty(), qPrintable(file + QStringLiteral(" holds ") + part));
        }
    }
}

void EndToEnd::firstRun()
{
    Machine m(*x);
    walkFirstRun(m, nullptr);
    if (QTest::currentTestFailed())
        return;
    verifyFirstRunResults(m);
    // A file that did not exist when it was opened has no backup.
    QVERIFY(!QFileInfo::exists(m.configFile(QStringLiteral("lastused-backup.ini"))));
}

// Types only what is never stored (host name and passwords) and takes every
// other answer as the pages offer it.
void EndToEnd::continueToTheEnd(Machine &m, const QString &host, bool vnc)
{
    QVERIFY(m.press(MainView::continueButton));
    m.fill(MachinePage::hostname, host);
    QVERIFY(m.press(MachinePage::continueButton));
    QVERIFY(m.press(InstallPage::continueButton));
    m.fill(AccountPage::password, accountPassword);
    if (vnc)
        m.fill(AccountPage::vncPassword, vncPassword);
    x->settled(m.window);
    x->click(AccountPage::continueButton);
    QVERIFY(m.finish());
}

void EndToEnd::continueWithLastUsed()
{
    Machine m(*x);
    EntryLooks first;
    walkFirstRun(m, &first);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m.exitCode, 0);
    const QByteArray firstLastUsed = readFile(m.configFile(QStringLiteral("lastused.ini")));

    // The second run: the same host name and passwords typed, nothing else
    // touched, so it must come out exactly as the first.
    QVERIFY(m.start());
    QVERIFY(m.press(MainView::continueButton));
    const QImage machinePage = m.look();
    keepShot(machinePage, QStringLiteral("continue-machine"));
    QVERIFY2(sameLook(fieldAt(machinePage, MachinePage::hostname), first.hostnameField),
             "the host name does not start empty");
    m.fill(MachinePage::hostname, QStringLiteral("cell-07.lab"));
    QVERIFY(m.press(MachinePage::continueButton));
    QVERIFY(m.press(InstallPage::continueButton));
    const QImage accountPage = m.look();
    keepShot(accountPage, QStringLiteral("continue-account"));
    QVERIFY2(sameLook(fieldAt(accountPage, AccountPage::password), first.passwordField),
             "the account password does not start empty");
    // A VNC password left over would be typed onto, and show in the kickstart file.
    m.fill(AccountPage::password, accountPassword);
    x->click(AccountPage::vncPassword);
    x->type(vncPassword);
    x->settled(m.window);
    x->click(AccountPage::continueButton);
    QVERIFY(m.finish());

    verifyFirstRunResults(m);
    QCOMPARE(readFile(m.configFile(QStringLiteral("lastused-backup.ini"))), firstLastUsed);
}

void EndToEnd::chosenFile()
{
    Machine m(*x);
    // Written by hand: keys out of order, one key missing, so that the file
    // the program writes back differs from the one it opened.
    const QByteArray original = "[MachineSettings]\n"
                                "InstallationLocation=2\n"
                                "DHCPCheck=2\n"
                                "RocketCheck=2\n"
                                "\n"
                                "[InstallSettings]\n"
                                "PartitionCheck=2\n"
                                "BootloadCheck=2\n"
                                "\n"
                                "[AccountSettings]\n"
                                "AccountName=bea\n"
                                "ReqPasswordCheck=2\n";
    const QString chosen = m.configFile(QStringLiteral("cell-b.ini"));
    QVERIFY(writeFile(chosen, original));
    QVERIFY(writeFile(m.configFile(QStringLiteral("lastused.ini")), manualLastUsed));
    QVERIFY(writeFile(m.configFile(QStringLiteral("cell-b-backup.ini")), "stale\n"));

    QVERIFY(m.start());
    x->click(MainView::loadButton);
    const uint32_t dialog = x->waitForWindow(dialogTitle);
    QVERIFY(dialog);
    const QImage under = m.shown.copy(QRect(QPoint(0, 0), x->grab(dialog).size()));
    const QImage listed = x->changedFrom(dialog, under, 15000,
                                         [](const QImage &shot) { return dialogListed(shot, 3); });
    keepShot(listed, QStringLiteral("file-dialog"));
    QVERIFY(!listed.isNull());
    // The folder lists cell-b-backup.ini, cell-b.ini and lastused.ini, by name.
    x->doubleClick(FileDialog::fileRow(1));
    QVERIFY(x->waitForNoWindow(dialogTitle));
    m.shown = x->settled(m.window);

    continueToTheEnd(m, QStringLiteral("cell-b2"), false);
    QCOMPARE(m.exitCode, 0);

    QCOMPARE(readFile(m.configFile(QStringLiteral("cell-b-backup.ini"))), original);
    const QByteArray written = readFile(chosen);
    QVERIFY(written != original);
    QVERIFY(written.contains("ReqPasswordCheck=2"));
    QCOMPARE(readFile(m.configFile(QStringLiteral("lastused.ini"))), written);

    // The run took the file's answers: Tollivant, DHCP, default partitions
    // without the whole disk, a boot loader, log-in by password.
    QCOMPARE(QString::fromUtf8(m.out), expectedStdout(QStringLiteral("tolli-defaults-no-devices")));
    QCOMPARE(readFile(tolliKs), expectedKickstart(QStringLiteral("tolli-defaults-no-devices")));
}

void EndToEnd::manualPartitioning()
{
    Machine m(*x);
    XOperator &op = *x;
    QProcessEnvironment callerEnv;
    callerEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), m.callerRuntime);
    QVERIFY(m.start(callerEnv));
    QVERIFY(m.press(MainView::continueButton));
    m.chooseLocation(2);
    m.fill(MachinePage::hostname, QStringLiteral("bench-3"));
    op.click(MachinePage::dhcp);
    QVERIFY(m.press(MachinePage::continueButton));
    // Neither the default partitions nor the whole disk; no boot loader.
    QVERIFY(m.press(InstallPage::continueButton));
    m.fill(AccountPage::name, QStringLiteral("mo"));
    m.fill(AccountPage::password, accountPassword);
    op.click(AccountPage::logInAutomatically);
    op.settled(m.window);
    op.click(AccountPage::continueButton);
    QVERIFY(m.finish());
    QCOMPARE(m.exitCode, 0);

    QCOMPARE(QString::fromUtf8(m.out), expectedStdout(QStringLiteral("tolli-by-hand-no-devices")));
    QCOMPARE(readFile(tolliKs), expectedKickstart(QStringLiteral("tolli-by-hand-no-devices")));

    // When the editor opened, the host-name line had run and the boot-loader
    // line had not; nothing ran while it stayed open.
    const QByteArray opened = readFile(m.record + QStringLiteral("/opened-pontrel-tolli-final.ks"));
    QVERIFY(opened.contains("network --hostname=bench-3\n"));
    QVERIFY(opened.contains("bootloader --location=mbr\n"));
    QVERIFY(opened.contains("echo autologin=0 "));
    QCOMPARE(readFile(m.record + QStringLiteral("/closed-pontrel-tolli-final.ks")), opened);
    QCOMPARE(m.calls(),
             (QStringList{
                 QStringLiteral("gparted runtime=%1").arg(runtimeDir),
                 QStringLiteral("pontrelinst.sh [0] runtime=%1 cwd=%2").arg(runtimeDir, m.work)}));
}

void EndToEnd::unexpectedLocation()
{
    Machine m(*x);
    QByteArray edited = manualLastUsed;
    edited.replace("InstallationLocation=2", "InstallationLocation=3");
    QVERIFY(writeFile(m.configFile(QStringLiteral("lastused.ini")), edited));

    QVERIFY(m.start());
    QVERIFY(m.press(MainView::continueButton));
    m.fill(MachinePage::hostname, QStringLiteral("odd-1"));
    QVERIFY(m.press(MachinePage::continueButton));
    QVERIFY(m.press(InstallPage::continueButton));
    m.fill(AccountPage::name, QStringLiteral("kept-name"));
    m.fill(AccountPage::password, accountPassword);
    x->click(AccountPage::requirePassword);
    x->click(AccountPage::vnc);
    m.fill(AccountPage::vncPassword, vncPassword);
    x->settled(m.window);
    x->click(AccountPage::continueButton);
    QVERIFY(m.finish());

    QCOMPARE(m.exitCode, 1);
    QCOMPARE(m.out, QByteArray("Unexpected installation location\n"));
    QVERIFY(!QFileInfo::exists(m.callLog()));
    QVERIFY(!QFileInfo::exists(tolliKs));
    QVERIFY(!QFileInfo::exists(wexmoorKs));

    QSettings kept(m.configFile(QStringLiteral("lastused.ini")), QSettings::IniFormat);
    QCOMPARE(kept.value(QStringLiteral("MachineSettings/InstallationLocation")).toString(),
             QStringLiteral("3"));
    QCOMPARE(kept.value(QStringLiteral("AccountSettings/AccountName")).toString(),
             QStringLiteral("kept-name"));
    QCOMPARE(kept.value(QStringLiteral("AccountSettings/LogInAutoCheck")).toString(),
             QStringLiteral("0"));
    QCOMPARE(kept.value(QStringLiteral("AccountSettings/ReqPasswordCheck")).toString(),
             QStringLiteral("2"));
    QCOMPARE(kept.value(QStringLiteral("AccountSettings/VNCCheck")).toString(),
             QStringLiteral("2"));
    QVERIFY(
        firstPartIn(readFile(m.configFile(QStringLiteral("lastused.ini"))), vncPassword).isEmpty());
}

void EndToEnd::closeOnEachPage_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("configuration choice page") << 0;
    QTest::newRow("machine page") << 1;
    QTest::newRow("installation page") << 2;
    QTest::newRow("account page, every answer given") << 3;
}

void EndToEnd::closeOnEachPage()
{
    QFETCH(int, page);
    Machine m(*x);
    QVERIFY(m.start());
    if (page >= 1)
        QVERIFY(m.press(MainView::continueButton));
    if (page >= 2) {
        m.chooseLocation(1);
        m.fill(MachinePage::hostname, QStringLiteral("never"));
        QVERIFY(m.press(MachinePage::continueButton));
    }
    if (page >= 3) {
        QVERIFY(m.press(InstallPage::continueButton));
        m.fill(AccountPage::name, QStringLiteral("nobody-here"));
        m.fill(AccountPage::password, accountPassword);
        x->click(AccountPage::logInAutomatically);
        x->settled(m.window);
    }

    x->requestClose(m.window);
    QVERIFY(m.finish());
    QCOMPARE(m.exitCode, 0);
    QCOMPARE(m.out, QByteArray());
    QVERIFY(!QFileInfo::exists(m.callLog()));
    QVERIFY(!QFileInfo::exists(tolliKs));
    QVERIFY(!QFileInfo::exists(wexmoorKs));
}

void EndToEnd::runtimeDirectory_data()
{
    // How the caller leaves XDG_RUNTIME_DIR: a directory of its own (the
    // default of every start here), unset, or set to the empty text.
    QTest::addColumn<QString>("caller");
    QTest::newRow("caller's own directory") << QStringLiteral("own");
    QTest::newRow("unset") << QStringLiteral("unset");
    QTest::newRow("empty") << QStringLiteral("empty");
}

// Seen by the children that the run starts: the shell of each command line
// and what it runs (the partition editor, the install script).
void EndToEnd::runtimeDirectory()
{
    QFETCH(QString, caller);
    Machine m(*x);
    QVERIFY(writeFile(m.configFile(QStringLiteral("lastused.ini")), manualLastUsed));
    QProcessEnvironment env;
    QStringList unset;
    if (caller == QLatin1String("unset"))
        unset << QStringLiteral("XDG_RUNTIME_DIR");
    else if (caller == QLatin1String("empty"))
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
    QVERIFY(m.start(env, unset));
    continueToTheEnd(m, QStringLiteral("rt-1"), false);
    QCOMPARE(m.exitCode, 0);
    QCOMPARE(m.calls(),
             (QStringList{
                 QStringLiteral("gparted runtime=%1").arg(runtimeDir),
                 QStringLiteral("pontrelinst.sh [0] runtime=%1 cwd=%2").arg(runtimeDir, m.work)}));
}

void EndToEnd::sameWindow_data()
{
    QTest::addColumn<bool>("material");
    QTest::addColumn<bool>("otherDir");
    QTest::newRow("Material style asked for") << true << false;
    QTest::newRow("another working directory") << false << true;
}

// The first two pages look the same: the controls style is the program's own,
// and nothing the window shows depends on where it started.
void EndToEnd::sameWindow()
{
    QFETCH(bool, material);
    QFETCH(bool, otherDir);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '-');

    Machine m(*x);
    QVERIFY(writeFile(m.configFile(QStringLiteral("lastused.ini")), manualLastUsed));
    const QString otherPlace = m.dir.path() + QStringLiteral("/other place");
    QVERIFY(QDir().mkpath(otherPlace));

    QImage plain[2];
    QImage varied[2];
    for (int pass = 0; pass < 2; ++pass) {
        QProcessEnvironment env;
        if (pass == 1 && material)
            env.insert(QStringLiteral("QT_QUICK_CONTROLS_STYLE"), QStringLiteral("Material"));
        QVERIFY(m.start(env, {}, pass == 1 && otherDir ? otherPlace : QString()));
        QImage *shots = pass == 0 ? plain : varied;
        shots[0] = m.look();
        QVERIFY(m.press(MainView::continueButton));
        shots[1] = m.look();
        x->requestClose(m.window);
        QVERIFY(m.finish());
        QCOMPARE(m.exitCode, 0);
        keepShot(shots[0], tag + QStringLiteral("-page1-pass%1").arg(pass));
        keepShot(shots[1], tag + QStringLiteral("-page2-pass%1").arg(pass));
    }

    QVERIFY(!plain[0].isNull() && !plain[1].isNull());
    // The software rasteriser may round a glyph's edge one step apart from
    // one start to the next; a style of its own would change whole controls.
    const int roundingSteps = 8;
    QCOMPARE(XOperator::differingPixels(plain[0], varied[0], roundingSteps), 0);
    QCOMPARE(XOperator::differingPixels(plain[1], varied[1], roundingSteps), 0);

    // The stored DHCP answer shows as a checked box filled with the
    // Universal accent; the box sits at the left end of the check box.
    const QPoint dhcpLeft = MachinePage::dhcp - QPoint(356 / 2, 0);
    const int accent = pixelsOf(plain[1], QRect(dhcpLeft - QPoint(0, 12), QSize(34, 24)), 0x0000ff);
    QVERIFY2(accent > 150, qPrintable(QStringLiteral("%1 pixels of #0000ff").arg(accent)));
    // The logo is there: its area is not plain background.
    const int background = plain[0].pixel(5, 5) & 0xffffff;
    QVERIFY(otherThan(plain[0], QRect(100, 150, 390, 80), background) > 2000);
}

// A module that the pages import is not installed: the program says so
// through the engine and ends with status 1, instead of running on with no
// window. The module's folder is hidden from the program alone, in a mount
// namespace of its own.
void EndToEnd::missingModule()
{
    const QString dialogs =
        QLibraryInfo::location(QLibraryInfo::Qml2ImportsPath) + QStringLiteral("/QtQuick/Dialogs");
    QVERIFY2(QFileInfo(dialogs + QStringLiteral("/qmldir")).exists(), qPrintable(dialogs));

    Machine m(*x);
    QVERIFY(
        m.launch({}, {}, {},
                 {QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("--propagation"),
                  QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                  QStringLiteral("mount -t tmpfs tmpfs \"$1\" && shift && exec \"$@\""),
                  QStringLiteral("hide"), dialogs}));
    QVERIFY2(m.finish(), "the program went on without a window");

    QCOMPARE(m.exitCode, 1);
    QVERIFY2(m.err.contains("module \"QtQuick.Dialogs\" is not installed"), m.err.constData());
    QCOMPARE(m.out, QByteArray());
    QVERIFY(!QFileInfo::exists(m.callLog()));
    QVERIFY(!x->findWindow(windowTitle));
    // The module is still there for everyone else.
    QVERIFY(QFileInfo(dialogs + QStringLiteral("/qmldir")).exists());
}

#include "testmain.h"

PONTREL_NAMESPACE_TEST_GUILESS_MAIN(EndToEnd)
#include "tst_e2e.moc"
