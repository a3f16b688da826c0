#include "shell/project/backup.h"

#include "engine/archivelayout.h"
#include "engine/databasefailure.h"
#include "expenses/expensearchive.h"
#include "platform/archivefile.h"
#include "platform/db.h"
#include "platform/diskspace.h"
#include "platform/failuretexts.h"
#include "platform/ownedfiles.h"
#include "platform/windowspaths.h"
#include "platform/workfolder.h"
#include "platform/zipfile.h"
#include "shell/project/archivemessages.h"
#include "shell/project/projectfiles.h"
#include "shell/project/projectlayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace zav::shell {

namespace {

/** What a backup's comment starts with; the archive's absolute path follows. A zip whose comment
 * does not start so records no project. */
const QString OwnerMarker = QStringLiteral("Zav progetto: ");

/** The name a backup's own work folder in the backup folder starts with. */
const QString WorkPrefix = QStringLiteral(".zav-copia-");

} // namespace

QString floppyFolder()
{
    return platform::WindowsPaths::folder(QStringLiteral("a:\\"));
}

QString backupOwnerOf(const QString &zipPath)
{
    QString comment;
    try {
        comment = platform::ZipFile::openForReading(zipPath).comment();
    } catch (const platform::ZipError &) {
        return QString(); // not a zip we can read: nobody's backup
    }
    return comment.startsWith(OwnerMarker) ? comment.mid(OwnerMarker.size()) : QString();
}

QList<BackupEntry> backupEntries(const QString &archivePath, QString *missed)
{
    const QFileInfo archive(archivePath);
    QList<BackupEntry> entries { { archive.fileName(), archivePath } };
    // What bears the name of one of the project's archives and cannot be copied as one: a backup
    // without it would not hold the project whole.
    const auto cannotCopy = [&](const QString &path, const QString &kind, const QString &why) {
        if (missed && missed->isEmpty())
            *missed = QStringLiteral("Il file \"%1\" porta il nome dell'archivio %2 del progetto ma non può "
                                     "essere copiato: %3. Se non è l'archivio %2 del progetto, spostarlo o "
                                     "rinominarlo e ripetere la copia.")
                          .arg(QDir::toNativeSeparators(path), kind, why);
    };
    const QStringList terraces = projectfiles::companionFiles(
        archive.path(), archive.fileName(), projectfiles::ProjectFile::Terraces);
    if (!terraces.isEmpty()) {
        const platform::ArchiveFile found = platform::ArchiveFile::inspect(terraces.first());
        if (found.kind() == platform::ArchiveFile::Kind::Other)
            cannotCopy(terraces.first(), QStringLiteral("delle terrazze"), found.problem());
        else
            entries.append({ QFileInfo(terraces.first()).fileName(), terraces.first() });
    }
    const expenses::ExpenseArchive::Found expenses = expenses::ExpenseArchive::findForProject(
        projectfiles::projectName(archive.fileName()), archivePath);
    if (!expenses.path.isEmpty())
        entries.append({ QStringLiteral("ARCHIVI/") + QFileInfo(expenses.path).fileName(), expenses.path });
    else if (!expenses.notAnArchive.isEmpty())
        cannotCopy(expenses.notAnArchive, QStringLiteral("spese"), expenses.notAnArchiveWhy);
    return entries;
}

QString passedOverNote(const BackupOutcome &outcome)
{
    if (outcome.passedOverZip.isEmpty())
        return QString();
    const QString passed = QDir::toNativeSeparators(outcome.passedOverZip);
    const QString written = QFileInfo(outcome.zipPath).fileName();
    if (QFileInfo(outcome.passedOverZip).isDir())
        return QStringLiteral("%1 è una cartella, non una copia di sicurezza: questa copia si chiama %2.")
            .arg(passed, written);
    const QString whose = outcome.otherProject.isEmpty()
        ? QStringLiteral("non è una copia di sicurezza di questo progetto")
        : QStringLiteral("è la copia di sicurezza di un altro progetto (%1)")
              .arg(QDir::toNativeSeparators(outcome.otherProject));
    return QStringLiteral("Il file %1 %2 e non è stato sostituito: questa copia si chiama %3.")
        .arg(passed, whose, written);
}

BackupOutcome backupArchive(const QString &archivePath, const QString &folder)
{
    BackupOutcome outcome;
    const QString fileName = QFileInfo(archivePath).fileName();
    outcome.zipPath
        = projectfiles::joinPath(folder, projectfiles::projectName(fileName) + QStringLiteral(".zip"));
    // What the user finds in the folder when this backup is not made.
    const auto unchanged = [&] {
        return QFileInfo(outcome.zipPath).isFile()
            ? QStringLiteral("la copia precedente %1 non è stata modificata")
                  .arg(QDir::toNativeSeparators(outcome.zipPath))
            : QStringLiteral("nessuna copia è stata scritta");
    };
    QString copying; // the archive being copied, for the message
    try {
        // Only what Apri would open: a file that is no project archive has no backup.
        copying = archivePath;
        {
            platform::Database db = platform::Database::open(archivePath);
            if (!engine::archivelayout::hasAnyFormatTable(db, projectlayout::format())) {
                outcome.error = archiveoperations::notAProjectArchiveText(archivePath)
                    + QStringLiteral("\nLa copia non è stata fatta: %1.").arg(unchanged());
                return outcome;
            }
        }
        copying.clear();
        if (!QFileInfo(folder).isDir())
            throw platform::ZipError(QStringLiteral("%1: cartella non trovata").arg(folder));
        const platform::OwnedFiles owned(&backupOwnerOf);
        const QString asked = outcome.zipPath;
        const platform::OwnedFiles::Target target = owned.target(asked, archivePath);
        if (!target.passedOver.isEmpty()) {
            outcome.passedOverZip = target.passedOver;
            outcome.otherProject = target.otherOwner;
            outcome.zipPath = target.path;
        }

        // Everything the backup writes before the zip is whole lies in a folder of its own beside
        // it: a copy of each archive as last committed and checked (the file's bytes may be half a
        // write of another connection, or a stopped one's), then the zip. A backup running at the
        // same time has its own folder; one that was stopped left its folder to this one, which
        // removes it.
        const platform::WorkFolder work(folder, WorkPrefix);
        if (!work.isValid()) {
            const int why = work.error();
            throw platform::ZipError(
                QStringLiteral("%1: impossibile scrivere nella cartella (%2)")
                    .arg(QDir::toNativeSeparators(folder),
                        why != 0 ? platform::systemFailureText(why) : QStringLiteral("errore sconosciuto")),
                why == ENOSPC || why == EDQUOT || (why == 0 && platform::isDiskFull(folder)));
        }
        QString missed;
        const QList<BackupEntry> entries = backupEntries(archivePath, &missed);
        if (!missed.isEmpty()) {
            outcome.error = missed + QStringLiteral("\nLa copia non è stata fatta: %1.").arg(unchanged());
            return outcome;
        }
        QList<BackupEntry> copies;
        int serial = 0;
        for (const BackupEntry &entry : entries) {
            copying = entry.path;
            const QString copy = work.filePath(QStringLiteral("copia%1").arg(++serial));
            platform::Database archive = platform::Database::open(entry.path);
            try {
                archive.copyTo(copy);
            } catch (const platform::DbError &error) {
                // On a disk with no room for one more file SQLite says only that it cannot open
                // the copy.
                if (error.code() != platform::DbErrorCode::DiskFull && platform::isDiskFull(copy))
                    throw platform::DbError(platform::DbErrorCode::DiskFull, error.message());
                throw;
            }
            copies.append({ entry.entryName, copy });
        }
        copying.clear();

        const QString built = work.filePath(QFileInfo(outcome.zipPath).fileName());
        platform::ZipFile zip = platform::ZipFile::create(built);
        for (const BackupEntry &copy : copies)
            zip.addFile(copy.entryName, copy.path);
        zip.setComment(OwnerMarker + QFileInfo(archivePath).absoluteFilePath());
        zip.commit();
        // The whole zip takes its name in one step, never half written. The names are looked at
        // again as it does: a file made under the zip's name since the backup started (another
        // project's backup, the user's file) is passed over like any other, and this project's
        // earlier zip is replaced only while it is still that file; it is then in the work folder,
        // which goes with it.
        const platform::OwnedFiles::Placed placed = owned.place(built, asked, archivePath);
        outcome.zipPath = placed.path;
        outcome.passedOverZip = placed.passedOver;
        outcome.otherProject = placed.otherOwner;
        if (placed.error == platform::OwnedFiles::ReplacedMeanwhile) {
            // The zip is gone with the other program's replace; what lies at the name is that
            // program's, and no earlier copy of this project's is left to speak of.
            QString what = platform::takenMeanwhileText(
                QFileInfo(outcome.zipPath).fileName(), QStringLiteral("la copia"));
            what[0] = what.at(0).toUpper();
            outcome.error = what
                + QStringLiteral(".\nLa copia non è stata fatta: controllare quel file e ripetere la copia.");
            return outcome;
        }
        if (placed.error != 0) {
            throw platform::ZipError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(outcome.zipPath),
                                         platform::systemFailureText(placed.error)),
                placed.error == ENOSPC || placed.error == EDQUOT);
        }
        outcome.succeeded = true;
    } catch (const platform::DbError &error) {
        if (error.code() == platform::DbErrorCode::DiskFull) {
            outcome.error = platform::diskFullText(unchanged());
        } else {
            outcome.error = QStringLiteral("L'archivio %1 non è stato copiato.\n%2\nLa copia non è stata "
                                           "fatta: %3.")
                                .arg(QDir::toNativeSeparators(copying), engine::databaseFailureText(error),
                                    unchanged());
        }
    } catch (const platform::ZipError &error) {
        outcome.error = error.diskFull()
            ? platform::diskFullText(unchanged())
            : QStringLiteral("%1\nLa copia non è stata fatta: %2.").arg(error.message(), unchanged());
    }
    return outcome;
}

} // namespace zav::shell
