// Archives of the Windows version met where this program looks for its own: the question, the
// conversion in place of one project's files, all or none, and the originals kept beside them.
#include "shell/project/windowsarchives.h"

#include "engine/messagetitles.h"
#include "expenses/expensearchive.h"
#include "platform/dialogs.h"
#include "platform/failuretexts.h"
#include "platform/ownedfiles.h"
#include "platform/progress.h"
#include "platform/workfolder.h"
#include "shell/project/archivemessages.h"
#include "shell/project/filesync.h"
#include "shell/project/projectfiles.h"
#include "shell/project/projectlock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav::shell::windowsarchives {

using jetimport::ArchiveKind;
using jetimport::Outcome;
using platform::dialogs;
using platform::JetProblem;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using platform::OwnedFiles;

namespace {

QString shown(const QString &path)
{
    // Paths are shown to the user with the platform's separators.
    return QDir::toNativeSeparators(path);
}

QByteArray encoded(const QString &path)
{
    // Paths are encoded with QFile::encodeName for the POSIX calls below.
    return QFile::encodeName(path);
}

/** Whether the path names a plain file, never through a link. */
bool isPlainFile(const QString &path)
{
    // lstat does not follow a link, so a link is never a plain file, even when it points to one. A
    // missing path fails lstat, and S_ISREG rules out folders and devices.
    struct stat status
    {
    };
    return ::lstat(encoded(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

/** One file on its way over. */
struct Item
{
    Conversion file;
    // The identity of the original as found before conversion. Placing and putting back are
    // checked against it.
    OwnedFiles::Identity original;
    // The path of the converted archive inside its work folder, which has the original's file
    // name.
    QString built;
    // The original's second name in the originals folder, filled by keepOriginal. It is empty
    // until then.
    QString kept;
    // The identity of the converted file, checked when the original is put back.
    OwnedFiles::Identity converted;
    // Set only once the converted archive has taken the original's name, so undo puts back only
    // those files.
    bool placed = false;
};

/** Puts an original back in the place of its converted archive, undoing its placing. */
void putBack(const Item &item, const platform::WorkFolder &work)
{
    // After the exchange the built path may hold the original. Otherwise a new name for the kept
    // copy is made in the work folder, first as a hard link and then as a copy. If both fail,
    // nothing is put back.
    QString source = item.built;
    // Where the original came out of the exchange, it is put back from there; otherwise from a
    // second name of its kept copy.
    if (OwnedFiles::plainFile(source) != item.original) {
        source = work.filePath(QStringLiteral("originale-") + QFileInfo(item.file.path).fileName());
        if (::link(encoded(item.kept).constData(), encoded(source).constData()) != 0
            && jetimport::copyToFreeName(item.kept, source) != 0)
            return;
    }
    // The converted archive is the expected file here, as the original is when placing. A file
    // changed in the meantime is therefore not replaced.
    OwnedFiles::replaceChecked(source, item.file.path, item.converted, [](const QString &) { return true; });
}

/** Removes a kept original's second name, while it is that file. */
void dropKept(const Item &item)
{
    // An empty `kept` means keepOriginal never ran for this item. Unlinking removes only the
    // second name, while the original file keeps its own name.
    if (!item.kept.isEmpty() && OwnedFiles::plainFile(item.kept) == item.original)
        ::unlink(encoded(item.kept).constData());
}

Outcome failed(const QString &path, const QString &why)
{
    // Every failure before the conversion, and every undone placing, uses this outcome, whose text
    // says that no file was changed.
    return { Outcome::Status::Failed, JetProblem::None,
        QStringLiteral(
            "Impossibile portare il file \"%1\" nel formato di Zav: %2\nNessun file è stato cambiato.")
            .arg(shown(path), why) };
}

/** The file names of the conversions and where their originals will be kept, for a question. */
QString keptLines(const QList<Conversion> &files)
{
    // Each file gives one line, for example "a.mdb" in its kept path. The lines are joined by a
    // comma and a line break, to fill a question.
    QStringList lines;
    for (const Conversion &file : files)
        lines << QStringLiteral("\"%1\" in \"%2\"")
                     .arg(QFileInfo(file.path).fileName(), shown(jetimport::keptPath(file.path)));
    return lines.join(QStringLiteral(",\n"));
}

/** Converts with the progress window showing the table being read. */
Brought bringOverShowing(const QList<Conversion> &files)
{
    // The shared progress window is set busy with its counters hidden. It is closed and set not
    // busy again once bringOver returns.
    platform::Progress &window = platform::progress();
    window.setBusy(true);
    window.show();
    window.setCountersVisible(false);
    // tableIndex counts from zero, so the first of five tables shows "(1 di 5)". The callback
    // returns true after each report.
    const Brought brought = bringOver(files, [&](const jetimport::Progress &where) {
        window.setTask(QStringLiteral("Conversione dell'archivio per Windows: tabella %1 (%2 di %3)")
                           .arg(where.table)
                           .arg(where.tableIndex + 1)
                           .arg(where.tableCount));
        window.refresh();
        return true;
    });
    window.close();
    window.setBusy(false);
    return brought;
}

} // namespace

bool isWindowsArchive(const QString &path)
{
    // The Jet check reads only plain files.
    if (!isPlainFile(path))
        return false;
    const JetProblem problem = platform::JetFile::sniff(path);
    // Any answer but NotJet or Unreadable counts as a Windows archive. Other problems are told
    // later by jetimport::check.
    return problem != JetProblem::NotJet && problem != JetProblem::Unreadable;
}

Brought bringOver(const QList<Conversion> &files, const jetimport::ProgressReport &progress)
{
    std::vector<Item> items;
    std::vector<std::unique_ptr<platform::WorkFolder>> works;
    // First every file is checked as a plain file and given a work folder. Any failure returns
    // before anything is converted.
    for (const Conversion &file : files) {
        const std::optional<OwnedFiles::Identity> original = OwnedFiles::plainFile(file.path);
        if (!original)
            return { failed(file.path,
                         QStringLiteral("non è un file (è un collegamento, una cartella o manca).")),
                {} };
        // Each work folder is held by a unique_ptr, at the same index as its item. undo and
        // putBack reach it as works[i], and it lasts until bringOver returns.
        works.push_back(std::make_unique<platform::WorkFolder>(
            QFileInfo(file.path).absolutePath(), jetimport::WorkPrefix));
        if (!works.back()->isValid())
            return { failed(file.path,
                         platform::systemFailureText(works.back()->error() ? works.back()->error() : EACCES)),
                {} };
        Item item;
        item.file = file;
        item.original = *original;
        item.built = works.back()->filePath(QFileInfo(file.path).fileName());
        items.push_back(item);
    }

    // Every archive whole and on the disk before any original is touched.
    for (Item &item : items) {
        // The conversion writes only into the work folder. The first failure returns its outcome
        // with no original touched.
        const Outcome outcome = jetimport::convertInto(item.file.path, item.file.kind, item.built, progress);
        if (!outcome.converted())
            return { outcome, {} };
        // A built file that cannot be identified gets an empty identity.
        item.converted = OwnedFiles::plainFile(item.built).value_or(OwnedFiles::Identity {});
    }

    // Every item goes through undo: the placed ones are put back, and dropKept removes the kept
    // names already made.
    const auto undo = [&](const QString &path, const QString &why) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].placed)
                putBack(items[i], *works[i]);
            dropKept(items[i]);
        }
        return Brought { failed(path, why), {} };
    };
    // Each original keeps a name of its own in the originals folder, then the converted archive
    // takes its place: the original is never written, and the name never stands empty.
    for (Item &item : items) {
        // Each original gets a second name in the originals folder before any name changes hands.
        // A failure undoes the kept names made so far.
        if (const int error = jetimport::keepOriginal(
                item.file.path, item.file.path, jetimport::Keeping::SecondName, item.kept))
            return undo(item.file.path,
                QStringLiteral("l'originale non si può conservare nella cartella \"%1\" (%2).")
                    .arg(shown(jetimport::originalsFolderOf(item.file.path)),
                        platform::systemFailureText(error)));
    }
    for (Item &item : items) {
        // Checking against the original's identity means that a file changed or replaced since the
        // start is not overwritten, and EEXIST says so.
        const int error = OwnedFiles::replaceChecked(
            item.built, item.file.path, item.original, [](const QString &) { return true; });
        if (error == EEXIST)
            return undo(
                item.file.path, QStringLiteral("il file è stato cambiato o sostituito nel frattempo."));
        if (error)
            return undo(item.file.path, platform::systemFailureText(error));
        // Marked only after the exchange succeeded, so undo never puts back a file that was not
        // placed.
        item.placed = true;
    }

    // Success: each folder is synced to the disk, and the kept names are returned in the order of
    // the files.
    Brought brought { { Outcome::Status::Converted, JetProblem::None, QString() }, {} };
    for (const Item &item : items) {
        syncToDisk(QFileInfo(item.file.path).absolutePath(), true);
        brought.kept << item.kept;
    }
    return brought;
}

ProjectOffer offerProject(const QString &folder, const QString &fileName)
{
    const QString archive = projectfiles::joinPath(folder, fileName);
    const QString notOpened = QStringLiteral("Il progetto non è stato aperto.");
    const auto refuse = [&](const QString &text) {
        dialogs().msgBox(text, MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return ProjectOffer::NotConverted;
    };
    // A file that is not a Windows archive returns NotWindows with no message.
    if (!isWindowsArchive(archive))
        return ProjectOffer::NotWindows;
    const QString unchanged = QStringLiteral("Nessun file è stato cambiato. ") + notOpened;
    // The archive is checked before anything else is asked or written. A refusal is shown with the
    // check's text and the note that nothing changed.
    const Outcome checked = jetimport::check(archive, ArchiveKind::Project);
    if (!checked.converted())
        return refuse(checked.text + u'\n' + unchanged);

    // The converted files take the originals' names in the project's folder.
    if (!projectfiles::isWritableFolder(folder)) {
        archiveoperations::reportNotWritable(folder, notOpened);
        return ProjectOffer::NotConverted;
    }
    if (projectfiles::hasTwin(folder, fileName)) {
        archiveoperations::reportTwin(folder, fileName, notOpened);
        return ProjectOffer::NotConverted;
    }

    // Its terrace archive comes over with it, or the project does not.
    QList<Conversion> files { { archive, ArchiveKind::Project } };
    const QString terraces
        = projectfiles::companionPath(folder, fileName, projectfiles::ProjectFile::Terraces);
    // The terrace archive joins only when it too is a Windows archive, and it must pass its own
    // check. A terrace file that is absent or not a Windows archive leaves the project converted
    // alone.
    if (isWindowsArchive(terraces)) {
        const Outcome terraceCheck = jetimport::check(terraces, ArchiveKind::Terraces);
        if (!terraceCheck.converted())
            return refuse(
                QStringLiteral("L'archivio delle terrazze del progetto non si può portare nel formato "
                               "di Zav, e il progetto non viene convertito senza di esso.\n%1\n%2")
                    .arg(terraceCheck.text, unchanged));
        files.append({ terraces, ArchiveKind::Terraces });
    }

    // No other window opens, converts or deletes the project meanwhile.
    const projectlock::Claim claimed = projectlock::claim(archive, projectlock::Purpose::Converting);
    // The lock is claimed before the question, so the user is not asked about a project another
    // window holds.
    if (!claimed) {
        archiveoperations::reportOpenElsewhere(archive, QStringLiteral("Non viene convertito."));
        return ProjectOffer::NotConverted;
    }

    // The second argument is filled only when the terrace archive joins; otherwise it is empty.
    // keptLines lists where each original will be kept.
    const QString question
        = QStringLiteral(
            "Il progetto \"%1\" è un archivio della versione per Windows (database di Access)%2: per "
            "aprirlo, Zav lo porta nel proprio formato.\n\nGli originali restano come sono, senza "
            "alcuna modifica:\n%3.\nLì nessun comando di Zav li prende per progetti.\n\n"
            "Convertire ora il progetto?\nCon No non viene cambiato nulla.")
              .arg(shown(archive),
                  files.size() > 1 ? QStringLiteral(", con il suo archivio delle terrazze \"%1\"")
                                         .arg(QFileInfo(terraces).fileName())
                                   : QString(),
                  keptLines(files));
    if (dialogs().msgBox(question, MsgButtons::YesNo, MsgIcon::Question, engine::MessageTitle::ZavInformation)
        != MsgResult::Yes)
        return ProjectOffer::NotConverted;
    QCoreApplication::processEvents();

    // A failed conversion is told with its own text followed by the note that the project was not
    // opened.
    const Brought brought = bringOverShowing(files);
    if (!brought.outcome.converted())
        return refuse(brought.outcome.text + u' ' + notOpened);
    return ProjectOffer::Converted;
}

bool offerExpenseArchive(const QString &path, const QString &note)
{
    const QString notOpened
        = QStringLiteral("Nessun file è stato cambiato; l'archivio spese non viene aperto.");
    const Outcome checked = jetimport::check(path, ArchiveKind::Expenses);
    if (!checked.converted()) {
        dialogs().msgBox(checked.text + u'\n' + notOpened, MsgButtons::Ok, MsgIcon::Critical,
            engine::MessageTitle::ZavWarning);
        return false;
    }
    const QString question
        = QStringLiteral("Il file \"%1\" è un archivio spese della versione per Windows (database "
                         "di Access): Zav può portarlo nel proprio formato.\n\nL'originale resta "
                         "com'è, senza alcuna modifica:\n%2.\n%3\nConvertirlo ora?\nCon No non "
                         "viene cambiato nulla.")
              .arg(shown(path), keptLines({ { path, ArchiveKind::Expenses } }), note);
    if (dialogs().msgBox(question, MsgButtons::YesNo, MsgIcon::Question, engine::MessageTitle::ZavInformation)
        != MsgResult::Yes)
        return false;
    QCoreApplication::processEvents();
    const Brought brought = bringOverShowing({ { path, ArchiveKind::Expenses } });
    if (!brought.outcome.converted()) {
        dialogs().msgBox(
            brought.outcome.text, MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return false;
    }
    return true;
}

void installExpenseOffer()
{
    using Offer = expenses::ExpenseArchive::WindowsOffer;
    // The callback tells ExpenseArchive whether a file was not a Windows archive, converted, or
    // left unconverted.
    expenses::ExpenseArchive::setWindowsArchiveOffer([](const QString &path, const QString &note) {
        if (!isWindowsArchive(path))
            return Offer::NotWindows;
        return offerExpenseArchive(path, note) ? Offer::Converted : Offer::NotConverted;
    });
}

} // namespace zav::shell::windowsarchives
