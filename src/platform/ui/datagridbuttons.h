// The grid's cell-button delegate: the button drawn at the right of a cell-button column, and the
// cells' editors, whose keys and pastes the grid hears first.
#pragma once

#include <QStyledItemDelegate>

class QAction;
class QLineEdit;
class QMenu;

namespace zav::platform {

class DataGrid;

/**
 * @brief Draws the button of a cell-button column at the right of the cell and reports its click; makes
 * the cells' editors and lets the grid hear their keys first.
 */
class CellButtonDelegate : public QStyledItemDelegate
{
public:
    /** @brief The width of a cell's button, which its column's width makes room for. */
    static constexpr int kButtonWidth = 18;

    explicit CellButtonDelegate(DataGrid *grid);

    static QRect buttonRect(const QRect &cell);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;
    /** @brief Over a cell with a button, the grid's tooltip for its buttons. */
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    bool eventFilter(QObject *object, QEvent *event) override;

    /** @brief The paste entry of a line editor's standard menu, known by the editor's own caption for it. */
    static QAction *pasteAction(const QMenu &menu);

private:
    bool pasteEvent(QLineEdit *line, QEvent *event);
    QStringList valueItems(const QModelIndex &index) const;
    bool hasButton(const QModelIndex &index) const;

    DataGrid *m_grid;
};

} // namespace zav::platform
