/*
 * Walks a folder tree and sorts each file that the Windows version may have left, without
 * converting anything. Scanner::folder visits each folder once by its canonical path and lists its
 * files in name order. It adds the projects with their companions first, then expense archives,
 * user data and settings files, then enters the subfolders not left out. look decides each file's
 * state. Links, non-files, empty files and files with a SQLite header go to ArchiveFile::inspect,
 * and everything else goes to jetimport::check. Each companion stores the index of its project,
 * which it directly follows.
 */
#include "shell/project/jetfolderscan.h"

#include "platform/archivefile.h"
#include "shell/project/jetimport.h"
#include "shell/project/projectfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace zav::shell::jetfolder {

namespace {

using platform::ArchiveFile;
using projectfiles::ProjectFile;

const QString UserDataName = QStringLiteral("UTENTE.MDB");
const QString SettingsName = QStringLiteral("vga.drv");
const QString ExpensesExtension = QStringLiteral(".TSP");

bool hasExtension(const QString &name, ProjectFile file)
{
    return name.endsWith(projectfiles::extension(file), Qt::CaseInsensitive);
}

bool beginsAsSqlite(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The comparison covers the 16-byte SQLite header including its terminating NUL. A shorter
    // file reads fewer bytes and does not match.
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

/** What the file holds: a Jet archive, an archive of this program, or neither and why. */
FolderFile look(const QString &path, FileRole role)
{
    FolderFile found { path, role };
    const QFileInfo info(path);
    // None of these cases reach the Jet check. A link is never opened through, and inspect decides
    // whether the file is a Zav database or what is wrong with it.
    if (info.isSymLink() || !info.isFile() || info.size() == 0 || beginsAsSqlite(path)) {
        const ArchiveFile file = ArchiveFile::inspect(path);
        if (file.kind() == ArchiveFile::Kind::Database)
            found.state = FileState::Zav;
        else
            found.problem = file.problem();
        return found;
    }
    // Looked at before anything is done: another program's database is refused here, not halfway.
    const jetimport::Outcome checked = jetimport::check(path, *archiveKind(role));
    if (checked.converted())
        found.state = FileState::Jet;
    else
        found.problem = checked.text;
    return found;
}

/** Whether a folder is one the scan does not enter: hidden, or where converted originals are kept. */
bool leftOut(const QFileInfo &folder)
{
    return folder.fileName().startsWith(u'.')
        || folder.fileName().compare(jetimport::OriginalsFolder, Qt::CaseInsensitive) == 0;
}

class Scanner
{
public:
    void folder(const QString &path)
    {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // The canonical path resolves links, so a link back to a folder above is skipped. A path
        // whose canonical form is empty, for instance one that no longer exists, is skipped too.
        if (canonical.isEmpty() || m_seen.contains(canonical))
            return;
        m_seen.insert(canonical);

        const QDir dir(path);
        // System and Hidden are included so that files with those attributes or a leading dot are
        // still found.
        const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
        projects(dir, names);
        // Project archives and terrace archives are handled by projects(). This loop takes only
        // expense archives, user data and settings files, and leaves out any other name.
        for (const QString &name : names) {
            const QString file = dir.filePath(name);
            if (name.endsWith(ExpensesExtension, Qt::CaseInsensitive))
                files.append(look(file, FileRole::Expenses));
            else if (name.compare(UserDataName, Qt::CaseInsensitive) == 0)
                files.append(look(file, FileRole::UserData));
            else if (name.compare(SettingsName, Qt::CaseInsensitive) == 0)
                files.append(look(file, FileRole::Settings));
        }
        const QFileInfoList subfolders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &sub : subfolders) {
            if (!leftOut(sub))
                folder(sub.filePath());
        }
    }

    QList<FolderFile> files;

private:
    /** Each project archive of the folder, followed by its terrace archive and report; a terrace
     * archive of no project is refused. */
    void projects(const QDir &dir, const QStringList &names)
    {
        QSet<QString> owned;
        for (const QString &name : names) {
            if (!hasExtension(name, ProjectFile::Archive))
                continue;
            // The index is taken before appending, so it is the project's position in `files`. Its
            // companions store it.
            const int project = int(files.size());
            files.append(look(dir.filePath(name), FileRole::Project));
            for (const auto &[kind, role] : { std::pair { ProjectFile::Terraces, FileRole::Terraces },
                     std::pair { ProjectFile::Report, FileRole::Report } }) {
                for (const QString &path : projectfiles::companionFiles(dir.path(), name, kind)) {
                    // Companion paths are recorded so that the second loop does not take them for
                    // orphans.
                    owned.insert(path);
                    // A report is never inspected. It is marked Other and is kept or refused with
                    // its project.
                    FolderFile companion = role == FileRole::Report
                        ? FolderFile { path, role, FileState::Other }
                        : look(path, role);
                    companion.project = project;
                    files.append(companion);
                }
            }
        }
        for (const QString &name : names) {
            const QString path = dir.filePath(name);
            // A terrace archive that no project in the same folder claimed is refused. The message
            // names the project file that it needs.
            if (!hasExtension(name, ProjectFile::Terraces) || owned.contains(path))
                continue;
            FolderFile orphan { path, FileRole::Terraces, FileState::Refused };
            orphan.problem = QStringLiteral(
                "è un archivio delle terrazze senza il suo progetto (%1) nella stessa cartella: "
                "copiare anche il progetto e ripetere l'importazione")
                                 .arg(projectfiles::projectFileName(
                                     projectfiles::projectName(name), ProjectFile::Archive));
            files.append(orphan);
        }
    }

    QSet<QString> m_seen;
};

} // namespace

QList<FolderFile> scanFolder(const QString &folder)
{
    Scanner scanner;
    scanner.folder(folder);
    return scanner.files;
}

std::optional<jetimport::ArchiveKind> archiveKind(FileRole role)
{
    switch (role) {
    case FileRole::Project:
        return jetimport::ArchiveKind::Project;
    case FileRole::Terraces:
        return jetimport::ArchiveKind::Terraces;
    case FileRole::Expenses:
        return jetimport::ArchiveKind::Expenses;
    case FileRole::UserData:
        return jetimport::ArchiveKind::UserData;
    case FileRole::Settings:
        return jetimport::ArchiveKind::Settings;
    case FileRole::Report:
        break;
    }
    return std::nullopt;
}

bool isProgramDatabase(FileRole role)
{
    return role == FileRole::UserData || role == FileRole::Settings;
}

QString shownName(const QString &folder, const QString &path)
{
    return QDir::toNativeSeparators(QDir(folder).relativeFilePath(path));
}

} // namespace zav::shell::jetfolder
