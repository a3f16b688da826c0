// The grid's column widths: captions and values shown whole, numbers never cut, columns widened to
// values written later.
#include "platform/datagrid_fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

using namespace zav::platform;
using zav::test::DataGridTest;

// A column given too narrow a width still shows its caption and its values whole, a cell button's
// room included: "0.95" is never cut to "0.9" under the button.
TEST_F(DataGridTest, AColumnIsNeverNarrowerThanItsCaptionAndItsValuesNeed)
{
    {
        Database db = Database::open(m_path);
        db.exec(QStringLiteral("UPDATE CODIF_PIANI SET HPIANO = 0.95"));
    }
    source.refresh();
    DataGridColumn height = grid.column(3);
    height.width = 10;
    height.button = true;
    grid.setColumn(3, height);
    DataGridColumn stair = grid.column(1);
    stair.width = 5;
    stair.caption = QStringLiteral("Scala di accesso");
    grid.setColumn(1, stair);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QFontMetrics metrics(grid.font());
    const QString shown = grid.model()->index(0, 3).data().toString();
    ASSERT_TRUE(shown.startsWith(QStringLiteral("0"))) << shown.toStdString();
    EXPECT_GT(grid.columnWidth(3), metrics.horizontalAdvance(shown) + 16);
    EXPECT_GE(grid.columnWidth(1),
        QFontMetrics(grid.horizontalHeader()->font()).horizontalAdvance(QStringLiteral("Scala di accesso")));
}

// A value written after the rows were read (typed, or written by the program) is drawn whole too:
// its column widens to it, a cell button's room included, and never narrows.
TEST_F(DataGridTest, AColumnWidensToAValueWrittenLater)
{
    DataGridColumn height = grid.column(3);
    height.width = 10;
    height.button = true;
    grid.setColumn(3, height);
    DataGridColumn stair = grid.column(1);
    stair.width = 10;
    grid.setColumn(1, stair);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const int stairBefore = grid.columnWidth(1);
    QAbstractItemModel *model = grid.model();
    ASSERT_TRUE(model->setData(model->index(0, 3), QStringLiteral("1234567")));
    ASSERT_TRUE(model->setData(model->index(1, 1), QStringLiteral("Scala di accesso principale")));
    const QFontMetrics metrics(grid.font());
    const QString shown = model->index(0, 3).data().toString();
    ASSERT_TRUE(shown.startsWith(QStringLiteral("123456"))) << shown.toStdString();
    EXPECT_GT(grid.columnWidth(3), metrics.horizontalAdvance(shown) + 16);
    EXPECT_GT(grid.columnWidth(1), metrics.horizontalAdvance(QStringLiteral("Scala di accesso principale")));
    EXPECT_GT(grid.columnWidth(1), stairBefore);
    const int wide = grid.columnWidth(1);
    ASSERT_TRUE(model->setData(model->index(1, 1), QStringLiteral("B")));
    EXPECT_EQ(grid.columnWidth(1), wide);
}

// Among thousands of rows the widest value may stand anywhere: its column fits it wherever it stands,
// a row far below those in view included, for a text as for a number.
TEST_F(DataGridTest, AColumnFitsItsWidestValueWhereverItsRowStands)
{
    constexpr int rows = 3000;
    const QString longOwner = QStringLiteral("Amministrazione condominiale Rossi");
    for (const int wide : { 0, 2345 }) {
        SCOPED_TRACE(wide);
        {
            Database db = Database::open(m_path);
            auto transaction = db.transaction();
            db.exec(QStringLiteral("DELETE FROM CODIF_PIANI"));
            Statement insert = db.prepare(QStringLiteral(
                "INSERT INTO CODIF_PIANI (NUM_PAL, SCALA, PROPRIETARIO, HPIANO) VALUES (1, 'A', ?, ?)"));
            for (int row = 0; row < rows; ++row)
                insert.exec(
                    { row == wide ? longOwner : QStringLiteral("R"), row == wide + 1 ? 123456.5 : 3.0 });
            transaction.commit();
        }
        source.refresh();
        for (const int c : { 2, 3 }) {
            DataGridColumn narrow = grid.column(c);
            narrow.width = 10;
            grid.setColumn(c, narrow);
        }
        const QFontMetrics metrics(grid.font());
        const QString number = grid.model()->index(wide + 1, 3).data().toString();
        ASSERT_TRUE(number.startsWith(QStringLiteral("123456"))) << number.toStdString();
        EXPECT_GT(grid.columnWidth(2), metrics.horizontalAdvance(longOwner));
        EXPECT_GT(grid.columnWidth(3), metrics.horizontalAdvance(number));
    }
}

// A number column is as wide as its widest number, sign included, wherever the row stands (beyond
// the rows in view too), and a drag of its edge does not narrow it further: a sign is never cut.
TEST_F(DataGridTest, ANumberColumnIsAtLeastAsWideAsItsWidestNumberWithItsSign)
{
    showNarrowed(0, QStringLiteral("P"), QVariantList(200, 1) << -1234567);
    const QString widest = QStringLiteral("-1234567");
    ASSERT_FALSE(grid.model()->match(grid.model()->index(0, 0), Qt::DisplayRole, widest).isEmpty());
    const int least = QFontMetrics(grid.font()).horizontalAdvance(widest);
    EXPECT_GT(grid.columnWidth(0), least);
    grid.horizontalHeader()->resizeSection(0, 4);
    EXPECT_GT(grid.columnWidth(0), least);
    // A text column may still be narrowed by hand.
    grid.horizontalHeader()->resizeSection(2, 30);
    EXPECT_EQ(grid.columnWidth(2), 30);
}

TEST_F(DataGridTest, ARefreshMeasuresTheNumbersItChangedAgain)
{
    showNarrowed(3, QStringLiteral("H"), QVariantList(200, 3.0) << 10.0);
    const int wide = QFontMetrics(grid.font()).horizontalAdvance(vb::CStr(3.14159265));
    // Each refresh follows a change made behind the grid; the column fits the longest number read.
    // Row 101 is neither in view, nor among the rows sampled for the column's content, nor its
    // largest or smallest number: only the measure of every number finds it.
    const struct Step
    {
        const char *change;
        bool wide;
    } steps[] = {
        { "UPDATE CODIF_PIANI SET HPIANO = 3.14159265 WHERE rowid = 101", true },
        { "UPDATE CODIF_PIANI SET ID = 7", true },
        { "UPDATE CODIF_PIANI SET HPIANO = 3 WHERE rowid = 101", false },
        { "INSERT INTO CODIF_PIANI (HPIANO) VALUES (3.14159265)", true },
        { "DELETE FROM CODIF_PIANI WHERE HPIANO > 3.1", false },
    };
    for (const Step &step : steps) {
        Database(Database::open(m_path)).exec(QString::fromLatin1(step.change));
        source.refresh();
        EXPECT_EQ(grid.columnWidth(3) > wide, step.wide) << step.change;
    }
}

// A fill column takes what the other columns leave in view: at any width the grid can be given, every
// column shown lies whole in view, with no scroll bar; the grid grows no narrower than that as the
// rows read again widen a column, as the columns are set again, or as the rows come to need a
// vertical scroll bar.
TEST_F(DataGridTest, AFillColumnTakesTheRoomTheOthersLeaveAndKeepsThemAllInView)
{
    const auto inView = [this] {
        int right = 0;
        for (int c = 0; c < grid.columnCount(); ++c) {
            if (grid.isColumnHidden(c))
                continue;
            if (grid.columnViewportPosition(c) != right)
                return false;
            right += grid.columnWidth(c);
        }
        return right == grid.viewport()->width() && grid.horizontalScrollBar()->maximum() == 0;
    };
    constexpr int Owner = 2;
    DataGridColumn stair = grid.column(1);
    stair.width = 10; // as wide as its caption and values need
    grid.setColumn(1, stair);
    grid.setFillColumn(Owner);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const int owner = grid.horizontalHeader()->sectionSizeHint(Owner);
    for (const int width : { 40, 800 }) {
        SCOPED_TRACE(width);
        grid.resize(width, 200);
        QApplication::processEvents();
        EXPECT_TRUE(inView());
        EXPECT_GE(grid.columnWidth(Owner), owner);
    }
    EXPECT_GT(grid.columnWidth(Owner), 400);

    // A stair longer than its caption, read with the rows; then the columns set again.
    {
        Database db = Database::open(m_path);
        db.exec(QStringLiteral("UPDATE CODIF_PIANI SET SCALA = 'Scala di accesso principale, lato cortile'"));
    }
    source.refresh();
    grid.resize(40, 200);
    QApplication::processEvents();
    EXPECT_TRUE(inView());
    EXPECT_GT(grid.columnWidth(1),
        QFontMetrics(grid.font())
            .horizontalAdvance(QStringLiteral("Scala di accesso principale, lato cortile")));
    EXPECT_GE(grid.columnWidth(Owner), owner);
    grid.setColumns(grid.columns());
    grid.resize(40, 200);
    QApplication::processEvents();
    EXPECT_TRUE(inView());
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(Owner), QHeaderView::Stretch);

    // Rows enough for a vertical scroll bar, which takes its width from the columns' room.
    {
        Database db = Database::open(m_path);
        for (int i = 0; i < 40; ++i)
            db.insert(QStringLiteral("CODIF_PIANI"),
                { { QStringLiteral("NUM_PAL"), 1 },
                    { QStringLiteral("PROPRIETARIO"), QStringLiteral("Neri") } });
    }
    source.refresh();
    grid.resize(40, 200);
    QApplication::processEvents();
    ASSERT_TRUE(grid.verticalScrollBar()->isVisible());
    EXPECT_TRUE(inView());
    EXPECT_GE(grid.columnWidth(Owner), owner);
}
