/*
 * Puts the coefficient picker's CellTarget onto a platform DataGrid and runs the transfer through
 * it. GridCellTarget holds the grid in a QPointer, so every method first checks it and answers -1,
 * false or nothing once the grid is gone. CoefficientTransfer::transfer reads the current column,
 * writes one row or walks every row with moveFirst/moveNext, puts the user's cell back, and then
 * calls fitWrittenColumns. Between those calls, setCell collects in m_changed the columns whose
 * shown text changed, and fitWrittenColumns hands that list to the grid and empties it.
 */
#include "tables/celltarget.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"

namespace zav::tables {

GridCellTarget::GridCellTarget(platform::DataGrid *grid)
    : m_grid(grid)
{
}

int GridCellTarget::currentColumn() const
{
    return m_grid ? m_grid->currentIndex().column() : -1;
}

bool GridCellTarget::hasCurrentRow() const
{
    return m_grid && m_grid->row() >= 0;
}

int GridCellTarget::currentRow() const
{
    return m_grid ? m_grid->row() : -1;
}

void GridCellTarget::setCurrentCell(int row, int column)
{
    if (!m_grid || !m_grid->dataSource())
        return;
    // No row is the new-row line past the last one.
    platform::DataSource *rows = m_grid->dataSource();
    // Row -1 becomes recordCount, one past the last record: with 5 records, row 5 is the new-row
    // line.
    const int shown = row >= 0 ? row : rows->recordCount();
    rows->setCurrentRow(shown);
    const QModelIndex cell = m_grid->model()->index(shown, column);
    // When the model has no cell at that row and column, only the data source's current row moves.
    if (cell.isValid())
        m_grid->setCurrentIndex(cell);
}

void GridCellTarget::moveFirst()
{
    if (m_grid && m_grid->dataSource())
        m_grid->dataSource()->moveFirst();
}

void GridCellTarget::moveNext()
{
    if (m_grid && m_grid->dataSource())
        m_grid->dataSource()->moveNext();
}

bool GridCellTarget::setCell(int column, const QString &text)
{
    if (!hasCurrentRow())
        return false;
    QAbstractItemModel *model = m_grid->model();
    const QModelIndex cell = model->index(m_grid->row(), column);
    if (!cell.isValid())
        return false;
    // Writing the text the cell already holds is no change, and no failure.
    if (model->data(cell, Qt::EditRole).toString() == text)
        return true;
    const int row = m_grid->row();
    // Takes the shown text of every column of the row, so that columns the row computes from the
    // written one also count as changed.
    const auto shown = [model, row] {
        QStringList texts;
        for (int c = 0; c < model->columnCount(); ++c)
            texts.append(model->data(model->index(row, c), Qt::DisplayRole).toString());
        return texts;
    };
    const QStringList before = shown();
    if (!model->setData(cell, text, Qt::EditRole))
        return false;
    const QStringList after = shown();
    for (int c = 0; c < after.size(); ++c) {
        // before.value(c) gives an empty text for a column missing before the write, and m_changed
        // keeps each column once across writes.
        if (after.at(c) != before.value(c) && !m_changed.contains(c))
            m_changed.append(c);
    }
    return true;
}

void GridCellTarget::fitWrittenColumns()
{
    if (m_grid)
        m_grid->fitColumns(m_changed);
    // Cleared even when the grid is gone, so the next transfer starts from no changed columns.
    m_changed.clear();
}

int CoefficientTransfer::transfer(CellTarget &target, const QString &value, bool everyRow)
{
    const int column = target.currentColumn();
    if (column < 0)
        return 0;
    int written = 0;
    if (!everyRow) {
        written = target.hasCurrentRow() && target.setCell(column, value) ? 1 : 0;
    } else {
        // The walk over the rows ends past the last one, on the new-row line: the user's cell is
        // made current again, where what is typed next belongs.
        const int row = target.currentRow();
        target.moveFirst();
        // Only writes the grid accepted are counted, and the walk ends when moveNext leaves no
        // current row.
        while (target.hasCurrentRow()) {
            if (target.setCell(column, value))
                ++written;
            target.moveNext();
        }
        target.setCurrentCell(row, column);
    }
    // Runs in both branches, also when nothing was written, with an empty list then.
    target.fitWrittenColumns();
    return written;
}

} // namespace zav::tables
