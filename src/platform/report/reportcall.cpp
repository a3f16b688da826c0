/*
 * Collects and words the outcome of a print command's exports, and drives the two steps by which a
 * form runs a report. ReportCall::reportStep runs one report and, for an export, records the file
 * in the report's ExportSummary through add or addFailure; settle then applies the batch's final
 * result, moving files that took another name and recording a placing failure or a folder not kept
 * on disk. text builds the Italian message from that state with a fixed precedence, and tell shows
 * it. exportPrefix and safeFileName derive export file names from a project's name.
 */
#include "platform/report/reportcall.h"

#include "platform/dialogs.h"
#include "platform/namecharacters.h"
#include "platform/programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBoundaryFinder>

namespace zav::platform {

namespace {

const QString TitleAttention = QStringLiteral("!!! Attenzione !!!");
const QString TitleExport = QStringLiteral("Esportazione RTF");

// A message names at most this many files or notes; the rest are counted.
constexpr int ListedLines = 12;

// The start of the note on an export named apart: whose is the file that has the name asked for.
QString passedOverFile(const QString &passedOver, const QString &otherOwner)
{
    // A directory found at the name asked for gets its own wording, and this check comes before
    // any talk of owners.
    if (QFileInfo(QDir(ReportCall::exportFolder()).filePath(passedOver)).isDir())
        return QStringLiteral("%1 è una cartella, non un'esportazione, e non è stata toccata: ")
            .arg(passedOver);
    // An empty owner means the file records no project at all, as opposed to naming another
    // project's archive.
    if (otherOwner.isEmpty())
        return QStringLiteral(
            "Il file %1 non è un'esportazione di questo progetto e non è stato sostituito: ")
            .arg(passedOver);
    return QStringLiteral("Il file %1 è l'esportazione di un altro progetto (%2) e non è stato sostituito: ")
        .arg(passedOver, QDir::toNativeSeparators(otherOwner));
}

/** A text as the end of a sentence: with its full stop, never a second one. */
QString sentence(const QString &text)
{
    // "disco pieno" becomes "disco pieno.", while "Errore!" stays as it is; an empty text becomes
    // ".".
    return text.endsWith(u'.') || text.endsWith(u'!') || text.endsWith(u'?') ? text : text + u'.';
}

/** Names for a sentence: "A", "A e B", "A, B e C"; beyond the first ones, how many more. */
QString namesSaid(const QStringList &names)
{
    // Callers pass lists of at least one name: each failure group is created with its first name.
    if (names.size() == 1)
        return names.first();
    // With 15 names, the first 12 are joined by ", " and followed by "e altri 3".
    if (names.size() > ListedLines) {
        return QStringLiteral("%1 e altri %2")
            .arg(names.first(ListedLines).join(QStringLiteral(", ")))
            .arg(names.size() - ListedLines);
    }
    // ["A", "B", "C"] gives "A, B e C"; two names give "A e B".
    return QStringLiteral("%1 e %2").arg(
        names.first(names.size() - 1).join(QStringLiteral(", ")), names.last());
}

QString writtenText(const QString &name)
{
    return QStringLiteral("Il file è stato chiamato: %1 ed è stato inserito nella directory %2")
        .arg(name, QDir::toNativeSeparators(ReportCall::exportFolder()));
}

} // namespace

void ExportSummary::add(const QString &writtenName, const QString &passedOver, const QString &otherOwner)
{
    m_files.append({ writtenName, passedOver, otherOwner });
}

void ExportSummary::addFailure(const QString &name, const QString &why, const QString &cause)
{
    m_failures.append({ name, why, cause });
}

void ExportSummary::settle(const ReportResult &finished)
{
    // A file that took the name its run told keeps what the run told of it; one that found that
    // name taken meanwhile says what it passed over there.
    for (const PlacedExport &placed : finished.placed) {
        // A file that kept its planned path is left with the name and owner the run already
        // recorded.
        if (placed.file == placed.planned)
            continue;
        const QString planned = QFileInfo(placed.planned).fileName();
        // Entries are matched by the planned file name alone; only the first match is renamed,
        // then the search stops.
        for (File &file : m_files) {
            if (file.written != planned)
                continue;
            file.written = QFileInfo(placed.file).fileName();
            // The passed-over name is overwritten even when empty, so a note from the run that no
            // longer holds is dropped.
            file.passedOver
                = placed.passedOver.isEmpty() ? QString() : QFileInfo(placed.passedOver).fileName();
            file.otherOwner = placed.otherOwner;
            break;
        }
    }
    m_unsynced = finished.unsynced;
    // A placing failure is recorded only when nothing was placed and no report failure is listed
    // already; an empty message falls back to "errore sconosciuto".
    if (!finished.ok && finished.placed.isEmpty() && m_failures.isEmpty())
        m_notPlaced = finished.message.isEmpty() ? QStringLiteral("errore sconosciuto") : finished.message;
}

QString ExportSummary::text() const
{
    const QString said = writtenOrNotText();
    // The warning that files may be lost is appended only to a message that says something.
    if (m_unsynced.isEmpty() || said.isEmpty())
        return said;
    return said
        + QStringLiteral("\n\nAttenzione: %1. I file sono stati scritti, ma un'interruzione di corrente o "
                         "un guasto del disco potrebbe farli perdere: controllare il disco e ripetere la "
                         "stampa.")
              .arg(m_unsynced);
}

QString ExportSummary::writtenOrNotText() const
{
    const QString folder = QDir::toNativeSeparators(ReportCall::exportFolder());
    // A placing failure outranks report failures and written files: none of those lists is
    // reported then.
    if (!m_notPlaced.isEmpty()) {
        return QStringLiteral("I file di questa stampa non sono stati scritti: %1\nI file che c'erano nella "
                              "directory %2 sono rimasti come erano.")
            .arg(sentence(m_notPlaced), folder);
    }
    if (!m_failures.isEmpty()) {
        // A lone failure with no written file keeps the short single-file wording.
        if (m_failures.size() == 1 && m_files.isEmpty()) {
            return QStringLiteral("Il file %1 non è stato creato: %2")
                .arg(m_failures.first().name, sentence(m_failures.first().why));
        }
        // None of the command's files took its name: every earlier one is as it was. The files that
        // failed for one reason (a full disk fails every one after the first) are named together.
        QStringList reasons;
        QList<QStringList> failed;
        for (const Failure &failure : m_failures) {
            // Failures are grouped by cause when one is given, because a `why` that names its file
            // would otherwise never match another. A (cause X), B (cause X), C (why Y) give
            // reasons [X, Y] and groups [[A, B], [C]].
            const QString why = failure.cause.isEmpty() ? failure.why : failure.cause;
            const qsizetype at = reasons.indexOf(why);
            if (at >= 0) {
                failed[at].append(failure.name);
            } else {
                reasons.append(why);
                failed.append({ failure.name });
            }
        }
        QString text = QStringLiteral("Nessun file di questa stampa è stato scritto o cambiato: i file si "
                                      "scrivono tutti o nessuno, e quelli che c'erano nella directory %1 "
                                      "sono rimasti come erano.\n")
                           .arg(folder);
        // With one reason the article follows the count: "il file" for one name, "i file" for
        // several.
        if (reasons.size() == 1) {
            return text
                + QStringLiteral("Non è stato possibile scrivere %1 %2: %3")
                      .arg(failed.first().size() == 1 ? QStringLiteral("il file") : QStringLiteral("i file"),
                          namesSaid(failed.first()), sentence(reasons.first()));
        }
        QStringList lines;
        for (qsizetype i = 0; i < reasons.size(); ++i)
            lines.append(QStringLiteral("%1: %2").arg(namesSaid(failed.at(i)), sentence(reasons.at(i))));
        // Each reason takes one line, and the lines are passed through messageLines with the same
        // ListedLines bound.
        return text
            + QStringLiteral("Non è stato possibile scrivere questi file:\n- %1")
                  .arg(messageLines(lines, ListedLines).join(QStringLiteral("\n- ")));
    }
    if (m_files.isEmpty())
        return QString();
    // A single file states its name and folder, preceded by the note on the name it passed over,
    // if any.
    if (m_files.size() == 1) {
        const File &file = m_files.first();
        const QString apart = ReportCall::namedApartText(file.passedOver, file.otherOwner);
        return (apart.isEmpty() ? QString() : apart + QStringLiteral("\n\n")) + writtenText(file.written);
    }
    QStringList names;
    QStringList apart;
    for (const File &file : m_files) {
        names.append(file.written);
        // Only files named apart get a note, and each note ends with the name the export actually
        // took.
        if (!file.passedOver.isEmpty())
            apart.append(passedOverFile(file.passedOver, file.otherOwner)
                + QStringLiteral("questa esportazione si chiama %1.").arg(file.written));
    }
    const QString text = QStringLiteral("Sono stati scritti %1 file nella directory %2:\n- %3")
                             .arg(m_files.size())
                             .arg(folder, messageLines(names, ListedLines).join(QStringLiteral("\n- ")));
    return apart.isEmpty()
        ? text
        : messageLines(apart, ListedLines).join(QStringLiteral("\n")) + QStringLiteral("\n\n") + text;
}

void ExportSummary::tell() const
{
    // A summary holding only an unsynced warning is treated as empty and shows nothing.
    if (isEmpty())
        return;
    // Failures, a placing failure or an unsynced folder each switch the box to the critical icon
    // and title.
    if (!m_failures.isEmpty() || !m_notPlaced.isEmpty() || !m_unsynced.isEmpty())
        dialogs().msgBox(text(), MsgButtons::Ok, MsgIcon::Critical, TitleAttention);
    else
        dialogs().msgBox(text(), MsgButtons::Ok, MsgIcon::Information, TitleExport);
}

void ReportCall::destinationStep(
    ReportControl &control, bool video, bool printer, bool file, int exportType, QString &exportFlag)
{
    // The slots are cleared before each option. When several options are set, the later one wins:
    // video together with file ends as File with the flag "ON".
    control.clearDataFiles();
    if (video) {
        control.Destination = ReportDestination::Window;
        exportFlag = ExportOff;
    }
    control.clearDataFiles();
    if (printer) {
        dialogs().msgBox(QStringLiteral("Accendi la Stampante e premi 'Ok' quando pronto"), MsgButtons::Ok,
            MsgIcon::Exclamation, QStringLiteral("Zav -Stampa Millesimi-"));
        control.Destination = ReportDestination::Printer;
        exportFlag = ExportOff;
    }
    control.clearDataFiles();
    if (file) {
        control.Destination = ReportDestination::File;
        control.PrintFileType = exportType;
        exportFlag = ExportOn;
    }
}

bool ReportCall::reportStep(ReportControl &control, const QString &exportFlag, const Report &report)
{
    const bool exporting = exportFlag == ExportOn;
    // PrintFileName is set only while exporting; otherwise the control keeps whatever it held.
    if (exporting)
        control.PrintFileName = QDir(exportFolder()).filePath(report.exportName);
    for (int slot : report.dataSlots)
        control.DataFiles.at(slot) = report.database;
    // Sort fields beyond SortFieldCount are dropped, and with fewer fields the remaining slots
    // keep their old values.
    for (int i = 0; i < report.sortFields.size() && i < ReportProperties::SortFieldCount; ++i)
        control.SortFields.at(i) = report.sortFields.at(i);
    control.SelectionFormula = report.formula;
    control.ReportFileName = definitionPath(report.fileName);

    // The report runs only after every property above has been set.
    const ReportResult result = control.setAction(1);
    if (!result.ok) {
        // A failed export with a summary is only recorded, so no box appears for each file; its
        // message comes at the end of the command.
        if (exporting && control.Destination == ReportDestination::File && report.summary) {
            report.summary->addFailure(report.exportName, result.message, result.cause);
            return false;
        }
        // The wording depends on the destination: exports name the file, while prints and window
        // runs do not.
        const QString text = control.Destination == ReportDestination::File
            ? QStringLiteral("Il file %1 non è stato creato: %2")
                  .arg(report.exportName, sentence(result.message))
            : QStringLiteral("Stampa non eseguita: %1").arg(sentence(result.message));
        dialogs().msgBox(text, MsgButtons::Ok, MsgIcon::Critical, TitleAttention);
        return false;
    }
    // Window and printer runs, and runs with the flag "OFF", end here without any message.
    if (!exporting || control.Destination != ReportDestination::File)
        return true;
    // An export named apart is always told: the user looks for the name asked for.
    const QString written
        = result.exportFile.isEmpty() ? report.exportName : QFileInfo(result.exportFile).fileName();
    const QString passedOver
        = result.exportPassedOver.isEmpty() ? QString() : QFileInfo(result.exportPassedOver).fileName();
    if (report.summary) {
        report.summary->add(written, passedOver, result.exportOtherOwner);
        return true;
    }
    // With no summary, a box is shown only when the report asks for one, the export was named
    // apart, or a folder was not kept on disk.
    if (report.announce || !passedOver.isEmpty() || !result.unsynced.isEmpty()) {
        ExportSummary single;
        single.add(written, passedOver, result.exportOtherOwner);
        // m_unsynced is set directly, as a friend, because add takes no unsynced reason.
        single.m_unsynced = result.unsynced;
        single.tell();
    }
    return true;
}

QString ReportCall::namedApartText(const QString &passedOver, const QString &otherOwner)
{
    if (passedOver.isEmpty())
        return QString();
    return passedOverFile(passedOver, otherOwner) + QStringLiteral("questa esportazione ha un nome a parte.");
}

QString ReportCall::exportFolder()
{
    return ProgramFolder::file(QStringLiteral("ARCHIVI"));
}

QString ReportCall::definitionPath(const QString &fileName)
{
    return findCaseInsensitive(ProgramFolder::file(QStringLiteral("STAMPE")), fileName);
}

QString ReportCall::exportPrefix(const QString &projectName)
{
    // The count is in graphemes, so a letter with its accent or a surrogate pair is one character.
    // "VIAGBL" gives "VIA".
    constexpr int Characters = 3;
    // Made safe first, so that a character the name rule refuses (in a project named outside the
    // program) is counted as the "_" that stands for it.
    const QString safe = safeFileName(projectName);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, safe);
    qsizetype end = 0;
    // The loop stops at the end of the text: "AB" reaches end 2 == size after two steps and yields
    // "AB".
    for (int i = 0; i < Characters && end >= 0 && end < safe.size(); ++i) {
        graphemes.setPosition(end);
        end = graphemes.toNextBoundary();
    }
    // A negative end from the boundary finder keeps the whole safe text.
    return safe.left(end < 0 ? safe.size() : end);
}

QString ReportCall::safeFileName(const QString &text)
{
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    // Composed, as every name typed is, and without the characters a typed name may not hold.
    QString result = shownNameForm(text);
    for (QChar &c : result) {
        // Each UTF-16 unit is checked on its own; "A/B:C" becomes "A_B_C". Surrogates lie above
        // these ranges, so they are never replaced.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || unsafe.contains(c))
            c = u'_';
    }
    return result;
}

} // namespace zav::platform
