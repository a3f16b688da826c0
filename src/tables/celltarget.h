#pragma once

#include <QList>
#include <QPointer>
#include <QString>

namespace zav::platform {
class DataGrid;
}

namespace zav::tables {

/**
 * @brief The room grid that the coefficient picker writes into: the grid whose coefficient cell
 * button opened the picker, seen through the little the transfer needs of it.
 *
 * The unit workspace's room grid and the terrace form's room grid stand behind it (through
 * GridCellTarget); tests put doubles behind it.
 */
class CellTarget
{
public:
    virtual ~CellTarget() = default;

    /** @brief The grid's current column: the coefficient column whose button opened the picker;
     * -1 when none. */
    virtual int currentColumn() const = 0;
    /** @brief Whether a row is current (false before the first row and past the last one). */
    virtual bool hasCurrentRow() const = 0;
    /** @brief The current row, -1 when none is. */
    virtual int currentRow() const = 0;
    /** @brief Makes a cell current again: the row (none for -1) and the column. */
    virtual void setCurrentCell(int row, int column) = 0;
    /** @brief Makes the first row current (none when the grid has no rows). */
    virtual void moveFirst() = 0;
    /** @brief Makes the next row current (none past the last). */
    virtual void moveNext() = 0;
    /** @brief Writes a text into a column of the current row as if it were typed there; the grid
     * stores the row in its own table. False when the grid refused it. */
    virtual bool setCell(int column, const QString &text) = 0;
    /** @brief Widens the columns whose values the writes changed, so that they show whole. */
    virtual void fitWrittenColumns() { }
};

/** @brief A CellTarget on a platform DataGrid: moves its data source and writes through its model. */
class GridCellTarget : public CellTarget
{
public:
    explicit GridCellTarget(platform::DataGrid *grid);

    int currentColumn() const override;
    bool hasCurrentRow() const override;
    int currentRow() const override;
    void setCurrentCell(int row, int column) override;
    void moveFirst() override;
    void moveNext() override;
    bool setCell(int column, const QString &text) override;
    void fitWrittenColumns() override;

private:
    QPointer<platform::DataGrid> m_grid;
    /** The columns whose shown text a write changed (the coefficient's, and what the row computes from it).
     */
    QList<int> m_changed;
};

/**
 * @brief The transfer of the coefficient picker into the grid that opened it.
 */
namespace CoefficientTransfer {

/** @brief The caption that the unit workspace's room grid gives the transfer button: its columns name
 * the coefficient tables by the workspace's numbering; any other caption (the terrace form gives
 * "Trasf.") by the terrace grid's. */
inline constexpr const char *WorkspaceCaption = "Trasferisci";

/**
 * @brief Writes a value into the target's current column: into the current row, or, with
 * `everyRow`, into every row from the first, then widens the columns the writes changed. Either
 * way the cell that was current is current again, so that the keys typed next go on where the user
 * stood. Returns the number of rows written; nothing is written when the target has no current
 * column.
 */
int transfer(CellTarget &target, const QString &value, bool everyRow);

} // namespace CoefficientTransfer

} // namespace zav::tables
