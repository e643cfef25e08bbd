#ifndef PONTREL_KICKSTARTLINES_H
#define PONTREL_KICKSTARTLINES_H

#include <QString>

// How the operator's own texts go into the kickstart command lines, and how the
// VNC password is kept out of their printed copy.
namespace KickstartLines {

extern const QString vncPasswordPlaceholder;
extern const QString accountNamePlaceholder;
extern const QString hostNamePlaceholder;

// The text with every character that sed's replacement or the shell's double
// quotes would interpret escaped, so that it can only become replacement text.
QString escapeOperatorText(const QString &text);

// sed -i "s/<placeholder>/<text>/g" followed by kickstart (which starts with a blank).
QString substitutionLine(const QString &placeholder, const QString &text, const QString &kickstart);

// The line as it may be shown: the VNC password line with the password's part
// replaced by a mask, every other line unchanged.
QString printedCopy(const QString &line, const QString &kickstart);

} // namespace KickstartLines

#endif
