/*
 * Turns the operator's stored answers into kickstart preparation command lines and runs them.
 * prepareKickstarter has buildCommands pick the site's kickstart file, then append to the global
 * commands list a restore-from-.orig copy, sed edits for VNC, network, account and host names,
 * partitions, disk use, bootloader and autologin, and finally the install script call. runCommands
 * then writes the settings, prints each line with the VNC password masked and runs the lines one
 * after another. Each line ends with m_kickstart, so selectKickstartFile has to run before any
 * line is built.
 */
#include "kickstartlines.h"
#include "settings.h"

#include <QFileInfo>

#include <cstdlib>

namespace {

using KickstartLines::sedLine;

// The probe looks at the running machine's network devices, not at any answer, so the same answers
// can give different lines on different machines.
bool networkDeviceExists(const char *name)
{
    return QFileInfo::exists(QStringLiteral("/sys/class/net/") + QLatin1String(name));
}

} // namespace

void Settings::prepareKickstarter()
{
    // buildCommands returns the global list, so what runs is every line appended to it in this
    // process.
    runCommands(buildCommands());
}

void Settings::selectKickstartFile()
{
    // The leading blank in each path lets it be appended straight after a command, as in "cp" +
    // path + ".orig" + path.
    if (m_site == 1) {
        m_kickstart = QStringLiteral(" /opt/tmprpms/pontrel-wexmoor-final.ks");
    } else if (m_site == 2) {
        m_kickstart = QStringLiteral(" /opt/tmprpms/pontrel-tolli-final.ks");
    } else {
        print(QStringLiteral("Unexpected installation location"));
        // exit() skips the event loop, and with it the deferred write of the
        // answers set so far.
        sync();
        std::exit(1);
    }
}

QStringList Settings::buildCommands()
{
    using namespace KickstartLines;

    selectKickstartFile();
    // Every sed edit below starts from the untouched file; site 1 gives "cp
    // /opt/tmprpms/pontrel-wexmoor-final.ks.orig /opt/tmprpms/pontrel-wexmoor-final.ks".
    commands << QStringLiteral("cp") + m_kickstart + QStringLiteral(".orig") + m_kickstart;
    addVncCommands();
    addNetworkCommands();
    commands << substitutionLine(accountNamePlaceholder, m_name, m_kickstart);
    commands << substitutionLine(hostNamePlaceholder, m_host, m_kickstart);
    addPartitionCommands();
    addDiskCommands();
    addBootloaderCommand();
    addAutologinCommand();
    addInstallScriptCommand();
    return commands;
}

void Settings::addVncCommands()
{
    if (m_vnc != 2)
        return;
    commands << sedLine(QStringLiteral("s/vncenabled=0/vncenabled=1/g"), m_kickstart);
    // printedCopy recognises exactly this line by its prefix and suffix and prints a mask in place
    // of the password.
    commands << KickstartLines::substitutionLine(KickstartLines::vncPasswordPlaceholder, m_vncp,
                                                 m_kickstart);
}

// The eth0 probe switches lines on when the device is absent, the eth1 probe
// when it is present: the site kickstart files start out set up for eth0.
void Settings::addNetworkCommands()
{
    const QString commentOutEth0Dhcp = sedLine(
        QStringLiteral(
            "s/network --bootproto=dhcp --device=eth0/#network --bootproto=dhcp --device=eth0/g"),
        m_kickstart);

    // With dhcp set, only the DHCP lines change; the static lines below stay commented out.
    if (m_dhcp != 0) {
        if (!networkDeviceExists("eth0"))
            commands << commentOutEth0Dhcp;
        if (networkDeviceExists("eth1"))
            commands << sedLine(QStringLiteral("s/#network --bootproto=dhcp --device=eth1/"
                                               "network --bootproto=dhcp --device=eth1/g"),
                                m_kickstart);
        return;
    }

    commands << commentOutEth0Dhcp;
    if (!networkDeviceExists("eth0")) {
        commands << sedLine(QStringLiteral("s/#network --bootproto=static --ip=10.0.0.1/"
                                           "network --bootproto=static --ip=10.0.0.1/g"),
                            m_kickstart);
        // Braces serve as the s delimiter because the pattern itself contains slashes.
        commands << sedLine(
            QStringLiteral("s{#cp /opt/tmprpms/ifcfg-eth0{cp /opt/tmprpms/ifcfg-eth0{g"),
            m_kickstart);
    }
    if (networkDeviceExists("eth1")) {
        commands << sedLine(
            QStringLiteral("s{#cp /opt/tmprpms/ifcfg-eth1{cp /opt/tmprpms/ifcfg-eth1{g"),
            m_kickstart);
        commands << sedLine(QStringLiteral("s/#network --bootproto=static --ip=10.0.0.2/"
                                           "network --bootproto=static --ip=10.0.0.2/g"),
                            m_kickstart);
    }
}

void Settings::addPartitionCommands()
{
    if (m_partition != 2)
        return;
    // The flag 1 replaces only the first match on each line, unlike the g of the other edits.
    commands << sedLine(QStringLiteral("s/#part swap/part swap/1"), m_kickstart);
    commands << sedLine(QStringLiteral("s{#part / --fstype{part / --fstype{1"), m_kickstart);
    commands << sedLine(QStringLiteral("s{#part /home --fstype{part /home --fstype{1"),
                        m_kickstart);
    commands << sedLine(QStringLiteral("s{#part /boot --fstype{part /boot --fstype{1"),
                        m_kickstart);
}

void Settings::addDiskCommands()
{
    if (m_use == 2)
        commands << sedLine(QStringLiteral("s/--maxsize=40960/--recommended/1"), m_kickstart);
    // The partition editor runs only when neither m_use nor m_partition is 2.
    if (m_use != 2 && m_partition != 2)
        commands << QStringLiteral("gparted");
}

void Settings::addBootloaderCommand()
{
    if (m_boot == 0)
        commands << sedLine(QStringLiteral("s/--location=mbr/--location=none/1"), m_kickstart);
}

void Settings::addAutologinCommand()
{
    if (m_autolog == 2)
        commands << sedLine(QStringLiteral("s/autologin=0/autologin=1/g"), m_kickstart);
}

void Settings::addInstallScriptCommand()
{
    // m_journal of 2 gives "./pontrelinst.sh 1", any other value "./pontrelinst.sh 0"; the path is
    // relative to the working directory.
    commands << QStringLiteral("./pontrelinst.sh ") +
                    (m_journal == 2 ? QStringLiteral("1") : QStringLiteral("0"));
}

void Settings::runCommands(const QStringList &list)
{
    // The commands may run for long, and the install script may end the
    // session: the answers go to disk before the first one starts.
    sync();

    const QStringList lines = list;
    for (const QString &line : lines) {
        print(KickstartLines::printedCopy(line, m_kickstart));
        // Each command's own result is of no concern here: the run goes on.
        const int status = KickstartLines::run(line);
        Q_UNUSED(status);
    }
}
