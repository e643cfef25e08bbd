// The account page in a real window, reached and filled in with real clicks
// and typing on a configuration file of the test's own. Nothing here presses
// the page's Continue: that ends the wizard and runs the kickstart commands
// (tst_accountfinish.cpp).

#include "accountpage.h"

using namespace AccountPage;
using namespace TestFiles;

namespace {

const QString warningText =
    QStringLiteral("Do not use \"pontreluser\", \"tcp\", or \"root\" as the name)");

enum LogIn { NoChoice, Automatic, RequirePassword };

const char *radioFor(int choice)
{
    return choice == Automatic ? "logInAutomaticallyRadioButton" : "requirePasswordRadioButton";
}

// A place on the page with nothing under it.
const QPoint emptySpot(30, 450);

} // namespace

class TestAccountPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Wizard::initStyle(); }
    void init() { QDir(configDir()).removeRecursively(); }

    void freshFile_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("no configuration file yet") << false;
        QTest::newRow("file without the account group") << true;
    }

    void freshFile()
    {
        QFETCH(bool, fileExists);
        if (fileExists)
            QVERIFY(storeLastUsed(fileWith({})));
        Wizard w;
        QVERIFY(open(w));

        QCOMPARE(text(w, "accountName"), QString());
        QCOMPARE(text(w, "accountPassword"), QString());
        QCOMPARE(text(w, "vncPasswordTextField"), QString());
        QVERIFY(!checked(w, "logInAutomaticallyRadioButton"));
        QVERIFY(!checked(w, "requirePasswordRadioButton"));
        QVERIFY(!checked(w, "vncCheck"));
        QVERIFY(!w.item("vncPasswordTextField")->isEnabled());
        QVERIFY(!warningShown(w));
        // Neither password is ever shown as typed.
        for (const char *field : {"accountPassword", "vncPasswordTextField"})
            QCOMPARE(w.item(field)->property("echoMode").toInt(), 2 /* TextInput.Password */);

        QVERIFY(!continueEnabled(w));
        fill(w, "accountName", "alice");
        QVERIFY(!continueEnabled(w));
        fill(w, "accountPassword", "pw");
        QVERIFY(!continueEnabled(w));
        w.click(w.item("requirePasswordRadioButton"));
        QTRY_VERIFY(continueEnabled(w));
    }

    void everyTextOnThePage()
    {
        QVERIFY(storeLastUsed(fileWith({})));
        Wizard w;
        QVERIFY(open(w));
        for (const char *shown :
             {"Account Settings", "Account Name: ", "Account Password: ", "Log in automatically",
              "Require account password to log in", "Enable VNC", "VNC password: ", "Back",
              "Continue", "(required if checked)"})
            QVERIFY2(shownText(w, QString::fromUtf8(shown)), shown);
        int marks = 0;
        for (QQuickItem *it : w.page()->findChildren<QQuickItem *>())
            if (it->isVisible() && it->property("text").toString() == QLatin1String("(required)"))
                ++marks;
        QCOMPARE(marks, 3);
    }

    // Every way of leaving one of Continue's conditions unmet, and that text of
    // blanks counts as given.
    void continueConditions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("logIn");
        QTest::addColumn<bool>("vnc");
        QTest::addColumn<QString>("vncPassword");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("all given, automatic") << "alice"
                                              << "pw" << int(Automatic) << false << "" << true;
        QTest::newRow("all given, password") << "alice"
                                             << "pw" << int(RequirePassword) << false << "" << true;
        QTest::newRow("no name") << ""
                                 << "pw" << int(Automatic) << false << "" << false;
        QTest::newRow("refused name") << "tcp"
                                      << "pw" << int(Automatic) << false << "" << false;
        QTest::newRow("no password") << "alice"
                                     << "" << int(Automatic) << false << "" << false;
        QTest::newRow("no log-in choice") << "alice"
                                          << "pw" << int(NoChoice) << false << "" << false;
        QTest::newRow("VNC without its password") << "alice"
                                                  << "pw" << int(Automatic) << true << "" << false;
        QTest::newRow("VNC with its password") << "alice"
                                               << "pw" << int(Automatic) << true << "v" << true;
        QTest::newRow("name of blanks") << "  "
                                        << "pw" << int(Automatic) << false << "" << true;
        QTest::newRow("password of a blank") << "alice"
                                             << " " << int(Automatic) << false << "" << true;
        QTest::newRow("VNC password of a blank") << "alice"
                                                 << "pw" << int(Automatic) << true << " " << true;
        QTest::newRow("non-ASCII name") << QString::fromUtf8("Jos\u00e9 \u65e5\u672c") << "pw"
                                        << int(Automatic) << false << "" << true;
    }

    void continueConditions()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, logIn);
        QFETCH(bool, vnc);
        QFETCH(QString, vncPassword);
        QFETCH(bool, enabled);

        QVERIFY(storeLastUsed(fileWith({})));
        Wizard w;
        QVERIFY(open(w));
        fill(w, "accountName", name);
        fill(w, "accountPassword", password);
        if (logIn != NoChoice)
            w.click(w.item(radioFor(logIn)));
        if (vnc) {
            w.click(w.item("vncCheck"));
            QTRY_VERIFY(w.item("vncPasswordTextField")->isEnabled());
            fill(w, "vncPasswordTextField", vncPassword);
        }
        QTest::qWait(50);
        QCOMPARE(continueEnabled(w), enabled);
    }

    // Only the three exact texts are refused: no trimming, no folding of case.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("pontreluser") << "pontreluser" << true;
        QTest::newRow("tcp") << "tcp" << true;
        QTest::newRow("root") << "root" << true;
        QTest::newRow("other capitals") << "Root" << false;
        QTest::newRow("leading blank") << " root" << false;
        QTest::newRow("longer name") << "rootx" << false;
        QTest::newRow("trailing blank") << "tcp " << false;
        QTest::newRow("all capitals") << "PONTRELUSER" << false;
    }

    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);

        QVERIFY(storeLastUsed(fileWith({})));
        Wizard w;
        QVERIFY(open(w));
        fill(w, "accountPassword", "pw");
        w.click(w.item("logInAutomaticallyRadioButton"));
        fill(w, "accountName", name);

        QCOMPARE(text(w, "accountName"), name);
        QTRY_COMPARE(warningShown(w), refused);
        QCOMPARE(continueEnabled(w), !refused);
        if (refused)
            QTRY_VERIFY(shownText(w, warningText));
        else
            QVERIFY(!shownText(w, warningText));
    }

    // The warning follows every change of the text, not only a finished name.
    void typingThroughRefusedName()
    {
        QVERIFY(storeLastUsed(fileWith("LogInAutoCheck=2\n")));
        Wizard w;
        QVERIFY(open(w));
        fill(w, "accountPassword", "pw");
        fill(w, "accountName", "roo");
        QVERIFY(!warningShown(w));
        QVERIFY(continueEnabled(w));
        w.type("t");
        QVERIFY(warningShown(w));
        QVERIFY(!continueEnabled(w));
        w.type("x");
        QVERIFY(!warningShown(w));
        QVERIFY(continueEnabled(w));
        w.key(Qt::Key_Backspace);
        QCOMPARE(text(w, "accountName"), QStringLiteral("root"));
        QVERIFY(warningShown(w));
        QVERIFY(!continueEnabled(w));
        w.key(Qt::Key_Backspace);
        QVERIFY(!warningShown(w));
        QVERIFY(continueEnabled(w));
    }

    void focusChangeEmptiesRefusedName_data()
    {
        QTest::addColumn<QString>("leaveBy");
        QTest::newRow("click on the password field") << "accountPassword";
        QTest::newRow("click on a radio button") << "requirePasswordRadioButton";
        QTest::newRow("click on the VNC box") << "vncCheck";
        QTest::newRow("Tab") << "";
    }

    void focusChangeEmptiesRefusedName()
    {
        QFETCH(QString, leaveBy);

        QVERIFY(storeLastUsed(fileWith({})));
        Wizard w;
        QVERIFY(open(w));
        fill(w, "accountPassword", "pw");
        w.click(w.item("logInAutomaticallyRadioButton"));
        fill(w, "accountName", "root");
        QVERIFY(hasActiveFocus(w, "accountName"));
        QTRY_VERIFY(warningShown(w));

        if (leaveBy.isEmpty())
            w.key(Qt::Key_Tab);
        else
            w.click(w.item(leaveBy));
        QTRY_VERIFY(!hasActiveFocus(w, "accountName"));
        QTest::qWait(100); // a release that could still close the warning
        QCOMPARE(text(w, "accountName"), QString());
        QVERIFY(warningShown(w));
        QTRY_VERIFY(shownText(w, warningText));
        QVERIFY(!continueEnabled(w));

        // Coming back to the field takes the warning away; the name stays empty.
        w.click(w.item("accountName"));
        QTRY_VERIFY(hasActiveFocus(w, "accountName"));
        QTRY_VERIFY(!warningShown(w));
        QCOMPARE(text(w, "accountName"), QString());
        w.type("bob");
        if (checked(w, "vncCheck")) // the click that left the field switched VNC on
            fill(w, "vncPasswordTextField", "v");
        QTRY_VERIFY(continueEnabled(w));
    }

    // Only a file edited by other means holds a refused name.
    void storedName_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        QTest::newRow("root") << "root" << true;
        QTest::newRow("pontreluser") << "pontreluser" << true;
        QTest::newRow("tcp") << "tcp" << true;
        QTest::newRow("acceptable") << "Root" << false;
    }

    void storedName()
    {
        QFETCH(QString, stored);
        QFETCH(bool, refused);

        QVERIFY(storeLastUsed(fileWith("AccountName=" + stored.toUtf8() + "\nLogInAutoCheck=2\n")));
        Wizard w;
        QVERIFY(open(w));
        QCOMPARE(text(w, "accountName"), stored);
        QCOMPARE(warningShown(w), refused);
        if (refused)
            QTRY_VERIFY(shownText(w, warningText));
        QVERIFY(!hasActiveFocus(w, "accountName"));

        // The first focus change of the field: a refused name goes, the warning stays.
        w.click(w.item("accountName"));
        QTRY_VERIFY(hasActiveFocus(w, "accountName"));
        QTest::qWait(100);
        QCOMPARE(text(w, "accountName"), refused ? QString() : stored);
        QCOMPARE(warningShown(w), refused);

        fill(w, "accountPassword", "pw");
        QCOMPARE(continueEnabled(w), !refused);
        QVERIFY(!warningShown(w));
    }

    // Stored check states: only a value that is numerically 2 counts as checked.
    void storedChecks_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("requirePassword");
        QTest::addColumn<bool>("vnc");
        QTest::newRow("nothing stored") << QByteArray("AccountName=a\n") << false << false << false;
        QTest::newRow("automatic log-in")
            << QByteArray("LogInAutoCheck=2\nReqPasswordCheck=0\nVNCCheck=0\n") << true << false
            << false;
        QTest::newRow("password log-in")
            << QByteArray("LogInAutoCheck=0\nReqPasswordCheck=2\nVNCCheck=0\n") << false << true
            << false;
        QTest::newRow("VNC on") << QByteArray("LogInAutoCheck=0\nReqPasswordCheck=2\nVNCCheck=2\n")
                                << false << true << true;
        QTest::newRow("1 is not checked")
            << QByteArray("LogInAutoCheck=1\nReqPasswordCheck=1\nVNCCheck=1\n") << false << false
            << false;
        QTest::newRow("words are not checked")
            << QByteArray("LogInAutoCheck=true\nReqPasswordCheck=Checked\nVNCCheck=yes\n") << false
            << false << false;
    }

    void storedChecks()
    {
        QFETCH(QByteArray, group);
        QFETCH(bool, automatic);
        QFETCH(bool, requirePassword);
        QFETCH(bool, vnc);

        QVERIFY(storeLastUsed(fileWith(group)));
        Wizard w;
        QVERIFY(open(w));
        QCOMPARE(checked(w, "logInAutomaticallyRadioButton"), automatic);
        QCOMPARE(checked(w, "requirePasswordRadioButton"), requirePassword);
        QCOMPARE(checked(w, "vncCheck"), vnc);
        QCOMPARE(w.item("vncPasswordTextField")->isEnabled(), vnc);
        QCOMPARE(text(w, "vncPasswordTextField"), QString());
        QCOMPARE(text(w, "accountPassword"), QString());
    }

    void bothLogInChoicesStored()
    {
        QVERIFY(storeLastUsed(fileWith("LogInAutoCheck=2\nReqPasswordCheck=2\n")));
        Wizard w;
        QVERIFY(open(w));
        QCOMPARE(int(checked(w, "logInAutomaticallyRadioButton")) +
                     int(checked(w, "requirePasswordRadioButton")),
                 1);
    }

    void storedVncNeedsItsPassword()
    {
        QVERIFY(storeLastUsed(fileWith("AccountName=alice\nLogInAutoCheck=2\nVNCCheck=2\n")));
        Wizard w;
        QVERIFY(open(w));
        QVERIFY(checked(w, "vncCheck"));
        fill(w, "accountPassword", "pw");
        QVERIFY(!continueEnabled(w));
        fill(w, "vncPasswordTextField", "v");
        QTRY_VERIFY(continueEnabled(w));
    }

    void vncCheckedThenUnchecked()
    {
        QVERIFY(storeLastUsed(fileWith("AccountName=alice\nLogInAutoCheck=2\n")));
        Wizard w;
        QVERIFY(open(w));
        fill(w, "accountPassword", "pw");
        QVERIFY(continueEnabled(w));

        QQuickItem *vncPassword = w.item("vncPasswordTextField");
        w.click(w.item("vncCheck"));
        QTRY_VERIFY(checked(w, "vncCheck"));
        QVERIFY(vncPassword->isEnabled());
        QCOMPARE(text(w, "vncPasswordTextField"), QString());
        QVERIFY(!continueEnabled(w));

        fill(w, "vncPasswordTextField", "secret");
        QTRY_VERIFY(continueEnabled(w));

        w.click(w.item("vncCheck"));
        QTRY_VERIFY(!checked(w, "vncCheck"));
        QVERIFY(!vncPassword->isEnabled());
        QCOMPARE(text(w, "vncPasswordTextField"), QString());
        QVERIFY(continueEnabled(w));

        // Checking again gives an empty field, not the earlier password.
        w.click(w.item("vncCheck"));
        QTRY_VERIFY(vncPassword->isEnabled());
        QCOMPARE(text(w, "vncPasswordTextField"), QString());
        QVERIFY(!continueEnabled(w));
    }

    // One exclusive pair, and no way back to neither once one is chosen.
    void logInChoiceIsExclusive()
    {
        QVERIFY(storeLastUsed(fileWith({})));
        Wizard w;
        QVERIFY(open(w));
        const struct
        {
            const char *click;
            bool automatic, requirePassword;
        } steps[] = {
            {"logInAutomaticallyRadioButton", true, false},
            {"logInAutomaticallyRadioButton", true, false},
            {"requirePasswordRadioButton", false, true},
            {"requirePasswordRadioButton", false, true},
            {"logInAutomaticallyRadioButton", true, false},
        };
        for (const auto &step : steps) {
            w.click(w.item(step.click));
            QTest::qWait(50);
            QCOMPARE(checked(w, "logInAutomaticallyRadioButton"), step.automatic);
            QCOMPARE(checked(w, "requirePasswordRadioButton"), step.requirePassword);
        }
    }

    void clickOnStoredChoiceChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("other");
        QTest::newRow("automatic") << QByteArray("LogInAutoCheck=2\nReqPasswordCheck=0\n")
                                   << "logInAutomaticallyRadioButton"
                                   << "requirePasswordRadioButton";
        QTest::newRow("password") << QByteArray("LogInAutoCheck=0\nReqPasswordCheck=2\n")
                                  << "requirePasswordRadioButton"
                                  << "logInAutomaticallyRadioButton";
    }

    void clickOnStoredChoiceChangesNothing()
    {
        QFETCH(QByteArray, group);
        QFETCH(QString, radio);
        QFETCH(QString, other);
        QVERIFY(storeLastUsed(fileWith("AccountName=alice\n" + group)));
        Wizard w;
        QVERIFY(open(w));
        fill(w, "accountPassword", "pw");
        QVERIFY(continueEnabled(w));
        w.click(w.item(radio));
        QTest::qWait(50);
        QVERIFY(w.item(radio)->property("checked").toBool());
        QVERIFY(!w.item(other)->property("checked").toBool());
        QVERIFY(continueEnabled(w));
    }

    // Back discards what was typed: nothing reaches the file, and the next
    // visit starts again from what is stored.
    void backWritesNothing()
    {
        const QByteArray stored =
            fileWith("AccountName=alice\nLogInAutoCheck=2\nReqPasswordCheck=0\n"
                     "VNCCheck=2\n");
        QVERIFY(storeLastUsed(stored));
        Wizard w;
        QVERIFY(open(w));
        fill(w, "accountName", "bob");
        fill(w, "accountPassword", "pw");
        w.click(w.item("requirePasswordRadioButton"));
        fill(w, "vncPasswordTextField", "v");
        w.click(w.item("vncCheck"));
        QTRY_VERIFY(!checked(w, "vncCheck"));

        w.click(w.item("back_btn"));
        QVERIFY(settled(w, "installSettingsPage"));
        QSettings *open = SettingsProbe::openFile(*w.settings);
        QVERIFY(open);
        open->sync();
        QSettings onDisk(lastUsed(), QSettings::IniFormat);
        for (QSettings *s : {open, &onDisk}) {
            s->beginGroup("AccountSettings");
            QCOMPARE(s->childKeys(), QStringList({"AccountName", "LogInAutoCheck",
                                                  "ReqPasswordCheck", "VNCCheck"}));
            QCOMPARE(s->value("AccountName").toString(), QStringLiteral("alice"));
            QCOMPARE(s->value("LogInAutoCheck").toString(), QStringLiteral("2"));
            QCOMPARE(s->value("ReqPasswordCheck").toString(), QStringLiteral("0"));
            QCOMPARE(s->value("VNCCheck").toString(), QStringLiteral("2"));
            s->endGroup();
        }
        QCOMPARE(SettingsProbe::members(*w.settings).value("m_name").toString(), QString());
        QCOMPARE(SettingsProbe::members(*w.settings).value("m_pass").toString(), QString());

        w.click(w.item("continue_btn"));
        QVERIFY(settled(w, "accountSettingsPage"));
        QCOMPARE(text(w, "accountName"), QStringLiteral("alice"));
        QVERIFY(checked(w, "logInAutomaticallyRadioButton"));
        QVERIFY(!checked(w, "requirePasswordRadioButton"));
        QVERIFY(checked(w, "vncCheck"));
        QVERIFY(w.item("vncPasswordTextField")->isEnabled());
        QCOMPARE(text(w, "accountPassword"), QString());
        QCOMPARE(text(w, "vncPasswordTextField"), QString());
    }

    // The tool-tip areas lie above their rows: hovering there shows the row's
    // tip after the window's delay, while a press goes through to the control.
    void toolTips_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("tip");
        QTest::newRow("name") << "nameToolTipArea"
                              << "accountName"
                              << "Enter your account name";
        QTest::newRow("password") << "passwordToolTipArea"
                                  << "accountPassword"
                                  << "Enter your account password";
        const QString logInTip =
            QStringLiteral("Decide whether this user account should automatically "
                           "login each time the computer is started");
        QTest::newRow("log in automatically") << "loginToolTipArea"
                                              << "logInAutomaticallyRadioButton" << logInTip;
        QTest::newRow("require password") << "loginToolTipArea"
                                          << "requirePasswordRadioButton" << logInTip;
        QTest::newRow("VNC password") << "vncPasswordToolTipArea"
                                      << "vncPasswordTextField"
                                      << "Enter a password for VNC";
        QTest::newRow("VNC box, its own tip") << ""
                                              << "vncCheck"
                                              << "Choose whether to enable VNC";
    }

    void toolTips()
    {
        QFETCH(QString, area);
        QFETCH(QString, control);
        QFETCH(QString, tip);

        // VNC stored as on, so that its password field takes input; the click
        // on the box then switches it off.
        QVERIFY(storeLastUsed(fileWith("VNCCheck=2\n")));
        Wizard w;
        QVERIFY(open(w));
        QQuickItem *target = w.item(control);
        QVERIFY(target);
        const QPoint p = w.centreOf(target);
        if (!area.isEmpty()) {
            // The premise: the area really lies above the control here.
            QQuickItem *a = w.item(area);
            QVERIFY(a);
            QVERIFY(a->contains(a->mapFromScene(p)));
            QVERIFY(a->z() > target->z());
        }

        w.hover(emptySpot);
        QTest::qWait(50);
        w.hover(p);
        QTest::qWait(200);
        QVERIFY2(!shownText(w, tip), "the tip waits for the window's tool-tip delay");
        QTRY_VERIFY_WITH_TIMEOUT(shownText(w, tip), 5000);
        w.hover(emptySpot);
        QTRY_VERIFY_WITH_TIMEOUT(!shownText(w, tip), 5000);

        const bool wasChecked = target->property("checked").toBool();
        w.click(target);
        if (target->property("checkable").toBool() || control.endsWith("Check") ||
            control.endsWith("RadioButton")) {
            QTRY_COMPARE(target->property("checked").toBool(), !wasChecked);
        } else {
            QTRY_VERIFY(target->hasActiveFocus());
            w.type("z");
            QCOMPARE(target->property("text").toString(), QStringLiteral("z"));
        }
    }
};

#include "testmain.h"

PONTREL_TEST_MAIN(TestAccountPage)
#include "tst_accountpage.moc"
