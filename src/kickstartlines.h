#ifndef PONTREL_KICKSTARTLINES_H
#define PONTREL_KICKSTARTLINES_H

#include <QString>

// How the kickstart command lines are written and run: the sed -i line format,
// the operator's own texts in them, the VNC password kept out of their printed
// copy, and the shell that runs them.
namespace KickstartLines {

extern const QString vncPasswordPlaceholder;
extern const QString accountNamePlaceholder;
extern const QString hostNamePlaceholder;

// The text with every character that sed's replacement or the shell's double
// quotes would interpret escaped, so that it can only become replacement text.
QString escapeOperatorText(const QString &text);

// sed -i "<expression>" followed by kickstart (which starts with a blank).
QString sedLine(const QString &expression, const QString &kickstart);

// sed -i "s/<placeholder>/<text>/g" followed by kickstart.
QString substitutionLine(const QString &placeholder, const QString &text, const QString &kickstart);

// The line as it may be shown: the VNC password line with the password's part
// replaced by a mask, every other line unchanged.
QString printedCopy(const QString &line, const QString &kickstart);

// Runs the line through the system shell and waits for it to end; returns
// what system() returns.
int run(const QString &line);

} // namespace KickstartLines

#endif
