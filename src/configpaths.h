#ifndef PONTREL_CONFIGPATHS_H
#define PONTREL_CONFIGPATHS_H

#include <QString>

// Where the configuration files lie. Every path is put together anew from the
// home path at each call, so a changed HOME takes effect at once.
namespace ConfigPaths {

QString directory();
QString file(const QString &location);
QString lastUsed();
QString backupOf(const QString &fileName);

} // namespace ConfigPaths

#endif
