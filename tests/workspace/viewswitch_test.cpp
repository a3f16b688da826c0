// The workspace's view switch: every tab in turn on one project, then back to the surfaces view,
// with what each view shows, offers and stores; the unit views' columns and the user's layouts.
// Totals are worked by hand beside the fixture.

#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/twips.h"
#include "workspacefixture.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using zav::engine::VAR_GBL;
using zav::platform::Database;
using zav::platform::DataGridColumn;
using zav::platform::Twips;
using zav::test::Fields;
using zav::test::num;
using zav::test::strings;
using zav::workspace::frm_ins_coeff;
using zav::workspace::WorkspaceCommands;
using zav::workspace::WorkspaceView;
namespace vb = zav::platform::vb;

namespace {

// The unit's owner, used as its key in the unit row, in both rooms and in the user table's first
// row; the thousandths rows spell the same name out.
const QString kOwner = QStringLiteral("Rossi");
// The user table created below and put in VAR_GBL.tabella_selezionata once the workspace is
// loaded; tab 10 shows it under this name.
const QString kTable = QStringLiteral("TABELLA_A");

/**
 * One building with stair A and one unit, Rossi (1/A floor 1 number 1, height 3), heating by heated
 * volume. Its rooms: 4*5 with a floor coefficient 0.9 and heated (surface 20, weighted 18, volume
 * 54, heated volume 60), and 2*2.5 (surface 5, weighted 5, volume 15). So the unit's totals are
 * 25, 23, 69 and 0, and its stored ones 23, 69, 60, 0. The thousandths tables hold rows written
 * by hand; the user table TABELLA_A is selected.
 */
class ViewSwitchTest : public zav::test::WorkspaceTest
{
protected:
    // Builds the archive, writes every table the views read, and only then opens the workspace, so
    // each view finds its rows on the first switch.
    void SetUp() override
    {
        // The comma separator is set before the base setup, so loading the workspace already uses
        // it; the expected "23,0" and num() values depend on it.
        separator.emplace(u',');
        WorkspaceTest::SetUp();
        // The first flag is the heated volume criterion the class comment names;
        // VolumesViewLoadsTheUsersLayoutAndThenChecksTheRadiantColumns sets the three ANA_CONDO
        // criterion flags directly.
        project.header(true, false, false, 1);
        // The row id is kept so clearStoredTotals and project.totals address this unit's row.
        unit = project.unit(kOwner, 1, QStringLiteral("A"), QStringLiteral("1"), 1, 3.0);
        // 4*5 = 20, times COEF1 0.9 = 18 weighted, 18 x 3 = 54 volume; heated, so 20 x 3 = 60
        // heated volume.
        project.room(kOwner, 1, QStringLiteral("A"), 1,
            { { QStringLiteral("DESCRIZIONE"), QStringLiteral("Soggiorno") },
                { QStringLiteral("ESPRESSIONE"), QStringLiteral("4*5") },
                { QStringLiteral("COEF1"), num("0.9") },
                { QStringLiteral("OPT_RISC"), QStringLiteral("S") } });
        // 2*2.5 = 5, weighted 5, volume 15, not heated: it adds to the volume, 54 + 15 = 69, but
        // not to the heated 60.
        project.room(kOwner, 1, QStringLiteral("A"), 1,
            { { QStringLiteral("DESCRIZIONE"), QStringLiteral("Bagno") },
                { QStringLiteral("ESPRESSIONE"), QStringLiteral("2*2.5") } });

        // The archive is opened directly for the tables the fixture helpers do not write, and
        // closed again before the workspace is opened.
        Database db = Database::open(project.path());
        db.insert(QStringLiteral("COMPOS_PAL"),
            { { QStringLiteral("NUM_PAL"), 1 }, { QStringLiteral("NUM_SCALE"), 1 },
                { QStringLiteral("ASCENSORE"), true } });
        // Each thousandths row gets the keys of building 1, stair A, floor 1, and the given values
        // are added to them.
        const auto share = [&db](const char *table, const char *owner, const Fields &values) {
            Fields row { { QStringLiteral("CONDOMINO"), QString::fromLatin1(owner) },
                { QStringLiteral("PALAZ"), QStringLiteral("1") },
                { QStringLiteral("SCALA"), QStringLiteral("A") },
                { QStringLiteral("PIANO"), QStringLiteral("1") } };
            db.insert(QString::fromLatin1(table), row + values);
        };
        // 600 + 400 = 1000, the general view's "Tot. Mil.".
        share("MILLESIMI", "Rossi", { { QStringLiteral("MILLESIMI"), 600 } });
        share("MILLESIMI", "Verdi", { { QStringLiteral("MILLESIMI"), 400 } });
        // 700 + 300 = 1000 on the building view.
        share("TEMPORANEO", "Rossi", { { QStringLiteral("MILLESIMI"), 700 } });
        share("TEMPORANEO", "Verdi", { { QStringLiteral("MILLESIMI"), 300 } });
        // Stair view: MILLESIMI 250 + 250 = 500, MIL_B 600 + 400 = 1000, MEDIA 425 + 325 = 750;
        // lift view: ASCENSORE 100 + 200 = 300, MEDIA_ASC 175 + 225 = 400, with the same first
        // half of 500.
        share("TEMPORANEO2", "Rossi",
            { { QStringLiteral("MILLESIMI"), 250 }, { QStringLiteral("MIL_B"), 600 },
                { QStringLiteral("MEDIA"), 425 }, { QStringLiteral("ASCENSORE"), 100 },
                { QStringLiteral("MEDIA_ASC"), 175 } });
        share("TEMPORANEO2", "Verdi",
            { { QStringLiteral("MILLESIMI"), 250 }, { QStringLiteral("MIL_B"), 400 },
                { QStringLiteral("MEDIA"), 325 }, { QStringLiteral("ASCENSORE"), 200 },
                { QStringLiteral("MEDIA_ASC"), 225 } });
        // A single row, whose 60 matches the unit's heated volume, giving a total of 1000.
        share(
            "MIL_RISC", "Rossi", { { QStringLiteral("VOLUME"), 60 }, { QStringLiteral("MILLESIMI"), 1000 } });
        // The user table's columns are created here; only CONDOMINO and MILLESIMI get values
        // below.
        db.exec(
            QStringLiteral("CREATE TABLE [%1] (CONDOMINO TEXT, PALAZ TEXT, SCALA TEXT, MQ DOUBLE, "
                           "MILLESIMI DOUBLE, PIANO TEXT, NOME_CONDO TEXT, INPUT DOUBLE, INTERNO INTEGER, "
                           "RIGA DOUBLE)")
                .arg(kTable));
        // 123.5 + 876.5 = 1000, the user table view's "Tot. Mil.".
        db.insert(
            kTable, { { QStringLiteral("CONDOMINO"), kOwner }, { QStringLiteral("MILLESIMI"), 123.5 } });
        db.insert(kTable,
            { { QStringLiteral("CONDOMINO"), QStringLiteral("Verdi") },
                { QStringLiteral("MILLESIMI"), 876.5 } });
        db.close();

        // Opens the workspace; if no form was loaded, the assertion ends the setup so the tests do
        // not dereference a null form.
        WorkspaceCommands::ins_coeff();
        form = loadedWorkspace();
        ASSERT_NE(form, nullptr);
        // Set after loading, and read when tab 10 is selected.
        VAR_GBL.tabella_selezionata = kTable;
    }

    // The exact reverse of SetUp: the base is torn down first, so the separator outlives the
    // workspace.
    void TearDown() override
    {
        WorkspaceTest::TearDown();
        separator.reset();
    }

    // Empties the four stored totals so a switch that stores them can be told apart from one that
    // does not; cleared, they read back as QVariantList(4).
    void clearStoredTotals()
    {
        Database::open(project.path())
            .update(QStringLiteral("CODIF_PIANI"), unit,
                { { QStringLiteral("TOT_SUP"), QVariant() }, { QStringLiteral("TOT_VOL"), QVariant() },
                    { QStringLiteral("TOT_VOL_RISC"), QVariant() },
                    { QStringLiteral("TOT_RAD_RISC"), QVariant() } });
    }

    // Tabs are numbered from 1, as in selectedTab(), while the tab strip counts from 0; setting
    // the index is what makes the switch.
    void select(int tab) { form->TabStrip1->setCurrentIndex(tab - 1); }

    // The captions of the grid's unhidden columns, in column order.
    QStringList visibleColumns() const
    {
        QStringList captions;
        for (int i = 0; i < form->TDBGrid1->columnCount(); ++i) {
            if (!form->TDBGrid1->isColumnHidden(i))
                captions << form->TDBGrid1->column(i).caption;
        }
        return captions;
    }

    /** The four total pairs: "caption value" for each pair shown, "-" for a hidden one. */
    QStringList totals() const
    {
        const std::pair<QLabel *, QLabel *> pairs[]
            = { { form->Label13, form->Label14 }, { form->Label15, form->Label16 },
                  { form->Label17, form->Label18 }, { form->Label19, form->Label20 } };
        QStringList texts;
        // A pair counts as hidden only if both labels are, so a pair showing just one label still
        // gives its "caption value".
        for (const auto &[caption, value] : pairs)
            texts << (caption->isHidden() && value->isHidden() ? QStringLiteral("-")
                                                               : caption->text() + u' ' + value->text());
        return texts;
    }

    QStringList toolsOn() const
    {
        QStringList on;
        // Tools are listed in this fixed order, so every expected list in the cases follows it.
        for (const char *key : { "tArrotonda", "tCalcTab", "tCopiaMil", "tAzzera", "tSelTab", "tTrova",
                 "tRicalcola", "tCopia", "tCalcolaMil", "tEliminariga" }) {
            if (main->bar->isToolEnabled(QString::fromLatin1(key)))
                on << QString::fromLatin1(key);
        }
        return on;
    }

    /** The buttons enabled: Command1 indexes, then "C2" for Command2. */
    QStringList buttonsEnabled() const
    {
        QStringList enabled;
        // Index 4 is always left out, whatever its state.
        for (int i = 0; i < 11; ++i) {
            if (form->Command1[size_t(i)]->isEnabled() && i != 4)
                enabled << QString::number(i);
        }
        if (form->Command2->isEnabled())
            enabled << QStringLiteral("C2");
        return enabled;
    }

    // Optional so that the separator scope starts in SetUp and ends in TearDown rather than at
    // construction.
    std::optional<vb::DecimalSeparatorScope> separator;
    qint64 unit = 0;
    // Set in SetUp from loadedWorkspace().
    frm_ins_coeff *form = nullptr;
};

// The unit views' totals: surface 20 + 5, weighted 18 + 5 written with the comma, volume 54 + 15,
// radiant 0.
const QStringList kUnitTotals
    = strings({ "Tot. Mq.: 25", "Tot. Sup. Conv.: 23,0", "Tot. Volume: 69", "Tot. Sup. Rad.: 0" });
const QStringList kUnitTools = strings({ "tTrova", "tRicalcola", "tCopia", "tCalcolaMil" });
const QStringList kKeys = strings({ "Condomino", "Pal.", "Scala", "Piano", "Int." });

TEST_F(ViewSwitchTest, EveryTabInTurnThenBackToTheSurfaces)
{
    struct Case
    {
        int tab;
        WorkspaceView view;
        const char *table; ///< the table the rows come from
        const char *caption;
        QStringList columns;
        QStringList tools;
        QStringList buttons;
        QStringList totals;
        bool stores; ///< the unit's totals stored by the switch
        bool adds, deletes, edits;
        bool frame, tableName, building, stair;
    };
    // Tabs 2 to 10 in turn, then tab 1, so the tour starts and ends on the surfaces view, the
    // final switch coming from the user table.
    const Case cases[] = {
        { 2, WorkspaceView::Coefficients, "ESPRESSIONI", "Coefficienti",
            strings({ "Descrizione", "Mq.", "Piano", "Orient.", "Espos.", "Lumin.", "Utiliz.", "Glob.",
                "Dest.", "Libero", "Sup.Conv." }),
            kUnitTools, strings({ "0", "1", "3", "5", "C2" }), kUnitTotals, true, true, true, true, true,
            false, false, false },
        { 3, WorkspaceView::Volumes, "ESPRESSIONI", "Calcolo Volumi",
            strings({ "Descrizione", "Mq.", "Risc. S/N", "Sup.Conv.", "H_piano", "Volume" }), kUnitTools,
            strings({ "0", "1", "3", "5", "C2" }), kUnitTotals, true, true, true, true, true, false, false,
            false },
        { 4, WorkspaceView::General, "MILLESIMI", "Millesimi Globali",
            kKeys + strings({ "Mq. / Mc. (virtuali)", "Millesimi" }),
            strings({ "tArrotonda", "tCalcolaMil" }), strings({ "6", "C2" }),
            strings({ "-", "-", "-", "Tot. Mil.: 1000" }), true, false, false, false, false, false, false,
            false },
        { 5, WorkspaceView::Building, "TEMPORANEO", "Millesimi Palazzina",
            kKeys + strings({ "Mq. / Mc. (virtuali)", "Millesimi" }),
            strings({ "tArrotonda", "tCalcolaMil" }), strings({ "6", "C2" }),
            strings({ "-", "-", "-", "Tot. Mil.: 1000" }), false, false, false, false, false, false, true,
            false },
        { 6, WorkspaceView::Stair, "TEMPORANEO2", "Millesimi Scala",
            kKeys + strings({ "1a Metà", "2a Metà", "Media" }), strings({ "tArrotonda", "tCalcolaMil" }),
            strings({ "6", "C2" }),
            strings({ "-", "Tot. 1a Metà: 500", "Tot. 2a Metà: 1000", "Tot. Mil.: 750" }), false, false,
            false, false, false, false, true, true },
        { 7, WorkspaceView::Lift, "TEMPORANEO2", "Millesimi Ascensore",
            kKeys + strings({ "1a Metà", "2a Metà", "Media" }), strings({ "tArrotonda", "tCalcolaMil" }),
            strings({ "6", "C2" }),
            strings({ "-", "Tot. 1a Metà: 500", "Tot. 2a Metà: 300", "Tot. Mil.: 400" }), false, false, false,
            false, false, false, true, true },
        { 8, WorkspaceView::Heating, "MIL_RISC", "Millesimi Riscaldamento",
            kKeys + strings({ "Vol./Sup.Rad.", "Millesimi" }), strings({ "tArrotonda", "tCalcolaMil" }),
            strings({ "6", "C2" }), strings({ "-", "-", "-", "Tot. Mil.: 1000" }), false, false, false, false,
            false, false, false, false },
        // The porter's lodge table is empty: its view ends early, with nothing to total.
        { 9, WorkspaceView::Porter, "MIL_PORTIERATO", "Millesimi Portierato",
            kKeys + strings({ "Mq. / Mc. (virtuali)", "Millesimi" }),
            strings({ "tArrotonda", "tCalcolaMil" }), strings({ "6", "C2" }),
            strings({ "-", "-", "-", "Tot. Mil.: 0" }), false, false, false, false, false, false, false,
            false },
        { 10, WorkspaceView::UserTable, "TABELLA_A", "TABELLA_A",
            kKeys + strings({ "Mq. / Mc. (virtuali)", "Input", "Millesimi" }),
            strings({ "tArrotonda", "tCalcTab", "tCopiaMil", "tAzzera", "tSelTab" }),
            strings({ "6", "7", "8", "9", "10" }), strings({ "-", "-", "-", "Tot. Mil.: 1000" }), false,
            false, true, true, false, true, false, false },
        { 1, WorkspaceView::Surfaces, "ESPRESSIONI", "Calcolo Superfici",
            strings({ "Descrizione", "Espressione", "Mq.", "Dim. Infisso", "Mq. Infisso" }),
            kUnitTools + strings({ "tEliminariga" }), strings({ "0", "1", "2", "3", "5", "C2" }), kUnitTotals,
            true, true, true, true, true, false, false, false },
    };
    // The workspace opens on the surfaces view.
    EXPECT_EQ(form->view(), WorkspaceView::Surfaces);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab);
        // Cleared before every switch, so the stored totals checked below come from this switch
        // alone.
        clearStoredTotals();
        select(c.tab);
        EXPECT_EQ(form->selectedTab(), c.tab);
        EXPECT_EQ(form->view(), c.view);
        // Tabs 1 to 3 are the unit views.
        EXPECT_EQ(form->isUnitViewShown(), c.tab <= 3);
        EXPECT_EQ(form->Data1->recordSource().table, QString::fromLatin1(c.table));
        EXPECT_EQ(form->TDBGrid1->caption(), QString::fromUtf8(c.caption));
        EXPECT_FALSE(form->TDBGrid1->isHidden());
        EXPECT_EQ(visibleColumns(), c.columns);
        EXPECT_EQ(toolsOn(), c.tools);
        EXPECT_EQ(buttonsEnabled(), c.buttons);
        EXPECT_EQ(totals(), c.totals);
        EXPECT_EQ(form->TDBGrid1->allowAddNew(), c.adds);
        EXPECT_EQ(form->TDBGrid1->allowDelete(), c.deletes);
        EXPECT_EQ(form->TDBGrid1->allowUpdate(), c.edits);
        // Frame1 shows on the unit views alone, and the table name label on the user table alone.
        EXPECT_EQ(!form->Frame1->isHidden(), c.frame);
        EXPECT_EQ(!form->Label21->isHidden(), c.tableName);
        // The building combo and its label show on the building, stair and lift views, the stair
        // combo on the last two.
        EXPECT_EQ(!form->Combo1->isHidden(), c.building);
        EXPECT_EQ(!form->Label6->isHidden(), c.building);
        EXPECT_EQ(!form->Combo2->isHidden(), c.stair);
        // The hint belongs to the coefficient view alone.
        EXPECT_EQ(!form->Label22->isHidden(), c.tab == 2);
        EXPECT_EQ(form->Label22->text(),
            c.tab == 2 ? QStringLiteral("Inserire i decimali con la virgola, il separatore dei formati "
                                        "regionali del sistema (Impostazioni > Regione e lingua)")
                       : QString());
        const QVariantList stored = project.totals(unit);
        // 23, 69, 60, 0 are the weighted surface, the volume, the heated volume and the radiant
        // surface; in these cases they are stored on the unit views and on the general view, which
        // follows the volumes view.
        EXPECT_EQ(stored, c.stores ? QVariantList({ 23.0, 69.0, 60.0, 0.0 }) : QVariantList(4));
    }
    // No message box is shown over the whole tour.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The unit views' own column properties: widths in twips, locks, cell buttons, the description left
// aligned whatever the thousandths view before it did, and every room column bound again.
TEST_F(ViewSwitchTest, UnitViewsSetTheirWidthsLocksButtonsAndBindings)
{
    // The stair view is shown first so that the coefficient view must set every column property
    // again over the one it replaces.
    select(6);
    select(2);
    const auto width = [this](int column) { return form->TDBGrid1->column(column).width; };
    // Widths are given in twips and converted for this grid.
    EXPECT_EQ(width(1), Twips::toPixelsX(2000, form->TDBGrid1));
    EXPECT_EQ(width(3), Twips::toPixelsX(700, form->TDBGrid1));
    EXPECT_EQ(width(9), Twips::toPixelsX(670, form->TDBGrid1));
    EXPECT_EQ(width(14), Twips::toPixelsX(900, form->TDBGrid1));
    EXPECT_TRUE(form->TDBGrid1->column(3).locked);
    // Coefficient columns 6 to 13 carry a cell button; the weighted surface column after them does
    // not.
    for (int column = 6; column <= 13; ++column)
        EXPECT_TRUE(form->TDBGrid1->column(column).button) << column;
    EXPECT_FALSE(form->TDBGrid1->column(14).button);
    EXPECT_EQ(form->TDBGrid1->column(1).alignment, DataGridColumn::Alignment::Left);
    // Expected bindings by column position, checked after coming back from a thousandths view.
    const QStringList fields = strings({ "NOME_CONDOMINO", "DESCRIZIONE", "ESPRESSIONE", "MQ", "OPT_RISC",
        "PALAZ", "COEF1", "COEF2", "COEF3", "COEF4", "COEF5" });
    for (int column = 0; column < fields.size(); ++column)
        EXPECT_EQ(form->TDBGrid1->column(column).dataField, fields.at(column)) << column;
    EXPECT_EQ(form->TDBGrid1->columnText(1), QStringLiteral("Soggiorno"));
    // The coefficient is shown with the comma the fixture set.
    EXPECT_EQ(form->TDBGrid1->columnText(6), num("0.9"));

    select(3);
    EXPECT_EQ(width(4), Twips::toPixelsX(540, form->TDBGrid1));
    EXPECT_EQ(width(16), Twips::toPixelsX(734, form->TDBGrid1));
    // The surface stays locked on the volumes view too, as loading left it.
    EXPECT_TRUE(form->TDBGrid1->column(3).locked);
    // The radiant columns are captioned though hidden.
    EXPECT_EQ(form->TDBGrid1->column(18).caption, QStringLiteral("Sup. Radiante"));
    EXPECT_TRUE(form->TDBGrid1->isColumnHidden(18));
}

// The radiant columns follow the heating criterion, whatever the user's layout of the volumes view
// says; the rest of that layout is applied on entering the view, and a thousandths view ignores it.
TEST_F(ViewSwitchTest, VolumesViewLoadsTheUsersLayoutAndThenChecksTheRadiantColumns)
{
    // The user's layout for the volumes view is made by hand: column 1 at 211 pixels and both
    // radiant columns shown, then saved under "volumi".
    select(3);
    form->TDBGrid1->setColumnWidth(1, 211);
    QList<DataGridColumn> columns = form->TDBGrid1->columns();
    columns[18].visible = true;
    columns[19].visible = true;
    columns[1].width = 211;
    form->TDBGrid1->setColumns(columns);
    ASSERT_TRUE(form->TDBGrid1->saveLayout(frm_ins_coeff::userLayoutFile(), QStringLiteral("volumi")));

    struct Case
    {
        bool riscVol, riscRad, risc50;
        bool radiant;
    };
    // Heated volume only, no criterion, radiant, and "50%": the radiant columns show for the last
    // two alone.
    const Case cases[] = {
        { true, false, false, false },
        { false, false, false, false },
        { false, true, false, true },
        { false, false, true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1%2%3").arg(c.riscVol).arg(c.riscRad).arg(c.risc50).toStdString());
        // The criterion flags are changed on every header row before each round.
        Database::open(project.path())
            .exec(QStringLiteral("UPDATE ANA_CONDO SET RISC_VOL = ?, RISC_RAD = ?, RISC_50 = ?"),
                { c.riscVol, c.riscRad, c.risc50 });
        // The general view ignores the saved layout: column 1 takes its own 500 twips.
        select(4);
        EXPECT_EQ(form->TDBGrid1->column(1).width, Twips::toPixelsX(500, form->TDBGrid1));
        // On re-entering the volumes view the saved width comes back, but the radiant columns'
        // visibility follows the criterion, not the layout's visible flags.
        select(3);
        EXPECT_EQ(form->TDBGrid1->columnWidth(1), 211);
        EXPECT_EQ(form->TDBGrid1->isColumnHidden(18), !c.radiant);
        EXPECT_EQ(form->TDBGrid1->isColumnHidden(19), !c.radiant);
        if (c.radiant) {
            EXPECT_EQ(form->TDBGrid1->column(18).caption, QStringLiteral("Sup. Radiante"));
            // Shown radiant columns take this fixed width, not the layout's.
            EXPECT_EQ(form->TDBGrid1->column(19).width, Twips::toPixelsX(1019, form->TDBGrid1));
        }
        // The radiant total stays under the grid either way.
        EXPECT_FALSE(form->Label19->isHidden());
    }
}

// A user table is a user table whatever its name: one named like a unit view neither stores the
// unit's totals nor takes the unit views' keys.
TEST_F(ViewSwitchTest, AUserTableNamedLikeAUnitViewIsNoUnitView)
{
    const QString name = QStringLiteral("Calcolo Superfici");
    // The user table gets the surfaces view's caption as its name.
    Database::open(project.path()).exec(QStringLiteral("ALTER TABLE [%1] RENAME TO [%2]").arg(kTable, name));
    VAR_GBL.tabella_selezionata = name;
    select(10);
    EXPECT_EQ(form->TDBGrid1->caption(), name);
    EXPECT_EQ(form->view(), WorkspaceView::UserTable);
    EXPECT_FALSE(form->isUnitViewShown());
    // Cleared only now, so the check below sees just the switch from the user table to the general
    // view.
    clearStoredTotals();
    select(4);
    // Nothing is stored: leaving a user table of that name stores no unit totals.
    EXPECT_EQ(project.totals(unit), QVariantList(4));
}

// The unit list finds units for the views of a unit's rooms: F3 elsewhere does nothing, and a unit
// handed over while a thousandths view is shown leaves that view's rows where the table tools work.
TEST_F(ViewSwitchTest, F3ActsOnUnitViewsOnlyAndAHandOverKeepsAThousandthsViewsRows)
{
    int shownLists = 0;
    // Counts every list created; the list offers a "Copia" button named Command1.
    zav::platform::FormRegistry::setFactory(QStringLiteral("frm_elenco"), [&shownLists] {
        ++shownLists;
        auto *list = new QWidget;
        (new QPushButton(QStringLiteral("Copia"), list))->setObjectName(QStringLiteral("Command1"));
        return list;
    });
    // F3 on the general view, a thousandths view, opens no list.
    select(4);
    form->Form_KeyDown(Qt::Key_F3);
    EXPECT_EQ(shownLists, 0);

    // Verdi, building 1, stair A, floor 1, number 2, height 3.
    const zav::workspace::Unit verdi { { QStringLiteral("Verdi"), QStringLiteral("1"), QStringLiteral("A"),
                                           QStringLiteral("1"), QStringLiteral("2") },
        3.0 };
    // Handed over while the general view is shown: the grid keeps MILLESIMI's rows and total, and
    // only the unit label changes to Verdi.
    frm_ins_coeff::open(verdi);
    EXPECT_EQ(form->Data1->recordSource().table, QStringLiteral("MILLESIMI"));
    EXPECT_EQ(form->Label20->text(), QStringLiteral("1000"));
    EXPECT_EQ(form->Label8->text(), QStringLiteral("Verdi"));
    // Verdi's rooms (none) show on the next unit view.
    select(1);
    // Verdi has no rooms, so the surfaces view is empty.
    EXPECT_EQ(form->Data1->recordCount(), 0);
    form->Form_KeyDown(Qt::Key_F3);
    EXPECT_EQ(shownLists, 1);
    // The list is unloaded and its factory cleared so that no later test gets this counting list.
    zav::platform::FormRegistry::unload(QStringLiteral("frm_elenco"));
    zav::platform::FormRegistry::setFactory(QStringLiteral("frm_elenco"), {});
}

} // namespace
