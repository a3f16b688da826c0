/*
 * Two wrappers over the platform dialog, each with one OK button: an information box under a title
 * the caller chooses, and a critical box under the Zav warning title.
 */
#include "engine/messageboxes.h"

#include "platform/dialogs.h"

namespace zav::engine {

void warn(const QString &text, const QString &title)
{
    platform::dialogs().msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Information, title);
}

void reportFailure(const QString &text)
{
    platform::dialogs().msgBox(
        text, platform::MsgButtons::Ok, platform::MsgIcon::Critical, MessageTitle::ZavWarning);
}

} // namespace zav::engine
