// A project's terrace archive is its own: a new one records its project before it takes its name,
// and one found beside a project that opens is used only when it is a terrace archive, and that
// project's.
#pragma once

#include <QString>

#include <optional>

class QTemporaryDir;

namespace zav::shell::archiveoperations {

/**
 * @brief The terrace template as a new project's terrace archive, recording the project
 * `archive`: a copy of it in `scratch`, which `terraces` then names. False, said, when the copy
 * cannot be made or written.
 */
bool terracesRecordingProject(QString &terraces, const QString &archive, const QTemporaryDir &scratch);

/**
 * @brief The terrace archive that the project of `archive` (the file `fileName` of `folder`) opens
 * with, found beside it and checked before anything is written into it. Where there is none it is
 * made from the template. What stands there and is no terrace archive (a link, whatever it points
 * to, a folder, a file that is no database, a database of no project's without the terrace
 * tables) is refused by name and left as it is. A terrace archive is used only when it is this
 * project's: one that records no project, or a project that is gone, is taken over; another
 * project's is refused by name. One that records a project of the same name in another folder is
 * a copy of that project (a restored backup, a project copied by hand): the user chooses whether
 * it becomes this project's, or the project opens without terraces. The terrace archive the
 * project opens with (empty: none), or no value when the project is not opened; `notOpened` ends
 * the refusal.
 */
std::optional<QString> terracesForOpening(
    const QString &folder, const QString &fileName, const QString &archive, const QString &notOpened);

} // namespace zav::shell::archiveoperations
