// A project's terrace archive is its own: a new one records its project before it takes its name,
// and one found beside a project that opens is used only when it is a terrace archive, and that
// project's. It is checked before the project is written at all, and written only for a project
// that then opens.
#pragma once

#include "platform/ownedfiles.h"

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

/** @brief The terrace archive beside a project that opens, as found before anything is written. */
struct TerracesFound
{
    enum class Is {
        Missing, ///< none: made from the template (makeMissingTerraces) and taken over
        Own, ///< this project's
        Free, ///< a terrace archive that records no project, or a project that is gone: taken over
        Copy, ///< one that records a project of the same name in another folder: the user chooses
    };
    Is is = Is::Missing;
    QString path;
    /** The project a Copy records. */
    QString owner;
    /** The file makeMissingTerraces() made. */
    std::optional<platform::OwnedFiles::Identity> made;
};

/**
 * @brief The terrace archive that the project of `archive` (the file `fileName` of `folder`) opens
 * with, found beside it and checked without writing anything. What stands there and is no terrace
 * archive (a link, whatever it points to, a file of more than one name, a folder, a file that is
 * no database, a database of no project's without the terrace tables) is refused by name, as is
 * another project's terrace archive and one in use; all is left as it is. One that records a
 * project of the same name in another folder is a copy of that project (a restored backup, a
 * project copied by hand), which takeTerraces() offers. No value when the project is not opened;
 * `notOpened` ends the refusal.
 */
std::optional<TerracesFound> checkTerraces(
    const QString &folder, const QString &fileName, const QString &archive, const QString &notOpened);

/** @brief Makes a missing terrace archive from the template, whole or not at all; false, said, when
 * it cannot be made (`notOpened` ends the message). Nothing to do for one that is there. */
bool makeMissingTerraces(TerracesFound &found, const QString &notOpened);

/** @brief Removes the terrace archive makeMissingTerraces() made, while it is still that file: the
 * project it was made for is not opened after all. */
void withdrawMadeTerraces(const TerracesFound &found);

/**
 * @brief Makes the terrace archive found this project's: one made or found free is taken over (a
 * terrace archive that cannot be written is told by the terrace window when used, and taken over at
 * a later opening); of a copy the user chooses whether it becomes this project's, or the project
 * opens without terraces. The terrace archive the project opens with (empty: none).
 */
QString takeTerraces(const TerracesFound &found, const QString &archive);

} // namespace zav::shell::archiveoperations
