// The refusals and failures that several archive operations tell the user.
#include "shell/project/archivemessages.h"

#include "engine/messagetitles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/failuretexts.h"
#include "platform/workfolder.h"

#include <QDir>

namespace zav::shell::archiveoperations {

using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;
using projectfiles::FileOutcome;

namespace {

// This is the text reportPathNotFound shows and that reportFileFailure reuses for PathNotFound.
const QString PathNotFoundText = QStringLiteral("Impossibile trovare il percorso, o nessun file selezionato");

} // namespace

QString notAProjectArchiveText(const QString &archive)
{
    return QStringLiteral("Il file \"%1\" non è un archivio di progetto di Zav.")
        .arg(QDir::toNativeSeparators(archive));
}

// departures is expected already split into "- " lines, as described() gives it; outcome follows
// on its own line.
QString notInTheFormText(const QString &archive, const QString &departures, const QString &outcome)
{
    return QStringLiteral("L'archivio \"%1\" non ha la forma di un archivio di progetto di Zav:\n%2\n%3")
        .arg(QDir::toNativeSeparators(archive), departures, outcome);
}

// This is an information box, not an error, under the warning title.
void reportPathNotFound()
{
    dialogs().msgBox(
        PathNotFoundText, MsgButtons::Ok, MsgIcon::Information, engine::MessageTitle::ZavWarning);
}

void reportInUse()
{
    dialogs().msgBox(QStringLiteral("Il progetto è attualmente in uso. Chiudere il progetto e ripetere "
                                    "l'operazione"),
        MsgButtons::Ok, MsgIcon::Information, engine::MessageTitle::ZavInformation);
}

// Three causes are tried in order and only the first that applies is said: something wrong at the
// lock's place, a claim by another instance, and otherwise the project being open in another
// window.
void reportOpenElsewhere(const QString &archive, const QString &refused)
{
    // What stands in the lock's place, when it is not another instance's lock.
    if (const std::optional<projectlock::LockProblem> problem = projectlock::lockProblem(archive)) {
        // A path too long takes precedence over a name too long. In any other lock problem, the
        // user is told to remove or move whatever sits at the lock path.
        const QString todo = problem->pathTooLong
            ? QStringLiteral("Spostare il progetto in una cartella dal percorso più corto, o rinominare "
                             "l'archivio con un nome più corto, e ripetere l'operazione.")
            : problem->nameTooLong
            ? QStringLiteral("Rinominare l'archivio con un nome più corto e ripetere l'operazione.")
            : QStringLiteral("Eliminare o spostare \"%1\" e ripetere l'operazione.")
                  .arg(QDir::toNativeSeparators(projectlock::lockPath(archive)));
        dialogs().msgBox(
            QStringLiteral("Il progetto \"%1\" non può essere riservato a questa finestra di Zav: "
                           "%2. %3 %4")
                .arg(QDir::toNativeSeparators(archive), problem->what, refused, todo),
            MsgButtons::Ok, MsgIcon::Information, engine::MessageTitle::ZavInformation);
        return;
    }
    if (const std::optional<projectlock::Purpose> purpose = projectlock::claimedElsewhere(archive)) {
        reportClaimedElsewhere(archive, *purpose, refused);
        return;
    }
    dialogs().msgBox(QStringLiteral("Il progetto \"%1\" è aperto in un'altra finestra di Zav. %2 Chiudere "
                                    "il progetto in quella finestra e ripetere l'operazione.")
                         .arg(QDir::toNativeSeparators(archive), refused),
        MsgButtons::Ok, MsgIcon::Information, engine::MessageTitle::ZavInformation);
}

void reportClaimedElsewhere(const QString &archive, projectlock::Purpose purpose, const QString &refused)
{
    QString doing;
    // Each purpose names the command, in quotes, that the other window is running.
    switch (purpose) {
    case projectlock::Purpose::Converting:
        doing = QStringLiteral("ne sta convertendo i numeri (\"Conversione Dati\")");
        break;
    case projectlock::Purpose::Deleting:
        doing = QStringLiteral("lo sta eliminando (\"Elimina\")");
        break;
    case projectlock::Purpose::Replacing:
        doing = QStringLiteral("lo sta sostituendo con un nuovo progetto (\"Nuovo\")");
        break;
    }
    dialogs().msgBox(
        QStringLiteral("Il progetto \"%1\" è occupato: un'altra finestra di Zav %2. %3 Riprovare "
                       "quando quella finestra avrà finito.")
            .arg(QDir::toNativeSeparators(archive), doing, refused),
        MsgButtons::Ok, MsgIcon::Information, engine::MessageTitle::ZavInformation);
}

// The reason given by projectNameProblem is itself the message shown.
bool acceptName(const QString &name)
{
    const std::optional<QString> problem = projectfiles::projectNameProblem(name);
    if (problem)
        dialogs().msgBox(*problem, MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
    return !problem;
}

// An empty text from archivePathTooLongText means the path fits. Otherwise consequence is appended
// after a space.
bool acceptArchivePath(const QString &archive, const QString &consequence)
{
    const QString tooLong = platform::archivePathTooLongText(archive);
    if (!tooLong.isEmpty())
        dialogs().msgBox(tooLong + u' ' + consequence, MsgButtons::Ok, MsgIcon::Critical,
            engine::MessageTitle::ZavWarning);
    return tooLong.isEmpty();
}

void reportNotWritable(const QString &folder, const QString &consequence)
{
    // Said by what making a file there gives: a full disk or a path too long is no matter of rights.
    dialogs().msgBox(
        platform::folderFailureText(folder, platform::folderWriteError(folder)) + u' ' + consequence,
        MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
}

// Done shows nothing, so callers may pass any outcome. PathNotFound reuses the shared message.
void reportFileFailure(FileOutcome outcome, const QString &path)
{
    switch (outcome) {
    case FileOutcome::Done:
        return;
    case FileOutcome::PermissionDenied:
        dialogs().msgBox(QStringLiteral("Impossibile scrivere il file \"%1\": la cartella o il file non sono "
                                        "scrivibili.")
                             .arg(path),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return;
    case FileOutcome::PathNotFound:
        reportPathNotFound();
        return;
    case FileOutcome::SourceMissing:
        dialogs().msgBox(QStringLiteral("File non trovato: %1").arg(path), MsgButtons::Ok, MsgIcon::Critical,
            engine::MessageTitle::ZavWarning);
        return;
    case FileOutcome::DiskFull:
        // Every file is written aside first: none of those there before has changed.
        dialogs().msgBox(QStringLiteral("Impossibile scrivere il file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(path),
                                 platform::diskFullText(QStringLiteral("nessun file è stato cambiato"))),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return;
    // Taken means another program created the file under this name during the write; that file is
    // left unchanged.
    case FileOutcome::Taken:
        dialogs().msgBox(
            QStringLiteral("Impossibile scrivere il file \"%1\": un altro programma ha creato un "
                           "file con questo nome mentre veniva scritto; quel file non è stato "
                           "cambiato. Riprovare, o spostare quel file.")
                .arg(QDir::toNativeSeparators(path)),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return;
    case FileOutcome::Failed:
        dialogs().msgBox(QStringLiteral("Impossibile scrivere il file: %1").arg(path), MsgButtons::Ok,
            MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return;
    }
}

// The namesakes found in the folder are listed between parentheses, separated by commas.
void reportTwin(const QString &folder, const QString &fileName, const QString &consequence)
{
    dialogs().msgBox(
        QStringLiteral("Nella cartella \"%1\" c'è un altro progetto con il nome di \"%2\" (%3): i due "
                       "progetti si contenderebbero l'archivio delle terrazze e la relazione. Rinominare "
                       "uno dei due archivi. %4")
            .arg(QDir::toNativeSeparators(folder), fileName,
                projectfiles::namesakes(folder, fileName).join(QStringLiteral(", ")), consequence),
        MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
}

} // namespace zav::shell::archiveoperations
