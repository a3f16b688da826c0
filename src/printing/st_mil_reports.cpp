// The print form's report procedures: the thousandths tables and the unit register, the user
// table and the room surfaces, and the "Stampa" dispatcher that runs the ticked ones in order.
#include "printing/st_mil.h"

#include "engine/archive.h"
#include "engine/archivevalues.h"
#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/report/selectionformula.h"
#include "platform/steps.h"
#include "platform/ui/datasource.h"
#include "platform/vb.h"
#include "printing/printarchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <optional>

namespace zav::printing {

using engine::VAR_GBL;
using platform::dialogs;
using platform::FormulaBuilder;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::ReportCall;
using platform::tryStep;

/** One thousandths or unit-register report of the form: what differs from one to the other. */
struct ST_MIL::Thousandths
{
    const char *file; ///< definition in "STAMPE"
    const char *tag; ///< export name after the project's first three characters
    int dataSlots[2]; ///< slots set to the project archive, in this order
    Cut cut; ///< what the selection and the printer loop walk
    const char *table; ///< the table the selection names
    bool numericBuilding; ///< the building is compared as a number (`NUM_PAL`), else as text (`PALAZ`)
    bool nameCarriesCut; ///< the export name carries the building (and the stair's first two characters)
};

const ST_MIL::Thousandths ST_MIL::Glob { "MIL_GLOB.GST", "GBL", { 0, 7 }, Cut::None, "MILLESIMI", false,
    false };
const ST_MIL::Thousandths ST_MIL::Pal { "MIL_PAL.GST", "PAL", { 10, 8 }, Cut::Building, "TEMPORANEO", false,
    true };
const ST_MIL::Thousandths ST_MIL::Scl { "MIL_SCL.GST", "SCL", { 10, 9 }, Cut::BuildingStair, "TEMPORANEO2",
    false, true };
const ST_MIL::Thousandths ST_MIL::Asc { "MIL_ASC.GST", "ASC", { 10, 9 }, Cut::BuildingStair, "TEMPORANEO2",
    false, true };
const ST_MIL::Thousandths ST_MIL::Risc { "MIL_RISC.GST", "RISC", { 0, 6 }, Cut::None, "MIL_RISC", false,
    false };
const ST_MIL::Thousandths ST_MIL::Port { "MIL_PORT.GST", "PORT", { 0, 5 }, Cut::None, "MIL_PORTIERATO", false,
    false };
const ST_MIL::Thousandths ST_MIL::CodPiani { "CODPIANI.GST", "ANAGR", { 0, 1 }, Cut::BuildingStair,
    "CODIF_PIANI", true, false };

namespace {

void attention(const QString &text)
{
    dialogs().msgBox(text, MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::Warning);
}

} // namespace

// --- The dispatcher -------------------------------------------------------------------------------

bool ST_MIL::buildingAndStairChosen()
{
    const bool noBuilding = Combo1->currentText().isEmpty();
    const bool noStair = Combo2->currentText().isEmpty();
    if (noBuilding && noStair) {
        attention(QStringLiteral("Palazzina e Scala non inseriti."));
        return false;
    }
    if (noBuilding) {
        attention(QStringLiteral("Palazzina non inserita."));
        return false;
    }
    if (noStair) {
        attention(QStringLiteral("Scala non inserita."));
        return false;
    }
    return true;
}

void ST_MIL::Command2_Click()
{
    // The form stays open when the project is closed; it then has nothing to print.
    if (!VAR_GBL.progetto_corrente) {
        dialogs().msgBox(QStringLiteral("Nessun progetto selezionato"), MsgButtons::Ok, MsgIcon::Information,
            engine::MessageTitle::ZavWarning);
        return;
    }
    ReportCall::destinationStep(CrystalReport1, Option1->isChecked(), Option2->isChecked(),
        Option3->isChecked(), platform::RtfFileType, esporta_rtf);
    CrystalReport1.ExportOwner = *VAR_GBL.progetto_corrente;
    // The files a command exports take their names together when it ends, all of them or, when one
    // cannot be written, none; one message then tells which.
    platform::ExportSummary exported;
    {
        std::optional<platform::ReportBatch> batch;
        if (esporta_rtf == ReportCall::ExportOn)
            batch.emplace();
        const QScopedValueRollback<platform::ExportSummary *> during(m_exported, &exported);
        printTicked();
        if (batch)
            exported.settle(batch->finish());
    }
    exported.tell();
}

void ST_MIL::printTicked()
{
    const bool video = Option1->isChecked();

    azzera_datafiles();
    if (Check1->isChecked())
        ST_MIL_GLOB();

    azzera_datafiles();
    if (Check2->isChecked()) {
        if (Combo1->currentText().isEmpty() && video) {
            attention(QStringLiteral("Palazzina non inserita."));
            return;
        }
        ST_MIL_PAL();
    }

    azzera_datafiles();
    if (Check3->isChecked()) {
        if (video && !buildingAndStairChosen())
            return;
        ST_MIL_SCL();
    }

    azzera_datafiles();
    if (Check4->isChecked()) {
        if (video && !buildingAndStairChosen())
            return;
        ST_MIL_ASC();
    }

    azzera_datafiles();
    if (Check5->isChecked())
        ST_MIL_RISC();

    azzera_datafiles();
    if (Check6->isChecked())
        ST_MIL_PORT();

    azzera_datafiles();
    if (Check7->isChecked()) {
        if (Label1->text().isEmpty()) {
            attention(QStringLiteral("Nessuna tabella selezionata."));
            return;
        }
        ST_MIL_VARI();
    }

    azzera_datafiles();
    if (Check9->isChecked()) {
        if (video && !buildingAndStairChosen())
            return;
        ST_COD_PIANI();
    }

    azzera_datafiles();
    if (Check8->isChecked() && Check10->isChecked())
        ST_TAB_SUP_TUTTI();
    else
        ST_TAB_SUP();

    azzera_datafiles();
}

void ST_MIL::azzera_datafiles()
{
    CrystalReport1.clearDataFiles();
}

// --- Thousandths and unit register ----------------------------------------------------------------

QString ST_MIL::exportPrefix() const
{
    return ReportCall::exportPrefix(VAR_GBL.nome_progetto);
}

bool ST_MIL::thousandthsStep(const Thousandths &report, const QString &building, const QString &stair)
{
    const QString table = QString::fromLatin1(report.table);
    FormulaBuilder formula;
    QString cut;
    switch (report.cut) {
    case Cut::None:
        break;
    case Cut::Building:
        formula.text(table, QStringLiteral("PALAZ"), building);
        cut = building;
        break;
    case Cut::BuildingStair:
        if (report.numericBuilding)
            formula.number(table, QStringLiteral("NUM_PAL"), building);
        else
            formula.text(table, QStringLiteral("PALAZ"), building);
        formula.text(table, QStringLiteral("SCALA"), stair);
        cut = building + stair.left(2);
        break;
    }
    ReportCall::Report step;
    step.fileName = QString::fromLatin1(report.file);
    step.dataSlots = { report.dataSlots[0], report.dataSlots[1] };
    step.database = project();
    step.formula = formula.toString();
    step.exportName = exportPrefix() + QString::fromLatin1(report.tag)
        + ReportCall::safeFileName(report.nameCarriesCut ? cut : QString()) + QStringLiteral(".RTF");
    step.announce = true;
    step.summary = m_exported;
    return ReportCall::reportStep(CrystalReport1, esporta_rtf, step);
}

void ST_MIL::runThousandths(const Thousandths &report)
{
    // The window and the file get the report of the boxes' building and stair; the printer gets
    // one for every building (and stair) of the project, whatever the boxes show. A run that fails
    // is reported and ends the loop, which would only fail the same way again.
    if (report.cut == Cut::None || !Option2->isChecked()) {
        thousandthsStep(report, Combo1->currentText(), Combo2->currentText());
        return;
    }
    if (report.cut == Cut::Building) {
        selectBuilding(0);
        for (int i = 0; i < Combo1->count(); ++i) {
            if (!thousandthsStep(report, Combo1->itemText(i), QString()))
                return;
            selectBuilding(i);
        }
        return;
    }
    for (int i = 0; i < Combo1->count(); ++i) {
        if (Combo1->itemText(i).isEmpty())
            continue;
        selectBuilding(i);
        for (int j = 0; j < Combo2->count(); ++j) {
            if (Combo2->itemText(j).isEmpty())
                continue;
            if (!thousandthsStep(report, Combo1->itemText(i), Combo2->itemText(j)))
                return;
            selectStair(j);
        }
    }
}

void ST_MIL::ST_MIL_GLOB()
{
    runThousandths(Glob);
}

void ST_MIL::ST_MIL_PAL()
{
    runThousandths(Pal);
}

void ST_MIL::ST_MIL_SCL()
{
    runThousandths(Scl);
}

void ST_MIL::ST_MIL_ASC()
{
    runThousandths(Asc);
}

void ST_MIL::ST_MIL_RISC()
{
    runThousandths(Risc);
}

void ST_MIL::ST_MIL_PORT()
{
    runThousandths(Port);
}

void ST_MIL::ST_COD_PIANI()
{
    runThousandths(CodPiani);
}

// --- User table -----------------------------------------------------------------------------------

void ST_MIL::ST_MIL_VARI()
{
    const QString table = Label1->text();
    const PrintArchive::Buffer buffer = PrintArchive::fillBuffer(project(), table);
    switch (buffer.outcome) {
    case PrintArchive::Buffer::Outcome::Failed:
        attention(QStringLiteral("Impossibile preparare la stampa della tabella %1.\n%2")
                      .arg(table, buffer.message));
        return;
    case PrintArchive::Buffer::Outcome::EmptyTable:
        attention(
            QStringLiteral("La Tabella ") + table + QStringLiteral(" è vuota. Impossibile visualizzare."));
        return;
    case PrintArchive::Buffer::Outcome::Filled:
        break;
    }
    ReportCall::Report step;
    step.fileName = QStringLiteral("MIL_VARI.GST");
    step.dataSlots = { 0, 19 };
    step.database = project();
    step.exportName = exportPrefix() + ReportCall::safeFileName(table) + QStringLiteral(".RTF");
    step.announce = true;
    step.summary = m_exported;
    // Only a table that was printed joins the list of printed tables.
    if (ReportCall::reportStep(CrystalReport1, esporta_rtf, step))
        List1->addItem(table);
}

// --- Room surfaces --------------------------------------------------------------------------------

bool ST_MIL::unitStep(int row)
{
    const QVariant building = Data4->value(row, 1);
    const QVariant stair = Data4->value(row, 2);
    const QVariant floor = Data4->value(row, 6);
    const QVariant owner = Data4->value(row, 7);
    const QVariant interno = Data4->value(row, 15);
    const bool exporting = esporta_rtf == ReportCall::ExportOn;

    // A unit whose selection or export name cannot be made is skipped, never printed with the
    // previous unit's.
    if (engine::ArchiveValues::isBlank(building) || engine::ArchiveValues::isBlank(interno)
        || (exporting && engine::ArchiveValues::isBlank(floor))) {
        dialogs().msgBox(QStringLiteral("Impossibile stampare la tabella superfici del condomino %1: "
                                        "palazzina, piano o interno non inseriti.")
                             .arg(owner.toString()),
            MsgButtons::Ok, MsgIcon::Exclamation, engine::MessageTitle::Warning);
        return true;
    }

    const QString table = engine::archive::ESPRESSIONI;
    FormulaBuilder formula;
    formula.text(table, QStringLiteral("NOME_CONDOMINO"), owner.toString(), FormulaBuilder::Quote::Double)
        .text(table, QStringLiteral("PALAZ"), building.toString(), FormulaBuilder::Quote::Double)
        .text(table, QStringLiteral("SCALA"), stair.toString(), FormulaBuilder::Quote::Double)
        .number(table, QStringLiteral("INTERNO"), interno.toString());

    ReportCall::Report step;
    step.fileName = QStringLiteral("TAB_SUP.GST");
    step.dataSlots = { 0, 3 };
    step.database = project();
    step.formula = formula.toString();
    if (exporting) {
        // The floor is the floor code's leading number: "1S" and "1" give 1, "T" gives 0.
        const QString floorNumber = QString::number(platform::vb::Val(floor.toString()));
        step.exportName = exportPrefix()
            + ReportCall::safeFileName(
                building.toString() + stair.toString() + floorNumber + interno.toString())
            + QStringLiteral(".RTF");
    }
    step.summary = m_exported;
    return ReportCall::reportStep(CrystalReport1, esporta_rtf, step);
}

void ST_MIL::ST_TAB_SUP()
{
    if (!Check8->isChecked())
        return;
    if (Data4->noCurrentRow()) {
        dialogs().msgBox(QStringLiteral("Nessun condomino scelto nella lista dei condomini."), MsgButtons::Ok,
            MsgIcon::Exclamation, engine::MessageTitle::Warning);
        return;
    }
    unitStep(Data4->currentRow());
}

void ST_MIL::ST_TAB_SUP_TUTTI()
{
    // With no building listed the grid has nothing to read, and nothing is printed.
    if (!tryStep([this] { Data4->refresh(); }))
        return;
    while (!Data4->noCurrentRow()) {
        if (!unitStep(Data4->currentRow()))
            return;
        Data4->moveNext();
    }
}

} // namespace zav::printing