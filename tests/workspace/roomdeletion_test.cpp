// Del on the workspace's room grid, pressed on the widget that has the focus: on a cell it deletes
// no room; on rooms picked by their row selectors it asks first, as "Elimina Riga" does. The rooms
// stored are compared before and after.
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "support/userinput.h"
#include "workspacefixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zav::test {
namespace {

using platform::MsgResult;
using userinput::press;
using workspace::frm_ins_coeff;
using workspace::WorkspaceCommands;

/** Rossi's unit of three rooms; the workspace open on it, its window active and the grid in focus. */
class RoomDeletionTest : public WorkspaceTest
{
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        project.rossiWithThreeRooms({ { QStringLiteral("COEF4"), num("0.9") } });
        form = openWithKeys();
        ASSERT_NE(form, nullptr);
        before = project.storedRooms();
        ASSERT_EQ(before.size(), 3);
    }

    /** A click on a room's row selector, with Ctrl to add it to the rooms picked. */
    void pick(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QHeaderView *selectors = form->TDBGrid1->verticalHeader();
        const QPoint at(selectors->width() / 2,
            selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
        QTest::mouseClick(selectors->viewport(), Qt::LeftButton, modifiers, at);
        userinput::settle();
    }

    frm_ins_coeff *form = nullptr;
    QList<QStringList> before;
};

// On each view of the rooms, Del on one cell (the light coefficient on "Coefficienti"), the cell
// only current or chosen with the mouse: no room goes, nothing is asked.
TEST_F(RoomDeletionTest, DelOnACellDeletesNoRoom)
{
    for (const auto &[tab, column] : { std::pair { 2, 9 }, std::pair { 1, 2 }, std::pair { 3, 1 } }) {
        SCOPED_TRACE(tab);
        form->TabStrip1->setCurrentIndex(tab - 1);
        before = project.storedRooms();
        userinput::click(form->TDBGrid1, 2, column);
        press(Qt::Key_Delete);
        form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(2, column));
        press(Qt::Key_Delete);
        EXPECT_EQ(project.storedRooms(), before);
        EXPECT_EQ(form->Data1->recordCount(), 3);
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

// Rooms picked by their row selectors: Del asks "Elimina Riga"'s question; No keeps them, Yes deletes
// them and only them.
TEST_F(RoomDeletionTest, DelOnRoomsPickedByTheirSelectorsAsksFirst)
{
    press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(form->TDBGrid1->caption(), QStringLiteral("Coefficienti"));
    before = project.storedRooms(); // the view switch stored the rooms' sums
    pick(2);
    boxes.answer(MsgResult::No);
    press(Qt::Key_Delete);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Vuoi eliminare la riga: Bagno ?"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("!!! Attenzione !!!"));
    EXPECT_EQ(boxes.shown().at(0).buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(boxes.shown().at(0).defaultButton, platform::MsgDefault::Second);
    EXPECT_EQ(project.storedRooms(), before);

    // Two rooms picked: one question names both; Yes deletes both.
    boxes.clear();
    pick(1);
    pick(2, Qt::ControlModifier);
    boxes.answer(MsgResult::Yes);
    press(Qt::Key_Delete);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Vuoi eliminare le righe: Camera, Bagno ?"));
    EXPECT_EQ(project.storedRooms(), QList<QStringList> { before.at(0) });
    EXPECT_EQ(form->Data1->recordCount(), 1);
}

// "Elimina Riga" deletes the rooms picked by their selectors when there are, else the current room:
// the same question, the same deletion as Del.
TEST_F(RoomDeletionTest, EliminaRigaDeletesTheRoomsPickedOrTheCurrentOne)
{
    pick(0);
    pick(2, Qt::ControlModifier);
    boxes.answer(MsgResult::Yes);
    WorkspaceCommands::elimina_riga();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Vuoi eliminare le righe: Cucina, Bagno ?"));
    EXPECT_EQ(project.storedRooms(), QList<QStringList> { before.at(1) });
}

} // namespace
} // namespace zav::test
