#include "configpaths.h"

#include <QDir>

namespace ConfigPaths {

QString directory()
{
    return QDir::homePath() + QStringLiteral("/pontrel_installer_config");
}

// Only the file-name part of the location counts: every configuration file
// lies in the configuration directory, whatever folder the dialog was in.
QString file(const QString &location)
{
    return directory() + QLatin1Char('/') +
           location.mid(location.lastIndexOf(QLatin1Char('/')) + 1);
}

QString lastUsed()
{
    return file(QStringLiteral("lastused.ini"));
}

QString backupOf(const QString &fileName)
{
    return fileName.left(fileName.size() - 4) + QStringLiteral("-backup.ini");
}

} // namespace ConfigPaths
