/*
 * Starts the wizard, checks that it opens on the main view page, then clicks Continue and waits
 * until the machine settings page is shown.
 */
#include "wizard.h"

class TestSmoke : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Wizard::initStyle(); }
    void continuePushesMachinePage()
    {
        Wizard w;
        QVERIFY(w.ready());
        QCOMPARE(w.pageName(), QStringLiteral("mainViewPage"));
        w.click(w.item("continue_btn"));
        QTRY_COMPARE(w.pageName(), QStringLiteral("machineSettingsPage"));
    }
};

#include "testmain.h"

PONTREL_TEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
