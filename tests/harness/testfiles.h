#ifndef PONTREL_TESTFILES_H
#define PONTREL_TESTFILES_H

// The files the tests lay out and look at: the configuration folder where the
// operator finds it (written out here, so that a wrong path in the program
// shows), whole files read and written byte for byte, and stand-ins for the
// programs outside the system.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace TestFiles {

// The configuration folder of the home `home` (the test's own by default).
inline QString configDir(const QString &home = QDir::homePath())
{
    return home + QStringLiteral("/pontrel_installer_config");
}

inline QString configFile(const QString &name, const QString &home = QDir::homePath())
{
    return configDir(home) + QLatin1Char('/') + name;
}

inline QString lastUsed(const QString &home = QDir::homePath())
{
    return configFile(QStringLiteral("lastused.ini"), home);
}

// The whole file; for a file that cannot be read, a text naming it, so that a
// comparison fails with the path in its message and two missing files are
// never equal. Where a missing file is the expected outcome, check that with
// QFileInfo::exists.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable: ") + path.toUtf8() + '>';
    return f.readAll();
}

// Written by hand, byte for byte, as an operator's earlier run or an editor
// would have left it; the folder is made first where it is missing.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Leaves the configuration folder holding only `content` as lastused.ini (no
// file at all when it is null).
inline bool storeLastUsed(const QByteArray &content)
{
    QDir(configDir()).removeRecursively();
    return content.isNull() || writeFile(lastUsed(), content);
}

// rwxr-xr-x, whatever mode the file had.
inline bool makeExecutable(const QString &path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
}

// A stand-in program: a shell script of `body`.
inline bool writeScript(const QString &path, const QByteArray &body)
{
    return writeFile(path, "#!/bin/sh\n" + body) && makeExecutable(path);
}

// A stand-in program from the fixtures, executable even where the checkout
// lost the file's mode.
inline bool copyExecutable(const QString &from, const QString &to)
{
    return QFile::copy(from, to) && makeExecutable(to);
}

} // namespace TestFiles

#endif
