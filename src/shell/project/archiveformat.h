// An archive against the current format, as the user reads it: what an upgrade could not add and
// where the archive departs from the format. The upgrade command that tells them is defined beside
// them.
#pragma once

#include "shell/project/upgrade.h"

#include <QString>

namespace zav::shell::archiveoperations {

/** @brief The fields an upgrade could not add, one line each, with the reason in Italian. */
QString upgradeFailures(const UpgradeOutcome &outcome);

/** @brief The archive's departures from the format, one line each; empty when it has the format's
 * form. An archive that cannot be read gives the reason. */
QString layoutProblems(const QString &archive);

/**
 * @brief What the archive would still lack after the upgrade, read before anything is written: its
 * departures from the format but the fields the upgrade appends, and each of those fields that the
 * upgrade would not append at its place. Empty when the upgrade brings the archive to the format's
 * form. An archive that cannot be read gives the reason.
 */
QString problemsBeforeUpgrade(const QString &archive);

} // namespace zav::shell::archiveoperations
