// The coefficient picker opened from the keys on the workspace's "Coefficienti" view: once it has
// transferred its value, into one room or into every room, the grid is back on the cell it was
// opened from and the keys typed next go into that room, never into a new one.
#include "tables/frm_tab_coeff.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/keyboard.h"
#include "support/modaluser.h"
#include "support/userinput.h"
#include "tables/tablecommands.h"
#include "workspace/frm_ins_coeff.h"
#include "workspace/workspacefixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zav::test {
namespace {

using platform::Database;
using platform::FormRegistry;
using platform::MsgResult;
using userinput::press;
using userinput::type;
using workspace::frm_ins_coeff;

/** Rossi's unit of three rooms; the workspace open on it, its window active and the grid in focus. */
class PickerKeysTest : public WorkspaceTest, public ::testing::WithParamInterface<MsgResult>
{
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        tables::registerForms();
        project.rossiWithThreeRooms();
        // The light table's second row: the value the user picks.
        Database db = Database::open(project.path());
        db.update(QStringLiteral("TAB_COEF4"), db.table(QStringLiteral("TAB_COEF4")).rowidAt(1),
            { { QStringLiteral("TAB_A"), num("0.9") } });
        db.close();

        form = openWithKeys();
        ASSERT_NE(form, nullptr);
    }

    void TearDown() override
    {
        FormRegistry::unload(QStringLiteral("frm_tab_coeff"));
        WorkspaceTest::TearDown();
    }

    frm_ins_coeff *form = nullptr;
};

// Alt+Down on Camera's light coefficient, the table's second row, "Trasferisci", Yes or No; then
// Right and "0,95": Camera's use coefficient. Rooms stored before and after: only those two values
// changed, no room was added.
TEST_P(PickerKeysTest, AfterThePickerTheKeysGoOnIntoTheRoomItWasOpenedFrom)
{
    const bool everyRoom = GetParam() == MsgResult::Yes;
    press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(form->TDBGrid1->caption(), QStringLiteral("Coefficienti"));
    form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(1, 9));
    const QList<QStringList> before = project.storedRooms();
    ASSERT_EQ(before.size(), 3);
    ASSERT_EQ(before.at(1).at(2), QStringLiteral("Camera"));

    boxes.answer(GetParam());
    ModalUser user;
    user.then(ModalUser::named(QStringLiteral("frm_tab_coeff")), [] {
        auto *picker = FormRegistry::loaded<tables::frm_tab_coeff>(QStringLiteral("frm_tab_coeff"));
        press(Qt::Key_Down);
        press(Qt::Key(platform::mnemonicOf(picker->Command2->text()).toUpper().unicode()), Qt::AltModifier);
    });
    press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(user.done());
    ASSERT_FALSE(FormRegistry::isLoaded(QStringLiteral("frm_tab_coeff")));
    press(Qt::Key_Right);
    type(QStringLiteral("0,95"));
    press(Qt::Key_Return);

    QList<QStringList> expected = before;
    for (int room = 0; room < expected.size(); ++room) {
        if (everyRoom || room == 1)
            expected[room][1 + 8] = num("0.9"); // COEF4
    }
    expected[1][1 + 9] = num("0.95"); // COEF5
    EXPECT_EQ(project.storedRooms(), expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, PickerKeysTest, ::testing::Values(MsgResult::Yes, MsgResult::No),
    [](const ::testing::TestParamInfo<MsgResult> &answer) {
        return std::string(answer.param == MsgResult::Yes ? "Si" : "No");
    });

} // namespace
} // namespace zav::test
