#pragma once

#include "engine/messagetitles.h"

#include <QString>

/**
 * @brief The two boxes most of the program's forms show: a notice under the commonest warning
 * title, and a failure.
 */
namespace zav::engine {

/** @brief A box with the information sign, one OK button and @p title ("!!! Zav - Attenzione - !!!"). */
void warn(const QString &text, const QString &title = MessageTitle::ZavWarning);

/** @brief A box with the critical sign and one OK button, titled "!!! Zav - Attenzione - !!!". */
void reportFailure(const QString &text);

} // namespace zav::engine
