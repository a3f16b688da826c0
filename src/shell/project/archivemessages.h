// The refusals and failures that several archive operations tell the user, each worded once.
#pragma once

#include "shell/project/projectfiles.h"
#include "shell/project/projectlock.h"

#include <QString>

namespace zav::shell::archiveoperations {

/** @brief What is said of a file that is no project archive: "Il file "PATH" non è un archivio di
 * progetto di Zav." */
QString notAProjectArchiveText(const QString &archive);

/** @brief What is said of an archive whose tables or fields depart from the project format: the
 * departures, one a line ("- …"), then what became of the archive (`outcome`). */
QString notInTheFormText(const QString &archive, const QString &departures, const QString &outcome);

/** @brief "Impossibile trovare il percorso, o nessun file selezionato". */
void reportPathNotFound();

/** @brief The project is the open one: it must be closed first. */
void reportInUse();

/** @brief The project of `archive` is open or claimed in another running instance of the program
 * (reportClaimedElsewhere), or what stands in its lock's place (a link, a folder, a name too long)
 * keeps it from being reserved; `refused` says what is not done. */
void reportOpenElsewhere(const QString &archive, const QString &refused);

/** @brief Another running instance has claimed the project of `archive` for `purpose`: what that
 * window is doing, `refused` (what is not done) and to retry when it is done. */
void reportClaimedElsewhere(const QString &archive, projectlock::Purpose purpose, const QString &refused);

/** @brief A typed project name that cannot be used is refused with its reason; true when it can be. */
bool acceptName(const QString &name);

/** @brief An archive at `archive` would have a path too long to be opened: refused with what to do
 * (`consequence` says what is not done); true when it fits. */
bool acceptArchivePath(const QString &archive, const QString &consequence);

/** @brief The folder cannot be written; `consequence` says what is not done. */
void reportNotWritable(const QString &folder, const QString &consequence);

/** @brief The message of a file step that failed on `path`; nothing when it was done. */
void reportFileFailure(projectfiles::FileOutcome outcome, const QString &path);

/** @brief Another archive of the folder has exactly this project's name, in another case of the
 * extension; `consequence` says what is not done. */
void reportTwin(const QString &folder, const QString &fileName, const QString &consequence);

} // namespace zav::shell::archiveoperations
