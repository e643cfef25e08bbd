#include "kickstartlines.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>

namespace KickstartLines {

const QString vncPasswordPlaceholder = QStringLiteral("##VNCPASSWD##");
const QString accountNamePlaceholder = QStringLiteral("tcuser");
const QString hostNamePlaceholder = QStringLiteral("##HOSTNAME##");

namespace {

const QString mask = QStringLiteral("********");
const QString sedCommand = QStringLiteral("sed -i \"");

QString escaped(const QString &text, const QString &special)
{
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString substitutionPrefix(const QString &placeholder)
{
    return sedCommand + QStringLiteral("s/") + placeholder + QLatin1Char('/');
}

QString substitutionSuffix(const QString &kickstart)
{
    return QStringLiteral("/g\"") + kickstart;
}

// Sets one environment variable for as long as it lives, then puts back what
// the caller had, unset included.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(m_name, value);
    }
    ~ScopedEnvironmentVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable &) = delete;
    ScopedEnvironmentVariable &operator=(const ScopedEnvironmentVariable &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

QString escapeOperatorText(const QString &text)
{
    // First for sed's replacement text, then for the shell's double quotes,
    // which doubles the backslashes of the first step.
    const QString forSed = escaped(text, QStringLiteral("\\&/\n"));
    return escaped(forSed, QStringLiteral("\\\"$`"));
}

QString sedLine(const QString &expression, const QString &kickstart)
{
    return sedCommand + expression + QLatin1Char('"') + kickstart;
}

QString substitutionLine(const QString &placeholder, const QString &text, const QString &kickstart)
{
    return substitutionPrefix(placeholder) + escapeOperatorText(text) +
           substitutionSuffix(kickstart);
}

QString printedCopy(const QString &line, const QString &kickstart)
{
    const QString prefix = substitutionPrefix(vncPasswordPlaceholder);
    const QString suffix = substitutionSuffix(kickstart);
    if (line.size() < prefix.size() + suffix.size() || !line.startsWith(prefix) ||
        !line.endsWith(suffix))
        return line;
    return prefix + mask + suffix;
}

int run(const QString &line)
{
    const QByteArray bytes = line.toLocal8Bit();
    if (!line.startsWith(sedCommand))
        return std::system(bytes.constData());

    // The lines are UTF-8, but sed decodes its script in the locale's
    // character set. Under a multibyte set such as Big5 or GBK, the last byte
    // of a character like "日" starts a two-byte character with the backslash
    // that escapes a following "/", which then ends the replacement and lets
    // the rest of an operator's text become sed commands. In the C locale
    // every byte is a character of its own, so each escape stands before the
    // byte it was written for and the text is copied byte for byte. Only sed
    // gets it: the partition editor and the install script keep the
    // operator's locale.
    const ScopedEnvironmentVariable byteLocale("LC_ALL", QByteArrayLiteral("C"));
    return std::system(bytes.constData());
}

} // namespace KickstartLines
