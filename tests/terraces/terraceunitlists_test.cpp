// The terrace form's list of the project's units, at the size the form opens with: every column in
// view.

#include "platform/ui/datagrid.h"
#include "terracesfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace zav::test {
namespace {

using platform::DataGrid;
using terraces::frm_terrazze;

using TerraceUnitLists = TerracesTest;

/** The columns of a grid that do not lie whole inside its viewport, with where they lie. */
QStringList columnsOutOfView(const DataGrid *grid)
{
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const int left = grid->columnViewportPosition(c);
        if (left < 0 || left + grid->columnWidth(c) > grid->viewport()->width())
            out << QStringLiteral("%1 (%2..%3 of %4)")
                       .arg(grid->column(c).dataField)
                       .arg(left)
                       .arg(left + grid->columnWidth(c))
                       .arg(grid->viewport()->width());
    }
    if (grid->horizontalScrollBar()->maximum() > 0)
        out << QStringLiteral("scroll bar");
    return out;
}

// "Elenco Condomini" opens the list-building panel. At the form's size as it opens, with the unit
// list ("Cerca") beside it or not, the project's units show every column whole without scrolling,
// however many units and however long an owner's name; nor does the form's page scroll sideways.
TEST_F(TerraceUnitLists, TheProjectsUnitsShowEveryColumnAtTheSizeTheFormOpensWith)
{
    buildings(1, { 1 });
    table("T1", "Terrazzi");
    unit("Amministrazione del condominio Rossi Mario e Bianchi Anna", 1, "Nessuna", "10S", 32767);
    for (int i = 1; i <= 40; ++i)
        unit(QStringLiteral("Verdi %1").arg(i), 1, "A", "2", i);
    frm_terrazze *form = openForm();
    const QSize opening = form->size();
    form->selectTable(QStringLiteral("T1"), QStringLiteral("Terrazzi"));
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    for (const bool cerca : { false, true }) {
        SCOPED_TRACE(cerca ? "with Cerca" : "alone");
        if (cerca)
            form->Command1[2]->click(); // "Cerca"
        else
            form->Frame3->hide();
        form->Command1[9]->click(); // "Elenco Condomini"
        form->Combo1->setCurrentIndex(0);
        form->Combo1_Click();
        QApplication::processEvents();
        ASSERT_EQ(form->size(), opening);
        ASSERT_TRUE(form->Frame2->isVisible());
        ASSERT_EQ(form->Frame3->isVisible(), cerca);
        ASSERT_EQ(form->Data3->recordCount(), 41);
        ASSERT_TRUE(form->TDBGrid3->verticalScrollBar()->isVisible());
        EXPECT_EQ(columnsOutOfView(form->TDBGrid3), QStringList());
        EXPECT_EQ(child<QScrollArea>(*form, QStringLiteral("scroll"))->horizontalScrollBar()->maximum(), 0);
        form->Command3->click(); // the panel's "Esci"
    }
}

} // namespace
} // namespace zav::test
