#include "configpaths.h"
#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

void Settings::setValue(const QString &key, const QVariant &value)
{
    if (m_settings)
        m_settings->setValue(key, value);
}

QVariant Settings::value(const QString &key, const QVariant &defaultValue)
{
    if (!m_settings)
        return QVariant(-1);
    return m_settings->value(key, defaultValue);
}

void Settings::beginGroup(const QString &prefix)
{
    if (m_settings)
        m_settings->beginGroup(prefix);
}

void Settings::endGroup()
{
    if (m_settings)
        m_settings->endGroup();
}

void Settings::sync()
{
    if (m_settings)
        m_settings->sync();
}

void Settings::createSettings(QString location)
{
    if (m_settings)
        return;

    m_settingsFile = ConfigPaths::file(location);
    m_settings = new QSettings(m_settingsFile, QSettings::IniFormat);

    // The deferred write needs the event loop to turn once more; a quit that
    // ends the loop straight away would lose what was set last.
    if (auto *app = QCoreApplication::instance()) {
        QSettings *file = m_settings;
        QObject::connect(app, &QCoreApplication::aboutToQuit, file, [file] { file->sync(); });
    }

    backupSettingsFile(m_settingsFile);
}

// Deleting the object writes whatever was set through it, so nothing set
// before the operator picked another file is lost.
void Settings::destroySettings()
{
    delete m_settings;
    m_settings = nullptr;
}

void Settings::updateLastUsed()
{
    if (!m_settings)
        return;
    const QString lastUsed = ConfigPaths::lastUsed();
    if (m_settingsFile == lastUsed)
        return;

    m_settings->sync();
    QFile::remove(lastUsed);
    QFile::copy(m_settingsFile, lastUsed);
}

void Settings::backupSettingsFile(QString fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    // QFile::copy never overwrites, so an older backup goes first.
    const QString backup = ConfigPaths::backupOf(fileName);
    QFile::remove(backup);
    QFile::copy(fileName, backup);
}

void Settings::setTextColor(QString color)
{
    m_textColor = color;
}

QString Settings::getTextColor()
{
    return m_textColor;
}

// A file that does not exist yet may still be created, so it counts as both
// writable and readable.
bool Settings::isFileWritable(QString fileName)
{
    const QFileInfo info(fileName);
    return !info.exists() || info.isWritable();
}

bool Settings::isFileReadable(QString fileName)
{
    const QFileInfo info(fileName);
    return !info.exists() || info.isReadable();
}

void Settings::checkForDirectory()
{
    const QString dir = ConfigPaths::directory();
    if (!QFileInfo(dir).isDir())
        QDir().mkdir(dir);
}

// Flushed at once, so that a command line printed before it runs stands ahead
// of the command's own output.
void Settings::print(QString str)
{
    QTextStream out(stdout);
    out << str << '\n';
    out.flush();
}
