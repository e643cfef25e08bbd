// Whole runs of the kickstart preparation: the real command lines through the
// real /bin/sh and sed on real kickstart files in /opt/tmprpms, with stand-ins
// only for the partition editor and the install script, which record their
// calls. Each run is a process of its own, started from its answers.
//
// Runs in a mount namespace of its own: /opt is a tmpfs there and
// /sys/class/net the test's own folder.

#include "kickstartlines.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace TestFiles;

namespace {

const QString fixtures = QStringLiteral(PONTREL_KICKSTART_FIXTURES);
const QString kickstartDir = QStringLiteral("/opt/tmprpms");
const QString wexmoorName = QStringLiteral("pontrel-wexmoor-final.ks");
const QString tolliName = QStringLiteral("pontrel-tolli-final.ks");

struct Result
{
    QByteArray out;
    QByteArray err;
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
};

// A run's answers to the configuration file lastused.ini: `numbers` as
// "key=value" words, then the four texts.
QStringList answers(const QString &numbers, const QString &host, const QString &name,
                    const QString &pass, const QString &vncp)
{
    return QStringList{"config=lastused.ini"} + numbers.split(QLatin1Char(' ')) +
           QStringList{"host=" + host, "name=" + name, "pass=" + pass, "vncp=" + vncp};
}

// The answers of the run whose expected kickstart file and output are
// fixtures: site 1, every box checked, static network.
QStringList everyBoxChecked(const QString &host, const QString &name, const QString &vncp)
{
    return answers("site=1 dhcp=0 partition=2 use=2 journal=2 boot=0 autolog=2 vnc=2", host, name,
                   "pw", vncp);
}

// The locales the operator texts are run under: the harness's own, and two
// whose multibyte characters can end in a backslash's byte.
const QStringList locales{QStringLiteral("C.UTF-8"), QStringLiteral("zh_TW.BIG5"),
                          QStringLiteral("zh_CN.GBK")};

// Those whose rows run: every one, or the one that a ctest entry names in
// PONTREL_TEST_LOCALE, so that the long runs go side by side.
QStringList chosenLocales()
{
    const QString one = qEnvironmentVariable("PONTREL_TEST_LOCALE");
    return one.isEmpty() ? locales : QStringList{one};
}

} // namespace

class TestKickstartRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wholeRun_data();
    void wholeRun();
    void missingPristineCopyStopsNothing();
    void operatorTexts_data();
    void operatorTexts();
    void fatalStop_data();
    void fatalStop();
    void operatorTextRoundTrip_data();
    void operatorTextRoundTrip();

private:
    void buildLocale(const QString &name, const QString &charmap);
    void useLocale(const QString &name);
    void setDevices(bool eth0, bool eth1);
    void stage(bool withPristineCopies);
    Result run(const QStringList &answers);
    QStringList markers() const;

    QString m_netDir;
    QString m_deviceDir;
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_work;
    QString m_home;
    QString m_log;
    QString m_locales;
};

void TestKickstartRun::initTestCase()
{
    m_netDir = qEnvironmentVariable("PONTREL_TEST_NETDIR");
    QVERIFY2(!m_netDir.isEmpty(), "run under tests/harness/isolate.sh --namespace");
    m_deviceDir = qEnvironmentVariable("PONTREL_TEST_ROOT") + QStringLiteral("/devices");
    QVERIFY(QDir().mkpath(m_deviceDir + QStringLiteral("/eth0")));
    QVERIFY(QDir().mkpath(m_deviceDir + QStringLiteral("/eth1")));

    QVERIFY(QDir().mkdir(m_netDir + QStringLiteral("/probe-check")));
    QVERIFY2(QFileInfo(QStringLiteral("/sys/class/net/probe-check")).isDir(),
             "/sys/class/net is not the test's own folder");
    QVERIFY(QDir().rmdir(m_netDir + QStringLiteral("/probe-check")));
    QVERIFY2(QDir(kickstartDir).isEmpty(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             "/opt/tmprpms is not the test's own empty folder");

    for (const QString &locale : chosenLocales())
        QVERIFY2(locales.contains(locale), qPrintable("no rows for the locale " + locale));
    m_locales = qEnvironmentVariable("PONTREL_TEST_ROOT") + QStringLiteral("/locales");
    QVERIFY(QDir().mkpath(m_locales));
    buildLocale(QStringLiteral("zh_TW.BIG5"), QStringLiteral("BIG5"));
    if (!QTest::currentTestFailed())
        buildLocale(QStringLiteral("zh_CN.GBK"), QStringLiteral("GBK"));
}

void TestKickstartRun::cleanup()
{
    useLocale(QStringLiteral("C.UTF-8"));
}

// Built into the test's own folder, as an operator's machine would have it
// installed; the machine here has none but C.
void TestKickstartRun::buildLocale(const QString &name, const QString &charmap)
{
    const QString language = name.section(QLatin1Char('.'), 0, 0);
    QProcess localedef;
    localedef.setProcessChannelMode(QProcess::MergedChannels);
    localedef.start(QStringLiteral("localedef"),
                    {"-f", charmap, "-i", language, m_locales + '/' + name});
    QVERIFY2(localedef.waitForFinished(120000), "localedef did not end");
    QVERIFY2(QFileInfo::exists(m_locales + '/' + name + "/LC_CTYPE"),
             localedef.readAll().constData());

    // sed really reads that locale's characters: the two bytes of one Big5
    // or GBK character make one match of ".".
    useLocale(name);
    QProcess sed;
    sed.start(QStringLiteral("sed"), {QStringLiteral("s/./X/g")});
    sed.write("\xb0\xa1");
    sed.closeWriteChannel();
    QVERIFY(sed.waitForFinished());
    QCOMPARE(sed.readAllStandardOutput(), QByteArray("X"));
    useLocale(QStringLiteral("C.UTF-8"));
}

// For this process and every process it starts.
void TestKickstartRun::useLocale(const QString &name)
{
    qputenv("LC_ALL", name.toUtf8());
    if (name.startsWith(QLatin1String("C.")))
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", m_locales.toUtf8());
}

// A fresh working directory, home and log for every run, and the kickstart
// folder emptied.
void TestKickstartRun::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_work = m_dir->filePath("work");
    m_home = m_dir->filePath("home");
    m_log = m_dir->filePath("log");
    QVERIFY(QDir().mkpath(m_work));
    QVERIFY(QDir().mkpath(m_home));
    QVERIFY(QDir().mkpath(m_log));
    QVERIFY(QDir().mkpath(m_dir->filePath("runtime")));
    QVERIFY(QDir().mkpath(m_dir->filePath("bin")));
    QVERIFY(copyExecutable(fixtures + "/bin/gparted", m_dir->filePath("bin/gparted")));
    QVERIFY(copyExecutable(fixtures + "/pontrelinst.sh", m_work + "/pontrelinst.sh"));

    for (const QString &entry : QDir(kickstartDir).entryList(QDir::Files | QDir::Hidden))
        QVERIFY(QFile::remove(kickstartDir + '/' + entry));
    setDevices(false, true);
}

void TestKickstartRun::setDevices(bool eth0, bool eth1)
{
    for (const char *name : {"eth0", "eth1"}) {
        const QString entry = m_netDir + '/' + name;
        QFile::remove(entry);
        if (name == QByteArray("eth0") ? eth0 : eth1)
            QVERIFY(QFile::link(m_deviceDir + '/' + name, entry));
    }
}

void TestKickstartRun::stage(bool withPristineCopies)
{
    if (!withPristineCopies)
        return;
    for (const QString &name : {wexmoorName, tolliName})
        QVERIFY(QFile::copy(fixtures + '/' + name + ".orig", kickstartDir + '/' + name + ".orig"));
}

Result TestKickstartRun::run(const QStringList &answers)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_home);
    env.insert("PATH", m_dir->filePath("bin") + ':' + env.value("PATH"));
    env.insert("XDG_RUNTIME_DIR", m_dir->filePath("runtime"));
    env.insert("PONTREL_FAKE_DIR", m_log);

    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_work);
    process.start(QStringLiteral(PONTREL_KICKSTART_DRIVER), answers);
    Result result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.exitCode = process.exitCode();
    result.exitStatus = process.exitStatus();
    return result;
}

// Files named MARKER that a command smuggled into a line would create.
QStringList TestKickstartRun::markers() const
{
    QStringList found;
    for (const QString &dir : {m_work, m_home, kickstartDir, m_dir->path(), QDir::currentPath()})
        if (QFileInfo::exists(dir + "/MARKER"))
            found << dir + "/MARKER";
    return found;
}

void TestKickstartRun::wholeRun_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("eth0");
    QTest::addColumn<bool>("eth1");
    QTest::addColumn<QString>("kickstart");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("lines");

    QTest::newRow("site 1, every box checked, static network")
        << everyBoxChecked("ws-017", "avery", "Pa55 w0rd") << false << true << wexmoorName
        << "wexmoor-all" << QStringList{"pontrelinst.sh [1] runtime=RUNTIME cwd=WORK"} << 18;
    QTest::newRow("site 1, every box unchecked, DHCP")
        << answers("site=1 dhcp=2 partition=0 use=0 journal=0 boot=2 autolog=0 vnc=0", "lab pc 3",
                   "kim", "pw", "")
        << false << true << wexmoorName << "wexmoor-none"
        << QStringList{"gparted runtime=RUNTIME", "pontrelinst.sh [0] runtime=RUNTIME cwd=WORK"}
        << 7;
    QTest::newRow("site 2, every box checked, static network")
        << answers("site=2 dhcp=0 partition=2 use=2 journal=2 boot=0 autolog=2 vnc=2", "tv-ws-2",
                   "jonas", "pw", "tolli-vnc")
        << true << true << tolliName << "tolli-all"
        << QStringList{"pontrelinst.sh [1] runtime=RUNTIME cwd=WORK"} << 16;

    // The answers of the end-to-end runs, on a machine with neither device;
    // those runs compare their output and kickstart file with these files.
    QTest::newRow("site 1, every box checked, static network, no devices")
        << answers("site=1 dhcp=0 partition=2 use=2 journal=2 boot=0 autolog=2 vnc=2",
                   "cell-07.lab", "tc-ann", "Wq7 r#Lm", "q$(:>Kp8z)`:>Jr4`\"\\& /Zk 'w")
        << false << false << wexmoorName << "wexmoor-static-no-devices"
        << QStringList{"pontrelinst.sh [1] runtime=RUNTIME cwd=WORK"} << 16;
    QTest::newRow("site 2, partitions by hand, DHCP, no devices")
        << answers("site=2 dhcp=2 partition=0 use=0 journal=0 boot=0 autolog=2 vnc=0", "bench-3",
                   "mo", "pw", "")
        << false << false << tolliName << "tolli-by-hand-no-devices"
        << QStringList{"gparted runtime=RUNTIME", "pontrelinst.sh [0] runtime=RUNTIME cwd=WORK"}
        << 8;
    QTest::newRow("site 2, default partitions, boot loader, DHCP, no devices")
        << answers("site=2 dhcp=2 partition=2 use=0 journal=0 boot=2 autolog=0 vnc=0", "cell-b2",
                   "bea", "pw", "")
        << false << false << tolliName << "tolli-defaults-no-devices"
        << QStringList{"pontrelinst.sh [0] runtime=RUNTIME cwd=WORK"} << 9;
}

void TestKickstartRun::wholeRun()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, eth0);
    QFETCH(bool, eth1);
    QFETCH(QString, kickstart);
    QFETCH(QString, expected);
    QFETCH(QStringList, calls);
    QFETCH(int, lines);

    setDevices(eth0, eth1);
    stage(true);
    const Result r = run(answers);

    QCOMPARE(r.exitStatus, QProcess::NormalExit);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // Every line printed ahead of what its command writes, in list order.
    QCOMPARE(QString::fromUtf8(r.out),
             QString::fromUtf8(readFile(fixtures + "/stdout-" + expected + ".txt")));
    // No command complained: every line ran as the shell and sed meant it.
    QCOMPARE(QString::fromUtf8(r.err), QStringLiteral("commands: %1\n").arg(lines));

    const QByteArray expectedKickstart = readFile(fixtures + "/expected-" + expected + ".ks");
    QCOMPARE(QString::fromUtf8(readFile(kickstartDir + '/' + kickstart)),
             QString::fromUtf8(expectedKickstart));
    // The install script ran last, on the finished file.
    QCOMPARE(QString::fromUtf8(readFile(m_log + "/at-install-" + kickstart)),
             QString::fromUtf8(expectedKickstart));
    // The other site's file is not made, and no pristine copy is written.
    QStringList files{kickstart, tolliName + ".orig", wexmoorName + ".orig"};
    files.sort();
    QCOMPARE(QDir(kickstartDir).entryList(QDir::Files, QDir::Name), files);
    for (const QString &name : {wexmoorName, tolliName})
        QCOMPARE(readFile(kickstartDir + '/' + name + ".orig"),
                 readFile(fixtures + '/' + name + ".orig"));

    QString callLog = QString::fromUtf8(readFile(m_log + "/calls.log"));
    QCOMPARE(
        callLog,
        calls.join('\n').replace("RUNTIME", m_dir->filePath("runtime")).replace("WORK", m_work) +
            '\n');

    // The answers reached the file before the commands ran, although
    // lastused.ini itself was open and the run ends without the event loop.
    QStringList snapshots{m_log + "/lastused-at-install.ini", lastUsed(m_home)};
    if (!calls.filter(QRegExp("^gparted ")).isEmpty())
        snapshots << m_log + "/lastused-at-gparted.ini";
    const QString name = answers.filter(QRegExp("^name=")).value(0).mid(5);
    const QString site = answers.filter(QRegExp("^site=")).value(0).mid(5);
    for (const QString &snapshot : snapshots) {
        QVERIFY2(QFileInfo::exists(snapshot), qPrintable(snapshot));
        QSettings file(snapshot, QSettings::IniFormat);
        QCOMPARE(file.value("AccountSettings/AccountName").toString(), name);
        QCOMPARE(file.value("MachineSettings/InstallationLocation").toString(), site);
        QCOMPARE(file.value("InstallSettings/PartitionCheck").toString(),
                 answers.filter(QRegExp("^partition=")).value(0).mid(10));
    }
}

void TestKickstartRun::missingPristineCopyStopsNothing()
{
    stage(false);
    const Result r = run({"site=1", "dhcp=2", "partition=0", "use=0", "journal=0", "boot=2",
                          "host=lab pc 3", "name=kim"});

    QCOMPARE(r.exitStatus, QProcess::NormalExit);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QString::fromUtf8(r.out),
             QString::fromUtf8(readFile(fixtures + "/stdout-wexmoor-none.txt")));
    QVERIFY2(r.err.contains("pontrel-wexmoor-final.ks.orig"), r.err.constData());
    QVERIFY2(r.err.endsWith("commands: 7\n"), r.err.constData());
    QCOMPARE(QString::fromUtf8(readFile(m_log + "/calls.log")),
             QStringLiteral("gparted runtime=%1\npontrelinst.sh [0] runtime=%1 cwd=%2\n")
                 .arg(m_dir->filePath("runtime"), m_work));
}

void TestKickstartRun::operatorTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    const QVector<QPair<const char *, QString>> texts{
        {"slash", "/"},
        {"ampersand", "&"},
        {"backslash", "\\"},
        {"double quote", "\""},
        {"dollar", "$"},
        {"backquote", "`"},
        {"semicolon", ";"},
        {"blanks", "  two  words\tand a tab "},
        {"newline", "first\nsecond"},
        {"command substitution", "$(touch MARKER)"},
        {"backquoted command", "`touch MARKER`"},
        {"single quote", "'"},
        {"braces", "{}"},
        {"e acute", "é"},
        {"Japanese", "日本"},
        {"empty text", ""},
        {"backslash and n", "\\n"},
        {"sed back references", "\\1&\\0&&"},
        {"sed e command", "x/;e touch MARKER;s/x/"},
        {"everything at once", "a/b&c\\d\"e$f`g;h 'i{j}\nk é日本$(touch MARKER)"},
        // A multibyte character whose last byte a Big5 (日) or GBK (倁) reader
        // takes together with the escaping backslash that follows it.
        {"Big5 character before a slash", "日/;e touch MARKER #"},
        {"GBK character before a slash", "倁/;e touch MARKER #"},
    };
    for (const QString &locale : chosenLocales())
        for (const auto &text : texts)
            QTest::addRow("%s, %s", qPrintable(locale), text.first) << locale << text.second;
}

// Each text goes into the kickstart file exactly where its placeholder stood,
// runs nothing, and the VNC password shows nowhere in the output, whatever
// locale the wizard was started in; the install script still runs in that
// locale.
void TestKickstartRun::operatorTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    useLocale(locale);
    const QString expected = QString::fromUtf8(readFile(fixtures + "/expected-wexmoor-all.ks"));
    const QString ks = kickstartDir + '/' + wexmoorName;

    stage(true);
    const Result all = run(everyBoxChecked(text, text, text));
    QCOMPARE(all.exitCode, 0);
    QCOMPARE(readFile(ks), QString(expected)
                               .replace("ws-017", text)
                               .replace("avery", text)
                               .replace("Pa55 w0rd", text)
                               .toUtf8());
    QCOMPARE(markers(), QStringList{});
    QCOMPARE(readFile(m_log + "/locale-at-install"), locale.toUtf8() + '\n');

    init();
    if (QTest::currentTestFailed())
        return;
    stage(true);
    const Result password = run(everyBoxChecked("ws-017", "avery", text));
    QCOMPARE(password.exitCode, 0);
    QCOMPARE(readFile(ks), QString(expected).replace("Pa55 w0rd", text).toUtf8());
    // Byte for byte the output of any other password.
    QCOMPARE(QString::fromUtf8(password.out),
             QString::fromUtf8(readFile(fixtures + "/stdout-wexmoor-all.txt")));
    QCOMPARE(markers(), QStringList{});
}

void TestKickstartRun::fatalStop_data()
{
    QTest::addColumn<int>("site");
    QTest::newRow("location 0, none chosen") << 0;
    QTest::newRow("location 3, from an edited file") << 3;
}

void TestKickstartRun::fatalStop()
{
    QFETCH(int, site);
    stage(true);
    QStringList answers = everyBoxChecked("ws-017", "avery", "Pa55 w0rd");
    answers.replaceInStrings(QRegExp("^site=1$"), QStringLiteral("site=%1").arg(site));
    const Result r = run(answers);

    QCOMPARE(r.exitStatus, QProcess::NormalExit);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QByteArray("Unexpected installation location\n"));
    QCOMPARE(r.err, QByteArray("commands: 0\n"));
    QVERIFY(!QFileInfo::exists(m_log + "/calls.log"));
    QCOMPARE(QDir(kickstartDir).entryList(QDir::Files, QDir::Name),
             QStringList({tolliName + ".orig", wexmoorName + ".orig"}));

    // lastused.ini was the open file, so nothing but the stop itself wrote it.
    const QString stored = lastUsed(m_home);
    QVERIFY(QFileInfo::exists(stored));
    QSettings file(stored, QSettings::IniFormat);
    QCOMPARE(file.value("MachineSettings/InstallationLocation").toInt(), site);
    QCOMPARE(file.value("MachineSettings/DHCPCheck").toInt(), 0);
    QCOMPARE(file.value("InstallSettings/PartitionCheck").toInt(), 2);
    QCOMPARE(file.value("InstallSettings/BootloadCheck").toInt(), 0);
    QCOMPARE(file.value("AccountSettings/AccountName").toString(), QStringLiteral("avery"));
    QCOMPARE(file.value("AccountSettings/VNCCheck").toInt(), 2);
}

void TestKickstartRun::operatorTextRoundTrip_data()
{
    QTest::addColumn<QString>("locale");
    for (const QString &locale : chosenLocales())
        QTest::newRow(qPrintable(locale)) << locale;
}

// Generated texts, each through its real line, run as the back end runs it,
// /bin/sh and sed on a real file. Set PONTREL_ROUNDTRIP_SEED to replay a
// reported failure.
void TestKickstartRun::operatorTextRoundTrip()
{
    QFETCH(QString, locale);
    useLocale(locale);

    const quint32 seed = qEnvironmentVariableIsSet("PONTREL_ROUNDTRIP_SEED")
                             ? quint32(qEnvironmentVariableIntValue("PONTREL_ROUNDTRIP_SEED"))
                             : 20261215u;
    QRandomGenerator random(seed);

    const QString special = QStringLiteral("\\&/\n\"$`'{}();|<>*?~#!%[]^.=\t ");
    const QStringList wide{"é", "ß", "€", "日", "本", "倁", "😀"};
    const QString placeholders[] = {KickstartLines::vncPasswordPlaceholder,
                                    KickstartLines::accountNamePlaceholder,
                                    KickstartLines::hostNamePlaceholder};
    const QString dir = m_dir->filePath("roundtrip");
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + "/target.ks";

    for (int i = 0; i < 1000; ++i) {
        QString text;
        const int length = random.bounded(0, 41);
        while (text.size() < length) {
            const int pick = random.bounded(10);
            if (pick < 4)
                text += special.at(random.bounded(special.size()));
            else if (pick < 5)
                text += wide.at(random.bounded(wide.size()));
            else
                text += QChar(random.bounded(0x20, 0x7f));
        }
        if (i % 7 == 0)
            text += QStringLiteral("😀日本");

        const QString &placeholder = placeholders[i % 3];
        const QString content =
            "head " + placeholder + " middle " + placeholder + "\n" + placeholder + "\ntail\n";
        QVERIFY(writeFile(path, content.toUtf8()));
        const QString line =
            KickstartLines::substitutionLine(placeholder, text, QLatin1Char(' ') + path);
        const int status = KickstartLines::run(line);

        const QString got = QString::fromUtf8(readFile(path));
        const QString want = QString(content).replace(placeholder, text);
        if (status != 0 || got != want ||
            QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) !=
                QStringList{"target.ks"} ||
            !markers().isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("seed %1, text %2 (percent-encoded): %3\nline: %4\n"
                                            "got:  %5\nwant: %6")
                                 .arg(QString::number(seed), QString::number(i),
                                      QString::fromLatin1(text.toUtf8().toPercentEncoding()), line,
                                      got, want)));
        }
    }
}

#include "testmain.h"

PONTREL_NAMESPACE_TEST_GUILESS_MAIN(TestKickstartRun)
#include "tst_kickstartrun.moc"
