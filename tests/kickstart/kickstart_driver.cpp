// Ends a wizard run the way the account page does, with the answers taken from
// the command line: kickstart_driver [config=FILE] [key=value ...]
//
// Keys: site host dhcp partition use journal boot name pass autolog vnc vncp;
// a missing number counts as 0, a missing text as empty. With config=FILE the
// answers are first written into that configuration file under the pages' own
// groups and keys, and the last-used copy is updated, as the pages do.
//
// Standard output carries only what the back end and the commands print. On
// standard error the driver reports how many command lines were collected,
// also when the back end ends the process itself.

#include "settings.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QHash>

#include <cstdio>
#include <cstdlib>

namespace {

void reportCommandCount()
{
    std::fprintf(stderr, "commands: %d\n", int(commands.size()));
    std::fflush(stderr);
}

} // namespace

int main(int argc, char **argv)
{
    TestHarness::requireIsolation(argv[0], TestHarness::Needs::MountNamespace);
    QCoreApplication app(argc, argv);
    std::atexit(reportCommandCount);

    QHash<QString, QString> answers;
    const QStringList arguments = app.arguments().mid(1);
    for (const QString &argument : arguments) {
        const int equals = argument.indexOf(QLatin1Char('='));
        if (equals < 0) {
            std::fprintf(stderr, "kickstart_driver: not key=value: %s\n", qPrintable(argument));
            return 2;
        }
        answers.insert(argument.left(equals), argument.mid(equals + 1));
    }
    const auto number = [&answers](const char *key) { return answers.value(key).toInt(); };
    const auto text = [&answers](const char *key) { return answers.value(key); };

    Settings settings;
    if (answers.contains("config")) {
        settings.checkForDirectory();
        settings.createSettings(text("config"));
        settings.beginGroup("MachineSettings");
        settings.setValue("InstallationLocation", number("site"));
        settings.setValue("DHCPCheck", number("dhcp"));
        settings.endGroup();
        settings.beginGroup("InstallSettings");
        settings.setValue("PartitionCheck", number("partition"));
        settings.setValue("AllDiskCheck", number("use"));
        settings.setValue("JournalingCheck", number("journal"));
        settings.setValue("BootloadCheck", number("boot"));
        settings.endGroup();
        settings.beginGroup("AccountSettings");
        settings.setValue("AccountName", text("name"));
        settings.setValue("LogInAutoCheck", number("autolog"));
        settings.setValue("VNCCheck", number("vnc"));
        settings.endGroup();
    }
    settings.readMachineChoices(number("site"), text("host"), number("dhcp"), 0, 0, 0);
    settings.readInstallChoices(number("partition"), number("use"), number("journal"),
                                number("boot"));
    settings.readAccountChoices(text("name"), text("pass"), number("autolog"), number("vnc"),
                                text("vncp"));
    settings.updateLastUsed();
    settings.prepareKickstarter();

    // Ends without the event loop, as a session that the install script ends:
    // only what the back end wrote itself is in the configuration file.
    std::exit(0);
}
