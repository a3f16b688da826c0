/*
 * Prints coefficient tables and a window table through report controls. A fixed list maps each
 * coefficient table title to a report name, a definition file and the data-file slot that receives
 * the archive path. coefficientTable looks the title up, fills that slot on a shared control and
 * runs it. windowTable does the same on a second control with a fixed slot and file. Both controls
 * are function-local statics, so what one print sets on a control is still there at the next
 * print.
 */
#include "printing/tableprints.h"

#include "engine/messagetitles.h"
#include "platform/dialogs.h"
#include "platform/report/reportcall.h"

#include <QtDebug>

namespace zav::printing {

using platform::ReportCall;

namespace {

// Builds a control whose preview window carries the program's preview title; both static controls
// start from it.
platform::ReportControl previewing()
{
    platform::ReportControl control;
    control.previewTitle = QStringLiteral("Zav - Anteprima di stampa -");
    return control;
}

} // namespace

const QList<TablePrints::CoefficientReport> &TablePrints::coefficientReports()
{
    // Built once on the first call. The list order is the search order of coefficientReport, and
    // each entry's last number is the DataFiles index that coefficientTable fills.
    static const QList<CoefficientReport> reports = {
        { QStringLiteral("Tabella Piano"), QStringLiteral("TAB_COEF"), QStringLiteral("COEFF.GST"), 10 },
        { QStringLiteral("Tabella Orientamento"), QStringLiteral("TAB_COEF2"), QStringLiteral("COEFF2.GST"),
            11 },
        { QStringLiteral("Tabella Esposizione"), QStringLiteral("TAB_COEF3"), QStringLiteral("COEFF3.GST"),
            12 },
        { QStringLiteral("Tabella Luminosità"), QStringLiteral("TAB_COEF4"), QStringLiteral("COEFF4.GST"),
            13 },
        { QStringLiteral("Tabella Utilizzazione"), QStringLiteral("TAB_COEF5"), QStringLiteral("COEFF5.GST"),
            14 },
        { QStringLiteral("Tabella Globale"), QStringLiteral("TAB_COEF6"), QStringLiteral("COEFF6.GST"), 15 },
        { QStringLiteral("Tabella Destinazione"), QStringLiteral("TAB_COEF7"), QStringLiteral("COEFF7.GST"),
            16 },
        { QStringLiteral("Tabella Utente 1"), QStringLiteral("TAB_COEF8"), QStringLiteral("COEFF8.GST"), 17 },
    };
    return reports;
}

std::optional<TablePrints::CoefficientReport> TablePrints::coefficientReport(const QString &title)
{
    // Exact match on the title, case and blanks included; the first equal entry wins, and an
    // unknown title gives no value.
    for (const CoefficientReport &report : coefficientReports()) {
        if (report.title == title)
            return report;
    }
    return std::nullopt;
}

platform::ReportControl &TablePrints::coefficientControl()
{
    // Static, so every coefficient print reuses this control and its data files persist between
    // calls unless cleared.
    static platform::ReportControl control = previewing();
    return control;
}

platform::ReportControl &TablePrints::windowControl()
{
    // Kept apart from the coefficient control, so the two kinds of print do not overwrite each
    // other's data files or report file name.
    static platform::ReportControl control = previewing();
    return control;
}

bool TablePrints::coefficientTable(const QString &title, const QString &archive)
{
    const std::optional<CoefficientReport> report = coefficientReport(title);
    if (!report) {
        qWarning() << "no report for the coefficient table" << title;
        return false;
    }
    platform::ReportControl &control = coefficientControl();
    // Clearing first stops a slot filled by an earlier print of another table from reaching this
    // one; afterwards only this table's slot holds the archive, e.g. slot 11 for "Tabella
    // Orientamento".
    control.clearDataFiles();
    control.DataFiles.at(report->slot) = archive;
    control.ReportFileName = ReportCall::definitionPath(report->fileName);
    // Returns true only when the action reports ok; otherwise the control's message appears in a
    // critical box and the result is false.
    const platform::ReportResult result = control.setAction(1);
    if (!result.ok) {
        platform::dialogs().msgBox(QStringLiteral("Stampa non eseguita: %1.").arg(result.message),
            platform::MsgButtons::Ok, platform::MsgIcon::Critical, engine::MessageTitle::Warning);
        return false;
    }
    return true;
}

void TablePrints::windowTable(const QString &archive)
{
    platform::ReportControl &control = windowControl();
    // No clearDataFiles here: the other slots of the window control keep what earlier window
    // prints put there.
    control.DataFiles.at(WindowSlot) = archive;
    control.ReportFileName = ReportCall::definitionPath(WindowFileName);
    const platform::ReportResult result = control.setAction(1);
    // A failure is only logged; the caller gets no result and the user sees no box.
    if (!result.ok)
        qWarning() << "the window table was not printed:" << result.message;
}

} // namespace zav::printing
