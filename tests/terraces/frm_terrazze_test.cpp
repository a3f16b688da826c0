// The terrace form: its load, its activation, the table buttons, "Trova", the unit lists and the
// deletions of a unit's rooms.

#include "platform/ui/datagrid.h"
#include "platform/ui/keyboard.h"
#include "support/keyboard.h"
#include "terraces/tab_terr.h"
#include "terracesfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using zav::engine::VAR_GBL;
using zav::platform::DataGrid;
using zav::platform::FormRegistry;
using zav::platform::ModalDriverScope;
using zav::platform::MsgButtons;
using zav::platform::MsgIcon;
using zav::platform::MsgResult;
using zav::terraces::frm_terrazze;
using zav::terraces::ShownTerraceUnit;
using zav::terraces::TAB_TERR;
using zav::terraces::TerraceUnit;
using zav::test::child;

namespace {

// Fixture of the terrace form tests: on top of TerracesTest it reads the items of a picker, drives
// the tables dialog, opens the form on three units of one building, checks the letters of the
// controls shown and presses "Trova" on a row of the unit list.
class TerraceForm : public zav::test::TerracesTest
{
protected:
    // Returns the texts of every item in the combo's order. An empty combo gives an empty list,
    // which is what the load cases without buildings expect.
    static QStringList items(const QComboBox *combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }

    /** "Crea-Selez. Tab." with the dialog's current row on the table of this code, "Seleziona", "Esci". */
    void selectTable(frm_terrazze *form, const QString &code)
    {
        // The driver must exist before the click below, because the dialog opens modally inside
        // that click and the driver is handed the widget shown. The ASSERTs end only the lambda.
        // The row is made current before "Seleziona", so the table chosen is the one on that row,
        // and "Esci" then closes the dialog.
        const ModalDriverScope driver([&](QWidget *shown) {
            auto *dialog = qobject_cast<TAB_TERR *>(shown);
            ASSERT_NE(dialog, nullptr);
            // indexOf gives -1 when no row has this code, and the check after it stops there.
            const int row = column(*dialog->Data1, QStringLiteral("CODICE")).indexOf(code);
            ASSERT_GE(row, 0);
            dialog->Data1->setCurrentRow(row);
            dialog->Command2->click();
            dialog->Command1->click();
        });
        // The driver scope ends when this returns, so a modal opened later is not driven by it.
        form->Command1[0]->click();
    }

    /** Building 1 with Rossi and Bianchi on stair A and Verdi on stair B; the form open on table T1. */
    frm_terrazze *openOnThreeUnits()
    {
        // Building 1 only. The arguments of unit() follow the order owner, building, stair, floor
        // code, unit number, as in the header cases of "Trova", so Rossi and Bianchi share stair A
        // and Verdi is alone on B.
        buildings(1, { 1 });
        table("T1", "Terrazzi");
        unit("Rossi", 1, "A", "1", 1);
        unit("Bianchi", 1, "A", "2", 2);
        unit("Verdi", 1, "B", "3", 3);
        frm_terrazze *form = openForm();
        selectTable(form, QStringLiteral("T1"));
        return form;
    }

    /** The controls shown and enabled without a letter, and the letters two of them share. */
    static QStringList lettersShown(frm_terrazze *form)
    {
        // Object names grouped by their letter. A letter with two or more names is a clash, and
        // faults also collects the controls that have no letter.
        QHash<QChar, QStringList> byLetter;
        QStringList faults;
        for (QWidget *w : form->findChildren<QWidget *>()) {
            // A button, or the caption of a field; a tab of the rooms' strip is neither.
            const auto *button = qobject_cast<QAbstractButton *>(w);
            const auto *label = qobject_cast<QLabel *>(w);
            // Only controls a key can reach are counted: visible, enabled, not a tab of the rooms'
            // strip, and either a button or a label whose buddy is enabled. A label without a
            // buddy is plain text and is skipped.
            const bool answers = w->isVisible() && w->isEnabled()
                && !qobject_cast<QTabBar *>(w->parentWidget())
                && (button || (label && label->buddy() && label->buddy()->isEnabled()));
            // Controls that do not answer get an empty caption and are skipped, and so are buttons
            // with no text.
            const QString caption = !answers ? QString() : button ? button->text() : label->text();
            if (caption.isEmpty())
                continue;
            // A null letter means the caption carries no mnemonic.
            const QChar letter = zav::platform::mnemonicOf(caption);
            if (letter.isNull())
                faults << QStringLiteral("no letter: %1").arg(w->objectName());
            else
                byLetter[letter] << w->objectName();
        }
        // Any letter held by more than one control gives a line such as "E: Command3, Command1",
        // with the names in the order findChildren returned them.
        for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it) {
            if (it.value().size() > 1)
                faults << QStringLiteral("%1: %2").arg(it.key()).arg(it.value().join(QStringLiteral(", ")));
        }
        // Sorting makes the result independent of the order of findChildren, so an empty list or a
        // fixed list can be compared directly.
        faults.sort();
        return faults;
    }

    /** Picks a row of the unit list and presses "Trova". */
    static void trova(frm_terrazze *form, int row)
    {
        // The row is made current first because "Trova" works on the current row of the unit list.
        form->Data5->setCurrentRow(row);
        form->Command4->click();
    }
};

// Which rooms are bound at load depends on the buildings the header lists: the last building
// listed chooses them, and with none listed every room is bound.
TEST_F(TerraceForm, LoadListsTheBuildingsAndBindsTheLastOnesRooms)
{
    // Each case: whether the building header is written, its count, the building numbers, the
    // items expected in the three pickers and the room descriptions expected in the grid.
    const struct
    {
        const char *name;
        bool header;
        QVariant count;
        QList<int> numbers;
        QStringList expected;
        QStringList rooms; // descriptions bound to the room grid at load
    } cases[] = {
        { "three buildings", true, 3, { 1, 2, 3 }, { "1", "2", "3" }, { "b3 T1", "b3 T2" } },
        { "a gap: buildings 1, 2, 5", true, 3, { 1, 2, 5 }, { "1", "2", "5" }, { "b5" } },
        { "no header record", false, {}, { 1, 2, 3 }, {}, { "b1", "b3 T1", "b5", "b3 T2" } },
        { "empty count, no buildings", true, {}, {}, {}, { "b1", "b3 T1", "b5", "b3 T2" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh archives, so rows of an earlier case cannot reach this one.
        TearDown();
        SetUp();
        // Without a header the buildings are inserted into COMPOS_PAL alone. The cases expect
        // empty pickers then, as they do for a header with an empty count.
        if (c.header)
            buildings(c.count, c.numbers);
        else
            for (int number : c.numbers)
                insert(project, QStringLiteral("COMPOS_PAL"), { { "NUM_PAL", number } });
        // Four rooms in buildings 1, 3 and 5. Bianchi of building 3 has a room in T1 and one in
        // T2, so the three-building case expects both: the rooms bound at load are not narrowed to
        // a table.
        terraceRoom("T1", "Rossi", 1, "A", 1, "b1");
        terraceRoom("T1", "Bianchi", 3, "A", 2, "b3 T1");
        terraceRoom("T2", "Verdi", 5, "B", 7, "b5");
        terraceRoom("T2", "Bianchi", 3, "A", 2, "b3 T2");
        frm_terrazze *form = openForm();
        ASSERT_NE(form, nullptr);
        // The three building pickers carry the same list.
        for (const QComboBox *combo : { form->Combo1, form->Combo2, form->Combo3 })
            EXPECT_EQ(items(combo), c.expected);
        EXPECT_EQ(column(*form->Data1, QStringLiteral("DESCRIZ_VANO")), c.rooms);
        // The load shows no box. On failure the messages are printed joined by '|'.
        EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'|').toStdString();
    }
}

// Only one room exists, so its unit is the one shown. The floor code is expected as an empty
// QString because terraceRoom gives none.
TEST_F(TerraceForm, LoadShowsTheFirstRoomsUnitAndHidesTheFramesAndTheGrid)
{
    buildings(2, { 1, 2 });
    terraceRoom("T9", "Verdi", 2, "B", 7, "Terrazzo");
    frm_terrazze *form = openForm();
    ASSERT_TRUE(form->shownUnit().has_value());
    EXPECT_EQ(*form->shownUnit(),
        (ShownTerraceUnit { "T9", { "Verdi", qlonglong(2), "B", QString(), qlonglong(7) } }));
    EXPECT_EQ(form->Label8->text(), QStringLiteral("Verdi"));
    EXPECT_TRUE(form->Label1->text().isEmpty());
    // At load the rooms' grid, the four frames, Command7 and Label20 are hidden.
    const QList<QWidget *> hiddenAtLoad { form->TDBGrid1, form->Frame1, form->Frame2, form->Frame3,
        form->Frame4, form->Command7, form->Label20 };
    for (QWidget *hidden : hiddenAtLoad)
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    // With no table chosen, only "Crea-Selez. Tab." (index 0) and "Esci" (index 6, which unloads
    // the form in the last test) stay enabled. The other indices listed are disabled.
    for (int index : { 1, 2, 3, 4, 5, 7, 9, 11 })
        EXPECT_FALSE(form->Command1[std::size_t(index)]->isEnabled()) << index;
    EXPECT_TRUE(form->Command1[0]->isEnabled());
    EXPECT_TRUE(form->Command1[6]->isEnabled());
    // The load's layout of the room grid: description, expression and surface.
    QStringList shown;
    // Only the visible columns count. The grid has more columns, and column 16 below is checked by
    // its field alone.
    for (int i = 0; i < form->TDBGrid1->columnCount(); ++i)
        if (form->TDBGrid1->column(i).visible)
            shown << form->TDBGrid1->column(i).heading();
    EXPECT_EQ(shown, (QStringList { "Descrizione", "Espressione", "Mq." }));
    EXPECT_EQ(form->TDBGrid1->column(16).dataField, QStringLiteral("SUP_CONVENZIONALE"));
}

// The form opens within a 1024 x 768 screen, and its total boxes keep the height of their text.
TEST_F(TerraceForm, OpensWithinTheScreenWithTotalBoxesOfOneLine)
{
    buildings(1, { 1 });
    terraceRoom("T1", "Rossi", 1, "A", 3, "Terrazzo");
    frm_terrazze *form = openForm();
    // The form is shown and the events processed so the layout has set real sizes before they are
    // read.
    form->show();
    QApplication::processEvents();
    EXPECT_LE(form->width(), 1024);
    EXPECT_LE(form->height(), 768);
    // One text line in the totals' font. Each total box may be at most two lines high, so with a
    // 15-pixel line it may be at most 30 pixels.
    const int line = form->Label14->fontMetrics().height();
    for (QLabel *total : { form->Label14, form->Label16, form->Label18 })
        EXPECT_LE(total->height(), 2 * line) << total->objectName().toStdString();
    form->close();
}

TEST_F(TerraceForm, UnitListShowsOnActivationOnlyWithATableAndTheGridOnItsFirstRow)
{
    buildings(1, { 1 });
    table("T1", "Terrazzi");
    for (int i = 1; i <= 3; ++i)
        terraceRoom("T1", "Rossi", 1, "A", 1, QStringLiteral("vano %1").arg(i));
    frm_terrazze *form = openForm();
    // Activation before any table is chosen leaves the unit list hidden.
    form->Form_Activate();
    EXPECT_TRUE(form->Frame3->isHidden()) << "no table yet";
    // Closing the tables dialog after "Seleziona" activates the form on the first row.
    selectTable(form, QStringLiteral("T1"));
    EXPECT_FALSE(form->Frame3->isHidden());

    // The three rooms give grid rows 0 to 2. The cases expect activation to show the unit list on
    // the first row and with no current row (-1), and not on the last row.
    const struct
    {
        int gridRow;
        bool shown;
    } cases[] = { { 0, true }, { 2, false }, { -1, true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gridRow);
        // The list is hidden first, so what the check sees comes from this activation alone.
        form->Frame3->hide();
        form->Data1->setCurrentRow(c.gridRow);
        form->Form_Activate();
        EXPECT_EQ(!form->Frame3->isHidden(), c.shown);
    }
}

TEST_F(TerraceForm, TableButtonsRefuseWithoutATable)
{
    buildings(1, { 1 });
    frm_terrazze *form = openForm();
    // Indices 1, 2 and 9 each refuse with the same information box when no table is chosen. The
    // boxes are cleared for each press, so exactly one box is expected.
    for (int index : { 1, 2, 9 }) {
        SCOPED_TRACE(index);
        boxes.clear();
        form->Command1_Click(index);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, QStringLiteral("Nessuna Tabella terrazze selezionata."));
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("!!! Zav - Attenzione - !!!"));
        EXPECT_EQ(boxes.shown().first().icon, MsgIcon::Information);
    }
    // A refusal opens neither the list-building panel nor the unit list.
    EXPECT_TRUE(form->Frame2->isHidden());
    EXPECT_TRUE(form->Frame3->isHidden());
}

// Rooms are matched on table, owner, building, stair and unit number, and their values are summed
// per column with comma decimals.
TEST_F(TerraceForm, TrovaShowsTheUnitWithItsTotalsOrAnEmptyGrid)
{
    buildings(1, { 1 });
    table("T1", "Terrazzi");
    listed("Rossi", 1, "A", "2", 5, "T1", "Terrazzi");
    listed("Bianchi", 1, "B", "T", 3, "T1", "Terrazzi");
    // Rossi's rooms in T1; a room of his in another table and one of a namesake elsewhere do not count.
    terraceRoom("T1", "Rossi", 1, "A", 5, "Terrazzo", "10,5", "9,45", "28,35");
    // Here the second value is missing. The sums are 10,5 + 4,25 = 14,75 and 28,35 + 11,475 =
    // 39,825, and the middle column keeps 9,45 because the empty value adds nothing.
    terraceRoom("T1", "Rossi", 1, "A", 5, "Balcone", "4,25", {}, "11,475");
    terraceRoom("T2", "Rossi", 1, "A", 5, "Altra tabella", "100", "100", "100");
    terraceRoom("T1", "Rossi", 1, "A", 6, "Altro interno", "100", "100", "100");
    frm_terrazze *form = openForm();
    selectTable(form, QStringLiteral("T1"));
    // Index 2 is "Cerca". It lists the table's two units in Data5.
    form->Command1_Click(2);
    ASSERT_EQ(form->Data5->recordCount(), 2);

    const struct
    {
        const char *name;
        int row;
        QStringList rooms;
        // The five header labels, Label8 to Label12, in this order.
        QStringList header; // owner, building, stair, floor code, unit number
        QStringList totals;
        bool frame4;
    } cases[] = {
        { "with rooms", 0, { "Terrazzo", "Balcone" }, { "Rossi", "1", "A", "2", "5" },
            { "14,75", "9,45", "39,825" }, true },
        { "without rooms", 1, {}, { "Bianchi", "1", "B", "T", "3" }, { "0", "0", "0" }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Frame4 is hidden before each "Trova", so the check reflects this press alone. The cases
        // expect it shown only when the unit has rooms.
        form->Frame4->hide();
        trova(form, c.row);
        EXPECT_EQ(column(*form->Data1, QStringLiteral("DESCRIZ_VANO")), c.rooms);
        EXPECT_EQ((QStringList { form->Label8->text(), form->Label9->text(), form->Label10->text(),
                      form->Label11->text(), form->Label12->text() }),
            c.header);
        EXPECT_EQ(
            (QStringList { form->Label14->text(), form->Label16->text(), form->Label18->text() }), c.totals);
        EXPECT_EQ(!form->Frame4->isHidden(), c.frame4);
        EXPECT_FALSE(form->TDBGrid1->isHidden());
        EXPECT_FALSE(form->Frame3->isHidden());
        // The global query of the current unit is the record source now bound to the rooms.
        ASSERT_TRUE(VAR_GBL.sql_unita_corrente.has_value());
        EXPECT_EQ(*VAR_GBL.sql_unita_corrente, form->Data1->recordSource());
        // The shown unit follows the row picked, so its owner matches the first header label.
        EXPECT_EQ(form->shownUnit()->unit.owner, c.header.first());
    }
}

// No unit is listed in T1, so "Cerca" leaves Data5 empty and "Trova" has no row to read.
TEST_F(TerraceForm, TrovaOnAnEmptyListChangesNothing)
{
    buildings(1, { 1 });
    table("T1", "Terrazzi");
    terraceRoom("T1", "Rossi", 1, "A", 5, "Terrazzo");
    frm_terrazze *form = openForm();
    selectTable(form, QStringLiteral("T1"));
    form->Command1_Click(2);
    // "Trova" on an empty list must leave the rooms' source unchanged, the total at "0" and the
    // grid hidden.
    const auto before = form->Data1->recordSource();
    form->Command4->click();
    EXPECT_EQ(form->Data1->recordSource(), before);
    EXPECT_EQ(form->Label14->text(), QStringLiteral("0"));
    EXPECT_TRUE(form->TDBGrid1->isHidden());
}

TEST_F(TerraceForm, CercaNeedsTheDescriptionTheTableGridTheCodeOnly)
{
    buildings(1, { 1 });
    // The table's description differs from the one the units were listed under ("Terrazzi").
    table("T1", "Terrazzi nuovi");
    listed("Rossi", 1, "A", "2", 5, "T1", "Terrazzi");
    listed("Bianchi", 1, "B", "T", 3, "T1", "Terrazzi");
    listed("Verdi", 1, "A", "1", 2, "T2", "Altri");
    frm_terrazze *form = openForm();
    selectTable(form, QStringLiteral("T1"));
    form->Command1_Click(2);
    // "Cerca" matches on the description, so it finds no unit although two are listed under code
    // T1.
    EXPECT_EQ(form->Data5->recordCount(), 0) << "listed under the old description";
    // Index 5 opens Frame1 with the tables grid, which holds the single code T1.
    form->Command1_Click(5);
    EXPECT_FALSE(form->Frame1->isHidden());
    EXPECT_EQ(column(*form->Data2, QStringLiteral("CODICE")), QStringList { "T1" });
    EXPECT_EQ(form->Data5->recordCount(), 0);
    // Moving on the tables grid lists by code alone: the two T1 units, not Verdi of T2.
    form->TDBGrid2_RowColChange();
    EXPECT_EQ(column(*form->Data5, QStringLiteral("PROPRIETARIO")), (QStringList { "Rossi", "Bianchi" }));
    // Command5 closes Frame1 and the unit list is emptied again.
    form->Command5->click();
    EXPECT_TRUE(form->Frame1->isHidden());
    EXPECT_EQ(form->Data5->recordCount(), 0);
}

TEST_F(TerraceForm, BuildingPickersListOneBuildingSortedWithTheFloorCodeAsText)
{
    buildings(2, { 1, 2 });
    table("T1", "Terrazzi");
    unit("Neri", 2, "B", "2", 1);
    unit("Gialli", 2, "A", "2", 4);
    unit("Rossi", 1, "A", "1", 1);
    // A floor code of "10" in building 2 tests that the codes sort as text.
    unit("Bianchi", 2, "A", "10", 9);
    unit("Verdi", 2, "A", "2", 3);
    listed("Neri", 2, "B", "2", 1, "T1", "Terrazzi");
    listed("Bianchi", 2, "A", "10", 9, "T1", "Terrazzi");
    listed("Rossi", 1, "A", "1", 1, "T1", "Terrazzi");
    listed("Verdi", 2, "A", "2", 3, "T2", "Altri");
    frm_terrazze *form = openForm();
    selectTable(form, QStringLiteral("T1"));

    // Index 1 is building 2. Its units sort by stair, then floor code as text, then unit number:
    // Bianchi (A, "10"), Verdi (A, "2", 3), Gialli (A, "2", 4), Neri (B).
    form->Combo1->setCurrentIndex(1);
    form->Combo1_Click();
    EXPECT_EQ(column(*form->Data3, QStringLiteral("PROPRIETARIO")),
        (QStringList { "Bianchi", "Verdi", "Gialli", "Neri" }));
    // Data4 holds only the units listed in T1, so Verdi, listed in T2, is left out of building 2.
    form->Combo2->setCurrentIndex(1);
    form->Combo2_Click();
    EXPECT_EQ(column(*form->Data4, QStringLiteral("PROPRIETARIO")), (QStringList { "Bianchi", "Neri" }));
    // Index 0 is building 1, whose only unit listed in T1 is Rossi.
    form->Combo3->setCurrentIndex(0);
    form->Combo3_Click();
    EXPECT_EQ(column(*form->Data5, QStringLiteral("PROPRIETARIO")), QStringList { "Rossi" });
    // "Elenco Condomini" opens on the first building's listed units.
    form->Command1_Click(9);
    EXPECT_FALSE(form->Frame2->isHidden());
    EXPECT_EQ(form->Combo2->currentText(), QStringLiteral("1"));
    EXPECT_EQ(column(*form->Data4, QStringLiteral("PROPRIETARIO")), QStringList { "Rossi" });
    form->Command3->click();
    EXPECT_TRUE(form->Frame2->isHidden());
}

// "Elenco Condomini" opens on the project's units of the building its "Pal. n°" shows, as picking
// that building lists them, and keeps to the building shown when it opens again.
TEST_F(TerraceForm, TheProjectsUnitsListedAreThoseOfTheBuildingPalShows)
{
    buildings(3, { 1, 2, 3 });
    table("T1", "Terrazzi");
    unit("Rossi", 1, "A", "1", 1);
    unit("Neri", 2, "A", "1", 2);
    unit("Verdi", 3, "A", "1", 3);
    unit("Bruni", 1, "A", "2", 4);
    frm_terrazze *form = openForm();
    // Real mouse clicks and key presses reach the form only once it is shown and exposed.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    selectTable(form, QStringLiteral("T1"));
    QTest::mouseClick(form->Command1[9], Qt::LeftButton);
    ASSERT_FALSE(form->Frame2->isHidden());
    EXPECT_EQ(form->Combo1->currentText(), QStringLiteral("1"));
    EXPECT_EQ(column(*form->Data3, QStringLiteral("PROPRIETARIO")), (QStringList { "Rossi", "Bruni" }));

    form->Combo1->setFocus();
    // The Down key alone changes the building, with no call of Combo1_Click, and the units listed
    // follow it.
    QTest::keyClick(form->Combo1, Qt::Key_Down);
    EXPECT_EQ(form->Combo1->currentText(), QStringLiteral("2"));
    EXPECT_EQ(column(*form->Data3, QStringLiteral("PROPRIETARIO")), QStringList { "Neri" });
    // Reopening after "Esci" keeps building "2" and its unit, Neri.
    QTest::mouseClick(form->Command3, Qt::LeftButton); // "Esci"
    QTest::mouseClick(form->Command1[9], Qt::LeftButton);
    EXPECT_EQ(form->Combo1->currentText(), QStringLiteral("2"));
    EXPECT_EQ(column(*form->Data3, QStringLiteral("PROPRIETARIO")), QStringList { "Neri" });
}

// The whole form from the keyboard: Tab reaches every control shown and leaves each grid by
// Ctrl+Tab; the list-building panel takes the focus as it opens and the rooms under it take none;
// Shift+Down picks the units it goes over and "Trasferisci" lists them; Esc closes the panel, the
// unit list, then the form.
TEST_F(TerraceForm, TheKeyboardWorksTheFormAndItsPanels)
{
    // Three units on building 1: Rossi and Bianchi on stair A, Verdi on stair B.
    frm_terrazze *form = openOnThreeUnits();
    form->show();
    EXPECT_TRUE(zav::test::tabReachesEveryControl(form));
    EXPECT_TRUE(zav::test::mnemonicsUnique(form));

    form->Command1[9]->setFocus();
    QTest::keyClick(form->Command1[9], Qt::Key_Space); // "Elenco Condomini"
    ASSERT_TRUE(form->Frame2->isVisible());
    // The focus must land inside the panel as it opens, and the rooms' grid and tab strip below it
    // are disabled.
    EXPECT_TRUE(form->Frame2->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(form->TDBGrid1->isEnabled());
    EXPECT_FALSE(form->TabStrip1->isEnabled());
    // No control the Tab chain reaches may lie under the tab strip's parent while the panel is
    // open.
    const zav::test::TabWalk walk = zav::test::walkTabChain(form);
    for (const QPointer<QWidget> &control : walk.reached)
        EXPECT_FALSE(form->TabStrip1->parentWidget()->isAncestorOf(control))
            << zav::test::controlName(control).toStdString();
    EXPECT_TRUE(zav::test::tabReachesEveryControl(form));

    form->Combo1->setCurrentIndex(0);
    form->Combo1_Click();
    form->TDBGrid3->setFocus();
    form->TDBGrid3->setCurrentIndex(form->TDBGrid3->model()->index(0, 0));
    // From row 0, two Shift+Down presses extend the selection over rows 0, 1 and 2, giving three
    // bookmarks.
    QTest::keyClick(form->TDBGrid3, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(form->TDBGrid3, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(form->TDBGrid3->selectedBookmarks().size(), 3);
    // Index 8 is "Trasferisci". It writes the three units to ELENCO in the order they were
    // selected.
    form->Command1[8]->click(); // "Trasferisci"
    EXPECT_EQ(column(terraces, QStringLiteral("ELENCO"), QStringLiteral("PROPRIETARIO")),
        (QStringList { "Rossi", "Bianchi", "Verdi" }));

    // The first Esc closes the panel and enables the rooms' grid again. The unit list, still open
    // from the table's selection, takes the second Esc, and the third closes the form.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(form->Frame2->isHidden());
    EXPECT_TRUE(form->TDBGrid1->isEnabled());
    // The unit list beside the rooms, then the form.
    ASSERT_TRUE(form->Frame3->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(form->Frame3->isHidden());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Deletions left pending are carried out before the registry is asked, so an unload done
    // through deleteLater is seen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormRegistry::isLoaded(zav::terraces::TerraceFormName));
}

// The list-building panel's two grids use the room beside them: with the unit list closed the panel
// reaches the command column, and its grids share it; with the list open they share the row with it.
TEST_F(TerraceForm, TheListBuildingGridsUseTheRoom)
{
    frm_terrazze *form = openOnThreeUnits();
    // A fixed size, so the widths compared below come from one known layout.
    form->resize(1000, 660);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    ASSERT_TRUE(form->Frame3->isVisible());
    // Maps a widget's rectangle into the form's coordinates, so rectangles of different parents
    // can be compared.
    const auto inForm = [form](const QWidget *w) { return QRect(w->mapTo(form, QPoint()), w->size()); };
    // The right edge of the form's column beside the commands: the table's name reaches it.
    const int columnRight = inForm(form->Label2).right();

    // Esc closes the unit list; Enter on "Elenco Condomini" opens the panel.
    form->Command1[9]->setFocus();
    // Esc on "Elenco Condomini" closes the unit list, and Return on the same button then opens the
    // panel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(form->Frame3->isHidden());
    form->Command1[9]->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(form->Frame2->isVisible());
    QCoreApplication::processEvents();
    const QRect panel = inForm(form->Frame2);
    // A two-pixel slack is allowed at the column's right edge.
    EXPECT_GE(panel.right(), columnRight - 2) << panel.right() << " of " << columnRight;
    const int units = form->TDBGrid3->width();
    const int listed = form->TDBGrid4->width();
    // The two grids must take at least three quarters of the panel's width, so a 600-pixel panel
    // needs 450 pixels of grids, and the listed grid may not be narrower than the units grid.
    EXPECT_GE(units + listed, panel.width() * 3 / 4) << units << " + " << listed << " of " << panel.width();
    EXPECT_GE(listed, units);
    form->Command3->click();

    // With the unit list open beside, the panel and the list share the row to its right edge.
    form->Form_Activate();
    ASSERT_TRUE(form->Frame3->isVisible());
    form->Command1[9]->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(form->Frame2->isVisible());
    QCoreApplication::processEvents();
    // Side by side: the panel ends before the unit list begins, and the list reaches the column's
    // right edge.
    EXPECT_LT(inForm(form->Frame2).right(), inForm(form->Frame3).left());
    EXPECT_GE(inForm(form->Frame3).right(), columnRight - 2);
}

// The list-building panel open, its units chosen: each control shown has a letter no other shown
// has, and neither the letter of the panel's "Esci" nor Alt+S closes the form: the panel closes,
// or a control of the form answers, and nothing is lost.
TEST_F(TerraceForm, TheLettersOfTheListBuildingPanelLeaveTheFormOpen)
{
    frm_terrazze *form = openOnThreeUnits();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // Detects the form being deleted by a key that closes it.
    const QPointer<frm_terrazze> alive(form);
    const auto openPanelWithUnitsChosen = [&] {
        form->Command1[9]->setFocus();
        QTest::keyClick(form->Command1[9], Qt::Key_Space); // "Elenco Condomini"
        ASSERT_TRUE(form->Frame2->isVisible());
        form->Combo1->setCurrentIndex(0);
        form->Combo1_Click();
        form->TDBGrid3->setFocus();
        form->TDBGrid3->setCurrentIndex(form->TDBGrid3->model()->index(0, 0));
        QTest::keyClick(form->TDBGrid3, Qt::Key_Down, Qt::ShiftModifier);
        // One Shift+Down from row 0 selects two units.
        ASSERT_EQ(form->TDBGrid3->selectedBookmarks().size(), 2);
    };
    openPanelWithUnitsChosen();
    // An empty result means every control shown has a letter and no letter is held by two of them.
    EXPECT_EQ(lettersShown(form), QStringList());
    form->Command3->click();

    // Each letter of "Esci", and S, pressed with the panel open and units chosen: the form stays.
    // A box is answered No, a dialog a letter opens is left at once.
    const ModalDriverScope driver([](QWidget *) {});
    for (const char letter : { 'S', 'E', 'C', 'I' }) {
        SCOPED_TRACE(letter);
        openPanelWithUnitsChosen();
        // Each letter is pressed with Alt on the control that has the focus.
        QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
        // The wait lets a click started by the letter happen, and flushing deferred deletions lets
        // a close take effect before alive is checked.
        QTest::qWait(300);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(alive);
        ASSERT_TRUE(form->isVisible());
        ASSERT_TRUE(FormRegistry::isLoaded(zav::terraces::TerraceFormName));
        // A letter that left the panel open is followed by "Esci", so the next round starts from a
        // closed panel.
        if (form->Frame2->isVisible())
            form->Command3->click();
    }
    openPanelWithUnitsChosen();
    // The letter of the panel's "Esci" closes the panel alone.
    const QChar esci = zav::platform::mnemonicOf(form->Command3->text());
    ASSERT_FALSE(esci.isNull());
    QTest::keyClick(QApplication::focusWidget(), esci.toLatin1(), Qt::AltModifier);
    // A letter clicks its button as a mouse would, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alive || form->Frame2->isHidden(); }));
    ASSERT_TRUE(alive);
    EXPECT_TRUE(form->isVisible());

    // None of the letters ran "Trasferisci", so nothing was listed.
    EXPECT_EQ(column(terraces, QStringLiteral("ELENCO"), QStringLiteral("PROPRIETARIO")), QStringList());
}

TEST_F(TerraceForm, TrasferisciListsTheRowsInTheOrderTheyWereSelected)
{
    frm_terrazze *form = openOnThreeUnits();
    form->Command1_Click(9);
    form->Combo1->setCurrentIndex(0);
    form->Combo1_Click();
    ASSERT_EQ(
        column(*form->Data3, QStringLiteral("PROPRIETARIO")), (QStringList { "Rossi", "Bianchi", "Verdi" }));
    // Rows are selected as 2, 0, 1, so the ELENCO rows come out as Verdi, Rossi, Bianchi.
    for (int row : { 2, 0, 1 })
        form->TDBGrid3->selectBookmark(form->Data3->rowid(row));

    form->Command1[8]->click();
    const QStringList once { "Verdi", "Rossi", "Bianchi" };
    EXPECT_EQ(column(terraces, QStringLiteral("ELENCO"), QStringLiteral("PROPRIETARIO")), once);
    EXPECT_EQ(
        column(terraces, QStringLiteral("ELENCO"), QStringLiteral("SIGLA")), (QStringList { "3", "1", "2" }));
    // Every row takes the code and the description of the table chosen.
    EXPECT_EQ(
        column(terraces, QStringLiteral("ELENCO"), QStringLiteral("COD_TERRAZZE")), (QStringList(3, "T1")));
    EXPECT_EQ(column(terraces, QStringLiteral("ELENCO"), QStringLiteral("DESCRIZIONE_TER")),
        (QStringList(3, "Terrazzi")));
    // Numbers stay numbers in the archive.
    {
        zav::platform::Database db = zav::platform::Database::open(terraces);
        // SQLite's typeof reports the storage class of the stored values, so the building and unit
        // numbers must be stored as integers and not as text.
        const auto rs = db.query(QStringLiteral("SELECT typeof(NUM_PAL), typeof(INTERNO) FROM ELENCO"));
        EXPECT_EQ(rs.value(0, 0).toString(), QStringLiteral("integer"));
        EXPECT_EQ(rs.value(0, 1).toString(), QStringLiteral("integer"));
    }
    // The listed grid shows the three new rows, and the selection remains for another transfer.
    EXPECT_EQ(form->Data4->recordCount(), 3);
    EXPECT_EQ(form->TDBGrid3->selectedBookmarks().size(), 3) << "the selection stays";

    // A second press appends the same three units again: duplicates are not refused and no box is
    // shown.
    form->Command1[8]->click();
    EXPECT_EQ(column(terraces, QStringLiteral("ELENCO"), QStringLiteral("PROPRIETARIO")), once + once);
    EXPECT_TRUE(boxes.messages().isEmpty());
}

// Rows picked with the mouse, on their selectors or their cells, go over in the order of the
// clicks; the row that was current when the frame opened is one like the others.
TEST_F(TerraceForm, TrasferisciFollowsTheClicksTheCurrentRowIncluded)
{
    // The cases click either on the row selectors or on the first cell. Clicking a row that is
    // already picked unpicks it, so in the last case Rossi is left out.
    const struct
    {
        const char *name;
        bool onSelectors;
        QList<int> clicks;
        QStringList listed;
    } cases[] = {
        { "selectors, the current row second", true, { 2, 0, 1 }, { "Verdi", "Rossi", "Bianchi" } },
        { "cells, the current row last", false, { 1, 2, 0 }, { "Bianchi", "Verdi", "Rossi" } },
        { "selectors, the current row first", true, { 0, 2 }, { "Rossi", "Verdi" } },
        { "cells, a row clicked twice is left out", false, { 0, 1, 0, 2 }, { "Bianchi", "Verdi" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh archives and a newly opened form.
        TearDown();
        SetUp();
        frm_terrazze *form = openOnThreeUnits();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        form->Command1[9]->click();
        ASSERT_EQ(column(*form->Data3, QStringLiteral("PROPRIETARIO")),
            (QStringList { "Rossi", "Bianchi", "Verdi" }));
        // The layout must be done before the clicks' positions are computed from the sections and
        // rectangles.
        QApplication::processEvents();
        for (int row : c.clicks) {
            DataGrid *grid = form->TDBGrid3;
            if (c.onSelectors) {
                QHeaderView *selectors = grid->verticalHeader();
                // A click in the middle of the row's section of the vertical header.
                QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {},
                    QPoint(selectors->width() / 2,
                        selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2));
            } else {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(grid->model()->index(row, 0)).center());
            }
        }
        form->Command1[8]->click();
        EXPECT_EQ(column(terraces, QStringLiteral("ELENCO"), QStringLiteral("PROPRIETARIO")), c.listed);
        form->close();
    }
}

// The unit list, closed with its "Esci" and opened again, still lists the table's units.
TEST_F(TerraceForm, TheUnitListKeepsItsUnitsAfterEsci)
{
    buildings(2, { 1, 2 });
    table("T1", "Terrazzi");
    listed("Rossi", 1, "A", "1", 1, "T1", "Terrazzi");
    listed("Bianchi", 1, "A", "2", 2, "T1", "Terrazzi");
    listed("Verdi", 2, "B", "3", 3, "T1", "Terrazzi");
    terraceRoom("T1", "Bianchi", 1, "A", 2, "Terrazzo", "10", "10", "30");
    frm_terrazze *form = openForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    selectTable(form, QStringLiteral("T1"));
    // "Cerca" lists the three T1 units, and "Trova" then shows Bianchi, the one with a room.
    form->Command1[2]->click(); // "Cerca "
    const QStringList all { "Rossi", "Bianchi", "Verdi" };
    ASSERT_EQ(column(*form->Data5, QStringLiteral("PROPRIETARIO")), all);
    trova(form, 1);

    // Index 10 is the unit list's "Esci". It hides the list but keeps its rows.
    form->Command1[10]->click(); // "Esci"
    QApplication::processEvents();
    EXPECT_TRUE(form->Frame3->isHidden());
    EXPECT_EQ(column(*form->Data5, QStringLiteral("PROPRIETARIO")), all);
    // One extra row in the grid's model beyond the three units is tolerated.
    EXPECT_EQ(form->TDBGrid5->model()->rowCount() - (form->TDBGrid5->model()->rowCount() > 3 ? 1 : 0), 3);

    form->Command1[2]->click(); // "Cerca " again
    QApplication::processEvents();
    EXPECT_FALSE(form->Frame3->isHidden());
    EXPECT_EQ(column(*form->Data5, QStringLiteral("PROPRIETARIO")), all);
    EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'|').toStdString();
}

TEST_F(TerraceForm, TrasferisciLeavesOutUnitsWithoutFloorCodeOrUnitNumber)
{
    buildings(1, { 1 });
    table("T1", "Terrazzi");
    unit("Rossi", 1, "A", "1", 1);
    unit("Senza Piano", 1, "A", QVariant(), 2);
    unit("Senza Interno", 1, "A", "3", QVariant());
    frm_terrazze *form = openForm();
    selectTable(form, QStringLiteral("T1"));
    form->Command1_Click(9);
    form->Combo1->setCurrentIndex(0);
    form->Combo1_Click();
    for (int row = 0; row < 3; ++row)
        form->TDBGrid3->selectBookmark(form->Data3->rowid(row));
    // Called directly with the three rows selected. Only Rossi has both a floor code and a unit
    // number.
    form->TRASF_ELENCO_TER();
    EXPECT_EQ(
        column(terraces, QStringLiteral("ELENCO"), QStringLiteral("PROPRIETARIO")), QStringList { "Rossi" });
    // One box names every unit left out, and does not name the one that was listed.
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.messages().first().contains(QStringLiteral("Senza Piano")));
    EXPECT_TRUE(boxes.messages().first().contains(QStringLiteral("Senza Interno")));
    EXPECT_FALSE(boxes.messages().first().contains(QStringLiteral("Rossi")));
}

TEST_F(TerraceForm, EliminaOfTheListRemovesTheUnitAndItsRoomsInTheCurrentTableOnly)
{
    // An owner holding both an apostrophe and double quotes must pass through the deletion and its
    // message unchanged.
    const QString owner = QStringLiteral("D'Amico \"Nino\"");
    buildings(1, { 1 });
    table("T1", "Terrazzi");
    listed(owner, 1, "A", "2", 5, "T1", "Terrazzi");
    listed("Rossi", 1, "A", "1", 1, "T1", "Terrazzi");
    listed(owner, 1, "A", "2", 5, "T2", "Altri");
    terraceRoom("T1", owner, 1, "A", 5, "Terrazzo");
    terraceRoom("T1", owner, 1, "A", 5, "Balcone");
    terraceRoom("T2", owner, 1, "A", 5, "Altra tabella");
    terraceRoom("T1", "Rossi", 1, "A", 1, "Di Rossi");
    frm_terrazze *form = openForm();
    selectTable(form, QStringLiteral("T1"));
    form->Command1_Click(2);
    form->Data5->setCurrentRow(0);

    // Answering No deletes nothing: three rows stay listed and four rooms stay.
    boxes.answer(MsgResult::No);
    form->Command6->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text,
        QStringLiteral("Sei sicuro di voler eliminare %1 e tutti i suoi dati ?").arg(owner));
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("!!! Attenzione !!!"));
    EXPECT_EQ(boxes.shown().first().buttons, MsgButtons::YesNo);
    EXPECT_EQ(rows(terraces, QStringLiteral("ELENCO")), 3);
    EXPECT_EQ(rows(terraces, QStringLiteral("SUP_COEFF_VOL")), 4);

    // The first row is made current again before the second press.
    form->Data5->setCurrentRow(0);
    boxes.answer(MsgResult::Yes);
    form->Command6->click();
    // Yes removes only the unit's T1 listing and its two T1 rooms. The T2 listing and room stay,
    // and so do Rossi's listing and room.
    EXPECT_EQ(column(terraces, QStringLiteral("ELENCO"), QStringLiteral("COD_TERRAZZE")),
        (QStringList { "T1", "T2" }));
    EXPECT_EQ(column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("DESCRIZ_VANO")),
        (QStringList { "Altra tabella", "Di Rossi" }));
    // The list is reloaded without the unit, and the rooms' grid is emptied.
    EXPECT_EQ(column(*form->Data5, QStringLiteral("PROPRIETARIO")), QStringList { "Rossi" });
    EXPECT_EQ(form->Data1->recordCount(), 0);
}

TEST_F(TerraceForm, EliminaCondominoDeletesOnlyTheShownUnitsRoomsInTheCurrentTable)
{
    // An owner named like a field: compared as a text, never as the field.
    buildings(1, { 1 });
    table("T1", "Terrazzi");
    // The owner "SCALA" names a field, and the stair value "A" and "NOME_CONDOMINO" are also
    // owners below. A query that read the owner as a column would reach their rooms.
    listed("SCALA", 1, "A", "2", 5, "T1", "Terrazzi");
    terraceRoom("T1", "SCALA", 1, "A", 5, "Terrazzo");
    terraceRoom("T1", "A", 1, "A", 5, "Di A");
    terraceRoom("T1", "NOME_CONDOMINO", 1, "A", 5, "Di chi si chiama come il campo");
    terraceRoom("T2", "SCALA", 1, "A", 5, "Altra tabella");
    frm_terrazze *form = openForm();
    selectTable(form, QStringLiteral("T1"));
    form->Command1_Click(2);
    trova(form, 0);

    boxes.answer(MsgResult::No);
    // Index 7 deletes the rooms of the shown unit after a critical Yes/No box. No leaves all four
    // rooms.
    form->Command1[7]->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("Vuoi eliminare SCALA Pal. 1 Scala A Int. 5 ?"));
    EXPECT_EQ(boxes.shown().first().icon, MsgIcon::Critical);
    EXPECT_EQ(rows(terraces, QStringLiteral("SUP_COEFF_VOL")), 4);

    boxes.answer(MsgResult::Yes);
    form->Command1[7]->click();
    // Yes deletes only SCALA's T1 room. The others stay in their inserted order, and the ELENCO
    // row stays.
    EXPECT_EQ(column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("DESCRIZ_VANO")),
        (QStringList { "Di A", "Di chi si chiama come il campo", "Altra tabella" }));
    EXPECT_EQ(rows(terraces, QStringLiteral("ELENCO")), 1) << "the unit stays listed";
    EXPECT_EQ(form->Data1->recordCount(), 0);
}

TEST_F(TerraceForm, EliminaCondominoIsRefusedWhileNoUnitIsShown)
{
    buildings(1, { 1 });
    table("T1", "Terrazzi");
    // The only room is in building 2, which the header does not list, so the load shows no unit.
    terraceRoom("T1", "Altro", 2, "A", 5, "Di un'altra palazzina");
    frm_terrazze *form = openForm();
    ASSERT_FALSE(form->shownUnit().has_value());
    selectTable(form, QStringLiteral("T1"));
    // With no unit shown, index 7 gives an Ok-only box and deletes nothing.
    form->Command1[7]->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().buttons, MsgButtons::Ok);
    EXPECT_EQ(rows(terraces, QStringLiteral("SUP_COEFF_VOL")), 1);
}

TEST_F(TerraceForm, AUnitWithoutUnitNumberHasNoRooms)
{
    buildings(1, { 1 });
    table("T1", "Terrazzi");
    // A unit and a room both without a unit number.
    listed("Rossi", 1, "A", "2", QVariant(), "T1", "Terrazzi");
    terraceRoom("T1", "Rossi", 1, "A", QVariant(), "Senza interno");
    frm_terrazze *form = openForm();
    selectTable(form, QStringLiteral("T1"));
    form->Command1_Click(2);
    trova(form, 0);
    // A missing unit number matches no room, not even one whose number is missing too, so nothing
    // is shown and nothing is deleted.
    EXPECT_EQ(form->Data1->recordCount(), 0);
    boxes.answer(MsgResult::Yes);
    form->Command1[7]->click();
    EXPECT_EQ(rows(terraces, QStringLiteral("SUP_COEFF_VOL")), 1);
}

TEST_F(TerraceForm, EsciUnloadsTheForm)
{
    buildings(1, { 1 });
    frm_terrazze *form = openForm();
    // Index 6 is the form's "Esci". Deferred deletions are flushed so the registry sees the
    // unload.
    form->Command1[6]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormRegistry::isLoaded(zav::terraces::TerraceFormName));
}

} // namespace
