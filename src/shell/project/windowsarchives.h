// Archives of the Windows version met where this program looks for its own: brought over after
// asking, each original kept byte for byte beside them.
#pragma once

#include "shell/project/jetimport.h"

#include <QList>
#include <QString>
#include <QStringList>

/**
 * @brief Archives of the Windows version (Access/Jet databases) met by "Apri", by the expense form
 * and by "Crea Tabella": the question whether to bring them into this program's format, the
 * conversion in place of all the files of one project or none, and the originals kept untouched
 * in the folder jetimport::OriginalsFolder beside them. Questions and messages through Dialogs.
 */
namespace zav::shell::windowsarchives {

/** @brief Whether the file at `path` is an Access database (a Jet file, readable or not, or a newer
 * Access file) rather than a database of this program or any other file. Never through a link. */
bool isWindowsArchive(const QString &path);

/** @brief A file to bring over in place: the Jet file and what archive it is. */
struct Conversion
{
    QString path;
    jetimport::ArchiveKind kind;
};

/** @brief What bringing files over did. */
struct Brought
{
    jetimport::Outcome outcome;
    /** @brief Where each original is kept now, in the order of the files (when converted). */
    QStringList kept;
};

/**
 * @brief Converts every file of `files` in place, all of them or none: each is converted whole
 * in a work folder beside it, each original is kept in the originals folder of its folder
 * (jetimport::keepOriginal, Keeping::SecondName), and only then does each converted archive take the place
 * of its original, which is never written. A failure on the way leaves every file as it was, and
 * no copy of an original behind. `progress` as for jetimport::convertInto.
 */
Brought bringOver(const QList<Conversion> &files, const jetimport::ProgressReport &progress = {});

/** @brief How "Apri" of a project went on meeting an archive of the Windows version. */
enum class ProjectOffer {
    NotWindows, ///< the archive is none of the Windows version's: Apri goes on as for any other
    Converted, ///< brought over: Apri goes on with the converted project
    NotConverted, ///< refused, answered No or failed (said): nothing was changed, nothing is opened
};

/**
 * @brief "Apri" of the archive `fileName` of `folder`: when it is an archive of the Windows
 * version, checks it and its terrace archive beside it (when that is one too) and asks whether to
 * bring them into this program's format, saying that the originals stay as they are and where.
 * "Sì" converts both, whole or not at all (bringOver). Refused with a message naming the file and
 * what it is, and nothing written: a damaged Jet file, one protected by a password, a newer Access
 * file, another program's database, a project whose terrace archive is refused. A file that is
 * no Access database goes on as NotWindows (Apri refuses what is no project archive).
 */
ProjectOffer offerProject(const QString &folder, const QString &fileName);

/**
 * @brief An expense archive of the Windows version at `path` (the expense form found it at the
 * project's expense name, or "Crea Tabella" at the name typed): checked, then brought over after
 * asking, `note` ending the question. True when it was converted; otherwise the refusal or the failure has
 * been said and nothing was changed.
 */
bool offerExpenseArchive(const QString &path, const QString &note = {});

/** @brief Lets the expense form and "Crea Tabella" offer archives of the Windows version they meet
 * (expenses::ExpenseArchive::setWindowsArchiveOffer). */
void installExpenseOffer();

} // namespace zav::shell::windowsarchives
