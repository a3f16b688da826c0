#include "shell/project/startupfiles.h"

#include "engine/messagetitles.h"
#include "platform/dialogs.h"
#include "platform/failuretexts.h"
#include "platform/jetfile.h"
#include "platform/ownedfiles.h"
#include "platform/programfolder.h"
#include "platform/workfolder.h"
#include "shell/project/filesync.h"
#include "shell/project/jetimport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace zav::shell::startupfiles {

using jetimport::ArchiveKind;
using jetimport::Outcome;
using platform::JetError;
using platform::JetFile;
using platform::JetProblem;

namespace {

/** The database the name is: the start-up password or the user data. */
ArchiveKind kindOf(const QString &name)
{
    return name.compare(QStringLiteral("vga.drv"), Qt::CaseInsensitive) == 0 ? ArchiveKind::Settings
                                                                             : ArchiveKind::UserData;
}

/** What each database holds, for the question and the messages. */
QString contentOf(ArchiveKind kind)
{
    return kind == ArchiveKind::Settings ? QStringLiteral("la password di avvio")
                                         : QStringLiteral("i dati dell'utente");
}

/** The work of one database: the question, the conversion, the original kept, the replacement. */
void offer(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const ArchiveKind kind = kindOf(name);
    const QString shown = QDir::toNativeSeparators(path);
    auto &boxes = platform::dialogs();
    const auto refuse = [&](const QString &why) {
        const QString meanwhile = kind == ArchiveKind::Settings
            ? QStringLiteral("finché resta così, all'avvio non viene chiesta alcuna password")
            : QStringLiteral("finché resta così, i dati utente non possono essere letti né salvati");
        boxes.msgBox(QStringLiteral("%1\n\nIl file della cartella del programma (%2) resta com'è e il "
                                    "programma non lo usa: %3.")
                         .arg(why, contentOf(kind), meanwhile),
            platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, engine::MessageTitle::ZavWarning);
    };
    const auto fail = [&](const QString &why) {
        boxes.msgBox(why + QStringLiteral("\nIl file resta com'era."), platform::MsgButtons::Ok,
            platform::MsgIcon::Critical, engine::MessageTitle::ZavWarning);
    };
    const auto failSystem = [&](int error) {
        fail(QStringLiteral("Il file \"%1\" non è stato convertito: %2")
                 .arg(shown, platform::systemFailureText(error)));
    };

    const std::optional<platform::OwnedFiles::Identity> original = platform::OwnedFiles::plainFile(path);
    if (!original)
        return refuse(
            QStringLiteral("Il file \"%1\" è un collegamento, che non viene sostituito.").arg(shown));
    // Another program's database under the same name is no settings of this program's.
    const Outcome checked = jetimport::check(path, kind);
    if (!checked.converted())
        return refuse(checked.text);
    // Read whole before anything is asked: a file that cannot be converted is refused at once.
    try {
        const JetFile jet = JetFile::open(path);
        for (const platform::JetTable &table : jet.tables())
            jet.readRows(table.name, [](const QVariantList &) { return true; });
    } catch (const JetError &error) {
        return refuse(jetimport::refusalText(path, error.problem()));
    }

    const QString kept = jetimport::keptPath(path);
    const platform::MsgResult answer = boxes.msgBox(
        QStringLiteral(
            "Il file \"%1\" della cartella del programma (%2) è ancora nel formato della versione per "
            "Windows.\n\nConvertirlo nel formato di Zav? Il file originale resta com'è, conservato "
            "in \"%3\".")
            .arg(shown, contentOf(kind), QDir::toNativeSeparators(kept)),
        platform::MsgButtons::YesNo, platform::MsgIcon::Question, engine::MessageTitle::ZavWarning);
    if (answer != platform::MsgResult::Yes)
        return;

    const platform::WorkFolder work(platform::ProgramFolder::path(), jetimport::WorkPrefix);
    if (!work.isValid())
        return failSystem(work.error() ? work.error() : EACCES);
    const QString built = work.filePath(name);
    const Outcome converted = jetimport::convertInto(path, kind, built);
    if (converted.status == Outcome::Status::Refused)
        return refuse(converted.text);
    if (!converted.converted())
        return fail(converted.text);

    QString keptAt;
    if (const int error = jetimport::keepOriginal(path, path, jetimport::Keeping::SecondName, keptAt))
        return failSystem(error);
    // The converted database takes the original's name only while that is still the file asked
    // about; the original stays whole under its kept name.
    if (const int error = platform::OwnedFiles::replaceChecked(
            built, path, *original, [](const QString &) { return true; })) {
        if (platform::OwnedFiles::plainFile(keptAt) == original)
            QFile::remove(keptAt);
        return failSystem(error);
    }
    syncToDisk(platform::ProgramFolder::path(), true);
}

} // namespace

QStringList names()
{
    return { QStringLiteral("vga.drv"), QStringLiteral("UTENTE.MDB") };
}

QString originalsFolder()
{
    return QDir(platform::ProgramFolder::path()).filePath(jetimport::OriginalsFolder);
}

void offerConversions()
{
    for (const QString &name : names()) {
        const QString path = platform::ProgramFolder::file(name);
        // Only a database of Access is the Windows version's: a database of this program, or no
        // file at all, is left to the forms that read it.
        const JetProblem problem = JetFile::sniff(path);
        if (problem == JetProblem::NotJet || problem == JetProblem::Unreadable)
            continue;
        offer(path);
    }
}

} // namespace zav::shell::startupfiles
