// The workspace among the program's other windows: a cell being typed when the user goes to
// another window is stored as Enter stores it, what the workspace shows after a global
// recalculation is what the archive holds, and the keys come back from the unit list to its grid.

#include "engine/var_gbl.h"
#include "platform/ui/commandbar.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "support/userinput.h"
#include "workspacefixture.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zav::test {
namespace {

using userinput::press;
using userinput::settle;
using userinput::type;
using workspace::frm_ins_coeff;

const QString kOwner = QStringLiteral("Neri");

/** One unit of one building, shown in the workspace inside the main window, which is active. */
class WorkspaceWindowsTest : public WorkspaceTest
{
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        project.header(true, false, false, 1);
        unit = project.unit(kOwner, 1, QStringLiteral("A"), QStringLiteral("1"), 5, 3.0);
        form = frm_ins_coeff::open(
            { { kOwner, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("5") },
                3.0 });
        ASSERT_NE(form, nullptr);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        settle();
    }

    void click(int row, int column) { userinput::click(form->TDBGrid1, row, column); }

    /** Expression and surface of every room, in stored order. */
    QStringList rooms() const
    {
        const platform::Recordset rs = platform::Database::open(project.path())
                                           .query(QStringLiteral("SELECT DESCRIZIONE, ESPRESSIONE, MQ FROM "
                                                                 "ESPRESSIONI ORDER BY rowid"));
        QStringList list;
        for (int row = 0; row < rs.recordCount(); ++row)
            list << QStringLiteral("%1|%2|%3")
                        .arg(rs.value(row, 0).toString(), rs.value(row, 1).toString(),
                            rs.value(row, 2).toString());
        return list;
    }

    qint64 unit = -1;
    frm_ins_coeff *form = nullptr;
};

// A room's expression typed without Enter, then another window: another child window of the main
// window clicked, or a command of the main window run (which stores the cell being typed first).
TEST_F(WorkspaceWindowsTest, AnExpressionLeftForAnotherWindowIsEvaluatedAsOnEnter)
{
    auto *other = new QWidget;
    other->setObjectName(QStringLiteral("other"));
    auto *box = new QLineEdit(other);
    main->area()->addSubWindow(other)->show();
    main->area()->setActiveSubWindow(main->area()->subWindowList().first());
    settle();

    const struct
    {
        const char *name;
        bool byCommand;
        const char *expression;
        const char *surface;
    } cases[]
        = { { "another window clicked", false, "2*2", "4.0" }, { "a command run", true, "1.5*2", "3.0" } };
    int row = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        main->area()->setActiveSubWindow(main->area()->subWindowList().first());
        settle();
        click(row, 1); // "Descrizione" on the new-row line
        type(QStringLiteral("Bagno"));
        press(Qt::Key_Tab);
        type(QString::fromLatin1(c.expression));
        ASSERT_TRUE(form->TDBGrid1->hasPendingEdit());
        if (c.byCommand) {
            EXPECT_TRUE(platform::DataGrid::commitFocusedEdit());
        } else {
            QTest::mouseClick(box, Qt::LeftButton);
            settle();
            EXPECT_TRUE(box->hasFocus());
        }
        EXPECT_FALSE(form->TDBGrid1->hasPendingEdit());
        EXPECT_EQ(rooms().value(row),
            QStringLiteral("Bagno|%1|%2").arg(QString::fromLatin1(c.expression), num(c.surface)));
        ++row;
    }
    // "Tot. Mq." follows, as after Enter.
    EXPECT_EQ(form->Label14->text(), QStringLiteral("7"));
}

// After the global recalculation, by the workspace's F12 or by the main window's command, the
// totals under the grid are those the archive now holds.
TEST_F(WorkspaceWindowsTest, TheTotalsShownAfterTheGlobalRecalculationAreThoseStored)
{
    main->bar->addTool(QStringLiteral("MnuBand1"), QStringLiteral("ricalcolo"), QStringLiteral("Ricalcolo"));
    QObject::connect(main->bar, &platform::CommandBar::toolClick, main, [](const QString &key) {
        if (key == QLatin1String("ricalcolo"))
            engine::VAR_GBL.ricalcolo_globale();
    });
    // Every unit has its rooms, or the recalculation stops at the first without any.
    project.room(kOwner, 1, QStringLiteral("A"), 5,
        { { QStringLiteral("DESCRIZIONE"), QStringLiteral("Cucina") },
            { QStringLiteral("ESPRESSIONE"), QStringLiteral("3*3") },
            { QStringLiteral("OPT_RISC"), QStringLiteral("S") } });
    // Each case opens a unit of one room of 4*5 m², every coefficient 1, at its floor height of 3,
    // which the recalculation has not reached yet.
    int interno = 10;
    for (const bool byMenu : { false, true }) {
        SCOPED_TRACE(byMenu ? "menu" : "F12");
        const QString owner = byMenu ? QStringLiteral("Rossi") : QStringLiteral("Bianchi");
        const qint64 other = project.unit(owner, 1, QStringLiteral("A"), QStringLiteral("1"), ++interno, 3.0);
        project.room(owner, 1, QStringLiteral("A"), interno,
            { { QStringLiteral("DESCRIZIONE"), QStringLiteral("Sala") },
                { QStringLiteral("ESPRESSIONE"), QStringLiteral("4*5") },
                { QStringLiteral("OPT_RISC"), QStringLiteral("S") } });
        form = frm_ins_coeff::open({ { owner, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("1"),
                                         QString::number(interno) },
            3.0 });
        settle();
        ASSERT_EQ(form->Label16->text(), QStringLiteral("0"));
        boxes.answer(platform::MsgResult::Yes); // "Continuare ?"
        boxes.answer(platform::MsgResult::No); // no thousandths calculation after it
        if (byMenu)
            main->bar->clickTool(QStringLiteral("ricalcolo"));
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
        settle();
        const QVariantList stored = project.totals(other);
        ASSERT_DOUBLE_EQ(stored.value(0).toDouble(), 20.0) << boxes.messages().join(u'|').toStdString();
        ASSERT_DOUBLE_EQ(stored.value(1).toDouble(), 60.0);
        EXPECT_EQ(form->Label14->text(), QStringLiteral("20"));
        EXPECT_EQ(form->Label16->text(), QStringLiteral("20"));
        EXPECT_EQ(form->Label18->text(), QStringLiteral("60"));
    }
}

// F3 from a control of the workspace other than its grid (the tab bar), then Ctrl+F6 (or F3) in the
// unit list: the keys come back to the workspace on its grid's current cell, not to the control F3
// was pressed on, and what is typed goes into that room.
TEST_F(WorkspaceWindowsTest, BackFromTheUnitListTheKeysAreOnTheCurrentCellWhereverF3WasPressed)
{
    for (const char *room : { "Cucina", "Terrazzo" })
        project.room(kOwner, 1, QStringLiteral("A"), 5,
            { { QStringLiteral("DESCRIZIONE"), QString::fromLatin1(room) } });
    form = frm_ins_coeff::open(
        { { kOwner, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("5") },
            3.0 });
    ASSERT_NE(form, nullptr);
    settle();
    platform::DataGrid *grid = form->TDBGrid1;
    ASSERT_EQ(form->Data1->recordCount(), 2);
    grid->setCurrentIndex(grid->model()->index(1, 1)); // "Terrazzo"
    QTabBar *tabs = form->TabStrip1->tabBar();

    for (const QKeyCombination back : { Qt::CTRL | Qt::Key_F6, QKeyCombination(Qt::Key_F3) }) {
        SCOPED_TRACE(QKeySequence(back).toString().toStdString());
        tabs->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), tabs);
        press(Qt::Key_F3);
        QWidget *list = platform::FormRegistry::loaded(QStringLiteral("frm_elenco"));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([list] { return QApplication::activeWindow() == list; }, 2000));
        press(back.key(), back.keyboardModifiers());
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == main; }, 2000));
        EXPECT_EQ(QApplication::focusWidget(), grid);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
    }
    type(QStringLiteral("Balcone"));
    press(Qt::Key_Return);
    EXPECT_EQ(rooms().value(1).section(u'|', 0, 0), QStringLiteral("Balcone"));
    platform::FormRegistry::unload(QStringLiteral("frm_elenco"));
}

} // namespace
} // namespace zav::test
