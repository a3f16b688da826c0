// The keys typed after a view switch, on a unit without rooms: the grid's new-row line takes them,
// and the room they start is stored, whatever way the user came back to the view (the view keys,
// the unit list found with Enter and closed with Esc).

#include "platform/db.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/qtdialogs.h"
#include "workspace/frm_elenco.h"
#include "workspacefixture.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

using zav::platform::Database;
using zav::platform::FormRegistry;
using zav::workspace::frm_elenco;
using zav::workspace::frm_ins_coeff;
using zav::workspace::WorkspaceCommands;

namespace {

const QString kEmpty = QStringLiteral("Bianchi");

/** A key as the keyboard gives it: a key and its modifiers. */
using Key = std::pair<Qt::Key, Qt::KeyboardModifiers>;

struct Sequence
{
    const char *name;
    std::vector<Key> keys;
};

void PrintTo(const Sequence &s, std::ostream *out)
{
    *out << s.name;
}

const Key CtrlPgDn { Qt::Key_PageDown, Qt::ControlModifier };
const Key CtrlPgUp { Qt::Key_PageUp, Qt::ControlModifier };
const Key F3 { Qt::Key_F3, Qt::NoModifier };
const Key Invio { Qt::Key_Return, Qt::NoModifier };
const Key Esc { Qt::Key_Escape, Qt::NoModifier };

/** The workspace open on a unit without rooms (the project's first), another unit with one room
 * after it; the keys go to whatever has the focus, as a keyboard gives them. */
class SwitchKeysTest : public zav::test::WorkspaceTest, public ::testing::WithParamInterface<Sequence>
{
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        zav::platform::setDialogs(&real);
        project.header(true, false, false, 1);
        project.unit(kEmpty, 1, QStringLiteral("A"), QStringLiteral("1"), 3, 3.0);
        project.unit(QStringLiteral("Neri"), 1, QStringLiteral("A"), QStringLiteral("2"), 5, 3.0);
        project.room(QStringLiteral("Neri"), 1, QStringLiteral("A"), 5,
            { { QStringLiteral("DESCRIZIONE"), QStringLiteral("Cucina") } });
        WorkspaceCommands::ins_coeff();
        form = loadedWorkspace();
        ASSERT_NE(form, nullptr);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        ASSERT_EQ(form->Label8->text(), kEmpty);
    }

    void TearDown() override
    {
        FormRegistry::unload(QString::fromLatin1(frm_elenco::FormName));
        processDeletes();
        zav::platform::setDialogs(&boxes);
        WorkspaceTest::TearDown();
    }

    /** A key to the widget that has the focus in the active window, as the keyboard gives it. */
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *window = QApplication::activeWindow();
        if (!window) {
            // The window under one that closed is active again, as the window manager makes it.
            main->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        }
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no widget has the focus";
        QTest::keyClick(focus, key, modifiers);
        settle();
    }
    void type(const QString &text)
    {
        for (const QChar c : text) {
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "no widget has the focus";
            QTest::keyClick(focus, c.toLatin1());
        }
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    /** The descriptions of the rooms of the unit without rooms, as stored. */
    QStringList storedRooms() const
    {
        QStringList rooms;
        const zav::platform::Recordset rs
            = Database::open(project.path())
                  .query(QStringLiteral("SELECT DESCRIZIONE FROM ESPRESSIONI WHERE NOME_CONDOMINO = ? "
                                        "ORDER BY rowid"),
                      { kEmpty });
        for (int row = 0; row < rs.recordCount(); ++row)
            rooms << rs.value(row, 0).toString();
        return rooms;
    }

    zav::platform::QtDialogs real;
    frm_ins_coeff *form = nullptr;
};

// After the keys, the focus is on the grid's new-row line, in a cell that shows and can be typed
// into; the room typed there is stored with the unit shown.
TEST_P(SwitchKeysTest, TheRoomTypedAfterTheSwitchLandsInTheNewRowAndIsStored)
{
    for (const auto &[key, modifiers] : GetParam().keys)
        press(key, modifiers);
    ASSERT_EQ(form->TabStrip1->currentIndex(), 0);
    ASSERT_EQ(form->Label8->text(), kEmpty);
    ASSERT_FALSE(FormRegistry::isLoaded(QString::fromLatin1(frm_elenco::FormName))
        && FormRegistry::loaded(QString::fromLatin1(frm_elenco::FormName))->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->TDBGrid1);
    const QModelIndex current = form->TDBGrid1->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(current.row(), form->TDBGrid1->dataModel()->newRowLine());
    EXPECT_FALSE(form->TDBGrid1->isColumnHidden(current.column()));

    type(QStringLiteral("Soggiorno"));
    press(Qt::Key_Return);
    EXPECT_EQ(storedRooms(), QStringList { QStringLiteral("Soggiorno") });
    EXPECT_EQ(form->Data1->recordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Sequences, SwitchKeysTest,
    ::testing::Values(Sequence { "CtrlPgDn_CtrlPgUp", { CtrlPgDn, CtrlPgUp } },
        Sequence { "F3_Invio_Esc_CtrlPgUp", { CtrlPgDn, F3, Invio, Esc, CtrlPgUp } },
        Sequence { "F3_Invio_Esc_CtrlPgDn_CtrlPgUp", { F3, Invio, Esc, CtrlPgDn, CtrlPgUp } }),
    [](const ::testing::TestParamInfo<Sequence> &item) { return std::string(item.param.name); });

} // namespace
