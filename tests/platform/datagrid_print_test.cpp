// The grid's own print: the document it prints and its preview window.

#include "platform/db.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/vb.h"

#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace zav::platform;

namespace {

class DataGridPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary directory is the first member, so it is built before the source and grid
        // that read its file. Members are destroyed in reverse order, so it also outlives them.
        const QString path = dir.filePath(QStringLiteral("SPESE.TSP"));
        Database db = Database::create(path);
        db.createTable(QStringLiteral("TAB_GENERALE"),
            { { QStringLiteral("nome_condomino") }, { QStringLiteral("ID"), FieldType::Integer },
                { QStringLiteral("totale"), FieldType::Double } });
        // The name holds '<', '>' and '&', so the print test can tell whether the document takes
        // the text literally or as markup. The ID field is not given.
        db.insert(QStringLiteral("TAB_GENERALE"),
            { { QStringLiteral("nome_condomino"), QStringLiteral("Niccolò <Sr> & figli") },
                { QStringLiteral("totale"), 1234.5 } });
        // This row has no total, so its TOTALE cell prints as an empty string.
        db.insert(QStringLiteral("TAB_GENERALE"),
            { { QStringLiteral("nome_condomino"), QStringLiteral("Rossi") } });
        source.setDatabaseName(path);
        source.setRecordSource(QStringLiteral("TAB_GENERALE"));
        grid.setDataSource(&source);
        DataGridColumn total { QStringLiteral("totale"), QStringLiteral("TOTALE"), 90 };
        total.format = QStringLiteral("#,##0.00");
        // The fourth value false makes ID invisible, which is why the printed table has two
        // columns and not three. The widths 150 and 90 later set the printed column shares.
        grid.setColumns({ { QStringLiteral("nome_condomino"), QStringLiteral("Nome Condomino"), 150 },
            { QStringLiteral("ID"), QStringLiteral("Id"), -1, false }, total });
        grid.setCaption(QStringLiteral("Tabella Ripartizione Spese"));
        // The rows are read only after the grid is bound and its columns are set.
        source.refresh();
    }

    // Previews the tests open are children of the grid. They are deleted here, before the
    // fixture's members are torn down, so none is left over when a test stops early.
    void TearDown() override
    {
        for (auto *preview : grid.findChildren<QPrintPreviewDialog *>())
            delete preview;
    }

    /** The texts of the document's table, row by row. */
    static QList<QStringList> cells(QTextDocument &document)
    {
        // The first table among the root frame's child frames is taken and any other frame is
        // skipped. A document with no table gives an empty list.
        QTextTable *table = nullptr;
        for (QTextFrame *frame : document.rootFrame()->childFrames()) {
            if ((table = qobject_cast<QTextTable *>(frame)))
                break;
        }
        if (!table)
            return {};
        QList<QStringList> rows;
        for (int r = 0; r < table->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // The cursor is stretched from the cell's first position to its last, so the
                // selection covers the whole cell's text.
                QTextCursor cursor = cell.firstCursorPosition();
                cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                // Cells do not wrap: their blanks are kept as non-breaking ones.
                row.append(cursor.selectedText().replace(QChar::Nbsp, u' '));
            }
            rows.append(row);
        }
        return rows;
    }

    QTemporaryDir dir;
    DataSource source;
    DataGrid grid;
    // A comma is the decimal separator for the fixture's whole life, so 1234.5 under "#,##0.00"
    // prints as "1.234,50".
    vb::DecimalSeparatorScope comma { u',' };
};

} // namespace

TEST_F(DataGridPrintTest, TheDocumentHoldsTheVisibleColumnsAsTheGridShowsThem)
{
    // With adding allowed the grid has an extra new-row line, yet the expected cells hold only the
    // header and two data rows.
    grid.setAllowAddNew(true); // the new-row line is not printed
    const std::unique_ptr<QTextDocument> document = grid.printDocument();
    EXPECT_TRUE(document->toPlainText().startsWith(QStringLiteral("Tabella Ripartizione Spese")));
    // Text taken literally, numbers in the column's format, the hidden column left out.
    EXPECT_EQ(cells(*document),
        (QList<QStringList> { { "Nome Condomino", "TOTALE" },
            { QStringLiteral("Niccolò <Sr> & figli"), "1.234,50" }, { "Rossi", "" } }));
    // The table is expected to be the root frame's first child frame; value(0) gives null when
    // there is none, and the assertion stops the test.
    QTextTable *table = qobject_cast<QTextTable *>(document->rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    // One header row is what lets the column captions repeat at the top of each printed page.
    EXPECT_EQ(table->format().headerRowCount(), 1);
    // The columns share the page as on the screen: 150 and 90 pixels of 240.
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    // The constraints are shares of the page. 150 of the 240 visible pixels is 62.5 and 90 of 240
    // is 37.5; the hidden ID column counts in neither.
    EXPECT_DOUBLE_EQ(widths.at(0).rawValue(), 62.5);
    EXPECT_DOUBLE_EQ(widths.at(1).rawValue(), 37.5);
}

TEST_F(DataGridPrintTest, AYesNoColumnPrintsSìOrNoForWhatItsBoxesShow)
{
    {
        // The database is opened in an inner block so it is closed before the source re-reads the
        // table.
        Database db = Database::open(dir.filePath(QStringLiteral("SPESE.TSP")));
        db.appendField(QStringLiteral("TAB_GENERALE"), { QStringLiteral("PAGATO"), FieldType::Boolean });
        // The first row ticked; the second holds nothing, which no box shows ticked.
        db.exec(
            QStringLiteral("UPDATE TAB_GENERALE SET PAGATO = CASE WHEN totale IS NULL THEN NULL ELSE 1 END"));
    }
    source.refresh();
    // The new field reads 1 on the row with a total and Null on "Rossi", so the expected cells are
    // "Sì" and "No".
    grid.setColumns({ { QStringLiteral("nome_condomino"), QStringLiteral("Nome Condomino") },
        { QStringLiteral("PAGATO"), QStringLiteral("Pagato") } });
    const std::unique_ptr<QTextDocument> document = grid.printDocument();
    EXPECT_EQ(cells(*document),
        (QList<QStringList> { { "Nome Condomino", "Pagato" },
            { QStringLiteral("Niccolò <Sr> & figli"), "Sì" }, { "Rossi", "No" } }));
}

TEST_F(DataGridPrintTest, ThePreviewIsModelessTitledAndKeepsItsOrientationWithTheGrid)
{
    // The orientation is set before the preview exists, and the test expects the preview's printer
    // to start from it.
    grid.setPrintOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog *preview = grid.printPreview(QStringLiteral("Z.A.V. (Anteprima di Stampa)"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Z.A.V. (Anteprima di Stampa)"));
    EXPECT_EQ(preview->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    auto *widget = preview->findChild<QPrintPreviewWidget *>();
    ASSERT_NE(widget, nullptr);
    // Two data rows and a caption fit on a single page.
    EXPECT_EQ(widget->pageCount(), 1);

    // A page set-up made in the preview stays with the grid for the next one.
    preview->printer()->setPageOrientation(QPageLayout::Portrait);
    preview->close();
    // The grid reads the orientation back from the preview when it closes, so the next preview
    // starts in portrait.
    EXPECT_EQ(grid.printOrientation(), QPageLayout::Portrait);
    // Flushing deferred deletions lets a preview scheduled for deletion on close actually go, so
    // none is left among the grid's children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(grid.findChildren<QPrintPreviewDialog *>().isEmpty());
}
