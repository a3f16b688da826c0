// The grid on paper: the document of its caption, the print date and the rows of its visible
// columns, and the print preview that prints it.
#include "platform/ui/datagrid.h"

#include "platform/ui/printersettings.h"
#include "platform/vb.h"

#include <QDate>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <memory>

namespace zav::platform {

namespace {

// Turns a cell's alignment role into an HTML align attribute; left alignment and no alignment both
// give no attribute.
QString htmlAlignment(const QVariant &alignment)
{
    // An invalid QVariant reads as 0, meaning no flags, so such a cell gets no attribute.
    const Qt::Alignment align = Qt::Alignment(alignment.toInt());
    if (align & Qt::AlignRight)
        return QStringLiteral(" align=\"right\"");
    if (align & Qt::AlignHCenter)
        return QStringLiteral(" align=\"center\"");
    return QString();
}

} // namespace

std::unique_ptr<QTextDocument> DataGrid::printDocument() const
{
    // A column is printed only if its setting is visible and the view has not hidden it.
    QList<int> shown;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (m_model->column(c).visible && !isColumnHidden(c))
            shown.append(c);
    }
    // The new-row line is left off the paper: 11 model rows with the line print as 10.
    const int rows = m_model->rowCount() - (m_model->newRowLine() >= 0 ? 1 : 0);

    QString html;
    // About 40 characters are reserved per cell to limit reallocations while appending.
    html.reserve(256 + rows * shown.size() * 40);
    html += QStringLiteral("<p style=\"font-size:11pt; font-weight:bold\">") + m_caption.toHtmlEscaped()
        + QStringLiteral("</p><p style=\"font-size:7pt\">Stampato il ")
        + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("</p>");
    html += QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\" "
        "style=\"border-collapse:collapse; font-size:7pt; white-space:nowrap\"><thead><tr>");
    for (int c : shown) {
        html += QStringLiteral("<th bgcolor=\"#e1e1e1\">") + m_model->column(c).heading().toHtmlEscaped()
            + QStringLiteral("</th>");
    }
    html += QStringLiteral("</tr></thead><tbody>");
    for (int r = 0; r < rows; ++r) {
        html += QStringLiteral("<tr>");
        for (int c : shown) {
            const QModelIndex index = m_model->index(r, c);
            // A yes/no cell, a box on the screen, is written out as a report writes it.
            const QVariant check = index.data(Qt::CheckStateRole);
            // A cell with a check state prints vb::yesNoText for it; any other cell prints its
            // DisplayRole text, escaped for HTML.
            const QString text = check.isValid() ? vb::yesNoText(check.toInt() == Qt::Checked)
                                                 : index.data(Qt::DisplayRole).toString();
            html += QStringLiteral("<td") + htmlAlignment(index.data(Qt::TextAlignmentRole)) + u'>'
                + text.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table>");

    auto document = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(7);
    document->setDefaultFont(font);
    // The default font is set before the HTML, so the text is 7 pt sans serif wherever the HTML
    // sets no font.
    document->setHtml(html);

    // The columns share the page as they share the grid on the screen.
    const auto frames = document->rootFrame()->childFrames();
    // The table is the root frame's first child frame; when there is none, the widths are left as
    // laid out.
    auto *table = frames.isEmpty() ? nullptr : qobject_cast<QTextTable *>(frames.first());
    double total = 0;
    // Each width counts as at least 1, so a zero-width column still gets a share of the page.
    for (int c : shown)
        total += std::max(1, columnWidth(c));
    if (table && total > 0) {
        QList<QTextLength> widths;
        // Each share is a width over the total: widths of 100 and 300 give 25% and 75%.
        for (int c : shown)
            widths.append(
                QTextLength(QTextLength::PercentageLength, 100.0 * std::max(1, columnWidth(c)) / total));
        QTextTableFormat format = table->format();
        format.setColumnWidthConstraints(widths);
        // One header row makes the headings repeat at the top of each page.
        format.setHeaderRowCount(1);
        table->setFormat(format);
    }
    return document;
}

void DataGrid::setPrintOrientation(QPageLayout::Orientation orientation)
{
    // The value is only stored; it applies when printPreview next sets up a printer.
    m_printOrientation = orientation;
}

QPrintPreviewDialog *DataGrid::printPreview(const QString &title)
{
    // The preview owns its printer, set up before it lays out the pages.
    auto *preview = new QPrintPreviewDialog(this);
    // The printer takes the program's printer settings, then this grid's orientation, before
    // show() lays out the pages.
    QPrinter *printer = preview->printer();
    PrinterSettings::program().applyTo(*printer);
    printer->setPageOrientation(m_printOrientation);
    preview->setObjectName(QStringLiteral("GridPrintPreview"));
    // The preview deletes itself when closed and is modeless, so this function returns at once.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(title);
    preview->setModal(false);
    preview->resize(900, 700);
    // Each repaint builds a fresh document from the current rows, prints it and frees it.
    connect(preview, &QPrintPreviewDialog::paintRequested, this,
        [this](QPrinter *target) { printDocument()->print(target); });
    // When the preview closes, the orientation chosen in it is kept for the next preview.
    connect(preview, &QDialog::finished, this,
        [this, printer] { m_printOrientation = printer->pageLayout().orientation(); });
    preview->show();
    return preview;
}

} // namespace zav::platform
