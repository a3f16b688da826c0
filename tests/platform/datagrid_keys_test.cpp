// The grid's keys and edits: the key-press handler, pastes, Enter and Tab on refused text, Del,
// the new-row line typed into, the keys that leave the grid, edits stored on demand.
#include "platform/datagrid_fixture.h"
#include "platform/ui/formregistry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace zav::platform;
using zav::test::DataGridTest;
using zav::test::notANumber;

namespace {

class DataGridKeysTest : public DataGridTest
{
protected:
    void SetUp() override
    {
        DataGridTest::SetUp();
        grid.resize(700, 300);
        grid.show();
        grid.setFocus();
        QObject::connect(&grid, &DataGrid::colEdit,
            [this](int column) { events << QStringLiteral("edit %1").arg(column); });
        QObject::connect(&grid, &DataGrid::afterColEdit,
            [this](int column) { events << QStringLiteral("after %1").arg(column); });
    }

    /** The editor of the cell being edited (those of ended edits linger hidden until deleted). */
    QLineEdit *editor() const
    {
        for (QLineEdit *edit : grid.viewport()->findChildren<QLineEdit *>()) {
            if (edit->isVisible())
                return edit;
        }
        return nullptr;
    }

    QStringList events;
};

} // namespace

// The handler hears every typed character first and may replace it: here "." becomes "," in the
// stair column. The key that opens the cell's editor is heard after the cell entered edit mode, and
// Enter is heard after the text was stored and the edit ended.
TEST_F(DataGridKeysTest, TheKeyPressHandlerHearsAndReplacesCharactersAndEnterComesAfterTheStore)
{
    QVariant storedAtEnter;
    grid.setKeyPress([&](int &key) {
        events << QStringLiteral("key %1").arg(key);
        if (grid.keyEditColumn() >= 0)
            events.last() += QStringLiteral(" in %1").arg(grid.keyEditColumn());
        if (key == '\r')
            storedAtEnter = stored(1, QStringLiteral("SCALA"));
        if (key == '.' && grid.currentIndex().column() == 1)
            key = ',';
    });
    grid.setCurrentIndex(grid.model()->index(1, 1));
    QTest::keyClick(&grid, 'B');
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), QStringLiteral(".2"));
    EXPECT_EQ(editor()->text(), QStringLiteral("B,2"));
    QTest::keyClick(editor(), Qt::Key_Return);

    EXPECT_EQ(events,
        (QStringList { "edit 1", "key 66 in 1", "key 46 in 1", "key 50 in 1", "after 1", "key 13 in 1" }));
    EXPECT_EQ(storedAtEnter, QVariant(QStringLiteral("B,2")));
    EXPECT_EQ(stored(1, QStringLiteral("SCALA")), QVariant(QStringLiteral("B,2")));
    EXPECT_EQ(editor(), nullptr);

    // Enter on the grid itself, with no cell being edited, is heard too; an edit given up with Esc
    // stores nothing and is not an edit that ended with its text.
    events.clear();
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, 'Z');
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(events, (QStringList { "key 13", "edit 1", "key 90 in 1", "key 27 in 1" }));
    EXPECT_EQ(stored(1, QStringLiteral("SCALA")), QVariant(QStringLiteral("B,2")));
}

// Controls bound to the source show the current row's values as they are stored: a cell typed and
// entered on that row, or a value the program sets on it; a value set on another row leaves them,
// and so does one set while a bound box holds text of its own not yet stored.
TEST_F(DataGridKeysTest, BoundControlsShowWhatIsStoredOnTheirRow)
{
    QLabel owner;
    QLineEdit stair;
    source.bind(&owner, QStringLiteral("PROPRIETARIO"));
    source.bind(&stair, QStringLiteral("SCALA"));
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setCurrentIndex(grid.model()->index(1, 1));
    ASSERT_EQ(source.currentRow(), 1);
    ASSERT_EQ(stair.text(), QStringLiteral("A"));

    QTest::keyClick(QApplication::focusWidget(), 'C');
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(stored(1, QStringLiteral("SCALA")), QVariant(QStringLiteral("C")));
    EXPECT_EQ(stair.text(), QStringLiteral("C"));

    source.setValue(1, source.fieldIndex(QStringLiteral("PROPRIETARIO")), QStringLiteral("Bianchi Anna"));
    EXPECT_EQ(owner.text(), QStringLiteral("Bianchi Anna"));
    source.setValue(2, source.fieldIndex(QStringLiteral("PROPRIETARIO")), QStringLiteral("Verdi Luca"));
    EXPECT_EQ(owner.text(), QStringLiteral("Bianchi Anna"));

    stair.setText(QStringLiteral("D"));
    source.setValue(1, source.fieldIndex(QStringLiteral("PROPRIETARIO")), QStringLiteral("Bianchi"));
    EXPECT_EQ(stair.text(), QStringLiteral("D"));
    EXPECT_EQ(owner.text(), QStringLiteral("Bianchi Anna"));
}

// Pasted text is read as typed text: the handler hears each character and may replace it, the line
// end of a copied cell goes, and the cell's checks refuse what they refuse when typed.
TEST_F(DataGridKeysTest, PastedTextIsHeardAndCheckedAsTypedText)
{
    vb::DecimalSeparatorScope comma(u',');
    grid.setKeyPress([&](int &key) {
        events << QStringLiteral("key %1 in %2").arg(key).arg(grid.keyEditColumn());
        if (key == '.' && grid.keyEditColumn() == 3)
            key = ',';
    });
    QClipboard *clipboard = QGuiApplication::clipboard();

    // The paste key on a cell not being edited: the pasted text takes the cell's place, in edit.
    clipboard->setText(QStringLiteral("2.85\r\n"));
    grid.setCurrentIndex(grid.model()->index(0, 3));
    QTest::keySequence(&grid, QKeySequence::Paste);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("2,85"));
    EXPECT_EQ(events, (QStringList { "edit 3", "key 50 in 3", "key 46 in 3", "key 56 in 3", "key 53 in 3" }));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("HPIANO")).toDouble(), 2.85);

    // Into a cell being edited, at the cursor; a tab between copied cells stays, never joining them,
    // so "1" and "2\t3" make no number: refused, kept in edit, nothing stored.
    clipboard->setText(QStringLiteral("2\t3"));
    grid.setCurrentIndex(grid.model()->index(1, 3));
    QTest::keyClick(&grid, '1');
    ASSERT_NE(editor(), nullptr);
    QTest::keySequence(editor(), QKeySequence::Paste);
    EXPECT_EQ(editor()->text(), QStringLiteral("12\t3"));
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(boxes.messages(), QStringList { notANumber(QStringLiteral("12\t3")) });
    EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("HPIANO")).toDouble(), 3.0);
    // Under the comma "0.5" is no number: pasted into a column the handler leaves alone, refused.
    editor()->clear();
    clipboard->setText(QStringLiteral("0.5"));
    grid.setKeyPress({});
    QTest::keySequence(editor(), QKeySequence::Paste);
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("0.5"));
    EXPECT_EQ(boxes.messages().size(), 2);
    EXPECT_DOUBLE_EQ(stored(1, QStringLiteral("HPIANO")).toDouble(), 3.0);

    // The editor's own menu pastes through the grid: its paste entry is found by its caption.
    const std::unique_ptr<QMenu> menu(editor()->createStandardContextMenu());
    bool found = false;
    for (const QAction *action : menu->actions())
        found = found || action->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste"));
    EXPECT_TRUE(found);
}

TEST_F(DataGridKeysTest, ACellWrittenByTheProgramIsStoredAtOnceAndNullAsNull)
{
    grid.setCurrentIndex(grid.model()->index(2, 1));
    EXPECT_TRUE(grid.setColumnValue(2, QStringLiteral("Gialli")));
    EXPECT_EQ(stored(2, QStringLiteral("PROPRIETARIO")), QVariant(QStringLiteral("Gialli")));
    EXPECT_TRUE(grid.setColumnValue(1, QVariant()));
    EXPECT_TRUE(stored(2, QStringLiteral("SCALA")).isNull());
    EXPECT_TRUE(events.isEmpty());
    // A number field refuses a text that is no number; without a current row nothing is written.
    EXPECT_FALSE(grid.setColumnValue(0, QStringLiteral("uno")));
    EXPECT_EQ(boxes.messages(), QStringList { notANumber(QStringLiteral("uno")) });
    source.setCurrentRow(source.recordCount());
    EXPECT_FALSE(grid.setColumnValue(1, QStringLiteral("A")));
}

TEST_F(DataGridKeysTest, DelDeletesTheSelectedRowsOnlyWhereDeletingIsAllowed)
{
    const auto count
        = [this] { return Database::open(m_path).table(QStringLiteral("CODIF_PIANI")).recordCount(); };
    grid.selectRow(1);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(count(), 3);

    // A cell current and selected, even with its neighbours, picks no row: Del deletes nothing and
    // changes nothing (with the character a keyboard gives it, it opens no editor); Ctrl+Del is no Del.
    grid.setAllowDelete(true);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    grid.selectionModel()->select(
        QItemSelection(grid.model()->index(1, 0), grid.model()->index(1, 1)), QItemSelectionModel::Select);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QCoreApplication::sendEvent(&grid, &del);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(stored(1, QStringLiteral("SCALA")), QVariant(QStringLiteral("A")));
    grid.selectRow(1);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(count(), 3);

    grid.clearSelection();
    grid.selectRow(1);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(grid.model()->index(1, 2).data().toString(), QStringLiteral("Verdi"));

    // A form's own deletion receives the rows picked in place of deleting them.
    QList<qint64> handed;
    grid.setDeleteRows([&handed](const QList<qint64> &rowids) { handed = rowids; });
    grid.clearSelection();
    grid.selectRow(0);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(handed, QList<qint64> { source.rowid(0) });
    EXPECT_EQ(count(), 2);
    grid.setDeleteRows({});

    grid.setReadOnly(true);
    grid.selectRow(0);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(count(), 2);
}

// Typed on the new-row line, a row is stored with its first cell and takes the line's place: the
// cell stays on it, so the cells typed next go on into that row and a fresh line follows it.
TEST_F(DataGridKeysTest, CellsTypedOnTheNewRowLineMakeOneRow)
{
    grid.setAllowAddNew(true);
    DataGridModel *model = grid.dataModel();
    grid.setCurrentIndex(model->index(3, 0));
    QTest::keyClick(&grid, '5');
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Tab); // stored, and on to the stair of the same row
    EXPECT_EQ(grid.currentIndex(), model->index(3, 1));
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), 'D');
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(grid.currentIndex(), model->index(3, 1));
    EXPECT_EQ(source.currentRow(), 3);

    QCoreApplication::processEvents();
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, '2');
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Return);

    EXPECT_EQ(Database::open(m_path).table(QStringLiteral("CODIF_PIANI")).recordCount(), 4);
    EXPECT_EQ(stored(3, QStringLiteral("NUM_PAL")).toLongLong(), 5);
    EXPECT_EQ(stored(3, QStringLiteral("SCALA")).toString(), QStringLiteral("D"));
    EXPECT_DOUBLE_EQ(stored(3, QStringLiteral("HPIANO")).toDouble(), 2.0);
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->newRowLine(), 4);
    EXPECT_EQ(model->headerData(3, Qt::Vertical).toString(), QStringLiteral("4"));
    EXPECT_EQ(model->headerData(4, Qt::Vertical).toString(), QStringLiteral("*"));
    EXPECT_EQ(model->index(3, 1).data().toString(), QStringLiteral("D"));
    EXPECT_EQ(grid.currentIndex(), model->index(3, 3));
}

// Text the model refuses on Enter (no number for a number field, a cancelled column update) stays
// in the cell, still in edit, after one message: the user puts it right or gives it up with Esc.
TEST_F(DataGridKeysTest, TextRefusedOnEnterStaysInEditForTheUserToPutRight)
{
    grid.setKeyPress([&](int &key) {
        if (key == '\r')
            events << QStringLiteral("enter");
    });
    grid.setCurrentIndex(grid.model()->index(0, 3));
    QTest::keyClick(&grid, 't');
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), QStringLiteral("re"));
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("tre"));
    EXPECT_EQ(boxes.messages(), QStringList { notANumber(QStringLiteral("tre")) });
    EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("HPIANO")).toDouble(), 3.0);
    EXPECT_EQ(events, QStringList { QStringLiteral("edit 3") });

    // Put right, it is stored and the edit ends as any other.
    editor()->selectAll();
    QTest::keyClicks(editor(), QStringLiteral("4"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("HPIANO")).toDouble(), 4.0);
    EXPECT_EQ(events, (QStringList { "edit 3", "after 3", "enter" }));
    EXPECT_EQ(boxes.messages().size(), 1);

    // A column update the form cancels, with its own message, then given up with Esc.
    grid.dataModel()->setBeforeColUpdate([&](int, const QVariant &, const QVariant &newValue) {
        if (newValue.toString() != QStringLiteral("Z"))
            return false;
        dialogs().msgBox(QStringLiteral("No"), MsgButtons::Ok, MsgIcon::Critical, QString());
        return true;
    });
    boxes.clear();
    events.clear();
    QCoreApplication::processEvents();
    grid.setCurrentIndex(grid.model()->index(1, 1));
    QTest::keyClick(&grid, 'Z');
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("Z"));
    EXPECT_EQ(boxes.messages(), QStringList { QStringLiteral("No") });
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(stored(1, QStringLiteral("SCALA")).toString(), QStringLiteral("A"));
    EXPECT_EQ(events, QStringList { QStringLiteral("edit 1") });
    EXPECT_EQ(boxes.messages().size(), 1);
}

// Ctrl+Tab leaves the grid for the next control of its window and Ctrl+Shift+Tab for the one before,
// from a cell or from a cell being typed, whose text is stored first; text the cell refuses keeps
// the focus in it. Tab alone goes on from cell to cell.
TEST_F(DataGridKeysTest, CtrlTabLeavesTheGridStoringTheCellBeingTyped)
{
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(&grid);
    // The fixture's grid goes back to it however the test ends: the window must not delete it.
    const auto giveBack = qScopeGuard([&] {
        layout->removeWidget(&grid);
        grid.setParent(nullptr);
    });
    auto *after = new QPushButton(QStringLiteral("Trova"), &window);
    layout->addWidget(after);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto inGrid = [this] { return grid.isAncestorOf(QApplication::focusWidget()) || grid.hasFocus(); };

    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, 0));
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_TRUE(inGrid());
    EXPECT_EQ(grid.currentIndex().column(), 1);
    QTest::keyClick(&grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), after);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);

    // From a cell being typed: its text is stored on the way out.
    grid.setFocus();
    QTest::keyClick(&grid, 'B');
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(stored(0, QStringLiteral("SCALA")).toString(), QStringLiteral("B"));
    EXPECT_EQ(QApplication::focusWidget(), after);

    // Refused text stays in its cell, in edit, with the focus.
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, 3));
    QTest::keyClick(&grid, 't');
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("t"));
    EXPECT_TRUE(inGrid());
    EXPECT_EQ(boxes.messages(), QStringList { notANumber(QStringLiteral("t")) });
    QTest::keyClick(editor(), Qt::Key_Escape);
}

// Rows picked one by one (as the terrace form's unit list picks them) are picked from the keyboard
// too: Shift with the arrows picks the rows it goes over, Space leaves the current one.
TEST_F(DataGridKeysTest, ShiftWithTheArrowsPicksTheRowsOfAGridPickedRowByRow)
{
    grid.setReadOnly(true);
    grid.setSelectionMode(QAbstractItemView::MultiSelection);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setCurrentIndex(grid.model()->index(0, 0));
    grid.clearSelection();
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    const QList<qint64> all { source.rowid(0), source.rowid(1), source.rowid(2) };
    EXPECT_EQ(grid.selectedBookmarks(), all);
    EXPECT_EQ(grid.selectedBookmarksInClickOrder(), all);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(grid.selectedBookmarks(), (QList<qint64> { source.rowid(0), source.rowid(1) }));
}

// Tab stores what was typed before moving on: refused text stays in its cell, still in edit; put
// right, Tab stores it and goes to the next cell.
TEST_F(DataGridKeysTest, TextRefusedOnTabStaysInEditForTheUserToPutRight)
{
    grid.setCurrentIndex(grid.model()->index(0, 3));
    QTest::keyClick(&grid, 't');
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), QStringLiteral("re"));
    QTest::keyClick(editor(), Qt::Key_Tab);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("tre"));
    EXPECT_EQ(grid.currentIndex().column(), 3);
    EXPECT_EQ(boxes.messages(), QStringList { notANumber(QStringLiteral("tre")) });
    EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("HPIANO")).toDouble(), 3.0);

    editor()->selectAll();
    QTest::keyClicks(editor(), QStringLiteral("4"));
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("HPIANO")).toDouble(), 4.0);
    EXPECT_NE(grid.currentIndex().column(), 3);
    EXPECT_EQ(boxes.messages().size(), 1);
}

// A message box takes the focus from the cell's editor while it is shown: the refused text is
// neither stored again nor dropped by that focus change.
TEST_F(DataGridKeysTest, ARefusalWhoseMessageTakesTheFocusStillKeepsTheText)
{
    QWidget box;
    auto *other = new QLineEdit(&box);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    int refusals = 0;
    bool focusTaken = false;
    grid.dataModel()->setBeforeColUpdate([&](int, const QVariant &, const QVariant &) {
        ++refusals;
        box.activateWindow();
        other->setFocus();
        QCoreApplication::processEvents();
        focusTaken = QApplication::focusWidget() == other;
        grid.activateWindow();
        QCoreApplication::processEvents();
        return true;
    });
    grid.setCurrentIndex(grid.model()->index(1, 1));
    QTest::keyClick(&grid, 'Z');
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(focusTaken);
    EXPECT_EQ(refusals, 1);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("Z"));
}

// A hidden column holds what the program keeps there (a row's key): the grid never writes it, by
// typing, by a value put into the cell or on the new-row line, where the new-row event still gives it.
TEST_F(DataGridKeysTest, AHiddenColumnIsNeverWrittenFromTheGrid)
{
    DataGridModel *model = grid.dataModel();
    const QModelIndex hidden = model->index(0, 4);
    ASSERT_TRUE(grid.isColumnHidden(4));
    EXPECT_FALSE(model->flags(hidden) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(hidden, QStringLiteral("99")));

    grid.setCurrentIndex(hidden);
    QTest::keyClick(&grid, '7');
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(stored(0, QStringLiteral("ID")), QVariant());

    grid.setAllowAddNew(true);
    model->setOnAddNew([](DataGridModel::Values &values) {
        values.append({ QStringLiteral("ID"), 42 });
        return true;
    });
    EXPECT_FALSE(model->setData(model->index(3, 4), QStringLiteral("7")));
    ASSERT_TRUE(model->setData(model->index(3, 1), QStringLiteral("D")));
    EXPECT_EQ(stored(3, QStringLiteral("ID")).toLongLong(), 42);
    EXPECT_EQ(Database::open(m_path).table(QStringLiteral("CODIF_PIANI")).recordCount(), 4);

    // Shown again, the column is written as any other.
    QList<DataGridColumn> columns = grid.columns();
    columns[4].visible = true;
    grid.setColumns(columns);
    EXPECT_TRUE(model->setData(model->index(0, 4), QStringLiteral("5")));
    EXPECT_EQ(stored(0, QStringLiteral("ID")).toLongLong(), 5);
}

// Rows read again or columns set again: the current cell keeps its column where it shows and can
// be written, else it takes the first column that can; it never lands on a hidden one.
TEST_F(DataGridKeysTest, AfterAResetTheCurrentCellKeepsAShownWritableColumn)
{
    grid.setCurrentIndex(grid.model()->index(1, 1));
    source.refresh();
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 1));
    grid.setColumns(grid.columns());
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 1));

    // The locked owner column is left for the first column that can be written.
    grid.setCurrentIndex(grid.model()->index(2, 2));
    source.refresh();
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 0));

    // The key column first and hidden, as the workspace's rooms have it.
    grid.setColumns({ { QStringLiteral("ID"), QString(), -1, false }, { QStringLiteral("SCALA"), QString() },
        { QStringLiteral("PROPRIETARIO"), QString() } });
    EXPECT_EQ(grid.currentIndex().column(), 1);
    grid.setCurrentIndex(grid.model()->index(1, 2));
    grid.setColumns({ { QStringLiteral("ID"), QString(), -1, false }, { QStringLiteral("SCALA"), QString() },
        { QStringLiteral("PROPRIETARIO"), QString(), -1, false } });
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 1));
    source.refresh();
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 1));
    QTest::keyClick(&grid, 'z');
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(stored(0, QStringLiteral("SCALA")).toString(), QStringLiteral("z"));
    EXPECT_EQ(stored(0, QStringLiteral("ID")), QVariant());

    // A grid that cannot be written keeps a shown column all the same.
    grid.setCurrentIndex(grid.model()->index(0, 1));
    grid.setReadOnly(true);
    source.refresh();
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 1));
}

// A form about to read its rows again first stores the cell being typed: text the cell refuses
// stays in it, still in edit, and the form is told so.
TEST_F(DataGridKeysTest, APendingEditIsStoredOrKeptInEditWhenRefused)
{
    EXPECT_TRUE(grid.commitPendingEdit());
    grid.setCurrentIndex(grid.model()->index(0, 3));
    QTest::keyClick(&grid, 't');
    ASSERT_NE(editor(), nullptr);
    EXPECT_FALSE(grid.commitPendingEdit());
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("t"));
    EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("HPIANO")).toDouble(), 3.0);

    editor()->setText(QStringLiteral("4"));
    EXPECT_TRUE(grid.commitPendingEdit());
    EXPECT_EQ(editor(), nullptr);
    EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("HPIANO")).toDouble(), 4.0);
    EXPECT_EQ(events, (QStringList { "edit 3", "after 3" }));
}

// A modal form over the grid's window, whose work ends the cell being typed (its editor goes): once
// the form has gone, the keys come back to the grid at its current cell, whether or not the window
// system makes the window active again, and what is typed next goes into that cell.
TEST_F(DataGridKeysTest, AfterAModalFormTheKeysComeBackToTheCurrentCell)
{
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(1, 1));
    QTest::keyClick(&grid, 'x');
    ASSERT_NE(editor(), nullptr);

    FormRegistry::setFactory(QStringLiteral("modale"), [] { return new QWidget(nullptr, Qt::Window); });
    QWidget *form = FormRegistry::form(QStringLiteral("modale"));
    QTimer::singleShot(50, form, [this, form] {
        grid.commitPendingEdit();
        form->close();
    });
    FormRegistry::showModal(form);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 1000));
    ASSERT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 1));
    QTest::keyClick(QApplication::focusWidget(), 'y');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(stored(1, QStringLiteral("SCALA")), QVariant(QStringLiteral("y")));
}

// The same in a window of several controls, when nothing at all has the focus as the form goes (the
// cell's editor gone and the window's focus on nothing): the keys come back to the grid, on its
// current cell, not to the window's first control.
TEST_F(DataGridKeysTest, AfterAModalFormThatLeftNoFocusTheKeysComeBackToTheCurrentCell)
{
    QWidget window;
    auto *first = new QLineEdit(&window);
    first->setObjectName(QStringLiteral("first"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(&grid);
    // The fixture's grid goes back to it however the test ends: the window must not delete it.
    const auto giveBack = qScopeGuard([&] {
        layout->removeWidget(&grid);
        grid.setParent(nullptr);
    });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(1, 1));
    QTest::keyClick(&grid, 'x');
    ASSERT_NE(editor(), nullptr);

    FormRegistry::setFactory(QStringLiteral("modale"), [] { return new QWidget(nullptr, Qt::Window); });
    QWidget *form = FormRegistry::form(QStringLiteral("modale"));
    QTimer::singleShot(50, form, [this, &window, form] {
        grid.commitPendingEdit();
        if (QWidget *focus = window.focusWidget())
            focus->clearFocus();
        form->close();
    });
    FormRegistry::showModal(form);
    EXPECT_EQ(window.focusWidget(), &grid);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 1000));
    ASSERT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 1));
    QTest::keyClick(QApplication::focusWidget(), 'y');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(stored(1, QStringLiteral("SCALA")), QVariant(QStringLiteral("y")));
    EXPECT_TRUE(first->text().isEmpty());
}
