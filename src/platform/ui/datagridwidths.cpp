// The grid's column widths: each column as wide as its caption and its values need, numbers never
// cut, columns widened to values written later.
#include "platform/ui/datagrid.h"

#include "platform/charadvances.h"
#include "platform/ui/datagridbuttons.h"
#include "platform/vb.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSet>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace zav::platform {

/** The widths of a grid's texts, estimated from their characters' advances. */
class TextWidths : public CharAdvances<QFontMetrics>
{
public:
    explicit TextWidths(const QFont &font)
        : CharAdvances<QFontMetrics>(QFontMetrics(font))
    {
    }
};

void DataGrid::applyColumnSettings()
{
    TextWidths widths(font());
    for (int i = 0; i < columnCount(); ++i) {
        const DataGridColumn c = column(i);
        setColumnHidden(i, !c.visible);
        if (c.width >= 0) {
            // Never narrower than its caption or its values (with their cell button) need.
            const int needed = std::max(horizontalHeader()->sectionSizeHint(i), contentWidth(i, widths));
            setColumnWidth(i, std::max(c.width, needed));
        }
    }
    holdColumnsInView();
}

void DataGrid::setFillColumn(int column)
{
    if (m_fillColumn >= 0 && m_fillColumn < horizontalHeader()->count())
        horizontalHeader()->setSectionResizeMode(m_fillColumn, QHeaderView::Interactive);
    m_fillColumn = column;
    holdColumnsInView();
}

void DataGrid::holdColumnsInView()
{
    QHeaderView *headings = horizontalHeader();
    // A reset of the columns takes every section's mode back: the fill column's is set again.
    if (m_fillColumn < 0 || m_fillColumn >= headings->count())
        return;
    headings->setSectionResizeMode(m_fillColumn, QHeaderView::Stretch);
    int width = 2 * frameWidth() + (verticalHeader()->isHidden() ? 0 : verticalHeader()->sizeHint().width())
        + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int c = 0; c < columnCount(); ++c) {
        if (!isColumnHidden(c))
            width += c == m_fillColumn ? headings->sectionSizeHint(c) : columnWidth(c);
    }
    setMinimumWidth(width);
}

int DataGrid::contentWidth(int column, TextWidths &widths) const
{
    // Laying out every row's text would make each new set of rows wait on the number of rows.
    constexpr int rowsAtLeast = 32;
    constexpr int sampled = 64;
    constexpr int measured = 4;
    const int rows = m_model->rowCount();
    const int gridLine = showGrid() ? 1 : 0;
    if (rows == 0)
        return gridLine;

    std::vector<int> candidates;
    const int top = std::max(0, rowAt(0));
    const int inView = std::max(rowsAtLeast, viewport()->height() / std::max(1, rowHeight(top)) + 1);
    for (int row = top; row < std::min(rows, top + inView); ++row)
        candidates.push_back(row);
    if (rows > inView) {
        for (int k = 0; k < sampled; ++k)
            candidates.push_back(int(qint64(rows - 1) * k / (sampled - 1)));
    }
    // The stored values that show widest: the longest texts (whole, and before a decimal
    // separator, for numbers held as text), the largest and the smallest numbers.
    const DataSource *source = m_model->dataSource();
    const int field = m_model->fieldOf(column);
    if (source && field >= 0) {
        const QChar separator = vb::decimalSeparator();
        int longest = -1, longestWhole = -1, largest = -1, smallest = -1;
        qsizetype longestSize = -1, longestWholeSize = -1;
        double max = 0, min = 0;
        for (int row = 0; row < source->recordCount(); ++row) {
            const QVariant &value = source->rowValues(row).at(field);
            if (value.typeId() == QMetaType::QString) {
                const QString text = value.toString();
                if (text.size() > longestSize) {
                    longestSize = text.size();
                    longest = row;
                }
                const qsizetype whole = text.indexOf(separator);
                if (whole > longestWholeSize) {
                    longestWholeSize = whole;
                    longestWhole = row;
                }
            } else if (vb::isNumberValue(value)) {
                const double number = value.toDouble();
                if (largest < 0 || number > max) {
                    max = number;
                    largest = row;
                }
                if (smallest < 0 || number < min) {
                    min = number;
                    smallest = row;
                }
            }
        }
        for (const int row : { longest, longestWhole, largest, smallest }) {
            if (row >= 0)
                candidates.push_back(row);
        }
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    // The few widest by estimate are laid out as the view lays out a cell.
    std::vector<std::pair<int, int>> estimated; // estimate, row
    estimated.reserve(candidates.size());
    for (const int row : candidates)
        estimated.emplace_back(widths.estimate(m_model->text(row, column)), row);
    const auto last = estimated.begin() + std::min<std::ptrdiff_t>(measured, std::ssize(estimated));
    std::partial_sort(estimated.begin(), last, estimated.end(), [](const auto &a, const auto &b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int hint = 0;
    for (auto it = estimated.begin(); it != last; ++it) {
        const QModelIndex index = m_model->index(it->second, column);
        hint = std::max(hint, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    return hint + gridLine;
}

void DataGrid::fitColumns(const QList<int> &columns)
{
    for (const int c : columns) {
        if (c < 0 || c >= columnCount() || isColumnHidden(c))
            continue;
        const int needed
            = std::max({ horizontalHeader()->sectionSizeHint(c), sizeHintForColumn(c), numberWidth(c) });
        if (columnWidth(c) < needed)
            setColumnWidth(c, needed);
    }
}

void DataGrid::widenToWritten(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    constexpr int mostRows = 64;
    if (!topLeft.isValid() || bottomRight.row() - topLeft.row() >= mostRows)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int c = topLeft.column(); c <= bottomRight.column(); ++c) {
        if (isColumnHidden(c))
            continue;
        int needed = columnWidth(c);
        for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
            const QModelIndex index = m_model->index(r, c);
            needed = std::max(
                needed, itemDelegateForIndex(index)->sizeHint(option, index).width() + (showGrid() ? 1 : 0));
        }
        if (needed > columnWidth(c))
            setColumnWidth(c, needed);
    }
}

int DataGrid::numberWidth(int column) const
{
    if (const auto known = m_numberWidths.constFind(column); known != m_numberWidths.constEnd())
        return *known;
    const DataSource *source = m_model->dataSource();
    const int field = m_model->fieldOf(column);
    // Rows read again as they were need not be measured again.
    if (const auto before = m_numberWidthsBefore.constFind(column);
        before != m_numberWidthsBefore.constEnd() && source && source->fieldKept(field)) {
        m_numberWidths.insert(column, *before);
        return *before;
    }
    // The longest texts first, by characters; only those are measured, each once, and no more than a
    // few of them: numbers of as many characters differ in width by little, and a column of thousands
    // of rows would otherwise be laid out text by text at every refresh.
    constexpr qsizetype MostMeasured = 64;
    QSet<QString> longest;
    qsizetype longestSize = -1;
    // The cells' values and texts as the model gives them, read from the source directly.
    const QString format = this->column(column).format;
    const int rows = source && field >= 0 ? source->recordCount() : 0;
    for (int row = 0; row < rows; ++row) {
        const QVariant &value = source->rowValues(row).at(field);
        if (!vb::isNumberValue(value))
            continue;
        const QString text = DataGridModel::formatted(value, format);
        if (text.size() > longestSize) {
            longest = { text };
            longestSize = text.size();
        } else if (text.size() == longestSize && longest.size() < MostMeasured) {
            longest.insert(text);
        }
    }
    int width = 0;
    if (!longest.isEmpty()) {
        const QFontMetrics metrics(font());
        for (const QString &text : longest)
            width = std::max(width, metrics.horizontalAdvance(text));
        // The cell's text margins, and the frame and margins of its editor, on both sides.
        const QStyle *look = style();
        width += 2
                * (look->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this)
                    + look->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 2)
            + 1;
        if (column < columnCount() && this->column(column).button)
            width += CellButtonDelegate::kButtonWidth;
    }
    m_numberWidths.insert(column, width);
    return width;
}

void DataGrid::keepNumbersWhole(int column, int width)
{
    if (width <= 0 || isColumnHidden(column))
        return;
    const int least = numberWidth(column);
    if (width < least)
        setColumnWidth(column, least);
}

void DataGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // The widths of the numbers were measured in the font and style that were.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_numberWidths.clear();
        m_numberWidthsBefore.clear();
    }
}

} // namespace zav::platform
