// The workspace's thousandths views and their selectors, on archives that the thousandths
// calculation fills (or on rows written by hand where the order of the rows is the point).
// Expected shares are worked out by hand beside each fixture.

#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "workspace/thousandthsviews.h"
#include "workspace/unitviews.h"
#include "workspacefixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using zav::engine::VAR_GBL;
using zav::platform::Database;
using zav::platform::DataGridColumn;
using zav::platform::FormRegistry;
using zav::platform::MsgIcon;
using zav::platform::MsgResult;
using zav::test::Fields;
using zav::test::num;
using zav::test::strings;
using zav::workspace::frm_ins_coeff;
using zav::workspace::ThousandthsViews;
using zav::workspace::UnitViews;
namespace vb = zav::platform::vb;

namespace {

// Test fixture: each helper writes rows into the project archive through a connection it opens and
// drops in the same call. The helpers then read back what the form's grid, selectors, total labels
// and toolbar show. The form is fetched on first use and cached for the rest of the test.
class ViewsTest : public zav::test::WorkspaceTest
{
protected:
    // One COMPOS_PAL row per building. A null `stairs` stores a building without a stair count,
    // which BuildingWithoutStairs relies on. `lift` fills ASCENSORE, which StairAndLift sets to
    // get lift halves.
    void building(const QVariant &number, const QVariant &stairs, bool lift = false)
    {
        Database::open(project.path())
            .insert(QStringLiteral("COMPOS_PAL"),
                { { QStringLiteral("NUM_PAL"), number }, { QStringLiteral("NUM_SCALE"), stairs },
                    { QStringLiteral("ASCENSORE"), lift } });
    }

    /** A unit of the register with the totals the calculation reads. */
    void unit(const char *owner, int building, const char *stair, const char *floor, const QVariant &interno,
        const QVariant &riga, double volume, double hterra = 3, double hascensore = 0)
    {
        // HPIANO is fixed at 3 and TOT_SUP at 1. The volume, ground height and lift height vary
        // per unit and are what the calculation shares out, e.g. hterra 7 against 3 in
        // StairAndLift. The owner is read as UTF-8, while stair and floor are read as Latin-1.
        Database::open(project.path())
            .insert(QStringLiteral("CODIF_PIANI"),
                { { QStringLiteral("NUM_PAL"), building },
                    { QStringLiteral("SCALA"), QString::fromLatin1(stair) },
                    { QStringLiteral("SIGLA"), QString::fromLatin1(floor) },
                    { QStringLiteral("PROPRIETARIO"), QString::fromUtf8(owner) },
                    { QStringLiteral("HPIANO"), 3.0 }, { QStringLiteral("HTERRA"), hterra },
                    { QStringLiteral("HASCENSORE"), hascensore }, { QStringLiteral("TOT_SUP"), 1 },
                    { QStringLiteral("TOT_VOL"), volume }, { QStringLiteral("INTERNO"), interno },
                    { QStringLiteral("RIGA"), riga } });
    }

    // Writes any fields into any table without running the calculation. It is used where the order
    // of hand-written rows, or a missing value, is what the test checks.
    void row(const QString &table, const Fields &fields)
    {
        Database::open(project.path()).insert(table, fields);
    }

    frm_ins_coeff *form()
    {
        // Fetched from the registry only once; every later call returns the cached pointer.
        // UserTableView tests call this before setting the selected table, so the form exists
        // first.
        if (!m_form)
            m_form = FormRegistry::form<frm_ins_coeff>(QString::fromLatin1(frm_ins_coeff::FormName));
        return m_form;
    }

    // Returns whether the view was entered. A failed ASSERT here ends only this helper, so the
    // test continues and its later checks still report.
    void enter(int tab) { ASSERT_TRUE(ThousandthsViews::enter(*form(), tab)); }

    void pickBuilding(const char *number)
    {
        // The entry is set first and the form's click handler is then run directly, so the handler
        // reads the text just set. On a non-editable combo this only picks an existing item.
        form()->Combo1->setCurrentText(QString::fromLatin1(number));
        form()->Combo1_Click();
    }
    void pickStair(const char *entry)
    {
        form()->Combo2->setCurrentText(QString::fromLatin1(entry));
        form()->Combo2_Click();
    }

    // Every row Data1 holds, in the source's order, as text. A double such as 300.0 reads as
    // "300", so whole shares compare without a separator.
    QStringList shown(const char *field)
    {
        QStringList values;
        for (int r = 0; r < form()->Data1->recordCount(); ++r)
            values << form()->Data1->value(r, QString::fromLatin1(field)).toString();
        return values;
    }

    QStringList comboItems(QComboBox *combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    /** Captions and fields of the shown columns, in index order. */
    QStringList visibleColumns()
    {
        // Each entry keeps its grid index, so a hidden column shows as a gap in the numbering. For
        // example, "5 Mq. / Mc. (virtuali)=MQ" is index 5, caption, then bound field.
        QStringList columns;
        for (int i = 0; i < form()->TDBGrid1->columnCount(); ++i) {
            const DataGridColumn c = form()->TDBGrid1->column(i);
            if (c.visible)
                columns << QStringLiteral("%1 %2=%3").arg(i).arg(c.caption, c.dataField);
        }
        return columns;
    }

    /** The four total pairs: "caption value" for each pair shown, "-" for a hidden one. */
    QStringList totals()
    {
        // The pairs in order are: unused, first half, second half, and overall thousandths
        // (Label19/20, "Tot. Mil.:"), as the expectations below show.
        const std::pair<QLabel *, QLabel *> pairs[]
            = { { form()->Label13, form()->Label14 }, { form()->Label15, form()->Label16 },
                  { form()->Label17, form()->Label18 }, { form()->Label19, form()->Label20 } };
        QStringList texts;
        // A pair counts as hidden only when both labels are hidden. Otherwise caption and value
        // are joined by a space, e.g. "Tot. Mil.: 1000".
        for (const auto &[caption, value] : pairs)
            texts << (caption->isHidden() && value->isHidden() ? QStringLiteral("-")
                                                               : caption->text() + u' ' + value->text());
        return texts;
    }

    // Reads the main window toolbar, not the form, so it shows what the view switched on or off.
    bool toolOn(const char *key) const { return main->bar->isToolEnabled(QString::fromLatin1(key)); }

private:
    frm_ins_coeff *m_form = nullptr;
};

// Column layout shared by the general, building and porter views.
// ColumnsAndLabelsDoNotSurviveTheViewBefore checks the same count of seven after other layouts.
const QStringList kSevenColumns = strings({ "0 Condomino=CONDOMINO", "1 Pal.=PALAZ", "2 Scala=SCALA",
    "3 Piano=PIANO", "4 Int.=INTERNO", "5 Mq. / Mc. (virtuali)=MQ", "6 Millesimi=MILLESIMI" });

// Volumes in stored order: c1 b2 200, c2 b1 100, c3 b2 200, c4 b1 300, c5 b2 200, c6 b3 1000
// (total 2000). General: c1 100, c2 50, c3 100, c4 150, c5 100, c6 500, in all 1000.
// Building 1 (50 + 150): c2 250, c4 750, in all 1000; building 2 (300): 333.333 each, 999.999.
// Unit numbers: c4 1 before c2 2 in building 1; c1 1, c5 2, c3 3 in building 2.
class GeneralAndBuilding : public ViewsTest, public ::testing::WithParamInterface<QChar>
{
protected:
    void SetUp() override
    {
        // The separator scope is created before the base SetUp, so the calculation and the form
        // both run under the parameter's separator. It is reset only after the base TearDown.
        separator.emplace(GetParam());
        ViewsTest::SetUp();
        project.header(true, false, false, 3);
        building(1, 1);
        building(2, 1);
        building(3, 1);
        // Arguments are owner, building, stair, floor, unit number, position, volume. Units are
        // stored out of building order so the views' sorting is what puts them in place.
        unit("c1", 2, "A", "1", 1, 1, 200);
        unit("c2", 1, "A", "1", 2, 1, 100);
        unit("c3", 2, "A", "1", 3, 1, 200);
        unit("c4", 1, "A", "1", 1, 1, 300);
        unit("c5", 2, "A", "1", 2, 1, 200);
        unit("c6", 3, "A", "1", 1, 1, 1000);
        // The calculation fills the thousandths tables. The boxes it may have shown are cleared so
        // each test counts only its own messages.
        VAR_GBL.calcolo_millesimi();
        boxes.clear();
    }
    void TearDown() override
    {
        ViewsTest::TearDown();
        separator.reset();
    }
    // Held in an optional so its life spans from the start of SetUp to the end of TearDown.
    std::optional<vb::DecimalSeparatorScope> separator;
};

TEST_P(GeneralAndBuilding, GeneralViewShowsEveryUnitWithItsTotal)
{
    enter(4);
    EXPECT_EQ(form()->TDBGrid1->caption(), QStringLiteral("Millesimi Globali"));
    // By building, stair, position and unit number.
    EXPECT_EQ(shown("CONDOMINO"), strings({ "c4", "c2", "c1", "c5", "c3", "c6" }));
    EXPECT_EQ(visibleColumns(), kSevenColumns);
    // General total: 100 + 50 + 100 + 150 + 100 + 500 = 1000, a whole number, so no separator
    // appears under either parameter.
    EXPECT_EQ(totals(), (QStringList { "-", "-", "-", QStringLiteral("Tot. Mil.: 1000") }));
    EXPECT_FALSE(form()->TDBGrid1->isHidden());
    // The general view is read-only: no edits and no new-row line.
    EXPECT_FALSE(form()->TDBGrid1->allowUpdate());
    EXPECT_FALSE(form()->TDBGrid1->allowAddNew());
    for (QWidget *hidden : { static_cast<QWidget *>(form()->Combo1), static_cast<QWidget *>(form()->Combo2),
             static_cast<QWidget *>(form()->Label21), static_cast<QWidget *>(form()->Frame1) })
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_TRUE(toolOn("tArrotonda"));
    EXPECT_TRUE(toolOn("tCalcolaMil"));
    for (const char *off :
        { "tCalcTab", "tCopiaMil", "tAzzera", "tSelTab", "tTrova", "tRicalcola", "tCopia", "tEliminariga" })
        EXPECT_FALSE(toolOn(off)) << off;
    // Of the buttons checked, only index 6 and Command2 stay enabled in this view.
    for (int i : { 0, 1, 2, 3, 5, 7, 8, 9, 10 })
        EXPECT_FALSE(form()->Command1[size_t(i)]->isEnabled()) << i;
    EXPECT_TRUE(form()->Command1[6]->isEnabled());
    EXPECT_TRUE(form()->Command2->isEnabled());
}

TEST_P(GeneralAndBuilding, BuildingViewOpensOnTheFirstBuildingAndFollowsThePicks)
{
    enter(5);
    EXPECT_EQ(form()->TDBGrid1->caption(), QStringLiteral("Millesimi Palazzina"));
    EXPECT_FALSE(form()->Combo1->isHidden());
    EXPECT_TRUE(form()->Combo2->isHidden());
    // Building 1 holds c2 and c4; c4 comes first because its unit number, 1, is lower than c2's 2.
    EXPECT_EQ(form()->Combo1->currentText(), QStringLiteral("1"));
    EXPECT_EQ(shown("CONDOMINO"), strings({ "c4", "c2" }));
    EXPECT_EQ(visibleColumns(), kSevenColumns);
    EXPECT_EQ(totals(), (QStringList { "-", "-", "-", QStringLiteral("Tot. Mil.: 1000") }));

    pickBuilding("2");
    EXPECT_EQ(shown("CONDOMINO"), strings({ "c1", "c5", "c3" }));
    // 200 × 1000 / 600 truncated to three decimals gives 333.333 for each unit, and three of them
    // total 999.999. This is the one total here that shows the separator.
    EXPECT_EQ(form()->Label20->text(), num("999.999"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The stair view left on building 2: the building view starts again from building 1.
    enter(6);
    // Building 2 is picked in the stair view so that re-entering the building view must reset the
    // selector rather than keep the pick.
    pickBuilding("2");
    enter(5);
    EXPECT_EQ(form()->Combo1->currentText(), QStringLiteral("1"));
    EXPECT_EQ(shown("CONDOMINO"), strings({ "c4", "c2" }));
    EXPECT_EQ(form()->Label20->text(), QStringLiteral("1000"));
}

// Every GeneralAndBuilding test runs once with ',' and once with '.' as the decimal separator.
INSTANTIATE_TEST_SUITE_P(Separators, GeneralAndBuilding, ::testing::Values(QChar(u','), QChar(u'.')));

// One stair with a lift, floor heights 3 (floor 1) and 7 (floor 2), lift heights 0 and 3; volumes
// 500, 250, 250. First halves 500, 250, 250; second halves 3/10 and 7/10 of 1000: 300, 350, 350;
// means 400, 300, 300. Lift: 0, 500, 500 with means 250, 375, 375. Every total is 1000.
class StairAndLift : public ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        project.header(true, false, false, 1);
        // One building with two stairs and a lift. The units are stored u3, u1, u2 so that the
        // view's order comes from its sorting.
        building(1, 2, true);
        unit("u3", 1, "A", "2", 3, 2, 250, 7, 3);
        unit("u1", 1, "A", "1", 1, 1, 500, 3, 0);
        unit("u2", 1, "A", "2", 2, 2, 250, 7, 3);
        VAR_GBL.calcolo_millesimi();
        boxes.clear();
    }
    // A member, so the ',' separator is in force before SetUp and until after TearDown.
    const vb::DecimalSeparatorScope separator { u',' };
};

TEST_F(StairAndLift, StairViewOpensOnTheFirstStairWithItsThreeTotals)
{
    enter(6);
    EXPECT_EQ(form()->TDBGrid1->caption(), QStringLiteral("Millesimi Scala"));
    EXPECT_EQ(comboItems(form()->Combo1), strings({ "1" }));
    // "Nessuna" leads the list, then one letter per stair counted in COMPOS_PAL; stair B has no
    // units.
    EXPECT_EQ(comboItems(form()->Combo2), strings({ "Nessuna", "A", "B" }));
    EXPECT_EQ(form()->Combo2->currentText(), QStringLiteral("A"));
    EXPECT_FALSE(form()->Combo1->isHidden());
    EXPECT_FALSE(form()->Combo2->isHidden());
    // A stair pick orders by floor code, then owner.
    EXPECT_EQ(shown("CONDOMINO"), strings({ "u1", "u2", "u3" }));
    EXPECT_EQ(visibleColumns(),
        strings({ "0 Condomino=CONDOMINO", "1 Pal.=PALAZ", "2 Scala=SCALA", "3 Piano=PIANO", "4 Int.=INTERNO",
            "5 1a Metà=MILLESIMI", "6 2a Metà=MIL_B", "7 Media=MEDIA" }));
    // Second halves follow the floor heights: 3/10 of 1000 is 300 for u1, and 7/10 is 700, split
    // as 350 each for u2 and u3.
    EXPECT_EQ(shown("MIL_B"), strings({ "300", "350", "350" }));
    EXPECT_EQ(totals(),
        (QStringList { "-", QStringLiteral("Tot. 1a Metà: 1000"), QStringLiteral("Tot. 2a Metà: 1000"),
            QStringLiteral("Tot. Mil.: 1000") }));

    // A stair without rows shows no row and totals of nothing, not the last stair's.
    pickStair("B");
    EXPECT_EQ(form()->Data1->recordCount(), 0);
    EXPECT_EQ(totals(),
        (QStringList { "-", QStringLiteral("Tot. 1a Metà: 0"), QStringLiteral("Tot. 2a Metà: 0"),
            QStringLiteral("Tot. Mil.: 0") }));

    // A building pick rebuilds the stairs with none chosen: the rows with an empty stair.
    pickStair("A");
    pickBuilding("1");
    EXPECT_EQ(comboItems(form()->Combo2), strings({ "Nessuna", "A", "B" }));
    // Index -1 means no stair is chosen. The view then reads the rows whose stair is empty; there
    // are none, so the count and total are 0.
    EXPECT_EQ(form()->Combo2->currentIndex(), -1);
    EXPECT_EQ(form()->Data1->recordCount(), 0);
    EXPECT_EQ(form()->Label20->text(), QStringLiteral("0"));
}

TEST_F(StairAndLift, LiftViewShowsTheLiftHalvesAndStartsAgainFromTheFirstStair)
{
    // Stair B is left picked, so the lift view has to bring the selector back to A by itself.
    enter(6);
    pickStair("B");
    enter(7);
    EXPECT_EQ(form()->TDBGrid1->caption(), QStringLiteral("Millesimi Ascensore"));
    EXPECT_EQ(form()->Combo2->currentText(), QStringLiteral("A"));
    EXPECT_EQ(shown("CONDOMINO"), strings({ "u1", "u2", "u3" }));
    // Columns 6 and 7 are rebound to the lift fields, in place of MIL_B and MEDIA in the stair
    // view.
    EXPECT_EQ(form()->TDBGrid1->column(6).dataField, QStringLiteral("ASCENSORE"));
    EXPECT_EQ(form()->TDBGrid1->column(7).dataField, QStringLiteral("MEDIA_ASC"));
    EXPECT_EQ(shown("ASCENSORE"), strings({ "0", "500", "500" }));
    EXPECT_EQ(shown("MEDIA_ASC"), strings({ "250", "375", "375" }));
    EXPECT_EQ(totals(),
        (QStringList { "-", QStringLiteral("Tot. 1a Metà: 1000"), QStringLiteral("Tot. 2a Metà: 1000"),
            QStringLiteral("Tot. Mil.: 1000") }));
}

// --- Selectors ------------------------------------------------------------------------------------

TEST_F(ViewsTest, BuildingListHoldsTheBuildingsThatExist)
{
    // Three buildings counted, the second deleted.
    project.header(true, false, false, 3);
    // Buildings are stored as 3 then 1 and no row for 2 exists, yet the header counts 3. The list
    // holds only the stored numbers, in ascending order.
    building(3, 1);
    building(1, 2);
    EXPECT_EQ(comboItems(form()->Combo1), strings({ "1", "3" }));
}

TEST_F(ViewsTest, BuildingWithoutStairs)
{
    // ',' is in force so that 400.5 shows as "400,5" at the end.
    const vb::DecimalSeparatorScope separator(u',');
    project.header(true, false, false, 2);
    building(1, QVariant());
    building(2, 1);
    // By what the views show below, the stair view reads TEMPORANEO2 and the building view reads
    // TEMPORANEO. Building 2's stair A gets the full 1000.
    row(QStringLiteral("TEMPORANEO2"),
        { { QStringLiteral("CONDOMINO"), QStringLiteral("x") },
            { QStringLiteral("PALAZ"), QStringLiteral("2") },
            { QStringLiteral("SCALA"), QStringLiteral("A") }, { QStringLiteral("MILLESIMI"), 1000 } });
    row(QStringLiteral("TEMPORANEO"),
        { { QStringLiteral("CONDOMINO"), QStringLiteral("y") },
            { QStringLiteral("PALAZ"), QStringLiteral("1") }, { QStringLiteral("MILLESIMI"), 400.5 } });

    // Building 1 without stairs: the message, no stair, the whole table and its totals "0".
    enter(6);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Nessuna scala inserita nella palazzina n°: 1"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("!!! Zav - Attenzione - !!!"));
    EXPECT_EQ(boxes.shown().at(0).icon, MsgIcon::Information);
    EXPECT_EQ(form()->Combo2->count(), 0);
    // "x" belongs to building 2, yet it is shown for building 1: the stair view falls back to the
    // whole table.
    EXPECT_EQ(shown("CONDOMINO"), strings({ "x" }));
    EXPECT_EQ(form()->Label20->text(), QStringLiteral("0"));

    // After building 2's stair, building 1 leaves the grid and the totals as they were.
    pickBuilding("2");
    pickStair("A");
    // Label16 is the first-half total; x's 1000 is its only share.
    EXPECT_EQ(form()->Label16->text(), QStringLiteral("1000"));
    pickBuilding("1");
    // Picking building 1 again shows the same message a second time, and Label16 keeps 1000
    // instead of being reset.
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(form()->Combo2->count(), 0);
    EXPECT_EQ(shown("CONDOMINO"), strings({ "x" }));
    EXPECT_EQ(form()->Label16->text(), QStringLiteral("1000"));

    // The building view shows building 1's units all the same, without a message.
    boxes.clear();
    enter(5);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(shown("CONDOMINO"), strings({ "y" }));
    // Building 1's only unit, "y", contributes 400.5, shown with the ',' separator.
    EXPECT_EQ(form()->Label20->text(), QStringLiteral("400,5"));
}

TEST_F(ViewsTest, NoBuildings)
{
    // The header counts two buildings, but no COMPOS_PAL row exists, so the building list is
    // empty.
    project.header(true, false, false, 2);
    row(QStringLiteral("TEMPORANEO2"), { { QStringLiteral("CONDOMINO"), QStringLiteral("x") } });
    row(QStringLiteral("TEMPORANEO2"), { { QStringLiteral("CONDOMINO"), QStringLiteral("a") } });

    // An empty building list: the whole table, in the lift view's order, and totals "0".
    enter(7);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(shown("CONDOMINO").size(), 2);
    EXPECT_EQ(totals().last(), QStringLiteral("Tot. Mil.: 0"));

    // A building picked after every building was deleted: the message and nothing else.
    form()->Combo1->addItem(QStringLiteral("1"));
    // The selectors are filled by hand with a building the archive lacks, then that building is
    // picked.
    form()->Combo2->addItem(QStringLiteral("Nessuna"));
    pickBuilding("1");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Non sono ancora state inserite palazzine"));
    // The stair list is left with only "Nessuna", and the rows already shown stay.
    EXPECT_EQ(comboItems(form()->Combo2), strings({ "Nessuna" }));
    EXPECT_EQ(shown("CONDOMINO").size(), 2);
}

// --- Heating and porter's lodge ---------------------------------------------------------------------

TEST_F(ViewsTest, HeatingAndPorterViewsSortFloorsAsText)
{
    const vb::DecimalSeparatorScope separator(u',');
    for (const char *table : { "MIL_RISC", "MIL_PORTIERATO" }) {
        const QString name = QString::fromLatin1(table);
        // The heating table bases shares on VOLUME and the porter table on MQ; each table gets the
        // same two rows.
        const QString base
            = name == QLatin1String("MIL_RISC") ? QStringLiteral("VOLUME") : QStringLiteral("MQ");
        for (const auto &[owner, floor, share] :
            { std::tuple { "low", "2", 499.5 }, std::tuple { "high", "10", 500.5 } })
            row(name,
                { { QStringLiteral("CONDOMINO"), QString::fromLatin1(owner) },
                    { QStringLiteral("PALAZ"), QStringLiteral("1") },
                    { QStringLiteral("SCALA"), QStringLiteral("A") },
                    { QStringLiteral("PIANO"), QString::fromLatin1(floor) }, { base, 10 },
                    { QStringLiteral("MILLESIMI"), share } });
    }
    // A porter row in building 2 with no MILLESIMI value.
    row(QStringLiteral("MIL_PORTIERATO"),
        { { QStringLiteral("CONDOMINO"), QStringLiteral("none") },
            { QStringLiteral("PALAZ"), QStringLiteral("2") } });

    enter(8);
    EXPECT_EQ(form()->TDBGrid1->caption(), QStringLiteral("Millesimi Riscaldamento"));
    // Floor "10" sorts before "2" as text, so "high" comes before "low". The total is 499.5 +
    // 500.5 = 1000.
    EXPECT_EQ(shown("CONDOMINO"), strings({ "high", "low" }));
    EXPECT_EQ(form()->TDBGrid1->column(5).caption, QStringLiteral("Vol./Sup.Rad."));
    EXPECT_EQ(form()->TDBGrid1->column(5).dataField, QStringLiteral("VOLUME"));
    EXPECT_EQ(form()->Label20->text(), QStringLiteral("1000"));

    // The row without thousandths is shown and adds nothing.
    enter(9);
    EXPECT_EQ(form()->TDBGrid1->caption(), QStringLiteral("Millesimi Portierato"));
    // The porter view also shows building 2's row, so it applies no building filter here.
    EXPECT_EQ(shown("CONDOMINO"), strings({ "high", "low", "none" }));
    EXPECT_EQ(visibleColumns(), kSevenColumns);
    EXPECT_EQ(form()->Label20->text(), QStringLiteral("1000"));
}

TEST_F(ViewsTest, GeneralViewPutsUnitsWithoutPositionFirst)
{
    const struct
    {
        const char *owner;
        const char *floor;
        // A null position is allowed, and these rows cover negative, zero, positive and null.
        QVariant riga;
    } rows[] = { { "one", "1", 1 }, { "ground", "T", -1 }, { "roof", "R", 0 }, { "cellar", "1S", -2 },
        { "nowhere", "S1", QVariant() } };
    for (const auto &r : rows)
        row(QStringLiteral("MILLESIMI"),
            { { QStringLiteral("CONDOMINO"), QString::fromLatin1(r.owner) },
                { QStringLiteral("PALAZ"), QStringLiteral("1") },
                { QStringLiteral("SCALA"), QStringLiteral("A") },
                { QStringLiteral("PIANO"), QString::fromLatin1(r.floor) },
                { QStringLiteral("RIGA"), r.riga } });
    row(QStringLiteral("MILLESIMI"),
        { { QStringLiteral("CONDOMINO"), QStringLiteral("other building") },
            { QStringLiteral("PALAZ"), QStringLiteral("2") },
            { QStringLiteral("SCALA"), QStringLiteral("A") }, { QStringLiteral("RIGA"), -2 } });
    enter(4);
    // The null position comes first, then -2, -1, 0, 1. The building-2 row comes last despite its
    // position of -2, because building is sorted before position.
    EXPECT_EQ(
        shown("CONDOMINO"), strings({ "nowhere", "cellar", "ground", "roof", "one", "other building" }));
    // No thousandths anywhere: nothing adds up.
    EXPECT_EQ(form()->Label20->text(), QStringLiteral("0"));
}

// --- The recipe over what the previous view left --------------------------------------------------

TEST_F(ViewsTest, ColumnsAndLabelsDoNotSurviveTheViewBefore)
{
    // A unit view's presentation with cell buttons, then the user table's eight columns.
    form()->TDBGrid1->setColumns(UnitViews::present(UnitViews::coefficients(), UnitViews::designedColumns()));
    // The stair view must drop the unit view's cell buttons and reset alignments: shares right,
    // building centred.
    enter(6);
    EXPECT_FALSE(form()->TDBGrid1->column(6).button);
    EXPECT_FALSE(form()->TDBGrid1->column(7).button);
    EXPECT_EQ(form()->TDBGrid1->column(6).alignment, DataGridColumn::Alignment::Right);
    EXPECT_EQ(form()->TDBGrid1->column(1).alignment, DataGridColumn::Alignment::Center);

    // With no table selected, view 10 hides the grid; each later view must show it again.
    VAR_GBL.tabella_selezionata.clear();
    enter(10);
    EXPECT_TRUE(form()->TDBGrid1->isHidden());
    for (int tab : { 4, 5, 8, 9 }) {
        enter(tab);
        EXPECT_FALSE(form()->TDBGrid1->isHidden()) << tab;
        EXPECT_EQ(visibleColumns().size(), 7) << tab;
        EXPECT_TRUE(form()->Label21->isHidden()) << tab;
        EXPECT_TRUE(form()->Label15->isHidden()) << tab;
        EXPECT_TRUE(form()->Label17->isHidden()) << tab;
        // Label19's caption must come back, whatever view 10 left in it.
        EXPECT_EQ(form()->Label19->text(), QStringLiteral("Tot. Mil.:")) << tab;
    }
    // Tabs outside the thousandths views are refused, and enter returns false.
    EXPECT_FALSE(ThousandthsViews::enter(*form(), 3));
    EXPECT_FALSE(ThousandthsViews::enter(*form(), 11));
}

// --- User table -----------------------------------------------------------------------------------

TEST_F(ViewsTest, UserTableViewWithoutATable)
{
    const QString caption = form()->TDBGrid1->caption();
    // The caption the form opens with, which the hidden grid is expected to keep.
    ASSERT_EQ(caption, QStringLiteral("Calcolo Superfici"));
    VAR_GBL.tabella_selezionata.clear();
    enter(10);
    EXPECT_TRUE(form()->TDBGrid1->isHidden());
    EXPECT_FALSE(form()->Label21->isHidden());
    EXPECT_EQ(form()->Label21->text(), QStringLiteral("(Nessuna Tabella Selezionata)"));
    // The hidden grid keeps the caption of the view left.
    EXPECT_EQ(form()->TDBGrid1->caption(), caption);
    EXPECT_EQ(totals(), (QStringList { "-", "-", "-", QStringLiteral("Tot. Mil.: 0") }));
    // Without a table, the user-table tools stay on while searching, recalculating and row
    // deletion stay off.
    for (const char *on : { "tArrotonda", "tCalcTab", "tCopiaMil", "tAzzera", "tSelTab" })
        EXPECT_TRUE(toolOn(on)) << on;
    for (const char *off : { "tTrova", "tRicalcola", "tCopia", "tCalcolaMil", "tEliminariga" })
        EXPECT_FALSE(toolOn(off)) << off;
    for (int i : { 0, 1, 2, 3, 5 })
        EXPECT_FALSE(form()->Command1[size_t(i)]->isEnabled()) << i;
    for (int i : { 6, 7, 8, 9, 10 })
        EXPECT_TRUE(form()->Command1[size_t(i)]->isEnabled()) << i;
    EXPECT_FALSE(form()->Command2->isEnabled());
}

TEST_F(ViewsTest, UserTableViewShowsTheSelectedTableInItsOwnOrder)
{
    const vb::DecimalSeparatorScope separator(u',');
    // The name contains spaces, so the SQL wraps it in brackets.
    const QString table = QStringLiteral("Scale e ascensore_2");
    {
        Database db = Database::open(project.path());
        db.exec(
            QStringLiteral("CREATE TABLE [%1] (CONDOMINO TEXT, PALAZ TEXT, SCALA TEXT, MQ DOUBLE, MILLESIMI "
                           "DOUBLE, PIANO TEXT, NOME_CONDO TEXT, INPUT DOUBLE, INTERNO INTEGER, RIGA DOUBLE)")
                .arg(table));
        // Shares are 250.25 + 249.75 + null + 500 = 1000; the null adds nothing.
        for (const auto &[owner, share] :
            { std::pair { "z", QVariant(250.25) }, std::pair { "a", QVariant(249.75) },
                std::pair { "m", QVariant() }, std::pair { "b", QVariant(500) } })
            db.insert(table,
                { { QStringLiteral("CONDOMINO"), QString::fromLatin1(owner) },
                    { QStringLiteral("MILLESIMI"), share } });
    }
    form(); // created before a table is chosen, as the program does
    VAR_GBL.tabella_selezionata = table;
    enter(10);
    EXPECT_FALSE(form()->TDBGrid1->isHidden());
    EXPECT_EQ(form()->TDBGrid1->caption(), table);
    EXPECT_EQ(form()->Label21->text(), table);
    // Rows appear in insertion order, not sorted by owner.
    EXPECT_EQ(shown("CONDOMINO"), strings({ "z", "a", "m", "b" }));
    EXPECT_EQ(visibleColumns(),
        strings({ "0 Condomino=CONDOMINO", "1 Pal.=PALAZ", "2 Scala=SCALA", "3 Piano=PIANO", "4 Int.=INTERNO",
            "5 Mq. / Mc. (virtuali)=MQ", "6 Input=INPUT", "7 Millesimi=MILLESIMI" }));
    EXPECT_EQ(form()->Label20->text(), QStringLiteral("1000"));
    EXPECT_TRUE(form()->TDBGrid1->allowUpdate());
    EXPECT_FALSE(form()->TDBGrid1->allowAddNew());

    // A weight typed into the grid goes to the table; the total waits for the next entry.
    auto *model = form()->TDBGrid1->model();
    // Column 7 is MILLESIMI; "750,25" is parsed under the ',' separator and stored as 750.25.
    ASSERT_TRUE(model->setData(model->index(0, 7), QStringLiteral("750,25"), Qt::EditRole));
    EXPECT_EQ(Database::open(project.path())
                  .query(QStringLiteral("SELECT MILLESIMI FROM [%1] WHERE CONDOMINO = 'z'").arg(table))
                  .value(0, 0)
                  .toDouble(),
        750.25);
    // Writing the cell does not recompute the total. Re-entering does: 750.25 + 249.75 + 500 =
    // 1500.
    EXPECT_EQ(form()->Label20->text(), QStringLiteral("1000"));
    enter(10);
    EXPECT_EQ(form()->Label20->text(), QStringLiteral("1500"));

    // Del on a row chosen by its selector deletes it from the table once the question is answered
    // Yes; no other view deletes rows.
    form()->TDBGrid1->selectRow(2);
    // Row 2 is "m". A Yes answer is queued before the key, so the question is answered at once.
    boxes.clear();
    boxes.answer(MsgResult::Yes);
    QTest::keyClick(form()->TDBGrid1, Qt::Key_Delete);
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Vuoi eliminare la riga:  ?"));
    EXPECT_EQ(Database::open(project.path()).table(table).recordCount(), 3);
    EXPECT_EQ(shown("CONDOMINO"), strings({ "z", "a", "b" }));
    // The general view is entered twice so its second read includes the "kept" row written in
    // between.
    enter(4);
    row(QStringLiteral("MILLESIMI"), { { QStringLiteral("CONDOMINO"), QStringLiteral("kept") } });
    enter(4);
    form()->TDBGrid1->selectRow(0);
    boxes.clear();
    QTest::keyClick(form()->TDBGrid1, Qt::Key_Delete);
    QCoreApplication::processEvents();
    // In the general view Del shows no question and the row remains.
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(Database::open(project.path()).table(QStringLiteral("MILLESIMI")).recordCount(), 1);
}

TEST_F(ViewsTest, UserTableWithANameThatCannotBeATableIsNotRead)
{
    form();
    // A name holding a closing bracket and a second statement.
    VAR_GBL.tabella_selezionata = QStringLiteral("MILLESIMI]; DROP TABLE [MILLESIMI");
    enter(10);
    // One message is shown, the grid stays hidden, the label returns to its no-table text, and
    // MILLESIMI still exists.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(form()->TDBGrid1->isHidden());
    EXPECT_EQ(form()->Label21->text(), QStringLiteral("(Nessuna Tabella Selezionata)"));
    EXPECT_TRUE(Database::open(project.path()).hasTable(QStringLiteral("MILLESIMI")));
}

} // namespace
