#include "register/unitregisterfixture.h"
#include "support/keyboard.h"
#include "support/userinput.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/keyboard.h"
#include "register/bulkpanel.h"
#include "register/identitypanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

namespace zav::test {
namespace {

using register_::frm_cod_piani;
using namespace userinput;

/**
 * The unit register as a user works it: a child window of the main window, driven by clicks on
 * its cells and keys sent to whatever has the focus.
 */
class UnitRegisterKeysTest : public UnitRegisterFixture
{
protected:
    frm_cod_piani *shown(const QString &building, const QString &stair)
    {
        frm_cod_piani *form = open();
        main->area()->addSubWindow(form);
        form->show();
        choose(form, building, stair);
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main));
        return form;
    }

    /** The owners of `CODIF_PIANI`, in stored order. */
    QStringList owners() const
    {
        const platform::Recordset rs = platform::Database::open(project.path())
                                           .query(QStringLiteral("SELECT PROPRIETARIO FROM CODIF_PIANI "
                                                                 "ORDER BY rowid"));
        QStringList list;
        for (int row = 0; row < rs.recordCount(); ++row)
            list << rs.value(row, 0).toString();
        return list;
    }
};

// Esc, Esc on the row being added gives it up, whatever was typed or chosen in its cells.
TEST_F(UnitRegisterKeysTest, EscEscGivesUpTheRowBeingAddedWhateverItsCellsHold)
{
    project.unit(QStringLiteral("Rossi"), 1, QStringLiteral("A"), QStringLiteral("1"), 1, 3.0);
    frm_cod_piani *form = shown(QStringLiteral("1"), QStringLiteral("A"));
    platform::DataGrid *grid = form->TDBGrid1;
    click(grid, 1, 1); // "Proprietario" on the new-row line
    type(QStringLiteral("Neri"));
    press(Qt::Key_Tab);
    ASSERT_EQ(owners(), (QStringList { "Rossi", "Neri" }));
    type(QStringLiteral("Appa"));
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_EQ(owners(), (QStringList { "Rossi" }));
    EXPECT_EQ(form->Data1->recordCount(), 1);
}

// A unit typed whole on the new-row line and stored by tabbing out of its last cell is a stored
// unit: Esc on the next new-row line, in a cell's editor or on its open list, deletes nothing.
TEST_F(UnitRegisterKeysTest, EscOnTheNextNewRowLineNeverDeletesTheUnitStoredBeforeIt)
{
    const struct
    {
        const char *owner;
        int tabsIntoTheLine;
        bool openList;
    } cases[] = { { "Bianchi Laura", 0, false }, { "Verdi Paolo", 2, true } };
    frm_cod_piani *form = shown(QStringLiteral("1"), QStringLiteral("A"));
    platform::DataGrid *grid = form->TDBGrid1;
    QStringList stored;
    int interno = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.owner);
        const int line = form->Data1->recordCount();
        click(grid, line, 1);
        type(QString::fromUtf8(c.owner));
        press(Qt::Key_Tab);
        type(QStringLiteral("A")); // "Appartamento"
        press(Qt::Key_Tab);
        type(QStringLiteral("1")); // floor "1"
        press(Qt::Key_Tab);
        type(QString::number(interno++));
        press(Qt::Key_Tab);
        type(QStringLiteral("0"));
        press(Qt::Key_Tab);
        type(QStringLiteral("3"));
        press(Qt::Key_Tab); // out of "Alt. piano", the last column shown
        stored << QString::fromUtf8(c.owner);
        ASSERT_EQ(owners(), stored);
        ASSERT_EQ(grid->currentIndex().row(), line + 1); // the next new-row line
        for (int i = 0; i < c.tabsIntoTheLine; ++i)
            press(Qt::Key_Tab);
        if (c.openList)
            press(Qt::Key_Down, Qt::AltModifier);
        press(Qt::Key_Escape);
        press(Qt::Key_Escape);
        if (c.openList)
            press(Qt::Key_Escape);
        EXPECT_EQ(owners(), stored);
        EXPECT_EQ(form->Data1->recordCount(), stored.size());
        EXPECT_FALSE(form->nuova_riga());
    }
}

// A unit exists once: a row typed or edited in the grid that would hold the owner, building, stair
// and unit number of another unit is refused with the message of "Modifica dati", the owners
// compared as the archive compares them (letter case and blanks around them aside).
TEST_F(UnitRegisterKeysTest, AUnitTypedTwiceIsRefused)
{
    const struct
    {
        const char *name;
        int firstColumn;
        const char *first;
        int secondColumn;
        const char *second;
        bool refused;
    } cases[] = {
        { "owner then number", 1, "Bianchi", 4, "2", true },
        { "another case, blanks around", 1, " bianchi ", 4, "2", true },
        { "number then owner", 4, "2", 1, "BIANCHI", true },
        { "another number", 1, "Bianchi", 4, "3", false },
        { "another owner", 1, "Bianchini", 4, "2", false },
    };
    project.unit(QStringLiteral("Bianchi"), 1, QStringLiteral("A"), QStringLiteral("1"), 2, 3.0);
    // The same unit on another stair and in another building is another unit.
    project.unit(QStringLiteral("Bianchi"), 1, QStringLiteral("B"), QStringLiteral("1"), 3, 3.0);
    project.unit(QStringLiteral("Bianchi"), 2, QStringLiteral("A"), QStringLiteral("1"), 3, 3.0);
    frm_cod_piani *form = shown(QStringLiteral("1"), QStringLiteral("A"));
    platform::DataGrid *grid = form->TDBGrid1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = owners();
        boxes.clear();
        const int line = form->Data1->recordCount();
        click(grid, line, c.firstColumn);
        type(QString::fromUtf8(c.first));
        press(Qt::Key_Return);
        click(grid, line, c.secondColumn);
        type(QString::fromUtf8(c.second));
        press(Qt::Key_Return);
        const int bianchiTwo = platform::Database::open(project.path())
                                   .query(QStringLiteral("SELECT COUNT(*) FROM CODIF_PIANI WHERE NUM_PAL = 1 "
                                                         "AND SCALA = 'A' AND INTERNO = 2 AND "
                                                         "TRIM(PROPRIETARIO) = 'Bianchi' COLLATE NOCASE"))
                                   .value(0, 0)
                                   .toInt();
        EXPECT_EQ(bianchiTwo, 1);
        if (c.refused) {
            const QString typedOwner = QString::fromUtf8(c.firstColumn == 1 ? c.first : c.second);
            EXPECT_EQ(boxes.messages(),
                QStringList { QStringLiteral("Esiste già un condomino %1 nella palazzina n°: 1, scala A, "
                                             "interno 2.")
                                  .arg(typedOwner) });
            // The text refused stays in its cell, still in edit; Esc, Esc gives the row up.
            EXPECT_TRUE(grid->hasPendingEdit());
            press(Qt::Key_Escape);
            press(Qt::Key_Escape);
            EXPECT_EQ(owners(), before);
        } else {
            EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'|').toStdString();
            EXPECT_EQ(owners().size(), before.size() + 1);
            // The next case starts from a fresh new-row line.
            click(grid, form->Data1->recordCount(), 1);
        }
    }

    // A stored unit without a position keeps its owner and number editable: it cannot take the
    // number of the other Bianchi either, and keeps its own.
    const qint64 other = project.unit(QStringLiteral("Bianchi"), 1, QStringLiteral("A"), QVariant(), 7, 3.0);
    choose(form, QStringLiteral("1"), QStringLiteral("A"));
    boxes.clear();
    click(grid, form->Data1->rowOf(other), 4);
    type(QStringLiteral("2"));
    press(Qt::Key_Return);
    EXPECT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(project.value(QStringLiteral("CODIF_PIANI"), other, QStringLiteral("INTERNO")).toInt(), 7);
    press(Qt::Key_Escape);
    boxes.clear();
    click(grid, form->Data1->rowOf(other), 4);
    type(QStringLiteral("8"));
    press(Qt::Key_Return);
    EXPECT_TRUE(boxes.messages().isEmpty());
    EXPECT_EQ(project.value(QStringLiteral("CODIF_PIANI"), other, QStringLiteral("INTERNO")).toInt(), 8);
}

// "Ins. Coeff." hands the unit over to the workspace, which takes the keys on its first cell: what
// is typed there goes into the unit's rooms and never into the register behind it, whether the
// button was clicked or pressed with its letter, and whatever the register was typing.
TEST_F(UnitRegisterKeysTest, TheWorkspaceOpenedByInsCoeffTakesTheKeys)
{
    const QString neri = QStringLiteral("Neri Anna");
    const qint64 unit = project.unit(neri, 1, QStringLiteral("A"), QStringLiteral("1"), 4, 3.0);
    for (const char *room : { "Cucina", "Bagno", "Sala" })
        project.room(neri, 1, QStringLiteral("A"), 4,
            { { QStringLiteral("DESCRIZIONE"), QString::fromLatin1(room) },
                { QStringLiteral("OPT_RISC"), QStringLiteral("S") } });
    // A stored unit with a position: its owner's cell takes no typing.
    platform::Database::open(project.path())
        .query(QStringLiteral("UPDATE CODIF_PIANI SET RIGA = 1 WHERE rowid = ?"), { unit });
    frm_cod_piani *form = shown(QStringLiteral("1"), QStringLiteral("A"));
    platform::DataGrid *grid = form->TDBGrid1;
    const auto descriptions = [this] {
        const platform::Recordset rs
            = platform::Database::open(project.path())
                  .query(QStringLiteral("SELECT DESCRIZIONE, NOME_CONDOMINO, H_PIANO "
                                        "FROM ESPRESSIONI ORDER BY rowid"));
        QStringList rows;
        for (int row = 0; row < rs.recordCount(); ++row)
            rows << QStringLiteral("%1|%2|%3")
                        .arg(rs.value(row, 0).toString(), rs.value(row, 1).toString(),
                            rs.value(row, 2).toString());
        return rows;
    };

    // By mouse: the owner's cell, "Ins. Coeff.", the volumes tab, a room's floor height.
    click(grid, 0, 1);
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    settle();
    workspace::frm_ins_coeff *workspace = loadedWorkspace();
    ASSERT_NE(workspace, nullptr);
    EXPECT_TRUE(workspace->TDBGrid1->hasFocus());
    EXPECT_EQ(workspace->TDBGrid1->currentIndex(), workspace->TDBGrid1->model()->index(0, 1));
    QTabBar *tabs = workspace->TabStrip1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    settle();
    click(workspace->TDBGrid1, 1, 16); // "H_piano" of the second room
    type(QStringLiteral("3,3"));
    press(Qt::Key_Return);
    EXPECT_EQ(
        project.value(QStringLiteral("CODIF_PIANI"), unit, QStringLiteral("PROPRIETARIO")).toString(), neri);
    EXPECT_EQ(workspace->Label8->text(), neri);
    EXPECT_EQ(descriptions().value(1), QStringLiteral("Bagno|Neri Anna|3,3"));
    EXPECT_EQ(descriptions().filter(QStringLiteral("|Neri Anna|")).size(), 3);

    // By keyboard alone, with a cell of the register being typed: that text goes in, and the keys
    // typed next go into the workspace's first room; Esc then closes the workspace.
    press(Qt::Key_Escape);
    processDeletes();
    ASSERT_EQ(loadedWorkspace(), nullptr);
    click(grid, 0, 6); // "Alt. piano"
    type(QStringLiteral("2,9"));
    press(Qt::Key_E, Qt::AltModifier); // "Ins. Coeff."
    QTest::qWait(300); // the button's click follows its letter after a moment
    workspace = loadedWorkspace();
    ASSERT_NE(workspace, nullptr);
    EXPECT_DOUBLE_EQ(
        project.value(QStringLiteral("CODIF_PIANI"), unit, QStringLiteral("HPIANO")).toDouble(), 2.9);
    type(QStringLiteral("Ingresso"));
    press(Qt::Key_Return);
    EXPECT_EQ(
        project.value(QStringLiteral("CODIF_PIANI"), unit, QStringLiteral("PROPRIETARIO")).toString(), neri);
    EXPECT_EQ(descriptions().value(0).section(u'|', 0, 1), QStringLiteral("Ingresso|Neri Anna"));
    EXPECT_EQ(descriptions().value(1), QStringLiteral("Bagno|Neri Anna|3,3"));
    press(Qt::Key_Escape);
    processDeletes();
    EXPECT_EQ(loadedWorkspace(), nullptr);
}

// "Ins. Coeff." pressed by its letter while the register's owner cell is being typed: the name typed
// is stored before the workspace takes the unit, which opens under it, and a room typed there
// belongs to it.
TEST_F(UnitRegisterKeysTest, InsCoeffByItsLetterStoresTheCellBeingTypedFirst)
{
    const qint64 unit
        = project.unit(QStringLiteral("Neri"), 1, QStringLiteral("A"), QStringLiteral("1"), 4, 3.0);
    frm_cod_piani *form = shown(QStringLiteral("1"), QStringLiteral("A"));
    click(form->TDBGrid1, 0, 1); // "Proprietario"
    type(QStringLiteral("Gialli"));
    // "Ins. Coeff." by the letter its caption shows.
    const QChar letter = platform::mnemonicOf(form->Command1[1]->text());
    ASSERT_FALSE(letter.isNull());
    press(Qt::Key(letter.toUpper().unicode()), Qt::AltModifier);
    QTest::qWait(300); // the button's click follows its letter after a moment
    workspace::frm_ins_coeff *workspace = loadedWorkspace();
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(project.value(QStringLiteral("CODIF_PIANI"), unit, QStringLiteral("PROPRIETARIO")).toString(),
        "Gialli");
    EXPECT_EQ(workspace->Label8->text(), QStringLiteral("Gialli"));
    type(QStringLiteral("Ingresso"));
    press(Qt::Key_Return);
    const platform::Recordset rooms
        = platform::Database::open(project.path())
              .query(QStringLiteral("SELECT NOME_CONDOMINO, DESCRIZIONE FROM ESPRESSIONI"));
    ASSERT_EQ(rooms.recordCount(), 1);
    EXPECT_EQ(rooms.value(0, 0).toString(), QStringLiteral("Gialli"));
    EXPECT_EQ(rooms.value(0, 1).toString(), QStringLiteral("Ingresso"));
    press(Qt::Key_Escape);
    processDeletes();
}

// What the register shows is what it stores: a position typed over the one the floor code gives is
// refused with the reason (a code without a position takes the one typed), and after another
// building is chosen the grid shows none of the units of the building left.
TEST_F(UnitRegisterKeysTest, APositionFollowsItsFloorAndTheGridItsBuilding)
{
    const qint64 rossi
        = project.unit(QStringLiteral("Rossi"), 1, QStringLiteral("A"), QStringLiteral("2"), 1, 3.0);
    const qint64 gialli
        = project.unit(QStringLiteral("Gialli"), 1, QStringLiteral("A"), QStringLiteral("S1"), 2, 3.0);
    platform::Database::open(project.path())
        .query(QStringLiteral("UPDATE CODIF_PIANI SET RIGA = 2 WHERE rowid = ?"), { rossi });
    frm_cod_piani *form = shown(QStringLiteral("1"), QStringLiteral("A"));
    platform::DataGrid *grid = form->TDBGrid1;
    const auto position = [this](qint64 unit) {
        return project.value(QStringLiteral("CODIF_PIANI"), unit, QStringLiteral("RIGA"));
    };

    click(grid, form->Data1->rowOf(rossi), 0);
    type(QStringLiteral("7"));
    press(Qt::Key_Return);
    EXPECT_EQ(boxes.messages(),
        QStringList { QStringLiteral("La posizione si ricava dal piano: al piano 2 spetta la posizione 2. "
                                     "Per cambiare la posizione cambiare il piano.") });
    EXPECT_EQ(position(rossi).toInt(), 2);
    press(Qt::Key_Escape);
    boxes.clear();
    click(grid, form->Data1->rowOf(gialli), 0);
    type(QStringLiteral("5"));
    press(Qt::Key_Return);
    EXPECT_TRUE(boxes.messages().isEmpty());
    EXPECT_EQ(position(gialli).toInt(), 5);

    // Building 2 picked with the keyboard, no stair of it yet.
    form->Combo1->setFocus();
    press(Qt::Key_Down);
    ASSERT_EQ(form->Combo1->currentText(), QStringLiteral("2"));
    EXPECT_EQ(form->Combo2->currentText(), QString());
    EXPECT_EQ(form->Data1->recordCount(), 0);
    EXPECT_EQ(grid->model()->rowCount(), 1); // the new-row line alone
}

// A panel opened over the grid takes the keys: the focus goes into it and Tab stays there, Esc
// closes it as its "Esci" does, and keys that would have walked and typed in the grid under it
// leave every stored unit as it was. The form's buttons are walked by Tab in the order they stand.
TEST_F(UnitRegisterKeysTest, APanelOpenedOverTheGridTakesTheKeys)
{
    project.unit(QStringLiteral("Bianchi Carla"), 1, QStringLiteral("B"), QStringLiteral("1"), 1, 3.0);
    const qint64 neri
        = project.unit(QStringLiteral("Neri Paolo"), 1, QStringLiteral("B"), QStringLiteral("2"), 2, 3.0);
    platform::Database::open(project.path())
        .query(QStringLiteral("UPDATE CODIF_PIANI SET HTERRA = 3, DESCRIZIONE = 'Appartamento'"));
    frm_cod_piani *form = shown(QStringLiteral("1"), QStringLiteral("B"));
    platform::DataGrid *grid = form->TDBGrid1;
    const QStringList before = dump(QStringLiteral("CODIF_PIANI"));

    struct Case
    {
        Qt::Key letter;
        QWidget *panel;
        QPushButton *exit;
    };
    for (const Case &c : { Case { Qt::Key_M, form->Frame1, form->Frame1->Command4 },
             Case { Qt::Key_F, form->Frame2, form->Frame2->Command8 } }) {
        SCOPED_TRACE(c.panel->objectName().toStdString());
        click(grid, form->Data1->rowOf(neri), 0);
        if (c.panel == form->Frame2)
            boxes.answer(platform::MsgResult::Yes); // the bulk change warns before it opens
        press(c.letter, Qt::AltModifier);
        QTest::qWait(300); // the button's click follows its letter after a moment
        ASSERT_TRUE(c.panel->isVisible());
        EXPECT_TRUE(c.panel->isAncestorOf(QApplication::focusWidget()));
        // The keys that changed a cell under the panel.
        press(Qt::Key_Tab);
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Right);
        type(QStringLiteral("7"));
        press(Qt::Key_Return);
        EXPECT_EQ(dump(QStringLiteral("CODIF_PIANI")), before);
        EXPECT_EQ(project.value(QStringLiteral("CODIF_PIANI"), neri, QStringLiteral("HTERRA")).toInt(), 3);
        // Tab and Shift+Tab go round the panel's controls and never leave it.
        for (int i = 0; i < 40; ++i) {
            press(i < 20 ? Qt::Key_Tab : Qt::Key_Backtab);
            ASSERT_TRUE(c.panel->isAncestorOf(QApplication::focusWidget())) << "key " << i;
        }
        for (int i = 0; i < 40 && QApplication::focusWidget() != c.exit; ++i)
            press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), c.exit);
        EXPECT_FALSE(platform::mnemonicOf(c.exit->text()).isNull());
        press(Qt::Key_Escape);
        EXPECT_FALSE(c.panel->isVisible());
        EXPECT_FALSE(c.panel->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(dump(QStringLiteral("CODIF_PIANI")), before);
    }

    // Tab walks the buttons from left to right.
    QList<QPushButton *> buttons = form->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
    std::sort(buttons.begin(), buttons.end(),
        [](const QPushButton *a, const QPushButton *b) { return a->x() < b->x(); });
    buttons.front()->setFocus();
    for (qsizetype i = 1; i < buttons.size(); ++i) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), buttons.at(i)) << "button " << i;
    }
}

// The bulk change panel from the keyboard: Tab goes in reading order, each value box right after its
// tick box and the buttons last, then round again; a tick box's letter ticks it, and Tab from there
// goes into its box; a caption's letter goes straight into its box.
TEST_F(UnitRegisterKeysTest, TheBulkPanelIsWalkedInReadingOrderAndATicksLetterLeadsToItsBox)
{
    project.unit(QStringLiteral("Rossi"), 1, QStringLiteral("A"), QStringLiteral("1"), 1, 3.0);
    frm_cod_piani *form = shown(QStringLiteral("1"), QStringLiteral("A"));
    register_::BulkPanel *panel = form->Frame2;
    click(form->TDBGrid1, 0, 1);
    boxes.answer(platform::MsgResult::Yes);
    press(Qt::Key_F, Qt::AltModifier); // "Modif./Duplica"
    QTest::qWait(300);
    ASSERT_TRUE(panel->isVisible());

    // As laid out: "Nome:" over "Piano:" and "Step Interno:", the ground height's step and start,
    // "H_piano:", the lift height's step and start, "Descr.:", the count, then the buttons ("Duplica"
    // waits for a count).
    const QList<QWidget *> reading { panel->Check1, panel->Text1, panel->Check2, panel->Combo6, panel->Check3,
        panel->Text4, panel->Check4, panel->Text5, panel->Text9, panel->Check5, panel->Text6, panel->Check6,
        panel->Text7, panel->Text10, panel->Check7, panel->Text11, panel->Text8, panel->Command7,
        panel->Command6, panel->Command8 };
    const auto focused = [panel, &reading]() -> QWidget * {
        for (QWidget *w = QApplication::focusWidget(); w && w != panel; w = w->parentWidget()) {
            if (reading.contains(w))
                return w;
        }
        return QApplication::focusWidget();
    };
    ASSERT_EQ(zav::test::controlName(focused()), panel->Check1->objectName()) << "opens on its first control";
    QStringList walked;
    for (qsizetype i = 0; i <= reading.size(); ++i) {
        walked << zav::test::controlName(focused());
        press(Qt::Key_Tab);
    }
    QStringList expected;
    for (QWidget *w : reading)
        expected << w->objectName();
    expected << panel->Check1->objectName();
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(zav::test::controlName(focused()), panel->Text1->objectName());

    const struct
    {
        QCheckBox *tick;
        QWidget *box;
    } ticks[] = { { panel->Check1, panel->Text1 }, { panel->Check2, panel->Combo6 },
        { panel->Check3, panel->Text4 }, { panel->Check4, panel->Text5 }, { panel->Check5, panel->Text6 },
        { panel->Check6, panel->Text7 }, { panel->Check7, panel->Text11 } };
    for (const auto &t : ticks) {
        SCOPED_TRACE(t.tick->text().toStdString());
        const QChar letter = platform::mnemonicOf(t.tick->text());
        ASSERT_FALSE(letter.isNull());
        const bool wasTicked = t.tick->isChecked();
        press(Qt::Key(letter.unicode()), Qt::AltModifier);
        QTest::qWait(300);
        EXPECT_EQ(t.tick->isChecked(), !wasTicked);
        press(Qt::Key_Tab);
        EXPECT_EQ(zav::test::controlName(focused()), t.box->objectName());
    }
    // The start boxes and the count are reached by their captions' letters.
    for (QLabel *caption : panel->findChildren<QLabel *>()) {
        if (!caption->buddy())
            continue;
        SCOPED_TRACE(caption->text().toStdString());
        const QChar letter = platform::mnemonicOf(caption->text());
        ASSERT_FALSE(letter.isNull());
        panel->Check1->setFocus();
        press(Qt::Key(letter.unicode()), Qt::AltModifier);
        EXPECT_EQ(zav::test::controlName(focused()), caption->buddy()->objectName());
    }
}

// The bulk change as a user works it: the panel opened on one unit, the units to change picked by
// their row selectors while it is shown (a click, Ctrl+click, then Shift+click back towards the
// first), "Modifica": exactly those units change, their heights stepped in the order picked (a
// Shift+click's rows from where the range starts to the row clicked). Meanwhile the keys stay in the
// panel: none reaches a cell, and neither a double click nor F2 opens one. Closed, the grid is typed
// in again; the identity panel keeps it out of reach.
TEST_F(UnitRegisterKeysTest, RowsPickedWhileTheBulkPanelIsShownAreChangedInTheOrderPicked)
{
    constexpr int Ground = 5; // "Alt. terra", never locked
    QList<qint64> units;
    for (int i = 1; i <= 5; ++i)
        units << project.unit(
            QStringLiteral("Unità %1").arg(i), 1, QStringLiteral("B"), QString::number(i), i, 3.0);
    frm_cod_piani *form = shown(QStringLiteral("1"), QStringLiteral("B"));
    platform::DataGrid *grid = form->TDBGrid1;
    ASSERT_EQ(form->Data1->recordCount(), 5);
    for (int row = 0; row < 5; ++row)
        ASSERT_EQ(form->Data1->rowid(row), units[row]);

    click(grid, 0, Ground);
    boxes.answer(platform::MsgResult::Yes);
    QTest::mouseClick(form->Command5, Qt::LeftButton);
    settle();
    register_::BulkPanel *panel = form->Frame2;
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->Text1->text(), QStringLiteral("Unità 1"));

    clickRowSelector(grid, 1);
    clickRowSelector(grid, 4, Qt::ControlModifier);
    clickRowSelector(grid, 2, Qt::ShiftModifier);
    const QList<qint64> picked { units[1], units[4], units[3], units[2] };
    EXPECT_EQ(grid->selectedBookmarksInClickOrder(), picked);
    EXPECT_TRUE(panel->isAncestorOf(QApplication::focusWidget()));

    const QStringList before = dump(QStringLiteral("CODIF_PIANI"));
    for (QWidget *target : { static_cast<QWidget *>(grid), grid->viewport() }) {
        QTest::keyClick(target, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_F2);
        QTest::keyClicks(target, QStringLiteral("7"));
        QTest::keyClick(target, Qt::Key_Return);
        settle();
        EXPECT_FALSE(grid->hasPendingEdit());
    }
    const QModelIndex cell = grid->model()->index(3, Ground);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    settle();
    EXPECT_FALSE(grid->hasPendingEdit());
    grid->edit(cell);
    EXPECT_FALSE(grid->hasPendingEdit());
    // Neither a column's heading nor the corner selects every row.
    QHeaderView *headings = grid->horizontalHeader();
    QTest::mouseClick(headings->viewport(), Qt::LeftButton, {},
        QPoint(headings->sectionViewportPosition(Ground) + 4, headings->height() / 2));
    QTest::mouseClick(grid->findChild<QAbstractButton *>(), Qt::LeftButton);
    // The form's selectors and buttons wait.
    EXPECT_FALSE(form->Combo1->isEnabled());
    EXPECT_FALSE(form->Command5->isEnabled());
    type(QStringLiteral("7"));
    press(Qt::Key_Return);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(dump(QStringLiteral("CODIF_PIANI")), before);
    EXPECT_EQ(grid->selectedBookmarksInClickOrder(), picked);

    panel->Check1->setChecked(true);
    panel->Text1->setText(QStringLiteral("Verdi"));
    panel->Check4->setChecked(true);
    panel->Text9->setText(QStringLiteral("3"));
    panel->Text5->setText(QStringLiteral("3"));
    QTest::mouseClick(panel->Command7, Qt::LeftButton);
    settle();
    const double grounds[] = { 6, 9, 12, 15 };
    for (qsizetype i = 0; i < picked.size(); ++i) {
        EXPECT_EQ(project.value(QStringLiteral("CODIF_PIANI"), picked[i], QStringLiteral("PROPRIETARIO")),
            QStringLiteral("Verdi"));
        EXPECT_DOUBLE_EQ(
            project.value(QStringLiteral("CODIF_PIANI"), picked[i], QStringLiteral("HTERRA")).toDouble(),
            grounds[i]);
    }
    EXPECT_EQ(project.value(QStringLiteral("CODIF_PIANI"), units[0], QStringLiteral("PROPRIETARIO")),
        QStringLiteral("Unità 1"));
    EXPECT_TRUE(project.value(QStringLiteral("CODIF_PIANI"), units[0], QStringLiteral("HTERRA")).isNull());

    // The panel stays for the next command until Esc closes it; then a cell is typed in again.
    ASSERT_TRUE(panel->isVisible());
    press(Qt::Key_Escape);
    ASSERT_FALSE(panel->isVisible());
    click(grid, 3, Ground);
    press(Qt::Key_F2);
    EXPECT_TRUE(grid->hasPendingEdit());
    press(Qt::Key_Escape);

    QTest::mouseClick(form->Command2, Qt::LeftButton);
    settle();
    ASSERT_TRUE(form->Frame1->isVisible());
    EXPECT_FALSE(grid->isEnabled());
    press(Qt::Key_Escape);
    EXPECT_TRUE(grid->isEnabled());
}

} // namespace
} // namespace zav::test
