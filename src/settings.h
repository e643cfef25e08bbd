#ifndef PONTREL_SETTINGS_H
#define PONTREL_SETTINGS_H

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

// Every command line of the kickstart preparation, in the order it runs.
// Appended to once per process and never cleared.
extern QStringList commands;

// The back end that the wizard pages reach as the context property "Settings".
//
// By type it is a QSettings, but its own QSettings part holds no data: the value
// methods below hide QSettings's (non-virtual) ones and act on the file-backed
// object that createSettings opens. It also keeps the operator's typed answers,
// from which the kickstart command lines are built.
class Settings : public QSettings
{
    Q_OBJECT

public:
    ~Settings() override;

    // The open configuration file (settings_store.cpp).
    Q_INVOKABLE void setValue(const QString &key, const QVariant &value);
    Q_INVOKABLE QVariant value(const QString &key, const QVariant &defaultValue = QVariant());
    Q_INVOKABLE void beginGroup(const QString &prefix);
    Q_INVOKABLE void endGroup();
    Q_INVOKABLE void sync();
    Q_INVOKABLE void createSettings(QString location);
    Q_INVOKABLE void destroySettings();
    Q_INVOKABLE void updateLastUsed();
    Q_INVOKABLE void setTextColor(QString color);
    Q_INVOKABLE QString getTextColor();
    Q_INVOKABLE bool isFileWritable(QString fileName);
    Q_INVOKABLE bool isFileReadable(QString fileName);
    Q_INVOKABLE void checkForDirectory();
    Q_INVOKABLE void print(QString str);

    // The typed answers of the three answer pages (settings.cpp).
    Q_INVOKABLE void readMachineChoices(int site, QString host, int dhcp, int nvid, int rp,
                                        int rpinf);
    Q_INVOKABLE void readInstallChoices(int partition, int use, int journal, int boot);
    Q_INVOKABLE void readAccountChoices(QString name, QString pass, int autolog, int vnc,
                                        QString vncp);

    // Builds, prints and runs the kickstart command lines (settings_kickstart.cpp).
    Q_INVOKABLE void prepareKickstarter();

private:
    void backupSettingsFile(QString fileName);

    void selectKickstartFile();
    QStringList buildCommands();
    void addVncCommands();
    void addNetworkCommands();
    void addPartitionCommands();
    void addDiskCommands();
    void addBootloaderCommand();
    void addAutologinCommand();
    void addInstallScriptCommand();
    void runCommands(const QStringList &list);

    // Lets the tests read the typed answers without widening the QML interface.
    friend struct SettingsProbe;

    QSettings *m_settings = nullptr;
    QString m_settingsFile;
    QString m_textColor;
    int m_site = 0;
    QString m_host;
    int m_dhcp = 0;
    int m_nvid = 0;
    int m_rp = 0;
    int m_rpinf = 0;
    int m_partition = 0;
    int m_use = 0;
    int m_journal = 0;
    int m_boot = 0;
    QString m_name;
    QString m_pass;
    int m_autolog = 0;
    int m_vnc = 0;
    QString m_vncp;
    QString m_kickstart;
};

#endif
