#pragma once

#include "shell/project/jetimport.h"

#include <QList>
#include <QString>

#include <optional>

namespace zav::shell::jetfolder {

/** @brief What a file found in a folder of the Windows version is to the program. */
enum class FileRole {
    Project, ///< NAME.CDB, a project archive
    Terraces, ///< NAME.TER, the terrace archive of the project beside it
    Report, ///< NAME.RTF, the calculation report of the project beside it
    Expenses, ///< NAME.TSP, an expense archive
    UserData, ///< UTENTE.MDB, the user's firm data
    Settings, ///< vga.drv, the start-up password
};

/** @brief What the file holds, looked at before anything is done with it. */
enum class FileState {
    Jet, ///< an archive of the Windows version, to convert
    Zav, ///< already an archive of this program (a SQLite database): left as it is
    Other, ///< a file that is no archive and needs no conversion (a report)
    Refused, ///< neither: `problem` says what it is
};

/** @brief One file of the folder, with the project it belongs to. */
struct FolderFile
{
    QString path;
    FileRole role = FileRole::Project;
    FileState state = FileState::Refused;
    /** Why the file is refused, in Italian, naming what it is. */
    QString problem {};
    /** For a terrace archive or a report: the index in the scan of the project it belongs to. */
    int project = -1;
};

/**
 * @brief The archives of the Windows version found in a folder and every folder under it: each
 * project archive with its terrace archive and report (named after it, in the same folder, found
 * without regard to case as the project's companions are), each expense archive, the user data
 * "UTENTE.MDB" and the settings "vga.drv".
 *
 * Each file is looked at without writing and never opened through a link. Folders are listed in
 * name order, a folder's files before its subfolders; a folder reached twice (a link to a folder
 * above) is listed once. Hidden folders (the program's own work folders) and the folders where
 * the originals of converted archives are kept are not entered. Other files are left out.
 */
QList<FolderFile> scanFolder(const QString &folder);

/** @brief The archive a file of this role is, for the conversion; none for a report. */
std::optional<jetimport::ArchiveKind> archiveKind(FileRole role);

/** @brief Whether a file of this role is one of the program folder's own databases (the user data,
 * the settings), which are converted into the program folder rather than where they lie. */
bool isProgramDatabase(FileRole role);

/** @brief The file's name as the list shows it: its path under the folder scanned. */
QString shownName(const QString &folder, const QString &path);

} // namespace zav::shell::jetfolder
