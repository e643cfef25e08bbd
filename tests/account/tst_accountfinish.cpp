// The account page's Continue, the end of the wizard: what it saves, what it
// hands to the back end, and that it hides the window while the kickstart
// commands run and closes it afterwards.
//
// The commands really run through the shell, so this test runs in a mount
// namespace of its own (an empty /opt/tmprpms on a tmpfs), with a fake
// partition editor first on PATH and a fake install script in the working
// folder; both only note that they ran.

#include "pagefixture.h"

#include <algorithm>

#include <QDirIterator>
#include <QTemporaryDir>
#include <QUrl>

using namespace PageFixture;
using namespace TestFiles;

namespace {

enum LogIn { Automatic, RequirePassword };

QString testRoot()
{
    return qEnvironmentVariable("PONTREL_TEST_ROOT");
}

QString ranLog()
{
    return testRoot() + QStringLiteral("/ran.log");
}

// The configuration folder as the install script found it.
QString snapshotDir()
{
    return testRoot() + QStringLiteral("/snapshot");
}

// The stand-ins only write the log once one of them has run.
QStringList ranLines()
{
    if (!QFileInfo::exists(ranLog()))
        return {};
    return QString::fromUtf8(readFile(ranLog())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A secret as it could turn up in a file: as typed, in either 8-bit encoding,
// as QSettings writes it into an INI file, percent-encoded, base64, hex.
QList<QByteArray> formsOf(const QString &secret)
{
    QList<QByteArray> forms{secret.toUtf8(), QUrl::toPercentEncoding(secret),
                            secret.toUtf8().toBase64(), secret.toUtf8().toHex()};
    if (std::all_of(secret.begin(), secret.end(), [](QChar c) { return c.unicode() < 256; }))
        forms << secret.toLatin1();
    QTemporaryDir scratch;
    {
        QSettings ini(scratch.filePath("f.ini"), QSettings::IniFormat);
        ini.setValue("k", secret);
    }
    const QByteArray written = readFile(scratch.filePath("f.ini"));
    const int at = written.indexOf("k=");
    if (at >= 0)
        forms << written.mid(at + 2).trimmed();
    return forms;
}

// Every file below `dir` that holds one of the secrets in any of its forms.
QStringList filesHolding(const QString &dir, const QStringList &secrets)
{
    QStringList found;
    QList<QByteArray> forms;
    for (const QString &s : secrets)
        if (!s.isEmpty())
            forms << formsOf(s);
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray content = readFile(path);
        for (const QByteArray &form : forms)
            if (content.contains(form)) {
                found << path + QStringLiteral(" holds ") + QString::fromUtf8(form);
                break;
            }
    }
    return found;
}

// The key lines of one group, in the order the file holds them.
QStringList groupLines(const QByteArray &ini, const QByteArray &group)
{
    QStringList lines;
    bool inside = false;
    for (const QByteArray &line : ini.split('\n')) {
        if (line.startsWith('['))
            inside = line.trimmed() == "[" + group + "]";
        else if (inside && !line.trimmed().isEmpty())
            lines << QString::fromUtf8(line);
    }
    return lines;
}

struct Shown
{
    bool visible;
    int commandsRun;
    bool lastUsedHasName;
};

} // namespace

class TestAccountFinish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!testRoot().isEmpty(), "run through isolate.sh");
        QVERIFY2(QFileInfo(QStringLiteral("/opt/tmprpms")).isDir(),
                 "run in the test namespace, with its empty /opt/tmprpms");
        Wizard::initStyle();

        const QString bin = testRoot() + QStringLiteral("/bin");
        QVERIFY(writeScript(bin + QStringLiteral("/gparted"),
                            "echo gparted >> \"$PONTREL_TEST_ROOT/ran.log\"\n"));
        QVERIFY(writeScript(QDir::currentPath() + QStringLiteral("/pontrelinst.sh"),
                            "echo \"pontrelinst $*\" >> \"$PONTREL_TEST_ROOT/ran.log\"\n"
                            "rm -rf \"$PONTREL_TEST_ROOT/snapshot\"\n"
                            "cp -r \"$HOME/pontrel_installer_config\" "
                            "\"$PONTREL_TEST_ROOT/snapshot\"\n"));
        qputenv("PATH", (bin + QLatin1Char(':')).toLocal8Bit() + qgetenv("PATH"));
    }

    void init()
    {
        QDir(configDir()).removeRecursively();
        QDir(snapshotDir()).removeRecursively();
        QFile::remove(ranLog());
        // Each row stands for one run of the program, which starts with an
        // empty command list; the list is never emptied within a run.
        commands.clear();
    }

    void continueEndsTheWizard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("logIn");
        QTest::addColumn<bool>("vnc");
        QTest::addColumn<QString>("vncTyped");
        QTest::addColumn<QString>("vncPassword"); // what is left once VNC is set
        QTest::addColumn<bool>("chosenFile");

        QTest::newRow("automatic log-in, no VNC") << "alice"
                                                  << "s3cr3t-alpha" << int(Automatic) << false << ""
                                                  << "" << false;
        QTest::newRow("password log-in, VNC, non-ASCII")
            << QString::fromUtf8("zo\u00eb") << QString::fromUtf8("p\u00e4ssw\u00f6rd-\u20ac9")
            << int(RequirePassword) << true << "v'n\"c $x;`y`"
            << "v'n\"c $x;`y`" << false;
        QTest::newRow("name with blanks kept")
            << " Ann Lee "
            << "Lee-pass-77" << int(Automatic) << true << "vnc-pass-88"
            << "vnc-pass-88" << false;
        QTest::newRow("VNC switched off after typing")
            << "dave"
            << "dave-pass-55" << int(RequirePassword) << false << "gone-vnc-66"
            << "" << false;
        QTest::newRow("a chosen file")
            << "carol"
            << "carol-pass-44" << int(Automatic) << true << "carol-vnc-33"
            << "carol-vnc-33" << true;
    }

    void continueEndsTheWizard()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, logIn);
        QFETCH(bool, vnc);
        QFETCH(QString, vncTyped);
        QFETCH(QString, vncPassword);
        QFETCH(bool, chosenFile);

        const QString openPath =
            chosenFile ? configDir() + QStringLiteral("/chosen.ini") : lastUsed();
        // An earlier run's answers, which this run replaces.
        QVERIFY(writeFile(openPath, withAccount("AccountName=old\nLogInAutoCheck=0\n"
                                                "ReqPasswordCheck=0\nVNCCheck=0\n")));
        if (chosenFile)
            QVERIFY(writeFile(lastUsed(), withAccount("AccountName=older\n")));

        Page w;
        QVERIFY(w.ready());
        // Stands in for the file dialog's choice (its own tests drive the
        // dialog): the first page's Continue then keeps this file open.
        if (chosenFile)
            w.settings->createSettings(QStringLiteral("chosen.ini"));
        QVERIFY(w.open());

        w.click(w.item("accountName"));
        w.key(Qt::Key_A, Qt::ControlModifier);
        w.key(Qt::Key_Delete);
        w.type(name);
        w.fill("accountPassword", password);
        w.click(w.item(logIn == Automatic ? "logInAutomaticallyRadioButton"
                                          : "requirePasswordRadioButton"));
        if (!vncTyped.isEmpty()) {
            w.click(w.item("vncCheck"));
            w.fill("vncPasswordTextField", vncTyped);
            if (!vnc)
                w.click(w.item("vncCheck"));
        }
        QCOMPARE(w.checked("vncCheck"), vnc);
        QCOMPARE(w.text("accountName"), name);
        QTRY_VERIFY(w.continueEnabled());

        QList<Shown> shown;
        connect(w.window, &QWindow::visibleChanged, this, [&](bool visible) {
            QSettings stored(lastUsed(), QSettings::IniFormat);
            shown.append({visible, int(ranLines().size()),
                          stored.value("AccountSettings/AccountName").toString() == name});
        });
        w.click(w.item("continue_btn"));
        QTRY_VERIFY(!w.window->isVisible());

        // Hidden before the first command, shown again after the last, closed.
        QCOMPARE(shown.size(), 3);
        QVERIFY(!shown[0].visible);
        QCOMPARE(shown[0].commandsRun, 0);
        QVERIFY(shown[1].visible);
        QVERIFY(ranLines().last().startsWith(QLatin1String("pontrelinst ")));
        QCOMPARE(shown[1].commandsRun, ranLines().size());
        QVERIFY(!shown[2].visible);
        // The last-used copy is refreshed before the window goes.
        if (chosenFile)
            QVERIFY(shown[0].lastUsedHasName);

        // The install script found the answers on disk already.
        QSettings found(snapshotDir() + QLatin1Char('/') + QFileInfo(openPath).fileName(),
                        QSettings::IniFormat);
        QCOMPARE(found.value("AccountSettings/AccountName").toString(), name);

        // Exactly the four keys, in their order; the name exactly as typed.
        const QByteArray written = readFile(openPath);
        QStringList keys;
        for (const QString &line : groupLines(written, "AccountSettings"))
            keys << line.section(QLatin1Char('='), 0, 0);
        QCOMPARE(keys,
                 QStringList({"AccountName", "LogInAutoCheck", "ReqPasswordCheck", "VNCCheck"}));
        const QString autolog = logIn == Automatic ? "2" : "0";
        for (const QString &path : {openPath, lastUsed()}) {
            QSettings s(path, QSettings::IniFormat);
            s.beginGroup("AccountSettings");
            QCOMPARE(s.value("AccountName").toString(), name);
            QCOMPARE(s.value("LogInAutoCheck").toString(), autolog);
            QCOMPARE(s.value("ReqPasswordCheck").toString(),
                     logIn == RequirePassword ? QStringLiteral("2") : QStringLiteral("0"));
            QCOMPARE(s.value("VNCCheck").toString(),
                     vnc ? QStringLiteral("2") : QStringLiteral("0"));
        }
        if (chosenFile)
            QCOMPARE(readFile(lastUsed()), written);

        const QVariantMap m = SettingsProbe::members(*w.settings);
        QCOMPARE(m.value("m_name").toString(), name);
        QCOMPARE(m.value("m_pass").toString(), password);
        QCOMPARE(m.value("m_autolog").toInt(), autolog.toInt());
        QCOMPARE(m.value("m_vnc").toInt(), vnc ? 2 : 0);
        QCOMPARE(m.value("m_vncp").toString(), vncPassword);

        const QStringList secrets{password, vncTyped};
        for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            QCOMPARE(filesHolding(qEnvironmentVariable(var), secrets), QStringList());
    }
};

#include "testmain.h"

PONTREL_NAMESPACE_TEST_MAIN(TestAccountFinish)
#include "tst_accountfinish.moc"
