// The configuration choice page, driven as the operator drives it: clicks on its
// buttons, the file dialog answered by typing into its path field, the keyboard.

#include "pagefixture.h"

#include <QColor>
#include <QDirIterator>
#include <QFileInfo>
#include <QScopeGuard>

#include <unistd.h>

using TestFiles::configDir;
using TestFiles::lastUsed;
using TestFiles::readFile;
using TestFiles::writeFile;

namespace {

const QString noChoice =
    QStringLiteral("No configuration chosen: will use most recently used settings.");

struct Page : PageFixture::Page
{
    QString status() const { return item("status")->property("text").toString(); }
    QColor statusColor() const { return item("status")->property("color").value<QColor>(); }
    QString continueCaption() const { return item("continue_btn")->property("text").toString(); }
    QString openFile() const
    {
        return SettingsProbe::openFile(*settings) ? SettingsProbe::settingsFile(*settings)
                                                  : QString();
    }
    bool dialogShown() const { return otherWindow() != nullptr; }

    bool load() const
    {
        click(item("load_config_btn"));
        return QTest::qWaitFor([this] { return dialogShown(); }, patience);
    }
};

} // namespace

class TestMainView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Wizard::initStyle(); }
    void init();

    void startsWithTheLongForm();
    void statusLineTakesNoInput();
    void loadPressThenCancel();
    void dialogChoice_data();
    void dialogChoice();
    void permissionRefusals_data();
    void permissionRefusals();
    void goodChoiceAfterRefusalIsInNormalColour();
    void cancelAfterGoodChoiceDiscardsIt();
    void continueWithoutChoiceOpensLastUsed();
    void statusClearsFiveSecondsAfterEachChange();
    void longMessageShowsFromItsStart_data();
    void longMessageShowsFromItsStart();
};

void TestMainView::init()
{
    QDir(configDir()).removeRecursively();
    QDir home(QDir::homePath());
    for (const QString &f : home.entryList({"*.ini", "*.INI"}, QDir::Files))
        home.remove(f);
}

void TestMainView::startsWithTheLongForm()
{
    Page w;
    QVERIFY(w.ready());
    QVERIFY(QFileInfo(configDir()).isDir());
    QCOMPARE(w.pageName(), QStringLiteral("mainViewPage"));
    QCOMPARE(w.status(), noChoice);
    QCOMPARE(w.continueCaption(), QStringLiteral("Continue with most recently used settings"));
    QCOMPARE(w.item("load_config_btn")->property("text").toString(),
             QStringLiteral("Load configuration from file"));
    // The text it is built with is no change: nothing counts down to clear it.
    QCOMPARE(w.object("timer")->property("running").toBool(), false);
    QVERIFY(w.openFile().isEmpty());
}

void TestMainView::statusLineTakesNoInput()
{
    Page w;
    QVERIFY(w.ready());
    QQuickItem *status = w.item("status");
    w.hover(w.centreOf(status));
    w.click(status);
    w.type(QStringLiteral("typed"));
    w.key(Qt::Key_Backspace);
    QCOMPARE(w.status(), noChoice);
    QVERIFY(!status->hasActiveFocus());
    QVERIFY(!status->property("hovered").toBool());
}

void TestMainView::loadPressThenCancel()
{
    Page w;
    QVERIFY(w.ready());
    QVERIFY(w.load());
    QCOMPARE(w.status(), QStringLiteral("Choosing..."));
    QCOMPARE(w.continueCaption(), QStringLiteral("Continue"));
    QCOMPARE(w.otherWindow()->title(),
             QStringLiteral("Please choose an existing or new settings file"));
    // The dialog starts in the configuration directory.
    QVERIFY(Wizard::findItem(w.otherWindow(), "TextField", [](QQuickItem *it) {
        return it->property("text").toString() == configDir();
    }));

    QVERIFY(w.cancelDialog());
    QCOMPARE(w.status(), noChoice);
    QCOMPARE(w.continueCaption(), QStringLiteral("Continue with most recently used settings"));
    QVERIFY(w.openFile().isEmpty());
    QCOMPARE(w.pageName(), QStringLiteral("mainViewPage"));
}

// Paths are relative to the home directory; `existing` names a file that is
// there, readable and writable, before the dialog opens.
void TestMainView::dialogChoice_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("passes");
    // A file of the chosen file's name right in the configuration folder,
    // which a refused choice must leave alone.
    QTest::addColumn<QString>("namesake");

    const QString dir = QStringLiteral("pontrel_installer_config/");
    QTest::newRow("new name, .ini appended") << dir + "cell7"
                                             << "" << dir + "cell7.ini" << true << "";
    QTest::newRow("new name ending in .ini") << dir + "cell8.ini"
                                             << "" << dir + "cell8.ini" << true << "";
    QTest::newRow("upper-case extension, .ini appended")
        << dir + "cell9.INI"
        << "" << dir + "cell9.INI.ini" << true << "";
    QTest::newRow("existing file")
        << dir + "old.ini" << dir + "old.ini" << dir + "old.ini" << true << "";
    QTest::newRow("existing file outside the folder") << "outside.ini"
                                                      << "outside.ini"
                                                      << "outside.ini" << false << "";
    QTest::newRow("new name outside the folder") << "outside-new"
                                                 << ""
                                                 << "outside-new.ini" << false << "";
    QTest::newRow("existing file in a folder below")
        << dir + "sub/x.ini" << dir + "sub/x.ini" << dir + "sub/x.ini" << false << dir + "x.ini";
    QTest::newRow("new name in a folder below")
        << dir + "sub2/y"
        << "" << dir + "sub2/y.ini" << false << dir + "y.ini";
    // A path that holds the whole configuration folder's path, further down.
    const QString mirrored = "mirror" + QDir::homePath() + '/' + dir;
    QTest::newRow("the folder's path inside another folder")
        << mirrored + "z.ini" << mirrored + "z.ini" << mirrored + "z.ini" << false << dir + "z.ini";
}

void TestMainView::dialogChoice()
{
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(QString, checked);
    QFETCH(bool, passes);
    QFETCH(QString, namesake);
    const QString home = QDir::homePath() + QLatin1Char('/');
    checked.prepend(home);

    Page w;
    QVERIFY(w.ready());
    const QColor normal = w.statusColor();
    QByteArray before;
    if (!existing.isEmpty()) {
        before = "[MachineSettings]\nInstallationLocation=2\n";
        QVERIFY(writeFile(home + existing, before));
    }
    const QByteArray namesakeBytes = "[MachineSettings]\nInstallationLocation=1\n";
    if (!namesake.isEmpty())
        QVERIFY(writeFile(home + namesake, namesakeBytes));

    QVERIFY(w.load());
    QVERIFY(w.chooseInDialog(home + typed));

    if (passes) {
        QCOMPARE(w.status(), "Configuration chosen: " + checked);
        QCOMPARE(w.statusColor(), normal);
        QCOMPARE(w.continueCaption(), QStringLiteral("Continue"));
        QCOMPARE(w.openFile(), checked);
        QCOMPARE(w.settings->value("MachineSettings/InstallationLocation", 0).toInt(),
                 existing.isEmpty() ? 0 : 2);
        if (!existing.isEmpty()) {
            QCOMPARE(readFile(configDir() + "/old-backup.ini"), before);
        }
    } else {
        QCOMPARE(w.status(), "Error: File selected must be in \"" + configDir() + "\"");
        QCOMPARE(w.statusColor(), QColor(Qt::red));
        QCOMPARE(w.continueCaption(), QStringLiteral("Continue with most recently used settings"));
        QVERIFY(w.openFile().isEmpty());
        // Nothing was opened, so nothing was backed up.
        QDirIterator backups(QDir::homePath(), {"*-backup.ini"}, QDir::Files,
                             QDirIterator::Subdirectories);
        QVERIFY2(!backups.hasNext(), qPrintable(backups.next()));
    }

    // Continue takes what was chosen, or else the last-used file.
    QVERIFY(w.forward(QStringLiteral("machineSettingsPage")));
    QCOMPARE(w.openFile(), passes ? checked : lastUsed());
    if (!existing.isEmpty())
        QCOMPARE(QFileInfo(home + existing).size(), qint64(before.size()));
    if (!namesake.isEmpty())
        QCOMPARE(readFile(home + namesake), namesakeBytes);
}

// Root passes every permission check: these rows need an unprivileged user
// (the ctest entry mainview_as_nobody runs this function as nobody).
void TestMainView::permissionRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("reason");

    const QString dir = QStringLiteral("pontrel_installer_config/");
    QTest::newRow("read-only") << dir + "ro.ini" << 0444 << " is not writable.";
    QTest::newRow("write-only") << dir + "wo.ini" << 0222 << " is not readable.";
    QTest::newRow("no access") << dir + "none.ini" << 0 << " is not writable or readable.";
    // The permission rules come before the folder rule.
    QTest::newRow("read-only outside the folder") << "ro-out.ini" << 0444 << " is not writable.";
}

void TestMainView::permissionRefusals()
{
    if (geteuid() == 0)
        QSKIP("root passes every permission check; run as an unprivileged user");
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(QString, reason);
    const QString path = QDir::homePath() + QLatin1Char('/') + name;

    Page w;
    QVERIFY(w.ready());
    const QColor normal = w.statusColor();
    QVERIFY(writeFile(path, "[MachineSettings]\nInstallationLocation=1\n"));
    QFileDevice::Permissions perms;
    if (mode & 0444)
        perms |= QFileDevice::ReadOwner;
    if (mode & 0222)
        perms |= QFileDevice::WriteOwner;
    QVERIFY(QFile::setPermissions(path, perms));

    QVERIFY(w.load());
    QVERIFY(w.chooseInDialog(path));
    QCOMPARE(w.status(), "Error: " + path + reason);
    QCOMPARE(w.statusColor(), QColor(Qt::red));
    QCOMPARE(w.continueCaption(), QStringLiteral("Continue with most recently used settings"));
    QVERIFY(w.openFile().isEmpty());
    QVERIFY(!QFileInfo::exists(configDir() + "/" + QFileInfo(path).baseName() + "-backup.ini"));

    // A Load press gives the line its normal colour back.
    QVERIFY(w.load());
    QCOMPARE(w.statusColor(), normal);
    QVERIFY(w.cancelDialog());
}

void TestMainView::goodChoiceAfterRefusalIsInNormalColour()
{
    Page w;
    QVERIFY(w.ready());
    const QColor normal = w.statusColor();
    QVERIFY(normal != QColor(Qt::red));

    QVERIFY(w.load());
    QVERIFY(w.chooseInDialog(QDir::homePath() + "/stray"));
    QCOMPARE(w.statusColor(), QColor(Qt::red));
    // A second refusal keeps the normal colour stored, not the red.
    QVERIFY(w.load());
    QCOMPARE(w.statusColor(), normal);
    QVERIFY(w.chooseInDialog(QDir::homePath() + "/stray2"));
    QCOMPARE(w.statusColor(), QColor(Qt::red));

    QVERIFY(w.load());
    QVERIFY(w.chooseInDialog(configDir() + "/good"));
    QCOMPARE(w.status(), "Configuration chosen: " + configDir() + "/good.ini");
    QCOMPARE(w.statusColor(), normal);
    QCOMPARE(w.openFile(), configDir() + "/good.ini");
}

void TestMainView::cancelAfterGoodChoiceDiscardsIt()
{
    Page w;
    QVERIFY(w.ready());
    QVERIFY(w.load());
    QVERIFY(w.chooseInDialog(configDir() + "/kept"));
    QCOMPARE(w.openFile(), configDir() + "/kept.ini");

    QVERIFY(w.load());
    QVERIFY(w.openFile().isEmpty());
    QVERIFY(w.cancelDialog());
    QCOMPARE(w.status(), noChoice);
    QCOMPARE(w.continueCaption(), QStringLiteral("Continue with most recently used settings"));

    QVERIFY(w.forward(QStringLiteral("machineSettingsPage")));
    QCOMPARE(w.openFile(), lastUsed());
}

void TestMainView::continueWithoutChoiceOpensLastUsed()
{
    Page w;
    QVERIFY(w.ready());
    QVERIFY(!QFileInfo::exists(lastUsed()));
    QVERIFY(w.forward(QStringLiteral("machineSettingsPage")));
    QCOMPARE(w.depth(), 2);
    QCOMPARE(w.openFile(), lastUsed());

    // Back and on again: one page per press, the same file still open (the
    // space bar after each press: tst_pagetables.cpp).
    QVERIFY(w.back(QStringLiteral("mainViewPage")));
    QCOMPARE(w.depth(), 1);
    QVERIFY(w.forward(QStringLiteral("machineSettingsPage")));
    QCOMPARE(w.depth(), 2);
    QCOMPARE(w.openFile(), lastUsed());
}

// The one test that waits for the clearing: the 5 s count from the latest
// change, go on while the dialog is open, and leave a refusal's red in place.
void TestMainView::statusClearsFiveSecondsAfterEachChange()
{
    Page w;
    QVERIFY(w.ready());
    QVERIFY(w.load());
    QTest::qWait(3000);
    QVERIFY(w.cancelDialog());
    QCOMPARE(w.status(), noChoice);
    QTest::qWait(3000);
    // 6 s after the Load press, 3 s after the cancel: still there.
    QCOMPARE(w.status(), noChoice);
    QTRY_COMPARE_WITH_TIMEOUT(w.status(), QString(), 6000);

    QVERIFY(w.load());
    QCOMPARE(w.status(), QStringLiteral("Choosing..."));
    QTRY_COMPARE_WITH_TIMEOUT(w.status(), QString(), 8000);
    QVERIFY(w.dialogShown());

    QVERIFY(w.chooseInDialog(QDir::homePath() + "/stray"));
    QVERIFY(w.status().startsWith("Error: "));
    QTRY_COMPARE_WITH_TIMEOUT(w.status(), QString(), 8000);
    QCOMPARE(w.statusColor(), QColor(Qt::red));
}

// A message longer than the status line, in a home with a long path. Rows:
// the name typed into the dialog, relative to that home, and how the message
// starts.
void TestMainView::longMessageShowsFromItsStart_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("start");

    QTest::newRow("refusal of a file outside the folder") << "elsewhere.ini"
                                                          << "Error: File selected must be in \"";
    QTest::newRow("choice of a long name")
        << "pontrel_installer_config/" + QString(40, 'n') << "Configuration chosen: ";
}

void TestMainView::longMessageShowsFromItsStart()
{
    QFETCH(QString, typed);
    QFETCH(QString, start);

    const QByteArray testHome = qgetenv("HOME");
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", testHome); });
    const QString home =
        QDir::homePath() + "/operators-of-test-cell-seven/with-a-home-folder-of-some-depth";
    QVERIFY(QDir().mkpath(home));
    qputenv("HOME", home.toUtf8());

    Page w;
    QVERIFY(w.ready());
    QVERIFY(w.load());
    QVERIFY(w.chooseInDialog(home + '/' + typed));
    QVERIFY2(w.status().startsWith(start), qPrintable(w.status()));

    QQuickItem *status = w.item("status");
    QVERIFY(status->property("contentWidth").toReal() > status->width());
    const auto xOf = [status](int position) {
        QRectF r;
        QMetaObject::invokeMethod(status, "positionToRectangle", Q_RETURN_ARG(QRectF, r),
                                  Q_ARG(int, position));
        return r.x();
    };
    // Scrolled back to its start: the first character at the left padding.
    const qreal padding = status->property("leftPadding").toReal();
    QCOMPARE(padding, 5.0);
    QCOMPARE(xOf(0), 0.0);

    // On screen, the line starts as a line that holds only the message's
    // first words.
    w.hover(QPoint(w.window->width() / 2, 10));
    const QRect line =
        status->mapRectToScene(QRectF(0, 0, status->width(), status->height())).toAlignedRect();
    QTest::qWait(100);
    const QImage shown = w.window->grabWindow();
    QVERIFY(!shown.isNull());
    QVERIFY(QQmlProperty::write(status, "text", start));
    QTRY_COMPARE(w.status(), start);
    QTest::qWait(100);
    const QImage reference = w.window->grabWindow();
    // Up to the last character of the first words: the glyph after them may
    // reach into it.
    const QRect head(line.x(), line.y(), int(padding + xOf(start.size() - 1)), line.height());
    QVERIFY(head.width() > 50);
    QCOMPARE(shown.copy(head), reference.copy(head));
}

#include "testmain.h"

PONTREL_TEST_MAIN(TestMainView)
#include "tst_mainview.moc"
