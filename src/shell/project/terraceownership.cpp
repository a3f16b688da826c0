// A project's terrace archive is its own: the owner a new one records, the claim on one found
// beside a project that opens.
#include "shell/project/terraceownership.h"

#include "engine/databasefailure.h"
#include "engine/messagetitles.h"
#include "platform/archivefile.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/failuretexts.h"
#include "platform/ownedfiles.h"
#include "platform/programfolder.h"
#include "platform/projectrecord.h"
#include "platform/steps.h"
#include "platform/workfolder.h"
#include "shell/project/archivemessages.h"
#include "shell/project/projectfiles.h"
#include "terraces/terracearchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <unistd.h>

namespace zav::shell::archiveoperations {

using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

// Called by takeTerraces for a Missing or a Free archive. The owner record is written through
// platform::tryStep, and takeTerraces returns the path right after this call without looking at
// whether the record was written.
void recordTerraceOwner(const QString &terraces, const QString &archive)
{
    platform::tryStep([&] {
        platform::Database db = platform::Database::open(terraces);
        platform::projectrecord::write(db, archive);
    });
}

/** The tables every terrace archive has. */
QStringList terraceTables()
{
    // The names come in the order of terracearchive::format(). checkTerraces gives this list to
    // problemAsArchiveOf to test a database that records no project.
    QStringList names;
    for (const terraces::terracearchive::Table &table : terraces::terracearchive::format())
        names << table.name;
    return names;
}

/** Says that what stands at the terrace archive's name is none (`why`), and is left as it is. */
void reportNotTerraces(const QString &terraces, const QString &why, const QString &notOpened)
{
    // `why` is the reason from ArchiveFile and `notOpened` ends the first paragraph. The file is
    // only named and never touched, and the text tells the user that moving it away lets the next
    // opening make a fresh, empty archive.
    dialogs().msgBox(
        QStringLiteral("Il file \"%1\" non è un archivio delle terrazze di Zav: %2. Il file non è "
                       "stato cambiato. %3\nSpostare o rinominare il file \"%1\": all'apertura "
                       "il progetto ne creerà uno nuovo, senza terrazze.")
            .arg(QDir::toNativeSeparators(terraces), why, notOpened),
        MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
}

/**
 * Offers to make this project's terrace archive, found to be one file with another name too (a
 * snapshot's hard link), a file of its own: a consistent copy, built aside, takes its place while
 * it is still the file found; the other name keeps the file as it was. True when it was made.
 */
bool separateHardLinked(const QString &terraces, const QString &archive, const QString &notOpened)
{
    // The same native-separator form is used in the question and in every failure message below.
    const QString shown = QDir::toNativeSeparators(terraces);
    // Any answer but Yes returns false before anything is read or written. checkTerraces then
    // returns no value, so the project is not opened.
    if (dialogs().msgBox(
            QStringLiteral("L'archivio delle terrazze \"%1\" di questo progetto è anche un altro file: lo "
                           "stesso file ha un altro nome (un collegamento fisso, come ne fanno \"cp -al\" "
                           "e alcuni programmi di copia di sicurezza), e ciò che si scrivesse nell'uno "
                           "cambierebbe anche l'altro.\nFarne un file a sé, con lo stesso contenuto? "
                           "L'altro nome terrà il file com'è ora.\nCon No nulla viene cambiato e il "
                           "progetto non viene aperto.")
                .arg(shown),
            MsgButtons::YesNo, MsgIcon::Question, engine::MessageTitle::ZavInformation)
        != MsgResult::Yes)
        return false;
    // Each failing step below ends with `return fail(...)`: the reason is shown, the file is left
    // as it is, and the caller gets false.
    const auto fail = [&](const QString &why) {
        dialogs().msgBox(QStringLiteral("Impossibile fare dell'archivio delle terrazze \"%1\" un file a sé: "
                                        "%2\nIl file non è stato cambiato. %3")
                             .arg(shown, why, notOpened),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return false;
    };
    using platform::OwnedFiles;
    // The file's identity is taken before the copy. replaceChecked compares the file at the path
    // against it, so the copy takes the name only while that name still holds this same file. An
    // empty result means the path is no longer a plain file.
    const std::optional<OwnedFiles::Identity> found = OwnedFiles::plainFile(terraces);
    const QString folder = QFileInfo(terraces).absolutePath();
    // The work folder lies in the archive's own folder, so the copy is built on the same disk as
    // the file whose name it takes.
    const platform::WorkFolder work(folder, QStringLiteral(".zav-terrazze-"));
    // The folder failure text gets the work folder's own error code. When it has none, it gets the
    // folder's write error.
    if (!found || !work.isValid())
        return fail(platform::folderFailureText(
            folder, work.error() ? work.error() : platform::folderWriteError(folder)));
    // The copy gets the archive's own file name inside the work folder.
    const QString built = work.filePath(QFileInfo(terraces).fileName());
    try {
        // The copy is made through the database (copyTo), not byte for byte. A database error is
        // told with the note that no file was changed.
        platform::Database::open(terraces).copyTo(built);
    } catch (const platform::DbError &error) {
        return fail(engine::databaseFailureText(error, QStringLiteral("nessun file è stato cambiato")));
    }
    // The copy is opened and flushed with fsync, so its content is on the disk before it takes the
    // archive's name. A failure to open or sync is told with the file's own error.
    QFile copy(built);
    if (!copy.open(QIODevice::ReadWrite) || ::fsync(copy.handle()) != 0)
        return fail(platform::fileFailureText(copy));
    copy.close();
    // Still this project's, the file found gives its name to the copy and keeps the other one.
    const int error = OwnedFiles::replaceChecked(built, terraces, *found, [&](const QString &path) {
        return OwnedFiles(&platform::projectrecord::ownerOf).claim(path, archive) == OwnedFiles::Claim::Own;
    });
    // replaceChecked answers EEXIST when the file at the name is no longer the one found, or when
    // the claim check above refuses it.
    if (error == EEXIST)
        return fail(QStringLiteral("un altro programma l'ha cambiato proprio ora."));
    // Any other nonzero errno is told through the system failure text. Zero means the copy now
    // stands at the archive's name.
    if (error != 0)
        return fail(platform::systemFailureText(error) + u'.');
    // checkTerraces looks at the file again after this, now that it has a single name.
    return true;
}

} // namespace

// The copy is made aside in `scratch`, and the owner record is written into that copy, not into
// the file `terraces` names. On success `terraces` is changed to name the copy. For example, a
// template path becomes a path inside the temporary folder, ready to take the project's terrace
// name.
bool terracesRecordingProject(QString &terraces, const QString &archive, const QTemporaryDir &scratch)
{
    QString problem;
    // On failure copyAside gives an empty path and fills `problem`. The record is then not
    // attempted.
    const QString copy = projectfiles::copyAside(terraces, scratch, problem);
    if (!copy.isEmpty()) {
        try {
            platform::Database db = platform::Database::open(copy);
            platform::projectrecord::write(db, archive);
        } catch (const platform::DbError &error) {
            problem = engine::databaseFailureText(error, QStringLiteral("nessun file è stato cambiato"));
        }
    }
    // `problem` is set either by the copy or by the database write. In both cases the project is
    // not created and `terraces` keeps its old value.
    if (!problem.isEmpty()) {
        // Made in the system's temporary folder, which may lie on another disk than the project's.
        dialogs().msgBox(
            QStringLiteral("Impossibile preparare l'archivio delle terrazze del nuovo progetto "
                           "nella cartella temporanea \"%1\": %2\nIl progetto non è stato creato.")
                .arg(QDir::toNativeSeparators(QDir::tempPath()), problem),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return false;
    }
    terraces = copy;
    return true;
}

std::optional<TerracesFound> checkTerraces(
    const QString &folder, const QString &fileName, const QString &archive, const QString &notOpened)
{
    TerracesFound result;
    // The path comes from the project's folder and file name, and is kept in the result so later
    // steps work on the same path.
    result.path = projectfiles::companionPath(folder, fileName, projectfiles::ProjectFile::Terraces);
    const QString &terraces = result.path;
    using platform::ArchiveFile;
    using platform::OwnedFiles;
    // inspect sorts what stands at the path into four kinds, and the switch handles each of them.
    const ArchiveFile found = ArchiveFile::inspect(terraces, archive);
    switch (found.kind()) {
    // Nothing is read for a missing archive. makeMissingTerraces makes it later from the template.
    case ArchiveFile::Kind::Missing:
        result.is = TerracesFound::Is::Missing;
        return result;
    // An archive in use is only told, with the problem inspect gave. No value is returned, and the
    // user is told to try again shortly.
    case ArchiveFile::Kind::InUse:
        dialogs().msgBox(QStringLiteral("L'archivio delle terrazze \"%1\" %2. %3 Riprovare fra poco.")
                             .arg(QDir::toNativeSeparators(terraces), found.problem(), notOpened),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return std::nullopt;
    case ArchiveFile::Kind::Other:
        // This project's own, reached by another name too: made a file of its own, if the user
        // wants, and looked at again.
        if (found.isHardLinked()
            && OwnedFiles(&platform::projectrecord::ownerOf).claim(terraces, archive)
                == OwnedFiles::Claim::Own) {
            // A No or a failed separation ends the opening. After a separation the recursive call
            // inspects the now single-named file from the start, so it normally arrives at the
            // Database case.
            if (!separateHardLinked(terraces, archive, notOpened))
                return std::nullopt;
            return checkTerraces(folder, fileName, archive, notOpened);
        }
        // Every other Other is refused: links, folders, files that are no database, and hard links
        // that are not this project's.
        reportNotTerraces(terraces, found.problem(), notOpened);
        return std::nullopt;
    case ArchiveFile::Kind::Database:
        break;
    }

    // The owner record decides: Own, Free (no project, or one that is gone), or another project's.
    const OwnedFiles::Claim claim = OwnedFiles(&platform::projectrecord::ownerOf).claim(terraces, archive);
    if (claim == OwnedFiles::Claim::Own) {
        result.is = TerracesFound::Is::Own;
        return result;
    }
    if (claim == OwnedFiles::Claim::Free) {
        // Taken over only when it has the tables of a terrace archive: a user's database that
        // records no project is none of the program's.
        if (const QString why = found.problemAsArchiveOf(terraceTables()); !why.isEmpty()) {
            // `why` names what the database lacks as a terrace archive. The file is left as it is
            // and not taken over.
            reportNotTerraces(terraces, why, notOpened);
            return std::nullopt;
        }
        result.is = TerracesFound::Is::Free;
        return result;
    }
    // Neither own nor free, so the owner is read again to be named in the message and kept for
    // takeTerraces.
    result.owner = platform::projectrecord::ownerOf(terraces);
    // Only the file names are compared, ignoring case and ignoring folders. For example,
    // "/home/a/Condominio.zav" owned by "/media/b/condominio.zav" is a Copy, while one owned by
    // "/home/a/Altro.zav" is refused.
    if (QFileInfo(result.owner).fileName().compare(QFileInfo(archive).fileName(), Qt::CaseInsensitive) != 0) {
        dialogs().msgBox(
            QStringLiteral("L'archivio delle terrazze \"%1\" è del progetto \"%2\" e non viene usato per "
                           "questo progetto. %3\nSpostare o rinominare il file \"%1\": all'apertura il "
                           "progetto ne creerà uno nuovo, senza terrazze, e il file resterà del progetto "
                           "\"%2\".")
                .arg(QDir::toNativeSeparators(terraces), QDir::toNativeSeparators(result.owner), notOpened),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return std::nullopt;
    }
    // A Copy is not decided here: takeTerraces asks the user.
    result.is = TerracesFound::Is::Copy;
    return result;
}

bool makeMissingTerraces(TerracesFound &found, const QString &notOpened)
{
    // Own, Free and Copy archives need nothing made, so the call succeeds at once.
    if (found.is != TerracesFound::Is::Missing)
        return true;
    QString failed;
    // The template from the program folder is copied to the archive's path. `failed` names the
    // file that could not be copied, and reportFileFailure tells it before the closing message.
    const projectfiles::FileOutcome outcome = projectfiles::copyAll(
        { { platform::ProgramFolder::file(projectfiles::TerraceTemplate), found.path } }, {}, &failed);
    if (outcome != projectfiles::FileOutcome::Done) {
        reportFileFailure(outcome, failed);
        dialogs().msgBox(
            QStringLiteral("Manca l'archivio delle terrazze del progetto e non è stato possibile "
                           "crearlo. %1")
                .arg(notOpened),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return false;
    }
    // The identity of the file just made is remembered, so withdrawMadeTerraces removes only this
    // file.
    found.made = platform::OwnedFiles::plainFile(found.path);
    return true;
}

void withdrawMadeTerraces(const TerracesFound &found)
{
    // The file is removed only when makeMissingTerraces made it and the path still holds that same
    // file. A file put there meanwhile stays.
    if (found.made && platform::OwnedFiles::plainFile(found.path) == found.made)
        projectfiles::removeFile(found.path);
}

QString takeTerraces(const TerracesFound &found, const QString &archive)
{
    const QString &terraces = found.path;
    // Own is used as it is. Missing and Free are first recorded as this project's. Copy goes on to
    // the question.
    switch (found.is) {
    case TerracesFound::Is::Own:
        return terraces;
    case TerracesFound::Is::Missing:
    case TerracesFound::Is::Free:
        recordTerraceOwner(terraces, archive);
        return terraces;
    case TerracesFound::Is::Copy:
        break;
    }
    const QString shownTerraces = QDir::toNativeSeparators(terraces);
    const QString question = QStringLiteral(
        "L'archivio delle terrazze \"%1\" è registrato per il progetto \"%2\", che ha lo "
        "stesso nome in un altro percorso: questo stesso progetto raggiunto da un altro percorso "
        "(una chiavetta collegata altrove, una cartella di rete vista da un altro computer) o "
        "un'altra copia del progetto, ad esempio una copia di sicurezza ripristinata.\nUsarlo "
        "come archivio delle terrazze di questo progetto?\nCon No il progetto si apre senza "
        "terrazze e il file resta registrato per \"%2\".")
                                 .arg(shownTerraces, QDir::toNativeSeparators(found.owner));
    // `failure` stays empty when the user answers No. It is filled only when Yes was chosen and
    // the owner record could not be written.
    QString failure;
    if (dialogs().msgBox(question, MsgButtons::YesNo, MsgIcon::Question, engine::MessageTitle::ZavInformation)
        == MsgResult::Yes) {
        try {
            // With Yes the owner record is rewritten to this archive, so the next checkTerraces
            // finds the file as Own.
            platform::Database db = platform::Database::open(terraces);
            platform::projectrecord::write(db, archive);
            return terraces;
        } catch (const platform::DbError &error) {
            failure = QStringLiteral("Impossibile registrare l'archivio delle terrazze \"%1\" per questo "
                                     "progetto: %2\n")
                          .arg(shownTerraces, engine::databaseFailureText(error));
        }
    }
    // The same closing message follows both No and a failed write. The icon is Information after
    // No and Critical after a failure, whose text comes first.
    dialogs().msgBox(failure
            + QStringLiteral("Il progetto \"%1\" è aperto senza archivio delle terrazze: le terrazze non si "
                             "possono usare. Per usarle riaprire il progetto e accettare l'archivio \"%2\".")
                  .arg(QDir::toNativeSeparators(archive), shownTerraces),
        MsgButtons::Ok, failure.isEmpty() ? MsgIcon::Information : MsgIcon::Critical,
        engine::MessageTitle::ZavInformation);
    // An empty string tells the caller that the project opens without a terrace archive.
    return QString();
}

} // namespace zav::shell::archiveoperations
