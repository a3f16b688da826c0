/*
 * Cuts a list to its first lines for a message, adding one line counting those left out.
 */
#include "platform/messagelines.h"

namespace zav::platform {

QStringList messageLines(const QStringList &lines, int shown, const QString &others)
{
    QStringList first = lines.mid(0, shown);
    // Five lines with shown 3 give three lines and "... e altri 2".
    if (lines.size() > shown)
        first.append(QStringLiteral("... e %1 %2").arg(others).arg(lines.size() - shown));
    return first;
}

} // namespace zav::platform
