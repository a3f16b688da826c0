// The terrace form's rooms and thousandths: a unit shown with its rooms and totals, the room
// totals computed for the unit or the whole table, the views of the room grid, the thousandths
// calculated, shown and brought to 1000.
#include "terraces/frm_terrazze.h"

#include "engine/archivevalues.h"
#include "engine/balancetexts.h"
#include "engine/databasefailure.h"
#include "engine/messageboxes.h"
#include "engine/messagetitles.h"
#include "engine/thousandthsbalance.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/messagelines.h"
#include "platform/progress.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "terraces/frm_terrazze_p.h"
#include "terraces/terracearchive.h"
#include "terraces/terracethousandths.h"
#include "terraces/terracetotals.h"
#include "terraces/terraceviews.h"
#include "workspace/labelledcolumn.h"
#include "workspace/totaltext.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>
#include <tuple>

namespace zav::terraces {

using detail::noRooms;
using detail::RoomButtons;
using engine::ArchiveValues;
using engine::VAR_GBL;
using engine::warn;
using platform::DataGridColumn;
using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::TableQuery;

// Rows of no terrace unit: a query on the rooms table whose CODICE, PALAZ and INTERNO are each
// bound to an empty QString. applyView compares Data1's record source with this query to tell that
// no terrace unit is loaded. The third member stays empty, where TABELLA_MILLESIMI gives its own
// query four field names.
TableQuery detail::noRooms()
{
    return { terracearchive::SUP_COEFF_VOL,
        { { QStringLiteral("CODICE"), QString() }, { QStringLiteral("PALAZ"), QString() },
            { QStringLiteral("INTERNO"), QString() } },
        {} };
}

namespace {

// A long list in a message names this many of its lines; the rest are counted.
constexpr int ListedLines = 12;

// Whether two lists of grid columns are the same, column by column.
bool sameColumns(const QList<DataGridColumn> &a, const QList<DataGridColumn> &b)
{
    // The tuple holds references to all nine compared members. std::ranges::equal returns false
    // when the lists differ in length, and otherwise compares each pair of columns tuple against
    // tuple.
    const auto fields = [](const DataGridColumn &c) {
        return std::tie(c.dataField, c.caption, c.width, c.visible, c.locked, c.button, c.format, c.alignment,
            c.valueItems);
    };
    return std::ranges::equal(a, b, {}, fields, fields);
}

// Why a calculation wrote no thousandths, and what to do.
QString noThousandthsText(const TerraceThousandths::Outcome &outcome)
{
    // The causes are tried in this order, so the first one that applies gives the text. No rooms
    // comes first, then a zero total when the calculation is on volume, then a zero total on
    // surface, then units with incorrect rooms. The last text covers rooms that match no unit of
    // the project.
    const QString head = QStringLiteral("Nessun millesimo calcolato: ");
    if (outcome.rooms == 0)
        return head
            + QStringLiteral("la tabella non ha vani. Copiarli con \"Copia dati Condomini\" o inserirli, "
                             "poi premere di nuovo \"Calcola Millesimi\".");
    // For a zero volume, the rooms with an empty height are also named, up to ListedLines of them.
    if (outcome.total == 0.0 && outcome.byVolume) {
        QString text = head
            + QStringLiteral("il calcolo è sul volume (\"Opzioni di calcolo\") e il volume dei vani della "
                             "tabella è 0.");
        if (!outcome.roomsWithoutHeight.isEmpty())
            text += QStringLiteral("\nQuesti vani hanno l'altezza vuota:\n- %1")
                        .arg(platform::messageLines(outcome.roomsWithoutHeight, ListedLines)
                                 .join(QStringLiteral("\n- ")));
        return text
            + QStringLiteral("\nScrivere le altezze nella vista \"Calcolo Volumi\", premere \"Ricalcola "
                             "Totali\", poi di nuovo \"Calcola Millesimi\".");
    }
    if (outcome.total == 0.0)
        return head
            + QStringLiteral("la superficie convenzionale dei vani della tabella è 0. Premere \"Ricalcola "
                             "Totali\", poi di nuovo \"Calcola Millesimi\".");
    // CALC_MIL_TER has already shown each of these units' own texts before this one, which is why
    // this text refers to them as said above.
    if (!outcome.incorrectUnits.isEmpty())
        return head
            + QStringLiteral("i condomini della tabella hanno vani con la superficie convenzionale vuota, "
                             "come detto sopra. Premere \"Ricalcola Totali\", poi di nuovo \"Calcola "
                             "Millesimi\".");
    return head
        + QStringLiteral(
            "nessuna unità del progetto ha vani validi nella tabella (palazzina, scala e interno "
            "dei vani devono essere quelli di un'unità del progetto).");
}

} // namespace

// --- The unit shown -----------------------------------------------------------------------------

bool frm_terrazze::showTerraceUnit(const ShownTerraceUnit &shown, bool headerAndTotals)
{
    // With no listed unit passed, every header label is set from the unit.
    return showUnit(shown, headerAndTotals, nullptr);
}

void frm_terrazze::showListedUnit(const ListedUnit &unit)
{
    // Owner, stair and floor code are turned into text by ArchiveValues::text. Building and
    // interno pass as they are, and Label1's text gives the table code.
    const TerraceUnit terraceUnit { ArchiveValues::text(unit.owner), unit.building,
        ArchiveValues::text(unit.stair), ArchiveValues::text(unit.floorCode), unit.interno };
    showUnit({ Label1->text(), terraceUnit }, true, &unit);
}

// The rows are bound first. If binding fails, it returns false and leaves m_shown and the global
// query as they were.
bool frm_terrazze::showUnit(const ShownTerraceUnit &shown, bool headerAndTotals, const ListedUnit *listed)
{
    if (!bindRows(Data1, shown.rooms()))
        return false;
    // The query is kept in VAR_GBL so that applyView can bind it again when a room view comes
    // back.
    VAR_GBL.sql_unita_corrente = Data1->recordSource();
    m_shown = shown;
    if (!headerAndTotals)
        return true;

    const TerraceUnit &unit = shown.unit;
    // From the unit list, a field without value leaves its label as it was.
    const auto header = [listed](QLabel *label, const QString &text, const QVariant &listedValue) {
        // With no listed unit, the label is always set. With one, it is set only when the listed
        // value is not null.
        if (!listed || !listedValue.isNull())
            label->setText(text);
    };
    header(Label8, unit.owner, listed ? listed->owner : QVariant());
    header(Label9, ArchiveValues::text(unit.building), listed ? listed->building : QVariant());
    header(Label10, unit.stair, listed ? listed->stair : QVariant());
    header(Label11, unit.floorCode, listed ? listed->floorCode : QVariant());
    header(Label12, ArchiveValues::text(unit.interno), listed ? listed->interno : QVariant());
    showRoomTotals();
    // The unit header frame opens only when the unit has rooms and was not picked from the unit
    // list.
    if (Data1->recordCount() > 0 && !listed)
        Frame4->show();
    TDBGrid1->show();
    // The grid goes back to its first row only after the totals have been computed over all rows.
    Data1->moveFirst();
    return true;
}

void frm_terrazze::showRoomTotals()
{
    // The totals of the columns the grid shows in its unit views: surface, weighted surface, volume.
    QStringList fields;
    // The fields are read from the grid columns at these indices, so the totals follow whatever
    // those columns are bound to. The three totals then fill Label14, Label16 and Label18 in that
    // order.
    for (int column : { 7, 16, 18 })
        fields << TDBGrid1->column(column).dataField;
    const QStringList totals = workspace::TotalText::columnTotals(*Data1, fields);
    Label14->setText(totals.at(0));
    Label16->setText(totals.at(1));
    Label18->setText(totals.at(2));
}

bool frm_terrazze::thousandthsViewShown() const
{
    // Tab index 3 is the thousandths view. Its rows are not rooms, so roomsShown is false there
    // whatever Data1 holds.
    return TabStrip1->currentIndex() == 3;
}

bool frm_terrazze::roomsShown() const
{
    return !thousandthsViewShown() && TerraceTotals::holdsRooms(*Data1);
}

void frm_terrazze::keepShownHeader()
{
    // The header is restored only while a unit is shown, the grid has no current row, and the view
    // is not thousandths. Label11, the floor code, is left as it is.
    if (!m_shown || !Data1->noCurrentRow() || thousandthsViewShown())
        return;
    const TerraceUnit &unit = m_shown->unit;
    Label8->setText(unit.owner);
    Label9->setText(ArchiveValues::text(unit.building));
    Label10->setText(unit.stair);
    Label12->setText(ArchiveValues::text(unit.interno));
}

// --- Rooms and totals ---------------------------------------------------------------------------

void frm_terrazze::CALC_TOT_TER()
{
    // The totals start at "0", so they read 0 when Data1 holds no rooms or the computation fails.
    for (QLabel *total : { Label14, Label16, Label18 })
        total->setText(QStringLiteral("0"));
    // Only the rooms of a terrace unit are computed, never the thousandths' rows.
    if (!TerraceTotals::holdsRooms(*Data1))
        return;
    TerraceTotals::UnitTotals totals;
    if (!attempt([&] { totals = TerraceTotals::computeUnit(*Data1); }))
        return;
    Label14->setText(totals.surface);
    Label16->setText(totals.weighted);
    Label18->setText(totals.volume);
    // -1 stands for no room that stopped the computation.
    const int stopped = totals.stoppedAt.value_or(-1);
    // The grid is left past its last row; the header keeps naming the unit shown, whose key a
    // room added next takes.
    const QStringList header { Label8->text(), Label9->text(), Label10->text(), Label12->text() };
    // The four header labels were saved before the refresh and the move past the last row, and are
    // written back after them.
    attempt([this] { Data1->refresh(); });
    Data1->setCurrentRow(Data1->recordCount());
    Label8->setText(header.at(0));
    Label9->setText(header.at(1));
    Label10->setText(header.at(2));
    Label12->setText(header.at(3));
    // A non-finite total is reported separately from a room that stopped the computation, and both
    // messages can show.
    if (totals.nonFinite)
        dialogs().msgBox(
            QStringLiteral("Divisione per zero."), MsgButtons::Ok, MsgIcon::None, platform::programTitle());
    // The row number shown counts from 1: stoppedAt 2 is reported as "riga 3". The bad field is
    // named by the heading of the grid column at its field index, or by its own name when Data1
    // has no such field.
    if (stopped >= 0) {
        const QString room = Data1->value(stopped, QStringLiteral("DESCRIZ_VANO")).toString();
        warn(QStringLiteral(
            "Il vano \"%1\" (riga %2) ha un valore non numerico o non ammesso in %3: il calcolo si è "
            "fermato a questo vano e i totali comprendono solo i vani precedenti.")
                 .arg(room)
                 .arg(stopped + 1)
                 .arg(Data1->fieldIndex(totals.badField) >= 0
                         ? TDBGrid1->column(Data1->fieldIndex(totals.badField)).heading()
                         : totals.badField));
    }
}

// The unit is read from the header labels before the recount, so the same unit can be bound again
// after it.
void frm_terrazze::RICALC_TOT_TER()
{
    // The unit shown, as the header shows it.
    const TerraceUnit shown { Label8->text(), Label9->text(), Label10->text(), Label11->text(),
        Label12->text() };
    const QString code = Label1->text();
    TerraceTotals::TableRecount recount;
    platform::Progress &bar = platform::progress();
    bar.show();
    const QString title = QStringLiteral("Ricalcolo Sup. Coeff. e Volumi Terrazze");
    QString failed;
    try {
        // Every room of the table with this code is recomputed, with the progress bar passed in
        // for the work.
        recount = TerraceTotals::recomputeTable(VAR_GBL.archivio_terrazze, code, bar);
    } catch (const platform::DbError &error) {
        // The rooms are written in one transaction: a failure leaves every one as it was.
        failed = QStringLiteral("Ricalcolo non eseguito: nessun vano è stato cambiato.\n")
            + engine::databaseFailureText(error);
    }
    // The bar goes before any message, which is never drawn over it.
    bar.setValue(1);
    // The bar is closed before the failure message, so that message is never drawn over it.
    bar.close();
    if (!failed.isEmpty())
        dialogs().msgBox(failed, MsgButtons::Ok, MsgIcon::Critical, title);
    // The rooms shown have been recomputed: so are their totals.
    if (bindRows(Data1, ShownTerraceUnit { code, shown }.rooms()))
        showRoomTotals();
    // The grid is shown whether or not the rows could be bound again.
    TDBGrid1->show();
    if (recount.nonFinite)
        dialogs().msgBox(
            QStringLiteral("Divisione per zero."), MsgButtons::Ok, MsgIcon::None, platform::programTitle());
    // The completion message appears only when nothing failed. It adds the count of bad rooms when
    // that count is above 0.
    if (failed.isEmpty()) {
        QString text = QStringLiteral("Ricalcolo Terminato");
        if (recount.badRooms > 0)
            text += QStringLiteral(
                "\nVani con coefficienti o altezza non numerici o non ammessi, lasciati senza superficie "
                "convenzionale e volume: %1")
                        .arg(recount.badRooms);
        dialogs().msgBox(text, MsgButtons::Ok, MsgIcon::Information, title);
    }
    Frame4->show();
}

// --- Views --------------------------------------------------------------------------------------

void frm_terrazze::TabStrip1_Click()
{
    // A tab with no view leaves the form as it is.
    const TerraceView *view = TerraceViews::byTab(TabStrip1->currentIndex());
    if (view)
        applyView(*view);
}

void frm_terrazze::applyView(const TerraceView &view)
{
    // A room view binds the last terrace unit's query again when that query is on the rooms table,
    // compared without case. Otherwise it binds no rooms, unless Data1 already holds rooms, which
    // it then keeps.
    if (view.rooms) {
        // Only a terrace unit's query is taken; the rooms of a workspace unit are not in this archive.
        const std::optional<TableQuery> &current = VAR_GBL.sql_unita_corrente;
        if (current && current->table.compare(terracearchive::SUP_COEFF_VOL, Qt::CaseInsensitive) == 0)
            bindRows(Data1, *current);
        else if (!TerraceTotals::holdsRooms(*Data1))
            bindRows(Data1, noRooms());
    }
    // The round button, the find button and the totals labels each follow the view's own setting.
    Command7->setVisible(view.roundButton);
    Command1[2]->setVisible(view.findButton);
    for (QLabel *label : { Label13, Label14, Label15, Label16, Label17, Label18 })
        label->setVisible(view.unitTotals);
    Label19->setVisible(view.thousandthsTotal);
    Label20->setVisible(view.thousandthsTotal);
    platform::GridPermissions permissions = view.permissions;
    // No room can be added while no terrace unit is loaded: it would belong to none.
    permissions.addNew = permissions.addNew && !(Data1->recordSource() == noRooms());
    // The permissions passed here are the view's own, except that adding is taken away while the
    // no-rooms query is bound.
    platform::GridView::apply(*TDBGrid1, view, permissions);
    // A table is loaded when Label1 has text. The buttons that compute rooms are enabled only when
    // a table is loaded and the view allows room commands.
    const bool tableOn = !Label1->text().isEmpty();
    for (int index : RoomButtons)
        Command1[std::size_t(index)]->setEnabled(tableOn && view.roomCommands);
    // A room view recomputes its totals, and any other view loads the thousandths table.
    if (view.rooms) {
        TDBGrid1->setVisible(tableOn);
        Frame4->setVisible(view.unitHeader);
        CALC_TOT_TER();
    } else {
        TABELLA_MILLESIMI();
    }
}

// --- Thousandths --------------------------------------------------------------------------------

void frm_terrazze::CALC_MIL_TER()
{
    // With no current project, an empty string is passed as the project.
    TerraceThousandths::Outcome outcome;
    if (!attempt([&] {
            outcome = TerraceThousandths::calculate(VAR_GBL.archivio_terrazze,
                VAR_GBL.progetto_corrente.value_or(QString()), Label1->text(), Label2->text());
        }))
        return;
    // Each incorrect unit is warned about first, even when no rows were written afterwards.
    for (const QString &text : outcome.incorrectUnits)
        warn(text);
    // When no rows were written, only the reason is told and the view is left where it was.
    if (outcome.rows == 0) {
        warn(noThousandthsText(outcome));
        return;
    }
    if (!outcome.roomsWithoutHeight.isEmpty())
        warn(QStringLiteral(
            "Il calcolo è sul volume e questi vani contano 0 perché la loro altezza è vuota:\n- %1\n"
            "Per contarli scriverne l'altezza nella vista \"Calcolo Volumi\", poi premere "
            "\"Calcola Totali\" e di nuovo \"Calcola Millesimi\".")
                 .arg(platform::messageLines(outcome.roomsWithoutHeight, ListedLines)
                          .join(QStringLiteral("\n- "))));
    // Rooms that belong to no unit of the project are named up to ListedLines of them, and the
    // rest are counted.
    if (!outcome.roomsOfNoUnit.isEmpty()) {
        const QString rooms
            = platform::messageLines(outcome.roomsOfNoUnit, ListedLines).join(QStringLiteral("\n- "));
        warn(QStringLiteral(
            "Questi vani non sono di alcuna unità del progetto (proprietario, palazzina, scala e "
            "interno) e non hanno millesimi:\n- %1\nPer contarli correggerne i dati perché siano "
            "quelli di un'unità del progetto, poi premere di nuovo \"Calcola Millesimi\".")
                 .arg(rooms));
    }
    // The completion message comes before the thousandths view is loaded or switched to.
    dialogs().msgBox(QStringLiteral("Calcolo terminato"), MsgButtons::Ok, MsgIcon::Information,
        QStringLiteral("!!! Calcolo Millesimi Terrazze !!!"));
    // The thousandths show on their own view.
    if (TabStrip1->currentIndex() == TerraceViews::thousandths().tab)
        TABELLA_MILLESIMI();
    else
        TabStrip1->setCurrentIndex(TerraceViews::thousandths().tab);
}

void frm_terrazze::TABELLA_MILLESIMI()
{
    // Every row of the thousandths archive is bound, with no filter pairs and the four location
    // fields as the third member.
    bindRows(Data1,
        { terracearchive::MILLESIMI, {},
            { QStringLiteral("PALAZ"), QStringLiteral("SCALA"), QStringLiteral("PIANO"),
                QStringLiteral("INTERNO") } });
    Command7->show();
    Command1[2]->hide();
    TDBGrid1->show();
    // Thousandths rows are computed, so the grid allows no edit, update or new row.
    TDBGrid1->setReadOnly(true);
    TDBGrid1->setAllowUpdate(false);
    TDBGrid1->setAllowAddNew(false);
    QString caption = QStringLiteral("Millesimi Tabella: ");
    // The caption names the table from the first row's CODICE and DESCRIZIONE. An empty table
    // leaves only the prefix.
    if (Data1->recordCount() > 0)
        caption += ArchiveValues::text(Data1->value(0, QStringLiteral("CODICE"))) + QStringLiteral(" - ")
            + ArchiveValues::text(Data1->value(0, QStringLiteral("DESCRIZIONE")));
    TDBGrid1->setCaption(caption);
    const TerraceView &view = TerraceViews::thousandths();
    // Columns set again lay out every row again: the view switch has often just set these.
    const QList<platform::DataGridColumn> columns = TerraceViews::present(view, TDBGrid1->columns(), this);
    // Columns are set only when they differ, since setting them lays out every row again.
    if (!sameColumns(columns, TDBGrid1->columns()))
        TDBGrid1->setColumns(columns);
    Frame4->hide();
    // Label20 shows the MILLESIMI total, the same label that ARR_MIL_TER's message cites.
    Label20->setText(workspace::LabelledColumn(*Data1, *Label20, QStringLiteral("MILLESIMI")).count().first);
}

// Data1 must hold the thousandths table and at least one row, or nothing is done.
void frm_terrazze::ARR_MIL_TER()
{
    // An empty table has nothing to bring to 1000.
    if (Data1->recordSource().table.compare(terracearchive::MILLESIMI, Qt::CaseInsensitive) != 0
        || Data1->recordCount() == 0)
        return;
    workspace::LabelledColumn column(*Data1, *Label20, QStringLiteral("MILLESIMI"));
    // The MILLESIMI column is balanced towards a total of 1000, written as the Decimal {1000, 0}.
    const engine::BalanceOutcome outcome = engine::balance(column, {}, engine::Decimal { 1000, 0 });
    // Reaching 1000, or having no rows, ends without a message.
    if (outcome.end == engine::BalanceOutcome::End::Reached
        || outcome.end == engine::BalanceOutcome::End::NoRows)
        return;
    // Told as the workspace's views tell it: the total is the one the label shows.
    const bool failed = outcome.end == engine::BalanceOutcome::End::NotWritten
        || outcome.end == engine::BalanceOutcome::End::Failed;
    // Not writing and failing get a critical icon, and any other end gets an exclamation. The text
    // quotes 1000 against the total Label20 shows.
    dialogs().msgBox(engine::notReachedText(outcome, QStringLiteral("1000"), Label20->text()), MsgButtons::Ok,
        failed ? MsgIcon::Critical : MsgIcon::Exclamation, engine::MessageTitle::Rounding);
}

} // namespace zav::terraces
