/*
 * Defines the workspace's three room views (surfaces, coefficients and volumes) as UnitView values
 * that are built once, on first use. Each view lists the grid columns it shows by their position
 * in fields(), so reordering that list shifts every column setting. byCaption() and byTab() search
 * all() in its fixed order. enter() binds the form's rooms and lays out the grid for the chosen
 * view. It shows the radiant columns only when the project's heating criterion uses radiant
 * surfaces, then recomputes the totals shown.
 */
#include "workspace/unitviews.h"

#include "engine/archive.h"
#include "engine/var_gbl.h"
#include "platform/db.h"
#include "platform/ui/datasource.h"
#include "workspace/frm_ins_coeff.h"
#include "workspace/viewswitch.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace zav::workspace {

using platform::DataGridColumn;

using Setting = platform::GridColumnSetting;
using Align = DataGridColumn::Alignment;

namespace {

// Every unit view shows the description read from the left and the surface locked (it is computed).
Setting description()
{
    // Index 1 is DESCRIZIONE in fields().
    return {
        .index = 1, .caption = QStringLiteral("Descrizione"), .widthTwips = 2000, .alignment = Align::Left
    };
}

Setting surface(int widthTwips)
{
    // Index 3 is MQ. It is locked because the totals recompute it from the expression.
    return { .index = 3, .caption = QStringLiteral("Mq."), .widthTwips = widthTwips, .locked = true };
}

// A coefficient: chosen through its cell button.
Setting coefficient(int index, const QString &caption, int widthTwips)
{
    // Indexes 6 to 13 are COEF1 to COEF8 in fields().
    return { .index = index, .caption = caption, .widthTwips = widthTwips, .button = true };
}

// The rooms are added, changed and deleted in place in every unit view.
UnitView unitView(const QString &caption, const QString &layoutName, WorkspaceView tab,
    const QList<Setting> &shown, const QList<Setting> &captionedHidden = {})
{
    // All three views share the same field list and allow adding, changing and deleting rooms.
    UnitView view;
    view.caption = caption;
    view.fields = UnitViews::fields();
    view.shown = shown;
    view.captionedHidden = captionedHidden;
    view.permissions = { .addNew = true, .update = true, .remove = true };
    view.layoutName = layoutName;
    view.view = tab;
    return view;
}

} // namespace

const UnitView &UnitViews::surfaces()
{
    // As a function-local static it is built on the first call, and the same object is returned
    // afterwards, so the pointers from all() stay valid. Indexes 2, 20 and 21 are ESPRESSIONE,
    // SUP_FINESTRA and MQ_FINESTRA.
    static const UnitView view = unitView(QStringLiteral("Calcolo Superfici"), QStringLiteral("espressioni"),
        WorkspaceView::Surfaces,
        { description(), { 2, QStringLiteral("Espressione"), 2310 }, surface(989),
            { 20, QStringLiteral("Dim. Infisso"), 1769 }, { 21, QStringLiteral("Mq. Infisso"), 1049 } });
    return view;
}

const UnitView &UnitViews::coefficients()
{
    // Index 14, TOT_COEF, is the weighted surface, shown without a cell button.
    static const UnitView view = unitView(QStringLiteral("Coefficienti"), QStringLiteral("coefficienti"),
        WorkspaceView::Coefficients,
        { description(), surface(700), coefficient(6, QStringLiteral("Piano"), 620),
            coefficient(7, QStringLiteral("Orient."), 620), coefficient(8, QStringLiteral("Espos."), 620),
            coefficient(9, QStringLiteral("Lumin."), 670), coefficient(10, QStringLiteral("Utiliz."), 620),
            coefficient(11, QStringLiteral("Glob."), 599), coefficient(12, QStringLiteral("Dest."), 599),
            coefficient(13, QStringLiteral("Libero"), 599), { 14, QStringLiteral("Sup.Conv."), 900 } });
    return view;
}

const UnitView &UnitViews::volumes()
{
    // The radiant columns show only when the project's heating criterion uses them.
    static const UnitView view = unitView(QStringLiteral("Calcolo Volumi"), QStringLiteral("volumi"),
        WorkspaceView::Volumes,
        { description(), { 4, QStringLiteral("Risc. S/N"), 540 }, surface(810),
            { 14, QStringLiteral("Sup.Conv."), 989 }, { 16, QStringLiteral("H_piano"), 734 },
            { 17, QStringLiteral("Volume"), 915 } },
        { { 18, QStringLiteral("Sup. Radiante"), 1349 }, { 19, QStringLiteral("Tot. Sup. Rad."), 1019 } });
    return view;
}

QList<const UnitView *> UnitViews::all()
{
    // Both lookups walk this order and return the first match.
    return { &surfaces(), &coefficients(), &volumes() };
}

const UnitView *UnitViews::byCaption(const QString &caption)
{
    for (const UnitView *view : all()) {
        if (view->caption == caption)
            return view;
    }
    return nullptr;
}

const UnitView *UnitViews::byTab(int tab)
{
    for (const UnitView *view : all()) {
        // A tab that matches no unit view gives nullptr, which enter() treats as "not a unit
        // view".
        if (int(view->view) == tab)
            return view;
    }
    return nullptr;
}

const QStringList &UnitViews::fields()
{
    // The 23 names give the column positions that every Setting index refers to. designedColumns()
    // uses each name as both the field and the caption.
    static const QStringList names = { QStringLiteral("NOME_CONDOMINO"), QStringLiteral("DESCRIZIONE"),
        QStringLiteral("ESPRESSIONE"), QStringLiteral("MQ"), QStringLiteral("OPT_RISC"),
        QStringLiteral("PALAZ"), QStringLiteral("COEF1"), QStringLiteral("COEF2"), QStringLiteral("COEF3"),
        QStringLiteral("COEF4"), QStringLiteral("COEF5"), QStringLiteral("COEF6"), QStringLiteral("COEF7"),
        QStringLiteral("COEF8"), QStringLiteral("TOT_COEF"), QStringLiteral("SCALA"),
        QStringLiteral("H_PIANO"), QStringLiteral("TOT_VOL"), QStringLiteral("ESPRES_RAD"),
        QStringLiteral("TOT_ESPRES_RAD"), QStringLiteral("SUP_FINESTRA"), QStringLiteral("MQ_FINESTRA"),
        QStringLiteral("INTERNO") };
    return names;
}

QList<DataGridColumn> UnitViews::designedColumns()
{
    QList<DataGridColumn> columns;
    for (const QString &field : fields())
        columns.append(DataGridColumn { field, field });
    return columns;
}

QList<DataGridColumn> UnitViews::present(
    const UnitView &view, QList<DataGridColumn> columns, const QWidget *screenOf)
{
    return platform::GridView::lay(view, std::move(columns), screenOf);
}

bool UnitViews::writeDefaultLayouts(const QString &file)
{
    // A single grid is reused for every view. The loop stops at the first layout that fails to
    // save, and layouts already saved stay in the file.
    platform::DataGrid grid;
    for (const UnitView *view : all()) {
        grid.setColumns(present(*view, designedColumns(), &grid));
        if (!grid.saveLayout(file, view->layoutName))
            return false;
    }
    return true;
}

bool UnitViews::radiantColumnsApply(const QString &archive)
{
    // A project without an ANA_CONDO record gives no criterion, so the radiant columns stay
    // hidden.
    platform::Database db = platform::Database::open(archive);
    const std::optional<engine::archive::HeatingCriterion> heating
        = engine::archive::heatingCriterion(db.table(engine::archive::ANA_CONDO));
    db.close();
    // The criteria that use the radiant surface.
    return heating && (heating->byRadiant || heating->byHalf);
}

void UnitViews::showRadiantColumns(platform::DataGrid &grid, bool apply)
{
    QList<DataGridColumn> columns = grid.columns();
    // A grid with fewer than ColumnCount columns is left unchanged, so the indexes 18 and 19 below
    // are never out of range.
    if (columns.size() < ColumnCount)
        return;
    // When applied, each radiant column gets its full setting and is made visible. Otherwise it is
    // only hidden, and its other properties are kept.
    for (const Setting &setting : volumes().captionedHidden) {
        if (apply)
            platform::GridView::layColumn(setting, columns[setting.index], true, &grid);
        else
            columns[setting.index].visible = false;
    }
    grid.setColumns(columns);
}

bool UnitViews::enter(frm_ins_coeff &form, int tab)
{
    // An unknown tab leaves the form untouched and returns false.
    const UnitView *found = byTab(tab);
    if (!found)
        return false;
    const UnitView &view = *found;
    form.m_view = view.view;

    form.bindRooms();
    form.Label21->hide();
    form.Frame1->show();

    platform::DataGrid &grid = *form.TDBGrid1;
    grid.show();
    platform::GridView::apply(grid, view);
    // Only the volumes view carries the radiant columns, and it checks the current project's
    // criterion each time it is entered.
    if (view.view == WorkspaceView::Volumes)
        showRadiantColumns(grid, radiantColumnsApply(engine::VAR_GBL.progetto_corrente.value_or(QString())));

    ViewSwitch::switchToolsAndButtons(form, view.view);
    // The building and stair selectors belong to other views and are hidden in every unit view.
    for (QWidget *selector : { static_cast<QWidget *>(form.Label6), static_cast<QWidget *>(form.Combo1),
             static_cast<QWidget *>(form.Label7), static_cast<QWidget *>(form.Combo2) })
        selector->hide();
    for (QLabel *label : { form.Label13, form.Label14, form.Label15, form.Label16, form.Label17, form.Label18,
             form.Label19, form.Label20 })
        label->show();
    // These three labels are shared with other views, so their captions are set again on each
    // entry.
    form.Label15->setText(QStringLiteral("Tot. Sup. Conv.:"));
    form.Label17->setText(QStringLiteral("Tot. Volume:"));
    form.Label19->setText(QStringLiteral("Tot. Sup. Rad.:"));

    // The totals shown are the unit's current ones, recomputed and stored.
    form.TOT_MQ_VOL();
    return true;
}

} // namespace zav::workspace
