#pragma once

#include <QString>
#include <QStringList>

namespace zav::platform {

/**
 * @brief The first `shown` lines of a list for a message and, when there are more, a last line that
 * counts the rest: "... e altri 3" (`others` is the word for the rest, "altri" or "altre" as the
 * lines' noun asks), so that a long list does not make a box taller than the screen.
 */
QStringList messageLines(
    const QStringList &lines, int shown, const QString &others = QStringLiteral("altri"));

} // namespace zav::platform
