// The kickstart command list as the back end builds it from the answers, line
// for line, and the network lines as the machine's devices decide them.
//
// Runs in a mount namespace of its own, where /sys/class/net is a folder that
// each row fills with the devices it needs: nothing here depends on the
// devices of the machine that runs the test.

#include "settings.h"
#include "settingsprobe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// Site 1 edits this file and site 2 the tolli file, as commandList's check on the kickstart path
// shows.
const QString wexmoor = QStringLiteral("/opt/tmprpms/pontrel-wexmoor-final.ks");
const QString tolli = QStringLiteral("/opt/tmprpms/pontrel-tolli-final.ks");

// The expected edits, written once so that each row lists only their order. onFile appends the
// kickstart path to each one.
const QString vncOn = QStringLiteral(R"(sed -i "s/vncenabled=0/vncenabled=1/g")");
const QString partSwap = QStringLiteral(R"(sed -i "s/#part swap/part swap/1")");
// Patterns with a slash in them use { as sed's delimiter instead of /.
const QString partRoot = QStringLiteral(R"(sed -i "s{#part / --fstype{part / --fstype{1")");
const QString partHome = QStringLiteral(R"(sed -i "s{#part /home --fstype{part /home --fstype{1")");
const QString partBoot = QStringLiteral(R"(sed -i "s{#part /boot --fstype{part /boot --fstype{1")");
// The rows show this line only when the whole-disk answer is 2.
const QString wholeDisk = QStringLiteral(R"(sed -i "s/--maxsize=40960/--recommended/1")");
// The rows show this line only for boot value 0; the values 1, 2 and -1 add none.
const QString noBootloader = QStringLiteral(R"(sed -i "s/--location=mbr/--location=none/1")");
const QString autologin = QStringLiteral(R"(sed -i "s/autologin=0/autologin=1/g")");

// The six network edits; networkLines_data maps each device and DHCP case to the ones that appear,
// in this numbering order.
const QString net1 = QStringLiteral(
    R"(sed -i "s/network --bootproto=dhcp --device=eth0/#network --bootproto=dhcp --device=eth0/g")");
const QString net2 = QStringLiteral(
    R"(sed -i "s/#network --bootproto=dhcp --device=eth1/network --bootproto=dhcp --device=eth1/g")");
const QString net3 = QStringLiteral(
    R"(sed -i "s/#network --bootproto=static --ip=10.0.0.1/network --bootproto=static --ip=10.0.0.1/g")");
const QString net4 =
    QStringLiteral(R"(sed -i "s{#cp /opt/tmprpms/ifcfg-eth0{cp /opt/tmprpms/ifcfg-eth0{g")");
const QString net5 =
    QStringLiteral(R"(sed -i "s{#cp /opt/tmprpms/ifcfg-eth1{cp /opt/tmprpms/ifcfg-eth1{g")");
const QString net6 = QStringLiteral(
    R"(sed -i "s/#network --bootproto=static --ip=10.0.0.2/network --bootproto=static --ip=10.0.0.2/g")");

// The first command of every expected list. It copies the .orig file back over the kickstart so
// that the edits start from the untouched file. For wexmoor it gives "cp
// /opt/tmprpms/pontrel-wexmoor-final.ks.orig /opt/tmprpms/pontrel-wexmoor-final.ks".
QString restore(const QString &path)
{
    return QStringLiteral("cp ") + path + QStringLiteral(".orig ") + path;
}

// Each text followed by a blank and the kickstart path, as every line that
// names the file ends.
QStringList onFile(const QString &path, const QStringList &texts)
{
    QStringList lines;
    // For example, onFile(wexmoor, {noBootloader}) yields noBootloader + "
    // /opt/tmprpms/pontrel-wexmoor-final.ks".
    for (const QString &text : texts)
        lines << text + QLatin1Char(' ') + path;
    return lines;
}

// One row's wizard answers. The defaults are site 1, DHCP at 2 and every other box at 0, so each
// row sets only what it varies. The rows show that only the value 2 counts as chosen.
struct Answers
{
    int site = 1;
    int dhcp = 2;
    int partition = 0;
    int use = 0;
    int journal = 0;
    int boot = 0;
    int autolog = 0;
    int vnc = 0;
    QString host = QStringLiteral("ws-017");
    QString name = QStringLiteral("avery");
    // Empty by default; it appears in a line only when vnc is 2.
    QString vncp;
};

} // namespace

// Lets QTest::addColumn<Answers> and QFETCH carry the struct as one column.
Q_DECLARE_METATYPE(Answers)

class TestKickstartList : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase once, then each test once per row of its _data function.
    void initTestCase();
    void commandList_data();
    void commandList();
    void networkLines_data();
    void networkLines();

private:
    // Builds on a fresh back end; the process-wide list is emptied first,
    // which the program itself never does, so that each row stands alone.
    QStringList build(const Answers &a, QString *kickstart = nullptr);
    // Replaces everything in the test's own /sys/class/net with eth0 and eth1 in the given kinds,
    // plus each name in others as a link.
    void setDevices(const QString &eth0, const QString &eth1, const QStringList &others);

    // The folder isolate.sh made to stand at /sys/class/net; initTestCase checks that it really
    // does.
    QString m_netDir;
    // The folder that holds the link targets, under the test root and outside m_netDir, as sysfs
    // links point elsewhere.
    QString m_deviceDir;
};

QStringList TestKickstartList::build(const Answers &a, QString *kickstart)
{
    commands.clear();
    Settings settings;
    // Every row passes 2 for the last three machine arguments.
    settings.readMachineChoices(a.site, a.host, a.dhcp, 2, 2, 2);
    settings.readInstallChoices(a.partition, a.use, a.journal, a.boot);
    // The password is the same in every row, and no expected line contains it.
    settings.readAccountChoices(a.name, QStringLiteral("account secret"), a.autolog, a.vnc, a.vncp);
    const QStringList list = SettingsProbe::buildCommands(settings);
    if (kickstart)
        *kickstart = SettingsProbe::kickstart(settings);
    // On a mismatch a one-entry list with this message comes back, so the caller's QCOMPARE fails
    // and shows the message.
    if (list != commands)
        return {QStringLiteral("the returned list differs from commands")};
    return list;
}

// kind: "absent", "dir" (a folder), "link" (a symbolic link to a folder, as
// sysfs shows a device) or "dangling" (a link whose target does not exist).
void TestKickstartList::setDevices(const QString &eth0, const QString &eth1,
                                   const QStringList &others)
{
    QDir net(m_netDir);
    // QDir::System is in the filter so that dangling links left by an earlier row are listed and
    // removed as well.
    for (const QFileInfo &entry :
         net.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // Links, dangling ones included, are removed as entries with QFile::remove, so that only
        // the entry goes and not what it points to.
        if (entry.isSymLink() || entry.isFile())
            QVERIFY(QFile::remove(entry.absoluteFilePath()));
        else
            QVERIFY(QDir(entry.absoluteFilePath()).removeRecursively());
    }
    // Returns whether the entry was made. "absent" makes nothing and succeeds, and any other
    // unknown kind returns false so that the QVERIFY fails.
    const auto make = [&](const QString &name, const QString &kind) {
        const QString path = m_netDir + QLatin1Char('/') + name;
        if (kind == QLatin1String("dir"))
            return QDir().mkdir(path);
        // The target folder is made first, then the link, as sysfs shows a device.
        if (kind == QLatin1String("link"))
            return QDir().mkpath(m_deviceDir + QLatin1Char('/') + name) &&
                   QFile::link(m_deviceDir + QLatin1Char('/') + name, path);
        // The target gone-<name> is never created, so the link dangles.
        if (kind == QLatin1String("dangling"))
            return QFile::link(m_deviceDir + QStringLiteral("/gone-") + name, path);
        return kind == QLatin1String("absent");
    };
    QVERIFY(make(QStringLiteral("eth0"), eth0));
    QVERIFY(make(QStringLiteral("eth1"), eth1));
    // Extra names are always links to existing folders.
    for (const QString &other : others)
        QVERIFY(make(other, QStringLiteral("link")));
}

void TestKickstartList::initTestCase()
{
    m_netDir = qEnvironmentVariable("PONTREL_TEST_NETDIR");
    QVERIFY2(!m_netDir.isEmpty(), "run under tests/harness/isolate.sh --namespace");
    // The device folder goes under the test root, not under the net folder, so the link targets
    // are not themselves listed as devices.
    m_deviceDir = qEnvironmentVariable("PONTREL_TEST_ROOT") + QStringLiteral("/devices");
    QVERIFY(QDir().mkpath(m_deviceDir));

    // Only the folder of this test may stand behind the probe paths.
    QVERIFY(QDir().mkdir(m_netDir + QStringLiteral("/probe-check")));
    // The folder was made through m_netDir and is now seen at /sys/class/net, which proves the two
    // are the same place. The first setDevices call removes it again.
    QVERIFY2(QFileInfo(QStringLiteral("/sys/class/net/probe-check")).isDir(),
             "/sys/class/net is not the test's own folder");
    // The probe must be the only entry: no devices of the real machine show through.
    QCOMPARE(QDir(QStringLiteral("/sys/class/net"))
                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("probe-check")});
}

void TestKickstartList::commandList_data()
{
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QStringList>("expected");

    Answers a;
    // With every box unchecked, site 1 gets "gparted", because neither partition nor whole disk is
    // 2, and the no-bootloader edit, because boot is 0.
    QTest::newRow("site 1, every box unchecked")
        << a
        << QStringList{restore(wexmoor)} +
               onFile(wexmoor,
                      {R"(sed -i "s/tcuser/avery/g")", R"(sed -i "s/##HOSTNAME##/ws-017/g")"}) +
               QStringList{"gparted"} + onFile(wexmoor, {noBootloader}) +
               QStringList{"./pontrelinst.sh 0"};

    a = Answers();
    // With partition at 2, "gparted" drops out and the four part lines plus the whole-disk edit
    // come in. With vnc at 2 the two VNC lines lead. With autolog at 2 the autologin edit comes
    // last.
    a.partition = a.use = a.journal = a.boot = a.autolog = a.vnc = 2;
    a.vncp = "Pa55 w0rd";
    QTest::newRow("site 1, every box checked")
        << a
        << QStringList{restore(wexmoor)} +
               onFile(wexmoor,
                      {vncOn, R"(sed -i "s/##VNCPASSWD##/Pa55 w0rd/g")",
                       R"(sed -i "s/tcuser/avery/g")", R"(sed -i "s/##HOSTNAME##/ws-017/g")",
                       partSwap, partRoot, partHome, partBoot, wholeDisk, autologin}) +
               QStringList{"./pontrelinst.sh 1"};

    a = Answers();
    // Every value is 1 here, so nothing is chosen and no no-bootloader line appears either; dhcp 1
    // still takes the DHCP branch, so no network line comes in.
    a.dhcp = a.partition = a.use = a.journal = a.boot = a.autolog = a.vnc = 1;
    a.vncp = "unused";
    QTest::newRow("site 1, a check value of 1 counts as not chosen")
        << a
        << QStringList{restore(wexmoor)} +
               onFile(wexmoor,
                      {R"(sed -i "s/tcuser/avery/g")", R"(sed -i "s/##HOSTNAME##/ws-017/g")"}) +
               QStringList{"gparted", "./pontrelinst.sh 0"};

    a = Answers();
    a.site = 2;
    a.partition = a.use = a.journal = a.autolog = a.vnc = 2;
    // Boot 0 puts the no-bootloader edit between the whole-disk edit and autologin.
    a.boot = 0;
    a.host = "tv-ws-2";
    a.name = "jonas";
    a.vncp = "tolli-vnc";
    QTest::newRow("site 2, every box checked but the boot loader")
        << a
        << QStringList{restore(tolli)} +
               onFile(tolli, {vncOn, R"(sed -i "s/##VNCPASSWD##/tolli-vnc/g")",
                              R"(sed -i "s/tcuser/jonas/g")",
                              R"(sed -i "s/##HOSTNAME##/tv-ws-2/g")", partSwap, partRoot, partHome,
                              partBoot, wholeDisk, noBootloader, autologin}) +
               QStringList{"./pontrelinst.sh 1"};

    a = Answers();
    a.site = 2;
    a.partition = 2;
    a.boot = 2;
    QTest::newRow("site 2, partition lines without the whole disk")
        << a
        << QStringList{restore(tolli)} +
               onFile(tolli, {R"(sed -i "s/tcuser/avery/g")", R"(sed -i "s/##HOSTNAME##/ws-017/g")",
                              partSwap, partRoot, partHome, partBoot}) +
               QStringList{"./pontrelinst.sh 0"};

    a = Answers();
    a.use = 2;
    a.boot = 1;
    // The whole-disk answer alone is enough to drop "gparted"; boot 1 adds no bootloader line.
    QTest::newRow("site 1, whole disk without partition lines, no partition editor")
        << a
        << QStringList{restore(wexmoor)} +
               onFile(wexmoor, {R"(sed -i "s/tcuser/avery/g")",
                                R"(sed -i "s/##HOSTNAME##/ws-017/g")", wholeDisk}) +
               QStringList{"./pontrelinst.sh 0"};

    a = Answers();
    // dhcp 0 with eth0 present and eth1 absent gives net1 alone, which shows that network lines
    // stand after the VNC lines and before the name.
    a.dhcp = 0;
    a.vnc = 2;
    a.boot = 2;
    a.vncp = "pw";
    QTest::newRow("site 1, network line between the VNC lines and the account name")
        << a
        << QStringList{restore(wexmoor)} +
               onFile(wexmoor,
                      {vncOn, R"(sed -i "s/##VNCPASSWD##/pw/g")", net1,
                       R"(sed -i "s/tcuser/avery/g")", R"(sed -i "s/##HOSTNAME##/ws-017/g")"}) +
               QStringList{"gparted", "./pontrelinst.sh 0"};

    // sed's replacement escapes come first; the shell's double quotes then
    // double their backslashes and guard " $ ` of their own.
    a = Answers();
    a.site = 2;
    a.vnc = 2;
    a.boot = -1;
    // Each / and & get a backslash for sed. The shell's double quotes then double each backslash
    // and escape " and $. So a/b&c"d$e becomes a\\/b\\&c\"d\$e.
    a.host = R"(a/b&c"d$e)";
    a.name = "x\\y`z`\nw";
    a.vncp = "p&w/d";
    QTest::newRow("site 2, operator texts escaped, boot-loader -1 adds no line")
        << a
        << QStringList{restore(tolli)} +
               onFile(tolli, {vncOn, R"(sed -i "s/##VNCPASSWD##/p\\&w\\/d/g")",
                              "sed -i \"s/tcuser/x\\\\\\\\y\\`z\\`\\\\\nw/g\"",
                              R"(sed -i "s/##HOSTNAME##/a\\/b\\&c\"d\$e/g")"}) +
               QStringList{"gparted", "./pontrelinst.sh 0"};
}

void TestKickstartList::commandList()
{
    QFETCH(Answers, answers);
    QFETCH(QStringList, expected);

    // With DHCP and eth0 present no network line comes in; the one static row
    // shows where the network lines stand.
    setDevices(QStringLiteral("link"), QStringLiteral("absent"), {});

    QString kickstart;
    const QStringList list = build(answers, &kickstart);
    QCOMPARE(list, expected);
    // The back end keeps the path with a leading blank, the same " " + path that ends every file
    // line.
    QCOMPARE(kickstart, QLatin1Char(' ') + (answers.site == 1 ? wexmoor : tolli));
}

// DHCP: eth0 and eth1 give net2, eth0 only gives nothing, eth1 only gives net1 and net2, and
// neither gives net1. Static: both give net1, net5 and net6, eth0 only gives net1, eth1 only gives
// net1, net3, net4, net5 and net6, and neither gives net1, net3 and net4.
void TestKickstartList::networkLines_data()
{
    QTest::addColumn<int>("site");
    QTest::addColumn<int>("dhcp");
    QTest::addColumn<QString>("eth0");
    QTest::addColumn<QString>("eth1");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QStringList>("expected");

    // The eight outcomes, with devices as plain folders.
    QTest::newRow("DHCP, eth0 and eth1") << 1 << 2 << "dir"
                                         << "dir" << QStringList{} << QStringList{net2};
    QTest::newRow("DHCP, eth0 only: no network line") << 1 << 2 << "dir"
                                                      << "absent" << QStringList{} << QStringList{};
    QTest::newRow("DHCP, eth1 only") << 1 << 2 << "absent"
                                     << "dir" << QStringList{} << QStringList{net1, net2};
    QTest::newRow("DHCP, neither") << 1 << 2 << "absent"
                                   << "absent" << QStringList{} << QStringList{net1};
    QTest::newRow("static, eth0 and eth1")
        << 1 << 0 << "dir"
        << "dir" << QStringList{} << QStringList{net1, net5, net6};
    QTest::newRow("static, eth0 only") << 1 << 0 << "dir"
                                       << "absent" << QStringList{} << QStringList{net1};
    QTest::newRow("static, eth1 only")
        << 1 << 0 << "absent"
        << "dir" << QStringList{} << QStringList{net1, net3, net4, net5, net6};
    QTest::newRow("static, neither") << 1 << 0 << "absent"
                                     << "absent" << QStringList{} << QStringList{net1, net3, net4};

    // Devices as sysfs shows them, and what counts as not there.
    QTest::newRow("DHCP, both as links to existing folders")
        << 1 << 2 << "link"
        << "link" << QStringList{} << QStringList{net2};
    QTest::newRow("static, both as links to existing folders")
        << 1 << 0 << "link"
        << "link" << QStringList{} << QStringList{net1, net5, net6};
    QTest::newRow("static, links whose targets are gone count as absent")
        << 1 << 0 << "dangling"
        << "dangling" << QStringList{} << QStringList{net1, net3, net4};
    QTest::newRow("DHCP, links whose targets are gone count as absent")
        << 1 << 2 << "dangling"
        << "dangling" << QStringList{} << QStringList{net1};
    // Only the names eth0 and eth1 are looked at; eth2, eth00, lo and enp0s3 leave the outcome as
    // if neither were there.
    QTest::newRow("DHCP, other device names count as neither")
        << 1 << 2 << "absent"
        << "absent" << QStringList{"lo", "enp0s3", "eth2", "eth00"} << QStringList{net1};
    QTest::newRow("static, other device names count as neither")
        << 1 << 0 << "absent"
        << "absent" << QStringList{"lo", "enp0s3", "eth2", "eth00"}
        << QStringList{net1, net3, net4};
    // Only dhcp 0 takes the static branch; 1 behaves like 2.
    QTest::newRow("DHCP value 1 is not 0: the DHCP branch")
        << 1 << 1 << "dir"
        << "absent" << QStringList{} << QStringList{};
    // Site 2 gets the same network lines, on the tolli file.
    QTest::newRow("site 2, static, eth1 only")
        << 2 << 0 << "absent"
        << "link" << QStringList{} << QStringList{net1, net3, net4, net5, net6};
}

void TestKickstartList::networkLines()
{
    QFETCH(int, site);
    QFETCH(int, dhcp);
    QFETCH(QString, eth0);
    QFETCH(QString, eth1);
    QFETCH(QStringList, others);
    QFETCH(QStringList, expected);

    setDevices(eth0, eth1, others);

    Answers a;
    a.site = site;
    a.dhcp = dhcp;
    // Partition, whole disk and boot at 2 keep "gparted" and the no-bootloader edit out, so the
    // tail of the list is fixed and only the network lines vary.
    a.partition = a.use = a.boot = 2;
    const QString path = site == 1 ? wexmoor : tolli;
    const QStringList list = build(a);
    // With vnc at 0 the network lines come straight after the restore line.
    QCOMPARE(list, QStringList{restore(path)} + onFile(path, expected) +
                       onFile(path, {R"(sed -i "s/tcuser/avery/g")",
                                     R"(sed -i "s/##HOSTNAME##/ws-017/g")", partSwap, partRoot,
                                     partHome, partBoot, wholeDisk}) +
                       QStringList{"./pontrelinst.sh 0"});
}

#include "testmain.h"

// The test swaps /sys/class/net for a folder of its own, so it refuses to start outside the mount
// namespace of isolate.sh --namespace.
PONTREL_NAMESPACE_TEST_GUILESS_MAIN(TestKickstartList)
#include "tst_kickstartlist.moc"
