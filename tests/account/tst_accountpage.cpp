// The account page in a real window, reached and filled in with real clicks
// and typing on a configuration file of the test's own. Nothing here presses
// the page's Continue: that ends the wizard and runs the kickstart commands
// (tst_accountfinish.cpp). Its tool tips and the presses through their
// areas: tst_pagetables.cpp.

#include "pagefixture.h"

using namespace PageFixture;
using namespace TestFiles;

namespace {

// The warning exactly as shownText has to find it, character for character. refusedNames,
// focusChangeEmptiesRefusedName and storedName all compare against this string, so any change to
// the page's wording must be copied here.
const QString warningText =
    QStringLiteral("Do not use \"pontreluser\", \"tcp\", or \"root\" as the name)");

// NoChoice comes first, so a data row that holds it clicks neither radio button. The values go
// into the data tables as plain ints because the columns are declared as int.
enum LogIn { NoChoice, Automatic, RequirePassword };

// Any value other than Automatic gives the require-password button, NoChoice included, so callers
// must rule out NoChoice before calling, as continueConditions does.
const char *radioFor(int choice)
{
    return choice == Automatic ? "logInAutomaticallyRadioButton" : "requirePasswordRadioButton";
}

} // namespace

// Almost every test stores a last-used file built with withAccount before opening the page. That
// means the page's fields and checks start from that file, not from the defaults of a new page.
class TestAccountPage : public QObject
{
    Q_OBJECT

private slots:
    // The style has to be set before the first Page is built in any test.
    void initTestCase() { Wizard::initStyle(); }
    // Removing the whole configuration folder gives each test and each data row a start with no
    // files left by an earlier one.
    void init() { QDir(configDir()).removeRecursively(); }

    // The page should look the same whether no file exists yet or a file holds no account keys;
    // both rows check the same fresh state.
    void freshFile_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("no configuration file yet") << false;
        QTest::newRow("file without the account group") << true;
    }

    void freshFile()
    {
        QFETCH(bool, fileExists);
        // Only the second row writes a file, and withAccount gets no keys, so nothing in the
        // account group can prefill the page.
        if (fileExists)
            QVERIFY(storeLastUsed(withAccount({})));
        Page w;
        QVERIFY(w.open());

        QCOMPARE(w.text("accountName"), QString());
        QCOMPARE(w.text("accountPassword"), QString());
        QCOMPARE(w.text("vncPasswordTextField"), QString());
        QVERIFY(!w.checked("logInAutomaticallyRadioButton"));
        QVERIFY(!w.checked("requirePasswordRadioButton"));
        QVERIFY(!w.checked("vncCheck"));
        QVERIFY(!w.item("vncPasswordTextField")->isEnabled());
        QVERIFY(!w.warningShown());
        // Neither password is ever shown as typed.
        for (const char *field : {"accountPassword", "vncPasswordTextField"})
            QCOMPARE(w.item(field)->property("echoMode").toInt(), 2 /* TextInput.Password */);

        // The conditions are added one at a time: name, then password, then a log-in choice.
        // Continue must stay off after each of the first two, which shows that each condition is
        // needed and that the three together are enough.
        QVERIFY(!w.continueEnabled());
        w.fill("accountName", "alice");
        QVERIFY(!w.continueEnabled());
        w.fill("accountPassword", "pw");
        QVERIFY(!w.continueEnabled());
        w.click(w.item("requirePasswordRadioButton"));
        // The enabled state may follow the click a little later, so this waits for it instead of
        // reading it once.
        QTRY_VERIFY(w.continueEnabled());
    }

    void everyTextOnThePage()
    {
        QVERIFY(storeLastUsed(withAccount({})));
        Page w;
        QVERIFY(w.open());
        // The text itself is passed as the failure message, so a failing run names the label that
        // was not found.
        for (const char *shown :
             {"Account Settings", "Account Name: ", "Account Password: ", "Log in automatically",
              "Require account password to log in", "Enable VNC", "VNC password: ", "Back",
              "Continue", "(required if checked)"})
            QVERIFY2(w.shownText(QString::fromUtf8(shown)), shown);
        // Only visible items count, so hidden copies of the mark do not raise the total; the page
        // must show exactly three.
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

        // The first two rows are the baseline: every condition is met, once with each log-in
        // choice. Each row after them breaks or bends exactly one condition.
        QTest::newRow("all given, automatic") << "alice"
                                              << "pw" << int(Automatic) << false << "" << true;
        QTest::newRow("all given, password") << "alice"
                                             << "pw" << int(RequirePassword) << false << "" << true;
        QTest::newRow("no name") << ""
                                 << "pw" << int(Automatic) << false << "" << false;
        // The row picks "tcp" from the refused names; it differs from the baseline only in the
        // name.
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
        // The three rows with blanks show that text is not trimmed before the check: a single
        // space counts as a given value.
        QTest::newRow("name of blanks") << "  "
                                        << "pw" << int(Automatic) << false << "" << true;
        QTest::newRow("password of a blank") << "alice"
                                             << " " << int(Automatic) << false << "" << true;
        QTest::newRow("VNC password of a blank") << "alice"
                                                 << "pw" << int(Automatic) << true << " " << true;
        // A name with accented and non-Latin characters must be accepted just like plain ASCII.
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

        QVERIFY(storeLastUsed(withAccount({})));
        Page w;
        QVERIFY(w.open());
        w.fill("accountName", name);
        w.fill("accountPassword", password);
        // With NoChoice no radio button is clicked, so the page keeps its fresh state with neither
        // choice checked.
        if (logIn != NoChoice)
            w.click(w.item(radioFor(logIn)));
        if (vnc) {
            w.click(w.item("vncCheck"));
            // The field is filled only once it has become enabled after the click on the VNC box.
            QTRY_VERIFY(w.item("vncPasswordTextField")->isEnabled());
            w.fill("vncPasswordTextField", vncPassword);
        }
        // A fixed wait followed by a single read, rather than QTRY: a retrying check would pass at
        // the first moment it matched, which does not prove that Continue stays off in the rows
        // that expect false.
        QTest::qWait(50);
        QCOMPARE(w.continueEnabled(), enabled);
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

        QVERIFY(storeLastUsed(withAccount({})));
        Page w;
        QVERIFY(w.open());
        // The password and log-in choice are filled in first, so the name is the only condition
        // left open. Continue's state then depends on the name alone, which is why it is expected
        // to equal !refused.
        w.fill("accountPassword", "pw");
        w.click(w.item("logInAutomaticallyRadioButton"));
        w.fill("accountName", name);

        // The field keeps the name exactly as typed, blanks and capitals included, whether it is
        // refused or not.
        QCOMPARE(w.text("accountName"), name);
        QTRY_COMPARE(w.warningShown(), refused);
        QCOMPARE(w.continueEnabled(), !refused);
        if (refused)
            QTRY_VERIFY(w.shownText(warningText));
        else
            QVERIFY(!w.shownText(warningText));
    }

    // The warning follows every change of the text, not only a finished name.
    void typingThroughRefusedName()
    {
        // The stored LogInAutoCheck=2 leaves the automatic choice checked, so once the password is
        // given only the name decides Continue.
        QVERIFY(storeLastUsed(withAccount("LogInAutoCheck=2\n")));
        Page w;
        QVERIFY(w.open());
        w.fill("accountPassword", "pw");
        // Trace: "roo" is accepted, "root" is refused, "rootx" is accepted, a backspace gives
        // "root" again and is refused, and a second backspace gives "roo" and is accepted.
        w.fill("accountName", "roo");
        QVERIFY(!w.warningShown());
        QVERIFY(w.continueEnabled());
        w.type("t");
        QVERIFY(w.warningShown());
        QVERIFY(!w.continueEnabled());
        w.type("x");
        QVERIFY(!w.warningShown());
        QVERIFY(w.continueEnabled());
        w.key(Qt::Key_Backspace);
        QCOMPARE(w.text("accountName"), QStringLiteral("root"));
        QVERIFY(w.warningShown());
        QVERIFY(!w.continueEnabled());
        w.key(Qt::Key_Backspace);
        QVERIFY(!w.warningShown());
        QVERIFY(w.continueEnabled());
    }

    void focusChangeEmptiesRefusedName_data()
    {
        // An empty leaveBy stands for leaving the field with the Tab key instead of a click.
        QTest::addColumn<QString>("leaveBy");
        QTest::newRow("click on the password field") << "accountPassword";
        QTest::newRow("click on a radio button") << "requirePasswordRadioButton";
        QTest::newRow("click on the VNC box") << "vncCheck";
        QTest::newRow("Tab") << "";
    }

    void focusChangeEmptiesRefusedName()
    {
        QFETCH(QString, leaveBy);

        QVERIFY(storeLastUsed(withAccount({})));
        Page w;
        QVERIFY(w.open());
        w.fill("accountPassword", "pw");
        w.click(w.item("logInAutomaticallyRadioButton"));
        w.fill("accountName", "root");
        // fill leaves the keyboard focus in the name field, so the focus change that follows
        // really leaves that field.
        QVERIFY(w.hasActiveFocus("accountName"));
        QTRY_VERIFY(w.warningShown());

        if (leaveBy.isEmpty())
            w.key(Qt::Key_Tab);
        else
            w.click(w.item(leaveBy));
        QTRY_VERIFY(!w.hasActiveFocus("accountName"));
        QTest::qWait(100); // a release that could still close the warning
        // Leaving the field with a refused name empties the field but keeps the warning. Continue
        // is off because the name is now empty.
        QCOMPARE(w.text("accountName"), QString());
        QVERIFY(w.warningShown());
        QTRY_VERIFY(w.shownText(warningText));
        QVERIFY(!w.continueEnabled());

        // Coming back to the field takes the warning away; the name stays empty.
        w.click(w.item("accountName"));
        QTRY_VERIFY(w.hasActiveFocus("accountName"));
        QTRY_VERIFY(!w.warningShown());
        QCOMPARE(w.text("accountName"), QString());
        w.type("bob");
        if (w.checked("vncCheck")) // the click that left the field switched VNC on
            w.fill("vncPasswordTextField", "v");
        QTRY_VERIFY(w.continueEnabled());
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

        // The file holds the name with no check at all, as a hand-edited file could;
        // LogInAutoCheck=2 supplies the log-in choice.
        QVERIFY(
            storeLastUsed(withAccount("AccountName=" + stored.toUtf8() + "\nLogInAutoCheck=2\n")));
        Page w;
        QVERIFY(w.open());
        QCOMPARE(w.text("accountName"), stored);
        QCOMPARE(w.warningShown(), refused);
        if (refused)
            QTRY_VERIFY(w.shownText(warningText));
        // At the start the name field has no focus, so the click below is the field's first focus
        // change.
        QVERIFY(!w.hasActiveFocus("accountName"));

        // The first focus change of the field: a refused name goes, the warning stays.
        w.click(w.item("accountName"));
        QTRY_VERIFY(w.hasActiveFocus("accountName"));
        QTest::qWait(100);
        // That first focus change empties a refused name and leaves an accepted one untouched.
        QCOMPARE(w.text("accountName"), refused ? QString() : stored);
        QCOMPARE(w.warningShown(), refused);

        // Filling the password moves the focus out of the emptied name field. Unlike leaving a
        // field that still holds a refused name, this hides the warning, and Continue waits for a
        // new name.
        w.fill("accountPassword", "pw");
        QCOMPARE(w.continueEnabled(), !refused);
        QVERIFY(!w.warningShown());
    }

    // Stored check states: only a value that is numerically 2 counts as checked.
    void storedChecks_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("requirePassword");
        QTest::addColumn<bool>("vnc");
        // The first row stores no check keys at all, so nothing may start checked.
        QTest::newRow("nothing stored") << QByteArray("AccountName=a\n") << false << false << false;
        QTest::newRow("automatic log-in")
            << QByteArray("LogInAutoCheck=2\nReqPasswordCheck=0\nVNCCheck=0\n") << true << false
            << false;
        QTest::newRow("password log-in")
            << QByteArray("LogInAutoCheck=0\nReqPasswordCheck=2\nVNCCheck=0\n") << false << true
            << false;
        QTest::newRow("VNC on") << QByteArray("LogInAutoCheck=0\nReqPasswordCheck=2\nVNCCheck=2\n")
                                << false << true << true;
        // Only the value 2 counts as checked: 1 does not, and neither do the words in the next
        // row.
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

        QVERIFY(storeLastUsed(withAccount(group)));
        Page w;
        QVERIFY(w.open());
        QCOMPARE(w.checked("logInAutomaticallyRadioButton"), automatic);
        QCOMPARE(w.checked("requirePasswordRadioButton"), requirePassword);
        QCOMPARE(w.checked("vncCheck"), vnc);
        QCOMPARE(w.item("vncPasswordTextField")->isEnabled(), vnc);
        // Passwords are never filled in from the file, whatever the check states say.
        QCOMPARE(w.text("vncPasswordTextField"), QString());
        QCOMPARE(w.text("accountPassword"), QString());
    }

    void bothLogInChoicesStored()
    {
        // A file that marks both choices as checked. The page must show exactly one of them
        // checked; the test does not say which one.
        QVERIFY(storeLastUsed(withAccount("LogInAutoCheck=2\nReqPasswordCheck=2\n")));
        Page w;
        QVERIFY(w.open());
        QCOMPARE(int(w.checked("logInAutomaticallyRadioButton")) +
                     int(w.checked("requirePasswordRadioButton")),
                 1);
    }

    void storedVncNeedsItsPassword()
    {
        // VNC is stored as checked, but its password is never stored, so Continue waits until it
        // is typed in again.
        QVERIFY(storeLastUsed(withAccount("AccountName=alice\nLogInAutoCheck=2\nVNCCheck=2\n")));
        Page w;
        QVERIFY(w.open());
        QVERIFY(w.checked("vncCheck"));
        w.fill("accountPassword", "pw");
        QVERIFY(!w.continueEnabled());
        w.fill("vncPasswordTextField", "v");
        QTRY_VERIFY(w.continueEnabled());
    }

    void vncCheckedThenUnchecked()
    {
        QVERIFY(storeLastUsed(withAccount("AccountName=alice\nLogInAutoCheck=2\n")));
        Page w;
        QVERIFY(w.open());
        w.fill("accountPassword", "pw");
        QVERIFY(w.continueEnabled());

        // The pointer is kept so the same item can be checked after each click on the VNC box.
        QQuickItem *vncPassword = w.item("vncPasswordTextField");
        w.click(w.item("vncCheck"));
        QTRY_VERIFY(w.checked("vncCheck"));
        QVERIFY(vncPassword->isEnabled());
        QCOMPARE(w.text("vncPasswordTextField"), QString());
        QVERIFY(!w.continueEnabled());

        w.fill("vncPasswordTextField", "secret");
        QTRY_VERIFY(w.continueEnabled());

        w.click(w.item("vncCheck"));
        QTRY_VERIFY(!w.checked("vncCheck"));
        QVERIFY(!vncPassword->isEnabled());
        // Unchecking both disables the VNC password field and empties it, so the VNC password is
        // no longer required for Continue.
        QCOMPARE(w.text("vncPasswordTextField"), QString());
        QVERIFY(w.continueEnabled());

        // Checking again gives an empty field, not the earlier password.
        w.click(w.item("vncCheck"));
        QTRY_VERIFY(vncPassword->isEnabled());
        QCOMPARE(w.text("vncPasswordTextField"), QString());
        QVERIFY(!w.continueEnabled());
    }

    // One exclusive pair, and no way back to neither once one is chosen.
    void logInChoiceIsExclusive()
    {
        QVERIFY(storeLastUsed(withAccount({})));
        Page w;
        QVERIFY(w.open());
        // Each step gives the button to click and the checks expected afterwards. A repeated click
        // on the button already checked must leave things as they were, so neither choice can be
        // cleared again.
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
            // A short fixed wait gives the click time to take effect before the checks are read
            // once.
            QTest::qWait(50);
            QCOMPARE(w.checked("logInAutomaticallyRadioButton"), step.automatic);
            QCOMPARE(w.checked("requirePasswordRadioButton"), step.requirePassword);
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
        // The stored name and choice already meet every condition except the password, which is
        // filled in next.
        QVERIFY(storeLastUsed(withAccount("AccountName=alice\n" + group)));
        Page w;
        QVERIFY(w.open());
        w.fill("accountPassword", "pw");
        QVERIFY(w.continueEnabled());
        w.click(w.item(radio));
        QTest::qWait(50);
        // The property is read directly, as w.checked does elsewhere, to confirm that the click on
        // the checked button left it checked.
        QVERIFY(w.item(radio)->property("checked").toBool());
        QVERIFY(!w.item(other)->property("checked").toBool());
        QVERIFY(w.continueEnabled());
    }

    // Back discards what was typed: nothing reaches the file, and the next
    // visit starts again from what is stored.
    void backWritesNothing()
    {
        const QByteArray stored =
            withAccount("AccountName=alice\nLogInAutoCheck=2\nReqPasswordCheck=0\n"
                        "VNCCheck=2\n");
        QVERIFY(storeLastUsed(stored));
        Page w;
        QVERIFY(w.open());
        w.fill("accountName", "bob");
        w.fill("accountPassword", "pw");
        w.click(w.item("requirePasswordRadioButton"));
        w.fill("vncPasswordTextField", "v");
        // Unchecking VNC after typing its password means even the last change on the page differs
        // from what is stored.
        w.click(w.item("vncCheck"));
        QTRY_VERIFY(!w.checked("vncCheck"));

        w.click(w.item("back_btn"));
        QVERIFY(w.settled("installSettingsPage"));
        // openFile gives the settings object the wizard holds open. sync writes out any pending
        // changes and reloads, so the in-memory and on-disk views below can be compared fairly.
        QSettings *open = SettingsProbe::openFile(*w.settings);
        QVERIFY(open);
        open->sync();
        QSettings onDisk(lastUsed(), QSettings::IniFormat);
        // Both views must still hold the same four stored keys, with the values from before this
        // visit.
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
        // The members that Continue would set stay empty, so Back did not hand over what was
        // typed.
        QCOMPARE(SettingsProbe::members(*w.settings).value("m_name").toString(), QString());
        QCOMPARE(SettingsProbe::members(*w.settings).value("m_pass").toString(), QString());

        // This is the previous page's Continue, which leads back to the account page; it is not
        // the account page's own Continue.
        w.click(w.item("continue_btn"));
        QVERIFY(w.settled("accountSettingsPage"));
        // The page is filled in again from the file: the stored name and checks come back, and
        // both password fields stay empty.
        QCOMPARE(w.text("accountName"), QStringLiteral("alice"));
        QVERIFY(w.checked("logInAutomaticallyRadioButton"));
        QVERIFY(!w.checked("requirePasswordRadioButton"));
        QVERIFY(w.checked("vncCheck"));
        QVERIFY(w.item("vncPasswordTextField")->isEnabled());
        QCOMPARE(w.text("accountPassword"), QString());
        QCOMPARE(w.text("vncPasswordTextField"), QString());
    }
};

#include "testmain.h"

// This uses the plain test main, not the namespace variant of tst_accountfinish.cpp, since no test
// here presses the account page's Continue.
PONTREL_TEST_MAIN(TestAccountPage)
#include "tst_accountpage.moc"
