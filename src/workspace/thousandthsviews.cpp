/*
 * Describes each thousandths view as a ThousandthsView value (tab, caption, grid columns, query,
 * totals, selectors) built once by small helpers, and puts a view on the form. enter() finds the
 * view by tab and points the form's data source at the view's query, or at the user's table. It
 * then applies the grid columns, shows the view's selectors and total labels, and totals the rows.
 * For views with selectors, rows are chosen by buildingChosen and stairChosen, which query the
 * selector table by PALAZ and SCALA and total again. Totals go to numbered labels where value
 * label n has its caption in label n-1.
 */
#include "workspace/thousandthsviews.h"

#include "engine/archive.h"
#include "engine/archivevalues.h"
#include "engine/messageboxes.h"
#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/steps.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "workspace/frm_ins_coeff.h"
#include "workspace/mainwindowlink.h"
#include "workspace/totaltext.h"
#include "workspace/unitviews.h"
#include "workspace/viewswitch.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace zav::workspace {

using engine::VAR_GBL;
using platform::Condition;
using platform::TableQuery;
using Align = platform::DataGridColumn::Alignment;
using Column = platform::GridColumnSetting;

namespace {

// Shown in Label21 when the user table view has no usable table name; no query is run then.
const QString kNoTable = QStringLiteral("(Nessuna Tabella Selezionata)");
const QString kTotMil = QStringLiteral("Tot. Mil.:");

// The columns every thousandths view starts with: owner, building, stair, floor code, unit number.
QList<Column> keyColumns()
{
    // Grid columns 0 to 4; every view appends its own columns from 5 on.
    return {
        { 0, QStringLiteral("Condomino"), 2300, QStringLiteral("CONDOMINO") },
        { 1, QStringLiteral("Pal."), 500, QStringLiteral("PALAZ"), Align::Center },
        { 2, QStringLiteral("Scala"), 800, QStringLiteral("SCALA"), Align::Center },
        { 3, QStringLiteral("Piano"), 600, QStringLiteral("PIANO"), Align::Center },
        { 4, QStringLiteral("Int."), 500, QStringLiteral("INTERNO") },
    };
}

Column baseValue()
{
    return { 5, QStringLiteral("Mq. / Mc. (virtuali)"), 1000, QStringLiteral("MQ") };
}

// A computed column, read from the right, without the cell button a unit view may have left on it.
Column rightColumn(int index, const QString &caption, const QString &field)
{
    return { index, caption, 1000, field, Align::Right, false };
}

Column millesimi(int index)
{
    return rightColumn(index, QStringLiteral("Millesimi"), QStringLiteral("MILLESIMI"));
}

// The grid over the workspace's 23 columns, bound as designed but for the columns a view sets;
// the thousandths are only read, but in the user table, where they are changed and deleted.
ThousandthsView gridView(int tab, const QString &caption, const QList<Column> &shown, bool userTable = false)
{
    ThousandthsView view;
    view.tab = tab;
    view.caption = caption;
    view.fields = UnitViews::fields();
    view.shown = shown;
    // No view lets rows be added; only the user table view lets them be changed or deleted.
    view.permissions = { .addNew = false, .update = userTable, .remove = userTable };
    view.userTable = userTable;
    return view;
}

// A view of one table with its thousandths in column 6, totalled by the view itself.
ThousandthsView singleTotalView(
    int tab, const QString &caption, const TableQuery &source, const Column &fifth)
{
    // Column 5 is the view's own base value and column 6 the thousandths.
    ThousandthsView view = gridView(tab, caption, keyColumns() << fifth << millesimi(6));
    view.source = source;
    // Each total is grid column, value label, caption: here column 6 is summed into label 20 and
    // its caption goes into label 19.
    view.totals = { { 6, 20, kTotMil } };
    return view;
}

// The stair and lift views: the three thousandths of TEMPORANEO2, two selectors.
ThousandthsView halvesView(int tab, const QString &caption, const TableQuery &source,
    const QString &secondHalf, const QString &mean, const QStringList &buildingPickOrder,
    const QStringList &stairPickOrder)
{
    ThousandthsView view = gridView(tab, caption,
        keyColumns() << Column { 5, QStringLiteral("1a Metà"), 1000, QStringLiteral("MILLESIMI") }
                     << rightColumn(6, QStringLiteral("2a Metà"), secondHalf)
                     << rightColumn(7, QStringLiteral("Media"), mean));
    view.source = source;
    // Value labels 16, 18 and 20 take their captions in 15, 17 and 19; a value label outside 14 to
    // 20 would make label() return null, and showTotals and total use the pointer unchecked.
    view.totals = { { 5, 16, QStringLiteral("Tot. 1a Metà:") }, { 6, 18, QStringLiteral("Tot. 2a Metà:") },
        { 7, 20, kTotMil } };
    view.selectors = ThousandthsView::Selectors::BuildingAndStair;
    view.selectorTable = QStringLiteral("TEMPORANEO2");
    view.buildingPickOrder = buildingPickOrder;
    view.stairPickOrder = stairPickOrder;
    return view;
}

QStringList byUnit()
{
    return { QStringLiteral("PALAZ"), QStringLiteral("SCALA"), QStringLiteral("PIANO"),
        QStringLiteral("INTERNO") };
}

QLabel *label(frm_ins_coeff &form, int number)
{
    // Only labels 13 to 20 are mapped; any other number gives null.
    switch (number) {
    case 13:
        return form.Label13;
    case 14:
        return form.Label14;
    case 15:
        return form.Label15;
    case 16:
        return form.Label16;
    case 17:
        return form.Label17;
    case 18:
        return form.Label18;
    case 19:
        return form.Label19;
    case 20:
        return form.Label20;
    default:
        return nullptr;
    }
}

void showSelectors(frm_ins_coeff &form, ThousandthsView::Selectors selectors)
{
    // The building selector shows for both selector kinds, the stair selector only for
    // BuildingAndStair.
    const bool building = selectors != ThousandthsView::Selectors::None;
    const bool stair = selectors == ThousandthsView::Selectors::BuildingAndStair;
    form.Label6->setVisible(building);
    form.Combo1->setVisible(building);
    form.Label7->setVisible(stair);
    form.Combo2->setVisible(stair);
}

// The total labels: the view's own shown with their captions and "0", the others hidden.
void showTotals(frm_ins_coeff &form, const ThousandthsView &view)
{
    // Hides all four caption/value pairs (13/14, 15/16, 17/18, 19/20) so a previous view's totals
    // do not linger.
    for (int value = 14; value <= 20; value += 2) {
        label(form, value - 1)->hide();
        label(form, value)->hide();
    }
    for (const ThousandthsView::Total &total : view.totals) {
        QLabel *caption = label(form, total.valueLabel - 1);
        QLabel *value = label(form, total.valueLabel);
        caption->setText(total.caption);
        value->setText(QStringLiteral("0"));
        caption->show();
        value->show();
    }
}

// The field a total reads: the one its grid column is bound to.
QStringList totalFields(frm_ins_coeff &form, const ThousandthsView &view)
{
    QStringList fields;
    for (const ThousandthsView::Total &total : view.totals)
        fields << form.TDBGrid1->column(total.column).dataField;
    return fields;
}

// The rows of the selectors' table for a building, or for a building and a stair, in an order.
void querySelected(
    frm_ins_coeff &form, const ThousandthsView &view, const QList<Condition> &where, const QStringList &order)
{
    // Replaces the source's query with the selector table filtered and ordered as given, reads it
    // and totals.
    form.Data1->setRecordSource(TableQuery { view.selectorTable, where, order });
    form.Data1->refresh();
    ThousandthsViews::total(form, view);
}

} // namespace

// --- The views ----------------------------------------------------------------------------------

const ThousandthsView &ThousandthsViews::general()
{
    // Built on first call; the stable address is what buildingChosen compares against building().
    static const ThousandthsView view = singleTotalView(4, QStringLiteral("Millesimi Globali"),
        TableQuery { QStringLiteral("MILLESIMI"), {},
            { QStringLiteral("PALAZ"), QStringLiteral("SCALA"), QStringLiteral("RIGA"),
                QStringLiteral("INTERNO") } },
        baseValue());
    return view;
}

const ThousandthsView &ThousandthsViews::building()
{
    static const ThousandthsView view = [] {
        ThousandthsView v = singleTotalView(5, QStringLiteral("Millesimi Palazzina"),
            TableQuery { QStringLiteral("TEMPORANEO"), {}, {} }, baseValue());
        v.selectors = ThousandthsView::Selectors::Building;
        v.selectorTable = QStringLiteral("TEMPORANEO");
        v.buildingPickOrder = { QStringLiteral("SCALA"), QStringLiteral("PIANO"), QStringLiteral("INTERNO") };
        return v;
    }();
    return view;
}

const ThousandthsView &ThousandthsViews::stair()
{
    static const ThousandthsView view = halvesView(6, QStringLiteral("Millesimi Scala"),
        TableQuery { QStringLiteral("TEMPORANEO2"), {}, {} }, QStringLiteral("MIL_B"),
        QStringLiteral("MEDIA"), { QStringLiteral("PIANO"), QStringLiteral("INTERNO") },
        { QStringLiteral("PIANO"), QStringLiteral("CONDOMINO") });
    return view;
}

const ThousandthsView &ThousandthsViews::lift()
{
    // The lift view orders by PALAZ, SCALA, PIANO, INTERNO both for its first read and for each
    // pick.
    static const ThousandthsView view = halvesView(7, QStringLiteral("Millesimi Ascensore"),
        TableQuery { QStringLiteral("TEMPORANEO2"), {}, byUnit() }, QStringLiteral("ASCENSORE"),
        QStringLiteral("MEDIA_ASC"), byUnit(), byUnit());
    return view;
}

const ThousandthsView &ThousandthsViews::heating()
{
    static const ThousandthsView view = singleTotalView(8, QStringLiteral("Millesimi Riscaldamento"),
        TableQuery { QStringLiteral("MIL_RISC"), {}, byUnit() },
        Column { 5, QStringLiteral("Vol./Sup.Rad."), 1300, QStringLiteral("VOLUME") });
    return view;
}

const ThousandthsView &ThousandthsViews::porter()
{
    static const ThousandthsView view = singleTotalView(9, QStringLiteral("Millesimi Portierato"),
        TableQuery { QStringLiteral("MIL_PORTIERATO"), {}, byUnit() }, baseValue());
    return view;
}

const ThousandthsView &ThousandthsViews::userTable()
{
    static const ThousandthsView view = [] {
        ThousandthsView v = gridView(10, QString(),
            keyColumns() << baseValue() << rightColumn(6, QStringLiteral("Input"), QStringLiteral("INPUT"))
                         << millesimi(7),
            true);
        v.totals = { { 7, 20, kTotMil } };
        return v;
    }();
    return view;
}

const ThousandthsView *ThousandthsViews::byTab(int tab)
{
    // Tabs 4 to 10 give the seven views; any other tab gives null, so enter() returns false and
    // does nothing.
    for (const ThousandthsView *view :
        { &general(), &building(), &stair(), &lift(), &heating(), &porter(), &userTable() }) {
        if (view->tab == tab)
            return view;
    }
    return nullptr;
}

const ThousandthsView *ThousandthsViews::byCaption(const QString &caption)
{
    // The user table view is not searched: its caption is empty.
    for (const ThousandthsView *view :
        { &general(), &building(), &stair(), &lift(), &heating(), &porter() }) {
        if (view->caption == caption)
            return view;
    }
    return nullptr;
}

// --- The recipe ---------------------------------------------------------------------------------

bool ThousandthsViews::enter(frm_ins_coeff &form, int tab)
{
    const ThousandthsView *found = byTab(tab);
    if (!found)
        return false;
    const ThousandthsView &view = *found;

    // Label21 names the user table; for other views it is hidden only after the refresh below.
    if (view.userTable)
        form.Label21->show();
    // Leaving a unit view keeps the unit's totals.
    if (form.isUnitViewShown())
        form.TOT_MQ_VOL();
    // The view's tab number doubles as its WorkspaceView value.
    form.m_view = WorkspaceView(view.tab);

    // The user table is named by the user: only a name that can be a table name reaches the archive.
    QString table = view.userTable ? VAR_GBL.tabella_selezionata : QString();
    // A name that fails isValidName is warned about and cleared: the view then shows kNoTable with
    // the grid hidden and no query run.
    if (!table.isEmpty() && !platform::Database::isValidName(table)) {
        engine::warn(QStringLiteral("Nome di tabella non valido: ") + table);
        table.clear();
    }
    const bool noTable = view.userTable && table.isEmpty();

    // The database is set even without a table, so the later selector queries read the open
    // project.
    form.Data1->setDatabaseName(VAR_GBL.progetto_corrente.value_or(QString()));
    if (!noTable) {
        form.Data1->setRecordSource(view.userTable ? TableQuery { table, {}, {} } : view.source);
        form.Data1->refresh();
    }

    if (!view.userTable)
        form.Label21->hide();
    form.Frame1->hide();
    if (view.userTable) {
        form.TDBGrid1->hide();
        if (noTable) {
            form.Label21->setText(kNoTable);
        } else {
            form.Label21->setText(table);
            form.TDBGrid1->setCaption(table);
            form.TDBGrid1->show();
        }
    } else {
        form.TDBGrid1->show();
    }
    // Binds the grid columns after the source is set, and before showTotals, which total() depends
    // on through totalFields.
    platform::GridView::apply(*form.TDBGrid1, view);
    ViewSwitch::switchToolsAndButtons(form, WorkspaceView(view.tab));
    showSelectors(form, view.selectors);
    showTotals(form, view);

    // Without selectors the rows are totalled at once; without a table the labels keep the "0"
    // showTotals wrote.
    if (view.selectors == ThousandthsView::Selectors::None) {
        if (!noTable)
            total(form, view);
        return true;
    }
    // The selectors' handlers choose the rows and total them: the first building, then its first stair.
    if (form.Combo1->count() == 0)
        return true;
    form.Combo1->setCurrentIndex(0);
    buildingChosen(form);
    if (view.selectors == ThousandthsView::Selectors::BuildingAndStair && form.Combo2->count() > 1) {
        // The stair at index 1 is picked only when the list holds two or more entries; otherwise
        // the building query from buildingChosen stands.
        form.Combo2->setCurrentIndex(1);
        stairChosen(form);
    }
    return true;
}

void ThousandthsViews::total(frm_ins_coeff &form, const ThousandthsView &view)
{
    // One total text per field, in order: the i-th text goes to the value label of the i-th total.
    const QStringList totals = TotalText::columnTotals(*form.Data1, totalFields(form, view));
    for (int i = 0; i < view.totals.size(); ++i)
        label(form, view.totals.at(i).valueLabel)->setText(totals.at(i));
}

// --- The selectors ------------------------------------------------------------------------------

void ThousandthsViews::buildingChosen(frm_ins_coeff &form)
{
    if (!VAR_GBL.progetto_corrente)
        return;
    const QString building = form.Combo1->currentText();
    // COMPOS_PAL is read whole and the archive closed before the recordset is used.
    platform::Database db = platform::Database::open(*VAR_GBL.progetto_corrente);
    const platform::Recordset rs = db.table(QStringLiteral("COMPOS_PAL"));
    db.close();
    if (rs.isEmpty()) {
        engine::warn(QStringLiteral("Non sono ancora state inserite palazzine"));
        return;
    }

    // The building's stairs; a building missing from the archive has none.
    QVariant stairs;
    for (int row = 0; row < rs.recordCount(); ++row) {
        // Column 2 holds the building compared as text and column 3 its stairs; the first match
        // wins, and no match leaves stairs null.
        if (engine::ArchiveValues::text(rs.value(row, 2)) == building) {
            stairs = rs.value(row, 3);
            break;
        }
    }
    const ThousandthsView *view = byTab(int(form.view()));
    // Compared by address against the static view, which is why the views are built once.
    const bool buildingView = view == &ThousandthsViews::building();
    const QStringList entries = engine::archive::stairEntries(stairs);
    form.Combo2->clear();
    if (entries.isEmpty()) {
        // The building view shows the building's units whatever its stairs.
        if (!buildingView) {
            engine::warn(QStringLiteral("Nessuna scala inserita nella palazzina n°: ") + building);
            return;
        }
    } else {
        form.Combo2->addItems(entries);
        // Index -1 leaves no stair chosen, so for BuildingAndStair the SCALA condition below uses
        // the empty current text until a stair is picked.
        form.Combo2->setCurrentIndex(-1);
    }

    // Null on a unit view, where the selectors only refill the stair list and run no query.
    if (!view || view->selectors == ThousandthsView::Selectors::None)
        return;
    QList<Condition> where { { QStringLiteral("PALAZ"), building } };
    if (view->selectors == ThousandthsView::Selectors::BuildingAndStair)
        where << Condition { QStringLiteral("SCALA"), form.Combo2->currentText() };
    // The building's rows in the view's building pick order, e.g. SCALA, PIANO, INTERNO for the
    // building view.
    querySelected(form, *view, where, view->buildingPickOrder);
}

void ThousandthsViews::stairChosen(frm_ins_coeff &form)
{
    const ThousandthsView *view = byTab(int(form.view()));
    if (!view || view->selectors != ThousandthsView::Selectors::BuildingAndStair)
        return;
    // A failing query or total is skipped by tryStep rather than passed to the selector's caller.
    platform::tryStep([&] {
        querySelected(form, *view,
            { { QStringLiteral("PALAZ"), form.Combo1->currentText() },
                { QStringLiteral("SCALA"), form.Combo2->currentText() } },
            view->stairPickOrder);
    });
}

} // namespace zav::workspace
