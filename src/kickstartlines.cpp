#include "kickstartlines.h"

namespace KickstartLines {

const QString vncPasswordPlaceholder = QStringLiteral("##VNCPASSWD##");
const QString accountNamePlaceholder = QStringLiteral("tcuser");
const QString hostNamePlaceholder = QStringLiteral("##HOSTNAME##");

namespace {

const QString mask = QStringLiteral("********");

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

QString linePrefix(const QString &placeholder)
{
    return QStringLiteral("sed -i \"s/") + placeholder + QLatin1Char('/');
}

QString lineSuffix(const QString &kickstart)
{
    return QStringLiteral("/g\"") + kickstart;
}

} // namespace

QString escapeOperatorText(const QString &text)
{
    // First for sed's replacement text, then for the shell's double quotes,
    // which doubles the backslashes of the first step.
    const QString forSed = escaped(text, QStringLiteral("\\&/\n"));
    return escaped(forSed, QStringLiteral("\\\"$`"));
}

QString substitutionLine(const QString &placeholder, const QString &text, const QString &kickstart)
{
    return linePrefix(placeholder) + escapeOperatorText(text) + lineSuffix(kickstart);
}

QString printedCopy(const QString &line, const QString &kickstart)
{
    const QString prefix = linePrefix(vncPasswordPlaceholder);
    const QString suffix = lineSuffix(kickstart);
    if (line.size() < prefix.size() + suffix.size() || !line.startsWith(prefix) ||
        !line.endsWith(suffix))
        return line;
    return prefix + mask + suffix;
}

} // namespace KickstartLines
