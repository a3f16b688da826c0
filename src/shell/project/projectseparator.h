// A project's numbers against the system's decimal separator: the archive template of a new
// project converted aside, the conversion offered when a project in the other separator opens.
#pragma once

#include <QString>

class QTemporaryDir;

namespace zav::shell::archiveoperations {

/**
 * @brief The archive template in the system's decimal separator: `archive` stays the template
 * itself, or names a copy of it in `scratch` with its coefficients converted. False, said, when
 * the copy cannot be made; a template that cannot be read is left to the copy of the project,
 * which says so.
 */
bool templateInSystemSeparator(QString &archive, const QTemporaryDir &scratch);

/**
 * @brief A project whose coefficient tables hold the other decimal separator reads its
 * coefficients wrong: says so and offers to convert it. The project opens either way.
 */
void offerConversion(const QString &archive);

} // namespace zav::shell::archiveoperations
