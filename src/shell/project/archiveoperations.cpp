#include "shell/project/archiveoperations.h"

#include "engine/archivelayout.h"
#include "engine/databasefailure.h"
#include "engine/messagetitles.h"
#include "engine/typednames.h"
#include "engine/var_gbl.h"
#include "expenses/expensesforms.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/failuretexts.h"
#include "platform/ownedfiles.h"
#include "platform/programfolder.h"
#include "platform/steps.h"
#include "platform/workfolder.h"
#include "shell/project/archiveformat.h"
#include "shell/project/archivemessages.h"
#include "shell/project/backup.h"
#include "shell/project/filesync.h"
#include "shell/project/projectfiles.h"
#include "shell/project/projectlayout.h"
#include "shell/project/projectlock.h"
#include "shell/project/projectseparator.h"
#include "shell/project/projectsession.h"
#include "shell/project/terraceownership.h"
#include "shell/project/windowsarchives.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <cerrno>
#include <cstdio>

namespace zav::shell::archiveoperations {

namespace {

using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using projectfiles::FileOutcome;
using projectfiles::ProjectFile;

// A name that differs from a project's of this folder only where the two look the same would stand
// beside it in every list: refused, said. False when none does.
bool refusedAsLookAlike(const QString &folder, const QString &name)
{
    QStringList projects;
    for (const QString &entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.endsWith(projectfiles::extension(ProjectFile::Archive), Qt::CaseInsensitive))
            projects << projectfiles::projectName(entry);
    }
    const std::optional<QString> alike = engine::lookAlikeOf(name, projects);
    if (alike)
        dialogs().msgBox(engine::lookAlikeText(name, *alike, QStringLiteral("progetto")), MsgButtons::Ok,
            MsgIcon::Critical, engine::MessageTitle::ZavWarning);
    return alike.has_value();
}

const QString TitleCopia = QStringLiteral("!!! Zav - Copia archivio - !!!");
const QString TitleDuplica = QStringLiteral("!!! Zav - Duplica archivio - !!!");
const QString TitleCartella = QStringLiteral("Scelta cartella nuovo progetto");

/** The name a Duplica's own work folder in the project folder starts with. */
const QString DuplicaWorkPrefix = QStringLiteral(".zav-duplica-");

bool isOpenProjectFile(const QString &path)
{
    const engine::VarGbl &state = engine::VAR_GBL;
    if (!state.progetto_corrente)
        return false;
    return projectfiles::isSameFile(path, *state.progetto_corrente)
        || (!state.archivio_terrazze.isEmpty() && projectfiles::isSameFile(path, state.archivio_terrazze));
}

/**
 * Refuses, said, a project whose archive is a link at its own name, as a companion archive is: its
 * writes would go to the link's target while its terrace archive and its lock went beside the link.
 */
bool refusedAsLink(const QString &archive, const QString &notDone)
{
    const QFileInfo info(archive);
    if (!info.isSymLink())
        return false;
    dialogs().msgBox(
        QStringLiteral("Il file \"%1\" è un collegamento a \"%2\", che non viene seguito: un "
                       "progetto si usa dalla cartella del suo archivio. %3\nUsare il progetto "
                       "dalla cartella di \"%2\".")
            .arg(QDir::toNativeSeparators(archive), QDir::toNativeSeparators(info.symLinkTarget()), notDone),
        MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
    return true;
}

QStringList fileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << QFileInfo(path).fileName();
    return names;
}

} // namespace

void setOpenProject(
    const QString &archive, const QString &name, const QString &terraces, const QString &report)
{
    engine::VAR_GBL.progetto_corrente = archive;
    engine::VAR_GBL.nome_progetto = name;
    engine::VAR_GBL.archivio_terrazze = terraces;
    engine::VAR_GBL.calculationReport = report;
    projectlock::hold(archive);
    // An expense form left open on the previous project loads afresh for this one.
    platform::tryStep([] { expenses::projectOpened(); });
}

std::optional<CreatedProject> createProject(const QString &shownFolder, const QString &typedName)
{
    const QString typed = projectfiles::keptName(typedName);
    if (!acceptName(typed))
        return std::nullopt;

    QString folder = shownFolder;
    if (dialogs().msgBox(QStringLiteral("Vuoi utilizzare la cartella di default?"), MsgButtons::YesNo,
            MsgIcon::Information, TitleCartella)
        == MsgResult::Yes) {
        folder = projectfiles::defaultFolder();
        if (!projectfiles::ensureDefaultFolder()) {
            dialogs().msgBox(
                QStringLiteral("Impossibile creare la cartella \"%1\": la cartella del programma non è "
                               "scrivibile, o vi si trova un file con quel nome. Il progetto non è "
                               "stato creato.")
                    .arg(QDir::toNativeSeparators(folder)),
                MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
            return std::nullopt;
        }
    }
    if (!QFileInfo(folder).isDir()) {
        reportPathNotFound();
        return std::nullopt;
    }
    if (!projectfiles::isWritableFolder(folder)) {
        reportNotWritable(folder, QStringLiteral("Il progetto non è stato creato."));
        return std::nullopt;
    }

    const QString name = projectfiles::keptName(typed.toUpper());
    const CreatedProject made { projectfiles::joinPath(
                                    folder, projectfiles::projectFileName(name, ProjectFile::Archive)),
        projectfiles::joinPath(folder, projectfiles::projectFileName(name, ProjectFile::Report)),
        projectfiles::joinPath(folder, projectfiles::projectFileName(name, ProjectFile::Terraces)) };

    if (!acceptArchivePath(made.archive, QStringLiteral("Il progetto non è stato creato.")))
        return std::nullopt;
    // The files of that name already in the target folder, in whatever case.
    QStringList existing;
    for (const QString &path : { made.archive, made.report, made.terraces })
        existing << projectfiles::filesIgnoringCase(folder, QFileInfo(path).fileName());
    if (existing.isEmpty() && refusedAsLookAlike(folder, name))
        return std::nullopt;
    for (const QString &path : existing) {
        if (isOpenProjectFile(path)) {
            reportInUse();
            return std::nullopt;
        }
    }
    // A project of that name open in another instance is not replaced; held until this one opens.
    std::vector<projectlock::Claim> claims;
    for (const QString &path : existing) {
        if (projectfiles::sameShownName(QFileInfo(path).fileName(), QFileInfo(made.archive).fileName())) {
            claims.push_back(projectlock::claim(path, projectlock::Purpose::Replacing));
            if (!claims.back()) {
                reportOpenElsewhere(path, QStringLiteral("Non viene sostituito dal nuovo progetto."));
                return std::nullopt;
            }
        }
    }
    if (!existing.isEmpty()
        && dialogs().msgBox(QStringLiteral("Il file è già esistente. Si vuole eliminarlo ?"),
               MsgButtons::YesNo, MsgIcon::Critical, engine::MessageTitle::Warning,
               platform::MsgDefault::Second)
            != MsgResult::Yes)
        return std::nullopt;

    // The windows of the project open until now close before anything of the new one is made.
    if (!projectsession::closeWindows(QStringLiteral("Il progetto non è stato creato.")))
        return std::nullopt;

    using platform::ProgramFolder;
    // The templates hold their numbers with the comma; a new project is written in the system's
    // separator, converted aside before it is copied.
    QTemporaryDir scratch;
    QString archiveTemplate = ProgramFolder::file(projectfiles::ArchiveTemplate);
    if (!templateInSystemSeparator(archiveTemplate, scratch))
        return std::nullopt;
    // The new terrace archive records its project before it takes its name: the project is made
    // with it whole, or not at all.
    QString terraceTemplate = ProgramFolder::file(projectfiles::TerraceTemplate);
    if (!terracesRecordingProject(terraceTemplate, made.archive, scratch))
        return std::nullopt;
    QString failed;
    const FileOutcome outcome = projectfiles::copyAll(
        {
            { archiveTemplate, made.archive },
            { ProgramFolder::file(projectfiles::ReportTemplate), made.report },
            { terraceTemplate, made.terraces },
        },
        existing, &failed);
    if (outcome != FileOutcome::Done) {
        reportFileFailure(outcome, failed);
        return std::nullopt;
    }
    claims.clear();
    setOpenProject(made.archive, projectfiles::projectName(QFileInfo(made.archive).fileName()), made.terraces,
        made.report);
    return made;
}

bool openProject(const QString &folder, const QString &fileName)
{
    const QString archive = projectfiles::joinPath(folder, fileName);
    const QString notOpened = QStringLiteral("Il progetto non è stato aperto.");
    if (refusedAsLink(archive, notOpened))
        return false;

    // A project of the Windows version is brought into this program's format first, after asking.
    if (windowsarchives::offerProject(folder, fileName) == windowsarchives::ProjectOffer::NotConverted)
        return false;

    // A project archive, not another file or another program's database.
    try {
        platform::Database db = platform::Database::open(archive);
        if (!engine::archivelayout::hasAnyFormatTable(db, projectlayout::format())) {
            dialogs().msgBox(notAProjectArchiveText(archive) + u' ' + notOpened, MsgButtons::Ok,
                MsgIcon::Critical, engine::MessageTitle::ZavWarning);
            return false;
        }
    } catch (const platform::DbError &error) {
        dialogs().msgBox(
            QStringLiteral("Impossibile aprire \"%1\". %2\n%3")
                .arg(QDir::toNativeSeparators(archive), notOpened, engine::databaseFailureText(error)),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return false;
    }

    // The project is worked in place, and its terrace archive lives beside it.
    if (!projectfiles::isWritableFolder(folder)) {
        reportNotWritable(folder, notOpened);
        return false;
    }
    if (!projectfiles::isWritableFile(archive)) {
        dialogs().msgBox(
            QStringLiteral("L'archivio \"%1\" è di sola lettura: le modifiche non potrebbero essere "
                           "salvate. %2")
                .arg(QDir::toNativeSeparators(archive), notOpened),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return false;
    }

    // Two archives of one name (differing in the case of the extension only) would share every
    // companion file: neither can be worked until one of them is renamed.
    if (projectfiles::hasTwin(folder, fileName)) {
        reportTwin(folder, fileName, notOpened);
        return false;
    }

    // Taken before anything is written: a project that another window converts, deletes or replaces
    // is not opened, and none of those starts while it opens.
    const projectlock::Opening opening(archive);
    if (const std::optional<projectlock::Purpose> purpose = opening.claimedElsewhere()) {
        reportClaimedElsewhere(archive, *purpose, notOpened);
        return false;
    }

    // The archive and its terrace archive are checked before anything is written, so that a project
    // refused is left as it was: the archive against the current format, the terrace archive beside
    // it as this project's own.
    const auto refuse
        = [&](const QString &problems) { return notInTheFormText(archive, problems, notOpened); };
    const QString departures = problemsBeforeUpgrade(archive);
    if (!departures.isEmpty()) {
        dialogs().msgBox(
            refuse(departures), MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return false;
    }
    std::optional<TerracesFound> terraces = checkTerraces(folder, fileName, archive, notOpened);
    if (!terraces)
        return false;

    // The windows of the project open until now close before anything of this one is written.
    if (!projectsession::closeWindows(notOpened))
        return false;

    // A missing terrace archive is made before the archive is upgraded, which can be undone only as
    // a whole: a project that does not open after all keeps neither.
    if (!makeMissingTerraces(*terraces, notOpened))
        return false;
    const UpgradeOutcome upgraded = upgradeArchive(archive, UpgradeMode::WholeOrNothing);
    const QString problems = layoutProblems(archive);
    if (!problems.isEmpty()) {
        withdrawMadeTerraces(*terraces);
        QString text = refuse(problems);
        if (!upgraded.failures.isEmpty())
            text += QStringLiteral("\nL'aggiornamento dell'archivio non è riuscito:\n")
                + upgradeFailures(upgraded);
        dialogs().msgBox(text, MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return false;
    }

    // The project opens: its terrace archive becomes its own, or, a copy the user does not take,
    // none.
    const QString name = projectfiles::projectName(fileName);
    const QString terraceArchive = takeTerraces(*terraces, archive);
    // Its own calculation report, never a namesake's; where none is there, the name it is made under.
    const QString report = projectfiles::companionPath(folder, fileName, ProjectFile::Report);

    // Its numbers are not rewritten under another instance that has it open.
    if (const projectlock::Claim claimed = projectlock::claim(archive, projectlock::Purpose::Converting))
        offerConversion(archive);
    if (!projectfiles::rememberFolder(folder))
        qWarning("The project folder could not be remembered in zav.cfg");
    setOpenProject(archive, name, terraceArchive, report);
    return true;
}

bool deleteProject(const QString &folder, const QString &fileName)
{
    const QString archive = projectfiles::joinPath(folder, fileName);
    if (fileName.isEmpty() || !QFileInfo(archive).isFile()) {
        reportPathNotFound();
        return false;
    }
    if (refusedAsLink(archive, QStringLiteral("Il progetto non è stato eliminato.")))
        return false;
    if (engine::VAR_GBL.progetto_corrente
        && projectfiles::isSameFile(archive, *engine::VAR_GBL.progetto_corrente)) {
        dialogs().msgBox(
            QStringLiteral("Il progetto che si vuole eliminare è attualmento in uso. Chiudere il "
                           "progetto e ripetere l'operazione"),
            MsgButtons::Ok, MsgIcon::Information, engine::MessageTitle::ZavInformation);
        return false;
    }
    // Nothing can go from a folder that cannot be written.
    if (!projectfiles::isWritableFolder(folder)) {
        reportNotWritable(folder, QStringLiteral("Il progetto non è stato eliminato."));
        return false;
    }
    // Nor a project open in another instance; held while its files go.
    const projectlock::Claim claimed = projectlock::claim(archive, projectlock::Purpose::Deleting);
    if (!claimed) {
        reportOpenElsewhere(archive, QStringLiteral("Non viene eliminato."));
        return false;
    }

    // Companions: the files named after the project that are its own, never the open project's.
    const auto ownCompanions = [&](ProjectFile kind) {
        QStringList own;
        for (const QString &path : projectfiles::companionFiles(folder, fileName, kind)) {
            if (!isOpenProjectFile(path))
                own << path;
        }
        return own;
    };
    const QStringList reports = ownCompanions(ProjectFile::Report);
    const QStringList others = ownCompanions(ProjectFile::Lock) + ownCompanions(ProjectFile::Terraces);

    QString question = QStringLiteral("Sei sicuro di voler eliminare il progetto: ") + archive;
    if (!others.isEmpty())
        question
            += QStringLiteral("\nVerranno eliminati anche: ") + fileNames(others).join(QStringLiteral(", "));
    if (dialogs().msgBox(question, MsgButtons::YesNo, MsgIcon::Information,
            engine::MessageTitle::ZavInformation, platform::MsgDefault::Second)
        != MsgResult::Yes)
        return false;

    const FileOutcome removed = projectfiles::removeFile(archive);
    if (removed != FileOutcome::Done) {
        reportFileFailure(removed, archive);
        return false;
    }

    QString reportQuestion = QStringLiteral("Elimino anche la Relazione del progetto ?");
    if (!reports.isEmpty())
        reportQuestion += u'\n' + fileNames(reports).join(QStringLiteral(", "));
    const bool withReport = dialogs().msgBox(reportQuestion, MsgButtons::YesNo, MsgIcon::Information,
                                engine::MessageTitle::ZavInformation, platform::MsgDefault::Second)
        == MsgResult::Yes;

    QStringList companions = others;
    if (withReport)
        companions = reports + companions;
    for (const QString &path : companions) {
        const FileOutcome outcome = projectfiles::removeFile(path);
        if (outcome != FileOutcome::Done && outcome != FileOutcome::SourceMissing)
            reportFileFailure(outcome, path);
    }
    return true;
}

std::optional<QString> duplicateArchive(const QString &folder, const QString &fileName)
{
    const QString source = projectfiles::joinPath(folder, fileName);
    if (fileName.isEmpty() || !QFileInfo(source).isFile()) {
        reportPathNotFound();
        return std::nullopt;
    }
    if (refusedAsLink(source, QStringLiteral("L'archivio non è stato duplicato.")))
        return std::nullopt;
    const std::optional<QString> answer = dialogs().inputBox(
        QStringLiteral("Inserire il nome del nuovo progetto"), TitleDuplica, QStringLiteral("Nome File"));
    if (!answer || answer->isEmpty())
        return std::nullopt;
    const QString typed = projectfiles::keptName(*answer);
    if (!acceptName(typed))
        return std::nullopt;
    if (!projectfiles::isWritableFolder(folder)) {
        reportNotWritable(folder, QStringLiteral("L'archivio non è stato duplicato."));
        return std::nullopt;
    }

    // The copy keeps the name as typed; its extension is written in lower case.
    const QString targetName = typed + projectfiles::extension(ProjectFile::Archive).toLower();
    const QStringList existing = projectfiles::filesIgnoringCase(folder, targetName);
    if (existing.isEmpty() && refusedAsLookAlike(folder, typed))
        return std::nullopt;
    for (const QString &path : existing) {
        if (isOpenProjectFile(path)) {
            reportInUse();
            return std::nullopt;
        }
    }
    if (!existing.isEmpty()) {
        dialogs().msgBox(QStringLiteral("File già esistente."), MsgButtons::Ok, MsgIcon::Critical,
            engine::MessageTitle::Warning);
        return std::nullopt;
    }

    const QString target = projectfiles::joinPath(folder, targetName);
    const QString notMade = QStringLiteral("L'archivio non è stato duplicato.");
    if (!acceptArchivePath(target, notMade))
        return std::nullopt;
    const auto fail = [&](const QString &why) {
        dialogs().msgBox(QStringLiteral("Impossibile duplicare l'archivio \"%1\" in \"%2\":\n%3")
                             .arg(QDir::toNativeSeparators(source), targetName, why),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return std::nullopt;
    };
    // The copy is what SQLite reads from the archive, as last committed: the file's bytes may be
    // half a write of another program, or need the journal or the log beside them. It is made in a
    // folder of its own beside the target (what a stopped Duplica left there goes at the next one)
    // and takes its name only when whole and on the disk.
    const platform::WorkFolder work(folder, DuplicaWorkPrefix);
    if (!work.isValid()) {
        reportNotWritable(folder, notMade);
        return std::nullopt;
    }
    const QString built = work.filePath(targetName);
    try {
        platform::Database::open(source).copyTo(built);
    } catch (const platform::DbError &error) {
        if (error.code() == platform::DbErrorCode::DiskFull)
            return fail(platform::diskFullText(QStringLiteral("nessuna copia è stata scritta")));
        return fail(engine::databaseFailureText(error) + u'\n' + notMade);
    }
    if (const int error = syncToDisk(built))
        return fail(platform::systemFailureText(error) + u'\n' + notMade);
    // A file of that name made meanwhile by someone else is not replaced.
    if (const int error = platform::OwnedFiles::takeFreeName(built, target)) {
        if (error != EEXIST)
            return fail(platform::systemFailureText(error) + u'\n' + notMade);
        dialogs().msgBox(QStringLiteral("File già esistente."), MsgButtons::Ok, MsgIcon::Critical,
            engine::MessageTitle::Warning);
        return std::nullopt;
    }
    syncToDisk(folder, true);
    return target;
}

bool backup(const QString &folder, const QString &fileName)
{
    const QString archive = projectfiles::joinPath(folder, fileName);
    if (fileName.isEmpty() || !QFileInfo(archive).isFile()) {
        reportPathNotFound();
        return false;
    }
    if (refusedAsLink(archive, QStringLiteral("La copia non è stata fatta.")))
        return false;
    const QString home = floppyFolder();
    if (dialogs().msgBox(QStringLiteral("La copia di sicurezza sarà scritta nella cartella personale:\n%1\n\n"
                                        "Premere Ok per continuare.")
                             .arg(QDir::toNativeSeparators(home)),
            MsgButtons::OkCancel, MsgIcon::Information, TitleCopia)
        != MsgResult::Ok)
        return false;
    // Let the box leave the screen before the work starts.
    QCoreApplication::processEvents();

    const BackupOutcome outcome = backupArchive(archive, home);
    if (outcome.succeeded) {
        QString text = QStringLiteral("Copia dell'archivio eseguita:\n%1")
                           .arg(QDir::toNativeSeparators(outcome.zipPath));
        // The user looks for the zip of the project's name: say why this one has another.
        if (!outcome.passedOverZip.isEmpty())
            text += QStringLiteral("\n\n") + passedOverNote(outcome);
        dialogs().msgBox(text, MsgButtons::Ok, MsgIcon::Information, TitleCopia);
    } else {
        dialogs().msgBox(
            QStringLiteral("Copia dell'archivio non riuscita:\n%1\n%2").arg(outcome.zipPath, outcome.error),
            MsgButtons::Ok, MsgIcon::Critical, TitleCopia);
    }
    return outcome.succeeded;
}

} // namespace zav::shell::archiveoperations
