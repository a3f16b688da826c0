#pragma once

#include "engine/thousandthsbalance.h"

#include <QString>

namespace zav::engine {

/**
 * @brief What the user is told of a command that brought thousandths towards their target and did
 * not reach it; empty text when it did. `goal` is the target as a total label shows it, `viewTotal`
 * the total the view shows under its grid once the command has ended (as the screen shows it), and
 * `half` names the half of a two-half view ("2a metà") whose column stopped the command, with that
 * column's own total (the outcome's); empty when the view's own column did.
 */
QString notReachedText(const BalanceOutcome &outcome, const QString &goal, const QString &viewTotal,
    const QString &half = QString());

} // namespace zav::engine
