// The back-end object as QML meets it: its meta-object, and the three setters
// that keep the typed answers.

#include "settings.h"
#include "settingsprobe.h"

#include <QDir>
#include <QMetaMethod>
#include <QTest>

// Qt Test runs these private slots in the order they are declared, and each slot ending in _data
// supplies the rows for the slot of the same name without that suffix.
class TestSettingsObject : public QObject
{
    Q_OBJECT

private slots:
    void metaObjectNamesTheClass();
    void invokableMethods_data();
    void invokableMethods();
    void addsNothingElseToTheMetaObject();
    void answersTypeQueries();
    void startsEmpty();
    void settersStoreUnchanged_data();
    void settersStoreUnchanged();
    void laterCallReplacesEarlier();
    void settersTouchNoFileAndPrintNothing();
};

void TestSettingsObject::metaObjectNamesTheClass()
{
    // className() returns a const char*, so it is wrapped in QString to compare the text;
    // comparing the raw pointers would compare addresses.
    QCOMPARE(QString(Settings::staticMetaObject.className()), QStringLiteral("Settings"));
    // Pointer identity means Settings derives directly from QSettings, with no other meta-object
    // class in between.
    QCOMPARE(Settings::staticMetaObject.superClass(), &QSettings::staticMetaObject);
}

void TestSettingsObject::invokableMethods_data()
{
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("returnType");
    QTest::addColumn<QStringList>("parameterNames");

    // Each row tag starts with the index of its method among Settings' own methods, and
    // invokableMethods reads the method from that number. The rows must therefore follow the order
    // in which the invokables are declared.
    QTest::newRow("0 setValue") << "setValue(QString,QVariant)"
                                << "void" << QStringList{"key", "value"};
    QTest::newRow("1 value") << "value(QString,QVariant)"
                             << "QVariant" << QStringList{"key", "defaultValue"};
    // This row has no method of its own in the header; moc emits it as a clone of the full form,
    // with the trailing defaultValue parameter dropped.
    QTest::newRow("2 value, short form") << "value(QString)"
                                         << "QVariant" << QStringList{"key"};
    QTest::newRow("3 beginGroup") << "beginGroup(QString)"
                                  << "void" << QStringList{"prefix"};
    QTest::newRow("4 endGroup") << "endGroup()"
                                << "void" << QStringList{};
    QTest::newRow("5 sync") << "sync()"
                            << "void" << QStringList{};
    QTest::newRow("6 createSettings") << "createSettings(QString)"
                                      << "void" << QStringList{"location"};
    QTest::newRow("7 destroySettings") << "destroySettings()"
                                       << "void" << QStringList{};
    QTest::newRow("8 updateLastUsed") << "updateLastUsed()"
                                      << "void" << QStringList{};
    QTest::newRow("9 setTextColor") << "setTextColor(QString)"
                                    << "void" << QStringList{"color"};
    QTest::newRow("10 getTextColor") << "getTextColor()"
                                     << "QString" << QStringList{};
    QTest::newRow("11 isFileWritable") << "isFileWritable(QString)"
                                       << "bool" << QStringList{"fileName"};
    QTest::newRow("12 isFileReadable") << "isFileReadable(QString)"
                                       << "bool" << QStringList{"fileName"};
    QTest::newRow("13 checkForDirectory") << "checkForDirectory()"
                                          << "void" << QStringList{};
    QTest::newRow("14 print") << "print(QString)"
                              << "void" << QStringList{"str"};
    QTest::newRow("15 readMachineChoices")
        << "readMachineChoices(int,QString,int,int,int,int)"
        << "void" << QStringList{"site", "host", "dhcp", "nvid", "rp", "rpinf"};
    QTest::newRow("16 readInstallChoices")
        << "readInstallChoices(int,int,int,int)"
        << "void" << QStringList{"partition", "use", "journal", "boot"};
    QTest::newRow("17 readAccountChoices")
        << "readAccountChoices(QString,QString,int,int,QString)"
        << "void" << QStringList{"name", "pass", "autolog", "vnc", "vncp"};
    QTest::newRow("18 prepareKickstarter") << "prepareKickstarter()"
                                           << "void" << QStringList{};
}

void TestSettingsObject::invokableMethods()
{
    QFETCH(QString, signature);
    QFETCH(QString, returnType);
    QFETCH(QStringList, parameterNames);

    const QMetaObject &mo = Settings::staticMetaObject;
    // section(' ', 0, 0) keeps the text before the first space, so the tag "15 readMachineChoices"
    // gives "15" and then 15. A tag with no leading number would give 0.
    const int row = QString(QTest::currentDataTag()).section(' ', 0, 0).toInt();
    // methodOffset() skips the methods inherited from QSettings and QObject, so row 0 is the first
    // method Settings declares itself.
    const QMetaMethod method = mo.method(mo.methodOffset() + row);

    // The signature is the normalised one, with types only and no parameter names, as in
    // "value(QString,QVariant)".
    QCOMPARE(QString(method.methodSignature()), signature);
    QCOMPARE(QString(method.typeName()), returnType);
    QStringList names;
    for (const QByteArray &n : method.parameterNames())
        names << QString(n);
    QCOMPARE(names, parameterNames);
    // QMetaMethod::Method is the type of a Q_INVOKABLE function, so a method that became a slot or
    // signal fails here.
    QCOMPARE(method.methodType(), QMetaMethod::Method);
    QCOMPARE(method.access(), QMetaMethod::Public);
    // The short form of value is the toolkit's clone made for the default argument.
    QCOMPARE(bool(method.attributes() & QMetaMethod::Cloned), row == 2);
}

void TestSettingsObject::addsNothingElseToTheMetaObject()
{
    const QMetaObject &mo = Settings::staticMetaObject;
    // 19 matches rows 0 to 18 of invokableMethods_data, so any new invokable, slot or signal
    // breaks this count.
    QCOMPARE(mo.methodCount() - mo.methodOffset(), 19);
    QCOMPARE(mo.propertyCount() - mo.propertyOffset(), 0);
    QCOMPARE(mo.enumeratorCount() - mo.enumeratorOffset(), 0);
    QCOMPARE(mo.classInfoCount() - mo.classInfoOffset(), 0);
    // Constructors are not inherited through the meta-object, so this count is absolute rather
    // than relative to an offset.
    QCOMPARE(mo.constructorCount(), 0);
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i)
        QCOMPARE(mo.method(i).methodType(), QMetaMethod::Method);
}

void TestSettingsObject::answersTypeQueries()
{
    Settings s;
    QCOMPARE(s.qt_metacast("Settings"), static_cast<void *>(&s));
    QCOMPARE(s.qt_metacast("QSettings"), static_cast<void *>(static_cast<QSettings *>(&s)));
    QCOMPARE(s.qt_metacast("QObject"), static_cast<void *>(static_cast<QObject *>(&s)));
    // Any class name outside the inheritance chain makes qt_metacast return null.
    QCOMPARE(s.qt_metacast("QWidget"), nullptr);
    QVERIFY(s.parent() == nullptr);
}

void TestSettingsObject::startsEmpty()
{
    Settings *s = new Settings();
    const QVariantMap m = SettingsProbe::members(*s);
    QCOMPARE(m.value("m_settings").value<void *>(), nullptr);
    // Every int must be 0 and every string null, not merely empty, which separates a member that
    // was never assigned from one set to "". qPrintable(key) names the failing member.
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        if (it.value().type() == QVariant::Int)
            QCOMPARE(it.value().toInt(), 0);
        else if (it.value().type() == QVariant::String)
            QVERIFY2(it.value().toString().isNull(), qPrintable(it.key()));
    }
    // When the probe's map gains or loses a member, this count fails, and the member must be
    // accounted for here.
    QCOMPARE(m.size(), 19);
    delete s;
}

void TestSettingsObject::settersStoreUnchanged_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QStringList>("members");

    const QStringList machine{"m_site", "m_host", "m_dhcp", "m_nvid", "m_rp", "m_rpinf"};
    const QStringList install{"m_partition", "m_use", "m_journal", "m_boot"};
    const QStringList account{"m_name", "m_pass", "m_autolog", "m_vnc", "m_vncp"};

    QTest::newRow("machine answers")
        << "readMachineChoices" << QVariantList{2, "tc-17", 0, 2, 2, 0} << machine;
    // Values outside the ranges the pages offer, such as 3, -1 and 7, are kept exactly as given;
    // nothing clamps them.
    QTest::newRow("machine, out of range kept")
        << "readMachineChoices" << QVariantList{3, "", 1, -1, 7, 2} << machine;
    // Characters that a shell or sed would treat specially are stored verbatim.
    QTest::newRow("machine, shell and sed characters kept")
        << "readMachineChoices" << QVariantList{0, "a/b&c\\d\"e$f`g;h i", 2, 0, 0, 0} << machine;
    QTest::newRow("install answers") << "readInstallChoices" << QVariantList{2, 0, 2, 1} << install;
    QTest::newRow("account answers")
        << "readAccountChoices" << QVariantList{"op", "s3cret", 2, 0, "v$nc"} << account;
    QTest::newRow("account, non-ASCII kept")
        << "readAccountChoices" << QVariantList{"日本", "é", 1, 2, ""} << account;
}

// Called through the meta-object, as the QML engine calls them.
void TestSettingsObject::settersStoreUnchanged()
{
    QFETCH(QString, setter);
    QFETCH(QVariantList, arguments);
    QFETCH(QStringList, members);

    Settings s;
    const QVariantMap before = SettingsProbe::members(s);

    // QGenericArgument only points at its value, so ints and strings hold the values until the
    // call. Both are sized before the loop so that no reallocation moves an element after Q_ARG
    // has taken its address.
    QVariantList args = arguments;
    QGenericArgument g[6];
    QVector<int> ints(6);
    QVector<QString> strings(6);
    for (int i = 0; i < args.size(); ++i) {
        // The argument type follows the variant's type: an int variant is passed as int and any
        // other as QString, so "" in the second row goes as a QString.
        if (args[i].type() == QVariant::Int) {
            ints[i] = args[i].toInt();
            g[i] = Q_ARG(int, ints[i]);
        } else {
            strings[i] = args[i].toString();
            g[i] = Q_ARG(QString, strings[i]);
        }
    }
    // Slots in g that the loop did not set stay default-constructed and count as absent arguments.
    // DirectConnection makes the call synchronous, so the members can be read on the next line.
    // invokeMethod returns false when no method matches both the name and the argument types.
    QVERIFY(QMetaObject::invokeMethod(&s, setter.toLatin1().constData(), Qt::DirectConnection, g[0],
                                      g[1], g[2], g[3], g[4], g[5]));

    // The expected map starts from the state before the call, so a member changed beyond the
    // listed ones shows up as a difference. For example, install answers {2,0,2,1} set
    // m_partition=2, m_use=0, m_journal=2 and m_boot=1, and every other member stays as it was.
    QVariantMap expected = before;
    for (int i = 0; i < members.size(); ++i)
        expected[members[i]] = arguments[i];
    QCOMPARE(SettingsProbe::members(s), expected);
}

void TestSettingsObject::laterCallReplacesEarlier()
{
    Settings s;
    // The second call overwrites every field. m_dhcp goes from 2 to 0, and m_rp is 2 both times,
    // so it stays 2.
    s.readMachineChoices(1, "first", 2, 2, 2, 2);
    s.readMachineChoices(2, "second", 0, 0, 2, 0);
    s.readInstallChoices(2, 2, 2, 2);
    s.readInstallChoices(0, 0, 2, 0);
    const QVariantMap m = SettingsProbe::members(s);
    QCOMPARE(m["m_site"].toInt(), 2);
    QCOMPARE(m["m_host"].toString(), QStringLiteral("second"));
    QCOMPARE(m["m_dhcp"].toInt(), 0);
    QCOMPARE(m["m_rp"].toInt(), 2);
    QCOMPARE(m["m_partition"].toInt(), 0);
    QCOMPARE(m["m_journal"].toInt(), 2);
    // readAccountChoices is never called here, so m_autolog keeps its starting 0.
    QCOMPARE(m["m_autolog"].toInt(), 0);
}

void TestSettingsObject::settersTouchNoFileAndPrintNothing()
{
    // isolate.sh gives every test an empty home of its own.
    const QDir home = QDir::home();
    // The snapshot is taken before Settings is constructed, so the constructor is also held to
    // creating nothing in home.
    const QStringList before = home.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    Settings s;
    s.readMachineChoices(2, "host", 0, 2, 2, 0);
    s.readInstallChoices(2, 2, 2, 2);
    s.readAccountChoices("name", "pass", 2, 2, "vnc");
    QCOMPARE(home.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(commands.isEmpty());
}

#include "testmain.h"

PONTREL_TEST_GUILESS_MAIN(TestSettingsObject)
#include "tst_settingsobject.moc"
