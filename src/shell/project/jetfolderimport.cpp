/*
 * Plans and runs the conversion of the archives that scanFolder finds. The constructor scans the
 * folder and calls plan(), which settles at once every file that needs no work: archives already
 * in Zav, refused files, a second file bound for a target already taken in this run, and files
 * converted by an earlier run. Every other file gets one Step with its target and, when an archive
 * already stands there, that archive's identity. The caller may read replacements() and call
 * setReplace(false), then call runNext() until it returns false, or stop(). Terrace archives and
 * reports follow their project in m_results and are settled after it by settleStep and
 * settleCompanion.
 */
#include "shell/project/jetfolderimport.h"

#include "expenses/expensearchive.h"
#include "platform/archivefile.h"
#include "platform/ownedfiles.h"
#include "platform/programfolder.h"
#include "platform/ui/formregistry.h"
#include "platform/workfolder.h"
#include "shell/forms/shellforms.h"
#include "shell/project/filesync.h"
#include "shell/project/jetimport.h"
#include "shell/project/projectfiles.h"
#include "shell/project/windowsarchives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>

namespace zav::shell::jetfolder {

namespace {

using platform::OwnedFiles;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

/**
 * The names the originals of the archive at `target` are kept under, in "Originali Windows" beside
 * it: its name with ".mdb", then the numbered names of that, up to the first that is free. The
 * last one taken is the original of the archive's latest conversion; the free one is where the
 * next is kept.
 */
struct KeptNames
{
    QString latest; ///< empty when none is kept
    QString free;
};

// Walks n = 1, 2, … until keptPath(target, n) equals the free name from keptPath(target), and
// takes each earlier name as latest. So with the first two names in use and the third free, latest
// is the second; when the first candidate is already the free one, latest stays empty.
KeptNames keptNames(const QString &target)
{
    KeptNames names;
    names.free = jetimport::keptPath(target);
    for (int n = 1;; ++n) {
        const QString candidate = jetimport::keptPath(target, n);
        if (candidate == names.free)
            return names;
        names.latest = candidate;
    }
}

/** Whether two files hold the same bytes. */
bool sameBytes(const QString &a, const QString &b)
{
    // A file that cannot be opened counts as different, so its target is not taken as converted
    // before.
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly)
        || first.size() != second.size())
        return false;
    // The sizes are equal here, so both files reach their end together and each 64 KiB chunk is
    // compared at the same offset.
    while (!first.atEnd()) {
        if (first.read(1 << 16) != second.read(1 << 16))
            return false;
    }
    return true;
}

/** Whether anything, a link included, stands at the path. */
bool taken(const QString &path)
{
    // exists() follows a link and is false for a dangling one, so isSymLink() is what catches that
    // case.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

/** Where the conversion of a file of the program's folders goes; empty for a project (in place). */
QString targetOf(const FolderFile &file)
{
    // An expense archive goes to the path that ExpenseArchive gives for its project name. The user
    // data and the settings go into the program folder. Projects, terrace archives and reports get
    // an empty target.
    switch (file.role) {
    case FileRole::Expenses:
        return expenses::ExpenseArchive::pathFor(projectfiles::projectName(QFileInfo(file.path).fileName()));
    case FileRole::UserData:
        return platform::ProgramFolder::file(QStringLiteral("UTENTE.MDB"));
    case FileRole::Settings:
        return platform::ProgramFolder::file(QStringLiteral("vga.drv"));
    default:
        return QString();
    }
}

QString stoppedNote()
{
    return QStringLiteral("importazione interrotta prima di questo file: non è stato convertito");
}

QString notReplacedNote(const QString &target)
{
    return QStringLiteral("in Zav c'è già %1: lasciato com'è, come scelto").arg(native(target));
}

QString stoppedWhileNote()
{
    return QStringLiteral("importazione interrotta mentre veniva convertito: non è stato scritto nulla");
}

/** Why the converted file could not take the target's name: `error` from OwnedFiles. */
QString placeFailure(const QString &target, int error)
{
    // Both errors mean that the target changed after plan() looked at it, so the user is asked to
    // repeat the import rather than shown a system error.
    if (error == EEXIST || error == OwnedFiles::ReplacedMeanwhile)
        return QStringLiteral(
            "in %1 un altro programma ha messo nel frattempo un altro file, lasciato com'è: "
            "ripetere l'importazione")
            .arg(native(target));
    return QStringLiteral("non è stato possibile scrivere %1 (%2): nulla è cambiato")
        .arg(native(target), QString::fromLocal8Bit(std::strerror(error)));
}

/**
 * Keeps a copy of the original, byte for byte, beside the archive converted from it, by which a
 * later run knows it converted: a copy, not a second name, so that the file of the folder may
 * change without changing it. Empty text when kept, else why not; `kept` is where.
 */
QString keepOriginal(const QString &source, const QString &target, QString &kept)
{
    // On failure, the message names the likeliest cause. It is a missing originals folder if that
    // folder is not a directory afterwards, a full disk for ENOSPC or EDQUOT, and otherwise the
    // first free kept name.
    const int error = jetimport::keepOriginal(source, target, jetimport::Keeping::Copy, kept);
    if (error == 0)
        return QString();
    const QString folder = jetimport::originalsFolderOf(target);
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("la cartella %1 non si può creare").arg(native(folder));
    return error == ENOSPC || error == EDQUOT
        ? QStringLiteral("il disco è pieno")
        : QStringLiteral("%1 non si può scrivere").arg(native(jetimport::keptPath(target)));
}

QString convertedNote(
    const QString &source, const QString &target, const QString &kept, const QString &notKept)
{
    const QString into = QStringLiteral("convertito in %1").arg(native(target));
    // An empty notKept means the copy was made, so the note points to the copy. Otherwise it
    // points to the source and warns that the source must not be deleted.
    if (notKept.isEmpty())
        return QStringLiteral("%1; l'originale resta com'era ed è copiato in %2").arg(into, native(kept));
    return QStringLiteral("%1; l'originale resta com'era in %2, ma non è stato copiato accanto all'archivio "
                          "convertito (%3): non va cancellato")
        .arg(into, native(source), notKept);
}

} // namespace

QString outcomeText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Pending:
        return QString();
    case Outcome::Converted:
        return QStringLiteral("Convertito");
    case Outcome::AlreadyInZav:
        return QStringLiteral("Già in Zav");
    case Outcome::Refused:
        // Refused falls out of the switch so that the function still returns after it.
        break;
    }
    return QStringLiteral("Non convertito");
}

FolderImport::FolderImport(const QString &folder)
    : m_folder(folder)
{
    // Results keep the scan's order, so each project's terrace archive and report sit right after
    // it. plan, planProject, planCompanions, runInPlace and settleStep all walk that contiguous
    // run.
    for (const FolderFile &file : scanFolder(folder))
        m_results.append({ file });
    plan();
}

void FolderImport::settle(int index, Outcome outcome, const QString &note)
{
    m_results[index].outcome = outcome;
    m_results[index].note = note;
}

void FolderImport::plan()
{
    // The first file of the folder bound for a place of the program takes it; a later one of the
    // same name would replace it in the same run.
    QHash<QString, int> bound;
    // Companions (project >= 0) are skipped here. They are planned or settled through their
    // project.
    for (int i = 0; i < m_results.size(); ++i) {
        const FolderFile &file = m_results[i].file;
        if (file.project >= 0)
            continue;
        switch (file.state) {
        case FileState::Zav:
            settle(i, Outcome::AlreadyInZav, QStringLiteral("è già un archivio di Zav: lasciato com'è"));
            planCompanions(i);
            continue;
        case FileState::Refused:
        case FileState::Other:
            settle(i, Outcome::Refused, file.problem);
            planCompanions(i);
            continue;
        case FileState::Jet:
            break;
        }
        // A project is always converted where it lies, so its target is its own path.
        if (file.role == FileRole::Project) {
            planProject(i);
            continue;
        }
        const QString target = targetOf(file);
        // If the source already is the target, a user-data or settings file gets an inPlace step
        // that records its identity, so runFile keeps the original before replacing it. Any other
        // role gets a step whose target is its own path, which runNext sends to runInPlace.
        if (projectfiles::isSameFile(target, file.path)) {
            // Met where the program keeps it: brought over in place, as the program does when it
            // meets it there.
            if (!isProgramDatabase(file.role))
                m_steps.append({ i, file.path });
            else
                m_steps.append({ i, target, OwnedFiles::plainFile(target), true });
            continue;
        }
        // The key is case-folded, so two A.TSP files in different subfolders, both bound for the
        // same expense archive, collide even when their case differs. The first one in scan order
        // wins.
        const QString key = QFileInfo(target).absoluteFilePath().toCaseFolded();
        if (const auto first = bound.constFind(key); first != bound.constEnd()) {
            settle(i, Outcome::Refused,
                QStringLiteral(
                    "va in %1 come %2, convertito in questa stessa importazione: importarlo da solo "
                    "se è quello giusto")
                    .arg(native(target), shownName(m_folder, m_results[*first].file.path)));
            continue;
        }
        bound.insert(key, i);
        // A free target needs no replacing: runFile will take the free name.
        if (!taken(target)) {
            m_steps.append({ i, target });
            continue;
        }
        // A kept original equal to this file shows that an earlier run converted exactly this
        // file, so nothing is redone.
        if (const QString kept = keptNames(target).latest; !kept.isEmpty() && sameBytes(kept, file.path)) {
            settle(i, Outcome::AlreadyInZav,
                QStringLiteral("convertito da un'importazione precedente in %1: lasciato com'è")
                    .arg(native(target)));
            continue;
        }
        const std::optional<OwnedFiles::Identity> found = OwnedFiles::plainFile(target);
        // Without an identity from plainFile, the thing at the target is not one that Zav
        // replaces, so the note reports what inspect says of it.
        if (!found) {
            settle(i, Outcome::Refused,
                QStringLiteral("va in %1, che %2: Zav non lo sostituisce")
                    .arg(native(target), platform::ArchiveFile::inspect(target).problem()));
            continue;
        }
        // A step with an identity is a replacement, listed by replacements() and subject to
        // setReplace().
        m_steps.append({ i, target, found });
    }
}

void FolderImport::planProject(int index)
{
    // A terrace archive that cannot be converted refuses the whole project, so the project and its
    // archive are never converted apart.
    for (int i = index + 1; i < m_results.size() && m_results[i].file.project == index; ++i) {
        const FolderFile &companion = m_results[i].file;
        if (companion.role == FileRole::Terraces && companion.state == FileState::Refused) {
            settle(index, Outcome::Refused,
                QStringLiteral(
                    "il suo archivio delle terrazze %1 non si può convertire: il progetto resta com'è")
                    .arg(shownName(m_folder, companion.path)));
            planCompanions(index);
            return;
        }
    }
    // The target equals the project's own path with inPlace false, which sends this step to
    // runInPlace.
    m_steps.append({ index, m_results[index].file.path });
}

void FolderImport::planCompanions(int project)
{
    for (int i = project + 1; i < m_results.size() && m_results[i].file.project == project; ++i) {
        const FolderFile &companion = m_results[i].file;
        // Only when the project is already in Zav can its terrace archive still need converting.
        // It then gets a step of its own at its own path.
        if (companion.role == FileRole::Terraces && companion.state == FileState::Jet
            && m_results[project].outcome == Outcome::AlreadyInZav) {
            // The project came over before its terrace archive: the archive is brought over alone.
            m_steps.append({ i, companion.path });
            continue;
        }
        settleCompanion(i);
    }
}

void FolderImport::settleCompanion(int index)
{
    const FolderFile &file = m_results[index].file;
    const FileResult &project = m_results[file.project];
    // A companion never ends better than its project: with the project refused or still pending,
    // it is refused.
    if (project.outcome != Outcome::Converted && project.outcome != Outcome::AlreadyInZav) {
        settle(index, Outcome::Refused,
            QStringLiteral("il suo progetto %1 non è stato convertito: resta com'è")
                .arg(shownName(m_folder, project.file.path)));
        return;
    }
    // A report needs no conversion and is marked as in Zav whatever its state.
    if (file.role == FileRole::Report) {
        settle(index, Outcome::AlreadyInZav, QStringLiteral("la relazione del progetto: Zav la usa com'è"));
        return;
    }
    switch (file.state) {
    case FileState::Zav:
        settle(index, Outcome::AlreadyInZav, QStringLiteral("è già un archivio di Zav: lasciato com'è"));
        return;
    case FileState::Jet:
        // A terrace archive is reached here with its project converted, which runInPlace does
        // together with it.
        settle(index, Outcome::Converted, QStringLiteral("convertito con il suo progetto"));
        return;
    case FileState::Refused:
    case FileState::Other:
        settle(index, Outcome::Refused, file.problem);
        return;
    }
}

void FolderImport::setReplace(bool replace)
{
    m_replace = replace;
    // Setting true only records the choice. Steps dropped by an earlier false are not brought
    // back.
    if (replace)
        return;
    QList<Step> kept;
    for (const Step &step : std::as_const(m_steps)) {
        // In-place steps are kept even with an identity, because the archive they replace is their
        // own source.
        if (step.found && !step.inPlace)
            settle(step.file, Outcome::Refused, notReplacedNote(step.target));
        else
            kept.append(step);
    }
    m_steps = kept;
}

QList<Replacement> FolderImport::replacements() const
{
    QList<Replacement> found;
    for (const Step &step : m_steps) {
        // This uses the same filter as setReplace, so the list is exactly the steps that
        // setReplace(false) would drop.
        if (step.found && !step.inPlace)
            found.append({ m_results[step.file].file.path, step.target });
    }
    return found;
}

QString FolderImport::nextName() const
{
    return m_next < m_steps.size() ? shownName(m_folder, m_results[m_steps[m_next].file].file.path)
                                   : QString();
}

bool FolderImport::runNext(const jetimport::ProgressReport &report)
{
    if (m_next >= m_steps.size())
        return false;
    // m_next advances before the step runs, so a refused step still counts in stepsDone() and is
    // never retried.
    const Step step = m_steps[m_next++];
    // With no report given, the conversion always goes on.
    const Report going = [&report](const jetimport::Progress &where) { return !report || report(where); };
    // A target equal to the file's own path, without inPlace, marks a conversion where the file
    // lies (a project, a lone terrace archive, or an expense archive already at its target).
    // Everything else goes through runFile.
    if (step.target == m_results[step.file].file.path && !step.inPlace)
        runInPlace(step, going);
    else
        runFile(step, going);
    return true;
}

void FolderImport::runInPlace(const Step &step, const Report &going)
{
    // Steps are never made for reports, so archiveKind always has a value here.
    QList<windowsarchives::Conversion> files { { step.target,
        *archiveKind(m_results[step.file].file.role) } };
    QList<int> indexes { step.file };
    // For a project, its convertible terrace archives go in the same call, so both convert
    // together or neither does.
    for (int i = step.file + 1; i < m_results.size() && m_results[i].file.project == step.file; ++i) {
        const FolderFile &companion = m_results[i].file;
        if (companion.role == FileRole::Terraces && companion.state == FileState::Jet) {
            files.append({ companion.path, jetimport::ArchiveKind::Terraces });
            indexes.append(i);
        }
    }
    const windowsarchives::Brought brought = windowsarchives::bringOver(files, going);
    // On failure, settleStep refuses the file and also the pending companions of a project,
    // because settleCompanion refuses them once the project is refused.
    if (!brought.outcome.converted()) {
        settleStep(step, Outcome::Refused,
            brought.outcome.status == jetimport::Outcome::Status::Stopped ? stoppedWhileNote()
                                                                          : brought.outcome.text);
        return;
    }
    for (int k = 0; k < indexes.size(); ++k) {
        // Kept paths are matched to files by position in `files`. A missing entry leaves the path
        // in the note empty.
        const QString kept = k < brought.kept.size() ? native(brought.kept[k]) : QString();
        settle(indexes[k], Outcome::Converted,
            (k == 0 ? QStringLiteral("convertito dov'è; l'originale resta com'era in %1")
                    : QStringLiteral("convertito con il suo progetto; l'originale resta com'era in %1"))
                .arg(kept));
    }
    // The terrace archives are already settled. This settles the report, the only companion still
    // pending, and keeps the project's note.
    settleStep(step, Outcome::Converted, m_results[step.file].note);
}

void FolderImport::stop()
{
    // Afterwards m_next equals stepCount(), so runNext returns false.
    for (; m_next < m_steps.size(); ++m_next)
        settleStep(m_steps[m_next], Outcome::Refused, stoppedNote());
}

void FolderImport::settleStep(const Step &step, Outcome outcome, const QString &note)
{
    settle(step.file, outcome, note);
    // Only pending companions are touched, so terrace archives settled by runInPlace keep their
    // own notes.
    for (int i = step.file + 1; i < m_results.size() && m_results[i].file.project == step.file; ++i) {
        if (m_results[i].outcome == Outcome::Pending)
            settleCompanion(i);
    }
}

QString FolderImport::targetProblem(const Step &step) const
{
    const QString target = native(step.target);
    // An in-place step writes over its own source, which plan() found at its target, so nothing
    // here blocks it.
    if (step.inPlace)
        return QString();
    if (!step.found) {
        // A step planned for a free target is refused if something has appeared there since
        // plan().
        return taken(step.target)
            ? QStringLiteral("in %1 un altro programma ha messo nel frattempo un altro file, lasciato com'è: "
                             "ripetere l'importazione")
                  .arg(target)
            : QString();
    }
    // This refuses a replacing step again when replacing is off, even though setReplace(false) has
    // already dropped such steps.
    if (!m_replace)
        return notReplacedNote(step.target);
    // An expense archive is not replaced while the expense-sharing window is loaded.
    if (m_results[step.file].file.role == FileRole::Expenses
        && platform::FormRegistry::isLoaded(FormName::frm_ripart_spese))
        return QStringLiteral("in Zav c'è già %1 e la finestra \"Ripartizione delle Spese\" è aperta: "
                              "chiuderla e ripetere l'importazione")
            .arg(target);
    return QString();
}

void FolderImport::runFile(const Step &step, const Report &going)
{
    const FolderFile &file = m_results[step.file].file;
    const QString &target = step.target;
    // The target is checked again at run time, because the folders may have changed since plan().
    const QString now = targetProblem(step);
    if (!now.isEmpty()) {
        settle(step.file, Outcome::Refused, now);
        return;
    }
    const QString folder = QFileInfo(target).path();
    // The conversion is built in a work folder in the target's own folder, so the target is only
    // touched by the final placing step.
    const platform::WorkFolder work(folder, jetimport::WorkPrefix);
    if (!work.isValid()) {
        settle(step.file, Outcome::Refused,
            QStringLiteral("non si può scrivere nella cartella %1: %2")
                .arg(native(folder),
                    QString::fromLocal8Bit(std::strerror(work.error() ? work.error() : EACCES))));
        return;
    }
    const QString built = work.filePath(QFileInfo(target).fileName());
    const jetimport::Outcome converted
        = jetimport::convertInto(file.path, *archiveKind(file.role), built, going);
    if (!converted.converted()) {
        settle(step.file, Outcome::Refused,
            converted.status == jetimport::Outcome::Status::Stopped ? stoppedWhileNote() : converted.text);
        return;
    }
    // The original is kept before a file converted where it lies takes its place, after for any other.
    QString kept;
    QString notKept;
    // Here the target is the source itself, so its original must be copied aside before the
    // converted file replaces it, or the original would be lost.
    if (step.inPlace) {
        notKept = keepOriginal(file.path, target, kept);
        if (!notKept.isEmpty()) {
            settle(step.file, Outcome::Refused,
                QStringLiteral("l'originale non si può conservare (%1): lasciato com'è").arg(notKept));
            return;
        }
    }
    // A planned replacement goes through replaceChecked against the identity found at planning. A
    // free target goes through takeFreeName. Either way, 0 means placed.
    const int placed = step.found
        ? OwnedFiles::replaceChecked(built, target, *step.found, [](const QString &) { return true; })
        : OwnedFiles::takeFreeName(built, target);
    if (placed != 0) {
        // The copy made above is removed so that a later run does not take it as proof of a
        // conversion.
        if (step.inPlace)
            QFile::remove(kept);
        settle(step.file, Outcome::Refused, placeFailure(target, placed));
        return;
    }
    // The folder is synced so that the new name of the target lasts before the original is kept
    // and the file is reported converted.
    syncToDisk(folder, true);
    if (!step.inPlace)
        notKept = keepOriginal(file.path, target, kept);
    settle(step.file, Outcome::Converted, convertedNote(file.path, target, kept, notKept));
}

} // namespace zav::shell::jetfolder
