// The grid: columns and captions, stored and refused cells, the current row shared with its source,
// selection bookmarks, layouts, cell buttons, formats and alignments, editing events.
#include "platform/datagrid_fixture.h"

#include "platform/db.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/vb.h"
#include "support/scripteddialogs.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace zav::platform;
using zav::test::DataGridTest;
using zav::test::notANumber;

namespace {

TEST_F(DataGridTest, ColumnsShowTheirFieldsUnderTheirCaptions)
{
    // The fixture's table gives three rows and five columns. Column 4 is hidden from view but is
    // still a model column.
    QAbstractItemModel *model = grid.model();
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 5);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("N° Pal."));
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("ID"));
    EXPECT_EQ(model->index(1, 2).data().toString(), QStringLiteral("Bianchi"));
    EXPECT_TRUE(grid.isColumnHidden(4));
    EXPECT_EQ(grid.columnWidth(2), 200);
    // columnByCaption looks a column up by its header text, here "Scala" at index 1.
    EXPECT_EQ(grid.columnByCaption(QStringLiteral("Scala")), 1);
    // A locked column cannot be edited; the others can.
    EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    // Turning updates off takes editability away from every column, not only the locked one.
    grid.setAllowUpdate(false);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(DataGridTest, AnEditedCellIsStoredAndAClearedCellIsNull)
{
    vb::DecimalSeparatorScope comma(u',');
    QAbstractItemModel *model = grid.model();
    // Under a comma separator "2,85" reads as 2.85 and is shown again as "2,85".
    EXPECT_TRUE(model->setData(model->index(2, 3), QStringLiteral("2,85")));
    EXPECT_DOUBLE_EQ(stored(2, QStringLiteral("HPIANO")).toDouble(), 2.85);
    EXPECT_EQ(model->index(2, 3).data().toString(), QStringLiteral("2,85"));

    // An empty string stores Null rather than empty text.
    EXPECT_TRUE(model->setData(model->index(0, 1), QString()));
    EXPECT_TRUE(stored(0, QStringLiteral("SCALA")).isNull());

    // Text that a number field cannot hold is refused with the runtime's message.
    EXPECT_FALSE(model->setData(model->index(1, 0), QStringLiteral("uno")));
    EXPECT_EQ(stored(1, QStringLiteral("NUM_PAL")).toInt(), 1);
    EXPECT_EQ(boxes.messages(), QStringList { notANumber(QStringLiteral("uno")) });
}

// A number field takes a number read whole under the separator in force, or refuses the text and
// says how to write it; a refused value stores nothing.
TEST_F(DataGridTest, ANumberFieldReadsTheTextWholeOrSaysHowToWriteIt)
{
    // Each case gives the separator in force, the typed text and the value stored, or nullopt for
    // a refusal. In every accepted case the other mark sits before exactly three digits: "1.000"
    // under a comma is 1000 and "1,000.5" under a point is 1000.5. In every refused case it does
    // not: "4.20", "0.5", "0,5" and "3,5".
    const struct
    {
        char16_t separator;
        const char *typed;
        std::optional<double> stored;
    } cases[] = {
        { u',', "2,85", 2.85 },
        { u',', "1.000", 1000.0 },
        { u',', "4.20", std::nullopt },
        { u',', "0.5", std::nullopt },
        { u'.', "2.85", 2.85 },
        { u'.', "1,000.5", 1000.5 },
        { u'.', "0,5", std::nullopt },
        { u'.', "3,5", std::nullopt },
    };
    QAbstractItemModel *model = grid.model();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        vb::DecimalSeparatorScope scope(c.separator);
        // Boxes are cleared per case so the message check sees only this case's box.
        boxes.clear();
        // The value before the edit is kept so a refusal can be shown to have stored nothing.
        const double before = stored(0, QStringLiteral("HPIANO")).toDouble();
        EXPECT_EQ(model->setData(model->index(0, 3), QString::fromLatin1(c.typed)), c.stored.has_value());
        if (c.stored) {
            EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("HPIANO")).toDouble(), *c.stored);
            EXPECT_TRUE(boxes.shown().isEmpty());
        } else {
            EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("HPIANO")).toDouble(), before);
            EXPECT_EQ(boxes.messages(), QStringList { notANumber(QString::fromLatin1(c.typed)) });
        }
    }
}

TEST_F(DataGridTest, GridAndSourceShareTheCurrentRow)
{
    EXPECT_EQ(grid.row(), 0);
    // Moving the grid's current cell moves the source's current row, and columnText reads from
    // that row.
    grid.setCurrentIndex(grid.model()->index(2, 1));
    EXPECT_EQ(source.currentRow(), 2);
    EXPECT_EQ(grid.columnText(2), QStringLiteral("Verdi"));

    // The link works the other way too: setting the source's row moves the grid's current index.
    source.setCurrentRow(1);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(grid.columnValue(2).toString(), QStringLiteral("Bianchi"));

    // Deleting and re-reading reach the grid's rows.
    source.deleteCurrent();
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.columnText(2), QStringLiteral("Verdi"));
    {
        // The insert runs in its own block so that handle is closed before the refresh.
        Database db = Database::open(m_path);
        db.insert(
            QStringLiteral("CODIF_PIANI"), { { QStringLiteral("PROPRIETARIO"), QStringLiteral("Neri") } });
    }
    // After a refresh the grid is back on row 0, and the inserted row shows last.
    source.refresh();
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(grid.model()->index(2, 2).data().toString(), QStringLiteral("Neri"));
}

TEST_F(DataGridTest, SelectionBookmarksAreRowids)
{
    const qint64 first = source.rowid(0);
    const qint64 third = source.rowid(2);
    // Bookmarks are the source's rowids. Selected third then first, they come back in row order,
    // first then third.
    grid.selectBookmark(third);
    grid.selectBookmark(first);
    EXPECT_EQ(grid.selectedBookmarks(), (QList<qint64> { first, third }));
}

TEST_F(DataGridTest, LayoutsAreSavedAndLoadedByName)
{
    const QString file = m_dir.filePath(QStringLiteral("Layout_prova"));
    // Both layouts go into one file under different names, and the second replaces the five
    // columns with a single button column 90 wide.
    ASSERT_TRUE(grid.saveLayout(file, QStringLiteral("Completa")));
    grid.setColumns({ { QStringLiteral("PROPRIETARIO"), QStringLiteral("Nome"), 90, true, false, true } });
    ASSERT_TRUE(grid.saveLayout(file, QStringLiteral("Ridotta")));

    // Loading by name restores each saved property: captions, widths, the lock, visibility and the
    // hidden view column.
    ASSERT_TRUE(grid.loadLayout(file, QStringLiteral("Completa")));
    ASSERT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(grid.column(0).caption, QStringLiteral("N° Pal."));
    EXPECT_EQ(grid.column(2).width, 200);
    EXPECT_TRUE(grid.column(2).locked);
    EXPECT_FALSE(grid.column(4).visible);
    EXPECT_TRUE(grid.isColumnHidden(4));

    ASSERT_TRUE(grid.loadLayout(file, QStringLiteral("Ridotta")));
    ASSERT_EQ(grid.columnCount(), 1);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_TRUE(grid.column(0).button);
    EXPECT_EQ(grid.columnWidth(0), 90);

    // A layout that is not in the file leaves the columns alone.
    EXPECT_FALSE(grid.loadLayout(file, QStringLiteral("Manca")));
    // A missing file, like a missing name, returns false and leaves the one-column layout in
    // place.
    EXPECT_FALSE(grid.loadLayout(m_dir.filePath(QStringLiteral("manca")), QStringLiteral("Completa")));
    EXPECT_EQ(grid.columnCount(), 1);
}

TEST_F(DataGridTest, ACellButtonReportsItsColumn)
{
    DataGridColumn owner = grid.column(2);
    owner.button = true;
    grid.setColumn(2, owner);
    // The grid is shown and exposed so that visualRect gives real geometry for the mouse clicks.
    grid.resize(600, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy clicks(&grid, &DataGrid::buttonClick);
    const QRect cell = grid.visualRect(grid.model()->index(0, 2));
    // The click lands 4 pixels inside the cell's right edge, where the test expects the button.
    // The signal carries the column, 2.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    // A click elsewhere in the cell is no button click.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 4, cell.center().y()));
    EXPECT_EQ(clicks.count(), 1);
}

// --- Formats, alignment, read-only mode and the model's header ---------------------------------

/** A rooms table with a number, numbers held as text and a yes/no, shown through its own columns. */
class DataGridDisplayTest : public ::testing::Test
{
protected:
    // There are three rows. Cucina holds 2.85, text "1,5" and true; Bagno holds 1234.5, text
    // "0,0625" and false. The third row has every field Null.
    void SetUp() override
    {
        m_path = m_dir.filePath(QStringLiteral("STANZE.CDB"));
        Database db = Database::create(m_path);
        db.createTable(QStringLiteral("STANZE"),
            { { QStringLiteral("DESCR"), FieldType::Text }, { QStringLiteral("MQ"), FieldType::Double },
                { QStringLiteral("QUOTA"), FieldType::Text },
                { QStringLiteral("FLAG"), FieldType::Boolean } });
        db.insert(QStringLiteral("STANZE"),
            { { QStringLiteral("DESCR"), QStringLiteral("Cucina") }, { QStringLiteral("MQ"), 2.85 },
                { QStringLiteral("QUOTA"), QStringLiteral("1,5") }, { QStringLiteral("FLAG"), true } });
        db.insert(QStringLiteral("STANZE"),
            { { QStringLiteral("DESCR"), QStringLiteral("Bagno") }, { QStringLiteral("MQ"), 1234.5 },
                { QStringLiteral("QUOTA"), QStringLiteral("0,0625") }, { QStringLiteral("FLAG"), false } });
        db.insert(QStringLiteral("STANZE"), { { QStringLiteral("DESCR"), QVariant() } });
        // The database is closed before the source opens the same file.
        db.close();
        source.setDatabaseName(m_path);
        source.setRecordSource(QStringLiteral("STANZE"));
        grid.setDataSource(&source);
        source.refresh();
    }

    // A fresh connection per call reads what was written to the file, not what the grid shows. The
    // row is the position in the table's order.
    QVariant stored(int row, const QString &field)
    {
        Database db = Database::open(m_path);
        const Recordset rs = db.table(QStringLiteral("STANZE"));
        return rs.value(row, rs.fieldIndex(field));
    }

    /** The text of one cell under a one-column layout of a field in a format. */
    QString shown(const QString &field, const QString &format, int row)
    {
        // Each call replaces the grid's columns with this single one, so later model reads in the
        // same test see that column. An empty caption makes the header show the field name.
        grid.setColumns({ DataGridColumn { field, QString(), -1, true, false, false, format } });
        return grid.model()->index(row, 0).data().toString();
    }

    // The alignment role carries the flags as an int.
    static Qt::Alignment alignmentOf(const QVariant &value) { return Qt::Alignment(value.toInt()); }

    QTemporaryDir m_dir;
    QString m_path;
    DataSource source;
    DataGrid grid;
    ScriptedDialogs boxes;
};

TEST_F(DataGridDisplayTest, ACellShowsItsValueInTheColumnsFormatUnderEitherSeparator)
{
    // The currency symbol is global, so it is saved here and put back at the end.
    const QString previousSymbol = vb::currencySymbol();
    // A fixed "€" keeps the expected Currency text known under both separators.
    vb::setCurrencySymbol(QStringLiteral("€"));
    struct Case
    {
        const char *field;
        int row;
        const char *format;
        const char *comma;
        const char *point;
    };
    // MQ holds 2.85, 1234.5 and Null.
    const Case cases[] = {
        { "MQ", 0, "##0.000", "2,850", "2.850" },
        { "MQ", 1, "##0.000", "1234,500", "1234.500" },
        { "MQ", 1, "#,##0.00", "1.234,50", "1,234.50" },
        { "MQ", 0, "###0.0##", "2,85", "2.85" },
        { "MQ", 1, "###0.0##", "1234,5", "1234.5" },
        { "MQ", 1, "Currency", "€ 1.234,50", "€ 1,234.50" },
        { "MQ", 1, "General Number", "1234,5", "1234.5" },
        { "MQ", 0, "", "2,85", "2.85" },
        { "MQ", 2, "##0.000", "", "" },
        // Text that is not a number shows unchanged.
        { "DESCR", 0, "##0.000", "Cucina", "Cucina" },
    };
    // Every case runs under both separators. For example "#,##0.00" on 1234.5 gives "1.234,50"
    // under a comma and "1,234.50" under a point, and a Null MQ shows empty in any format.
    for (const QChar separator : { QChar(u','), QChar(u'.') }) {
        vb::DecimalSeparatorScope scope(separator);
        for (const Case &c : cases) {
            const QString expected = QString::fromUtf8(separator == u',' ? c.comma : c.point);
            EXPECT_EQ(shown(QLatin1String(c.field), QString::fromUtf8(c.format), c.row), expected)
                << c.field << " row " << c.row << " '" << c.format << "' under '" << separator.toLatin1()
                << "'";
        }
    }

    // Numbers held as text are formatted as the numbers they read as (comma, as the archives
    // hold them): 1,5 and 0,0625, the latter rounded half away from zero.
    vb::DecimalSeparatorScope comma(u',');
    // The text "1,5" reads as 1.5, giving "1,500". "0,0625" under "###0.0##" keeps three decimals,
    // giving 0,063. "General Number" keeps all four.
    EXPECT_EQ(shown(QStringLiteral("QUOTA"), QStringLiteral("##0.000"), 0), QStringLiteral("1,500"));
    EXPECT_EQ(shown(QStringLiteral("QUOTA"), QStringLiteral("###0.0##"), 1), QStringLiteral("0,063"));
    EXPECT_EQ(shown(QStringLiteral("QUOTA"), QStringLiteral("General Number"), 1), QStringLiteral("0,0625"));

    // An edit starts from the value as held, and writing it back unchanged stores nothing.
    shown(QStringLiteral("MQ"), QStringLiteral("##0.000"), 0);
    QAbstractItemModel *model = grid.model();
    // The edit role gives the value as held, "2,85", not the formatted "2,850".
    EXPECT_EQ(model->index(0, 0).data(Qt::EditRole).toString(), QStringLiteral("2,85"));
    // Writing back the held value returns false and stores nothing. "3,1" is stored as 3.1 and
    // shown through the format as "3,100".
    EXPECT_FALSE(model->setData(model->index(0, 0), QStringLiteral("2,85")));
    EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("3,1")));
    EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("MQ")).toDouble(), 3.1);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("3,100"));
    vb::setCurrencySymbol(previousSymbol);
}

TEST_F(DataGridDisplayTest, GeneralAlignmentPutsNumbersRightAndTextLeftOtherAlignmentsAreFixed)
{
    using Alignment = DataGridColumn::Alignment;
    // Columns 0 and 1 keep General alignment; columns 2 to 4 fix Right, Center and Left.
    grid.setColumns({ { QStringLiteral("DESCR"), QStringLiteral("Descrizione") },
        { QStringLiteral("MQ"), QStringLiteral("Mq.") },
        { QStringLiteral("QUOTA"), QStringLiteral("Quota"), -1, true, false, false, {}, Alignment::Right },
        { QStringLiteral("MQ"), QStringLiteral("Mq."), -1, true, false, false, {}, Alignment::Center },
        { QStringLiteral("MQ"), QStringLiteral("Mq."), -1, true, false, false, {}, Alignment::Left } });
    QAbstractItemModel *model = grid.model();
    const auto cell
        = [&](int column) { return alignmentOf(model->index(0, column).data(Qt::TextAlignmentRole)); };
    // Under General the text in DESCR goes left and the number in MQ goes right. A fixed alignment
    // wins whatever the value is.
    EXPECT_EQ(cell(0), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(cell(1), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(cell(2), Qt::AlignRight | Qt::AlignVCenter); // text held, right by choice
    EXPECT_EQ(cell(3), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(cell(4), Qt::AlignLeft | Qt::AlignVCenter); // a number, left by choice

    // The header carries the fixed alignments; General leaves the header's own.
    EXPECT_FALSE(model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
    EXPECT_EQ(alignmentOf(model->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole)),
        Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(DataGridDisplayTest, AYesNoColumnShowsABoxOnEveryRowTickedAsTheValueReads)
{
    {
        Database db = Database::open(m_path);
        // A boolean field gets the text 'Vero', which the expected states below read as unticked.
        db.exec(QStringLiteral("UPDATE STANZE SET FLAG = 'Vero' WHERE DESCR = 'Bagno'"));
        db.exec(QStringLiteral("UPDATE STANZE SET FLAG = NULL WHERE DESCR IS NULL"));
    }
    source.refresh();
    // With adding allowed the model has four rows, the last being the new-row line, which also
    // shows a box.
    grid.setAllowAddNew(true);
    grid.setColumns({ { QStringLiteral("DESCR"), QStringLiteral("Descrizione") },
        { QStringLiteral("FLAG"), QStringLiteral("Sì/No") } });
    QAbstractItemModel *model = grid.model();
    // true, the text "Vero" (no number, not "true") and an empty field; then the new-row line.
    const Qt::CheckState expected[] = { Qt::Checked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked };
    ASSERT_EQ(model->rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const QModelIndex cell = model->index(row, 1);
        EXPECT_EQ(cell.data(Qt::CheckStateRole), QVariant(expected[row]));
        EXPECT_TRUE(model->flags(cell) & Qt::ItemIsUserCheckable);
        EXPECT_FALSE(model->flags(cell) & Qt::ItemIsEditable) << "no text typed into a box";
        // Box cells show no text: the state travels only in the check-state role.
        EXPECT_EQ(cell.data().toString(), QString());
    }
    // Ticking the empty one stores true; ticking the new-row line adds a row ticked.
    EXPECT_TRUE(model->setData(model->index(2, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(stored(2, QStringLiteral("FLAG")), QVariant(true));
    EXPECT_TRUE(model->setData(model->index(3, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(stored(3, QStringLiteral("FLAG")), QVariant(true));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(DataGridDisplayTest, AReadOnlyGridRefusesEveryEditUntilItIsEditableAgain)
{
    vb::DecimalSeparatorScope comma(u',');
    // The DESCR column passes true as its fifth value, which locks it.
    grid.setColumns({ { QStringLiteral("MQ"), QStringLiteral("Mq.") },
        { QStringLiteral("FLAG"), QStringLiteral("Sì/No") },
        { QStringLiteral("DESCR"), QStringLiteral("Descrizione"), -1, true, true } });
    QAbstractItemModel *model = grid.model();
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsUserCheckable);

    // Read-only takes away both editing and ticking but leaves cells selectable, and setData
    // refuses text and check states alike.
    grid.setReadOnly(true);
    EXPECT_TRUE(grid.isReadOnly());
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsSelectable);
    EXPECT_FALSE(model->setData(model->index(0, 0), QStringLiteral("7")));
    EXPECT_FALSE(model->setData(model->index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    // Allowing updates does not lift the read-only mode.
    grid.setAllowUpdate(true);
    EXPECT_FALSE(model->setData(model->index(0, 0), QStringLiteral("7")));
    EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("MQ")).toDouble(), 2.85);
    EXPECT_TRUE(stored(0, QStringLiteral("FLAG")).toBool());

    // Once read-only is off, both edits are stored: MQ becomes 7 and FLAG becomes false.
    grid.setReadOnly(false);
    EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("7")));
    EXPECT_TRUE(model->setData(model->index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("MQ")).toDouble(), 7.0);
    EXPECT_FALSE(stored(0, QStringLiteral("FLAG")).toBool());
    // A locked column refuses an edit through the model as well.
    EXPECT_FALSE(model->setData(model->index(0, 2), QStringLiteral("Salone")));
    EXPECT_EQ(stored(0, QStringLiteral("DESCR")).toString(), QStringLiteral("Cucina"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(DataGridDisplayTest, TheModelsHeaderCarriesCaptionsFieldsAndFormatsAndLayoutsKeepThem)
{
    vb::DecimalSeparatorScope comma(u',');
    // The first column has an empty caption, so its header falls back to the field name "DESCR".
    grid.setColumns({ { QStringLiteral("DESCR"), QString() },
        { QStringLiteral("MQ"), QStringLiteral("Mq."), 80, true, false, false, QStringLiteral("##0.000"),
            DataGridColumn::Alignment::Center } });
    const DataGridModel *model = grid.dataModel();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("DESCR"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Mq."));
    EXPECT_EQ(
        model->headerData(1, Qt::Horizontal, DataGridModel::FieldRole).toString(), QStringLiteral("MQ"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, DataGridModel::FormatRole).toString(),
        QStringLiteral("##0.000"));
    EXPECT_TRUE(model->headerData(0, Qt::Horizontal, DataGridModel::FormatRole).toString().isEmpty());

    // Cells give the value as held beside the text shown; the grid's current row reads the same.
    EXPECT_DOUBLE_EQ(model->index(1, 1).data(DataGridModel::ValueRole).toDouble(), 1234.5);
    EXPECT_TRUE(model->index(2, 1).data(DataGridModel::ValueRole).isNull());
    EXPECT_EQ(model->text(1, 1), QStringLiteral("1234,500"));
    source.setCurrentRow(1);
    EXPECT_EQ(grid.columnText(1), QStringLiteral("1234,500"));
    EXPECT_DOUBLE_EQ(grid.columnValue(1).toDouble(), 1234.5);

    const QString file = m_dir.filePath(QStringLiteral("Layout_stanze"));
    ASSERT_TRUE(grid.saveLayout(file, QStringLiteral("Stanze")));
    // The columns are cleared between saving and loading, so the load alone must bring back the
    // format and the Center alignment.
    grid.setColumns({});
    ASSERT_TRUE(grid.loadLayout(file, QStringLiteral("Stanze")));
    ASSERT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.column(1).format, QStringLiteral("##0.000"));
    EXPECT_EQ(grid.column(1).alignment, DataGridColumn::Alignment::Center);
    EXPECT_EQ(grid.column(0).alignment, DataGridColumn::Alignment::General);

    // A layout written without formats and alignments loads with none.
    QFile old(m_dir.filePath(QStringLiteral("Layout_vecchio")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // This layout entry has only dataField, caption, width and visible.
    old.write(R"({"Vecchia":[{"dataField":"MQ","caption":"Mq.","width":60,"visible":true}]})");
    old.close();
    // It loads with no format and General alignment, so row 1 shows the plain "1234,5".
    ASSERT_TRUE(grid.loadLayout(old.fileName(), QStringLiteral("Vecchia")));
    EXPECT_TRUE(grid.column(0).format.isEmpty());
    EXPECT_EQ(grid.column(0).alignment, DataGridColumn::Alignment::General);
    EXPECT_EQ(grid.model()->index(1, 0).data().toString(), QStringLiteral("1234,5"));
}

} // namespace

// --- Editing events, value lists, new-row line, selection order ---------------------------------

TEST_F(DataGridTest, TheNewRowLineStoresARowWithWhatTheNewRowEventAdds)
{
    // newRowLine is -1 while adding is off. With it on, the line is the row after the last one: 3
    // of 4.
    DataGridModel *model = grid.dataModel();
    EXPECT_EQ(model->newRowLine(), -1);
    grid.setAllowAddNew(true);
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->newRowLine(), 3);
    EXPECT_EQ(model->headerData(3, Qt::Vertical).toString(), QStringLiteral("*"));

    QStringList events;
    // The add-new handler may add field values and returns whether the row is kept. Here it adds
    // NUM_PAL as the text "2".
    model->setOnAddNew([&](DataGridModel::Values &values) {
        events << QStringLiteral("add");
        values.append({ QStringLiteral("NUM_PAL"), QStringLiteral("2") });
        return true;
    });
    model->setBeforeUpdate(
        [&](int row, DataGridModel::Values &) { events << QStringLiteral("before %1").arg(row); });
    model->setAfterUpdate([&](int row) { events << QStringLiteral("after %1").arg(row); });

    // Typing on the new-row line calls the handlers in this order: add, before-update with row -1
    // (no row yet), then after-update with the new row's index 3.
    ASSERT_TRUE(model->setData(model->index(3, 1), QStringLiteral("D")));
    EXPECT_EQ(events, (QStringList { "add", "before -1", "after 3" }));
    EXPECT_EQ(stored(3, QStringLiteral("SCALA")).toString(), QStringLiteral("D"));
    // The text "2" the handler added is stored as the number 2 in NUM_PAL. The new-row line moves
    // down to 4.
    EXPECT_EQ(stored(3, QStringLiteral("NUM_PAL")).toLongLong(), 2); // converted to a number
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->newRowLine(), 4);

    // A new row the event drops is not stored.
    model->setOnAddNew([](DataGridModel::Values &) { return false; });
    EXPECT_FALSE(model->setData(model->index(4, 1), QStringLiteral("E")));
    EXPECT_EQ(Database::open(m_path).table(QStringLiteral("CODIF_PIANI")).recordCount(), 4);
}

TEST_F(DataGridTest, ACancelledColumnUpdateWritesNothingAndBeforeUpdateMayAddValues)
{
    // The point separator makes the "2.5" added by before-update read as 2.5.
    vb::DecimalSeparatorScope point(u'.');
    DataGridModel *model = grid.dataModel();
    QVariant oldSeen;
    // Returning true cancels the column update. Here that happens only for "Z" in column 1, and
    // the handler records the old value it is given.
    model->setBeforeColUpdate([&](int column, const QVariant &oldValue, const QVariant &newValue) {
        oldSeen = oldValue;
        return column == 1 && newValue.toString() == QStringLiteral("Z");
    });
    model->setBeforeUpdate([](int, DataGridModel::Values &values) {
        values.append({ QStringLiteral("HPIANO"), QStringLiteral("2.5") });
    });

    // The cancel also drops the HPIANO value before-update would add, so SCALA stays "A" and
    // HPIANO stays 3.
    EXPECT_FALSE(model->setData(model->index(0, 1), QStringLiteral("Z")));
    EXPECT_EQ(oldSeen.toString(), QStringLiteral("A"));
    EXPECT_EQ(stored(0, QStringLiteral("SCALA")).toString(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("HPIANO")).toDouble(), 3.0);

    // An update that is not cancelled stores both the typed "B" and the handler's 2.5.
    EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("B")));
    EXPECT_EQ(stored(0, QStringLiteral("SCALA")).toString(), QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("HPIANO")).toDouble(), 2.5);
}

TEST_F(DataGridTest, AValueThatDoesNotSuitItsFieldLeavesTheWholeRowUnwritten)
{
    DataGridModel *model = grid.dataModel();
    // The handler adds a good value; the typed one cannot be stored, so neither is.
    model->setBeforeUpdate([](int, DataGridModel::Values &values) {
        values.append({ QStringLiteral("SCALA"), QStringLiteral("C") });
    });
    bool after = false;
    model->setAfterUpdate([&](int) { after = true; });
    // "tre" cannot be stored in HPIANO, so the handler's SCALA "C" is not written either.
    // After-update is not called and one message box is shown.
    EXPECT_FALSE(model->setData(model->index(0, 3), QStringLiteral("tre")));
    EXPECT_EQ(stored(0, QStringLiteral("SCALA")).toString(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(stored(0, QStringLiteral("HPIANO")).toDouble(), 3.0);
    EXPECT_FALSE(after);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, notANumber(QStringLiteral("tre")));
}

TEST_F(DataGridTest, AValueListOffersItsItemsAndRefusesOtherText)
{
    DataGridColumn scala = grid.column(1);
    // Setting valueItems makes the editor a combo box named "valueList".
    scala.valueItems = { QStringLiteral("A"), QStringLiteral("B") };
    grid.setColumn(1, scala);
    grid.show();
    grid.setCurrentIndex(grid.model()->index(0, 1));
    grid.edit(grid.model()->index(0, 1));
    auto *combo = grid.findChild<QComboBox *>(QStringLiteral("valueList"));
    ASSERT_NE(combo, nullptr);
    // The combo has an empty entry first, so index 2 is "B". The combo starts on the cell's stored
    // "A".
    EXPECT_EQ(combo->count(), 3); // an empty entry, then the list
    EXPECT_EQ(combo->currentText(), QStringLiteral("A"));
    combo->setCurrentIndex(2);
    // The delegate writes the combo's choice through the model, and "B" is stored.
    grid.itemDelegate()->setModelData(combo, grid.model(), grid.model()->index(0, 1));
    EXPECT_EQ(stored(0, QStringLiteral("SCALA")).toString(), QStringLiteral("B"));

    // Text outside the list is refused with a message that quotes it; row 1 keeps "A".
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(1, 1), QStringLiteral("Q")));
    EXPECT_EQ(stored(1, QStringLiteral("SCALA")).toString(), QStringLiteral("A"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().at(0).text.contains(QStringLiteral("\"Q\"")));
}

TEST_F(DataGridTest, SelectionInClickOrderAndRowColChange)
{
    const qint64 first = source.rowid(0);
    const qint64 third = source.rowid(2);
    grid.selectBookmark(third);
    grid.selectBookmark(first);
    // Click order keeps third before first, while selectedBookmarks sorts them by row. Deselecting
    // row 2 drops the third bookmark from the click order.
    EXPECT_EQ(grid.selectedBookmarksInClickOrder(), (QList<qint64> { third, first }));
    EXPECT_EQ(grid.selectedBookmarks(), (QList<qint64> { first, third }));
    grid.selectionModel()->select(
        grid.model()->index(2, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.selectedBookmarksInClickOrder(), (QList<qint64> { first }));

    // Selecting whole rows, the second and then the first.
    grid.clearSelection();
    // Whole-row selections made through the selection model are also recorded in click order: row
    // 1, then row 0.
    grid.selectionModel()->select(
        grid.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid.selectionModel()->select(
        grid.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.selectedBookmarksInClickOrder(), (QList<qint64> { source.rowid(1), first }));

    QSignalSpy moves(&grid, &DataGrid::rowColChange);
    // Moving the current cell to row 2, column 3 fires rowColChange once, with 0 as its first
    // argument.
    grid.setCurrentIndex(grid.model()->index(2, 3));
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.at(0).at(0).toInt(), 0);
}

TEST_F(DataGridTest, HeadingsMayHoldTwoLines)
{
    const int oneLine = grid.horizontalHeader()->minimumHeight();
    // Two heading lines raise the header's minimum height to at least two line spacings and turn
    // on word wrap.
    grid.setHeadingLines(2);
    EXPECT_EQ(grid.headingLines(), 2);
    EXPECT_GE(grid.horizontalHeader()->minimumHeight(), 2 * grid.fontMetrics().lineSpacing());
    EXPECT_GT(grid.horizontalHeader()->minimumHeight(), oneLine);
    EXPECT_TRUE(grid.horizontalHeader()->defaultAlignment() & Qt::TextWordWrap);
}
