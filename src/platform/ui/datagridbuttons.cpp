// The grid's cell-button delegate: the cell's button drawn and clicked, the value lists and line
// editors made for the cells, their keys and pastes handed to the grid.
#include "platform/ui/datagridbuttons.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/valuelistbox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolTip>

#include <algorithm>
#include <memory>

namespace zav::platform {

CellButtonDelegate::CellButtonDelegate(DataGrid *grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

QRect CellButtonDelegate::buttonRect(const QRect &cell)
{
    return QRect(cell.right() - kButtonWidth + 1, cell.top(), kButtonWidth, cell.height());
}

void CellButtonDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!hasButton(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The value keeps clear of the button, so that the button does not hide its last digits.
    QStyleOptionViewItem text(option);
    text.rect.setRight(buttonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("…");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

QSize CellButtonDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (hasButton(index))
        size.rwidth() += kButtonWidth;
    return size;
}

bool CellButtonDelegate::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (hasButton(index) && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (buttonRect(option.rect).contains(mouse->position().toPoint())) {
            emit m_grid->buttonClick(index.column());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool CellButtonDelegate::helpEvent(
    QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip && hasButton(index) && !m_grid->buttonToolTip().isEmpty()) {
        QToolTip::showText(event->globalPos(), m_grid->buttonToolTip(), view, option.rect);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// A column with a value list is edited by choosing from it.
QWidget *CellButtonDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    m_grid->editorStarting(index);
    const QStringList items = valueItems(index);
    QWidget *editor = nullptr;
    if (items.isEmpty()) {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    } else {
        auto *combo = new ValueListBox(parent);
        combo->setObjectName(QStringLiteral("valueList"));
        combo->addItem(QString());
        combo->addItems(items);
        editor = combo;
    }
    m_grid->m_editor = editor;
    return editor;
}

void CellButtonDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setCurrentIndex(std::max(combo->findText(index.data(Qt::EditRole).toString()), 0));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

// Tells the grid whether the model refused the text: it writes nothing for the text the cell
// already holds, which is no refusal.
void CellButtonDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QVariant typed;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        typed = combo->currentText();
    } else {
        const QMetaProperty property = editor->metaObject()->userProperty();
        if (!property.isValid()) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        typed = property.read(editor);
    }
    const QString held = index.data(Qt::EditRole).toString();
    m_grid->m_editRefused = !model->setData(index, typed, Qt::EditRole) && typed.toString() != held;
}

// The view installs the delegate on each editor it makes: the grid hears the editor's keys here
// before the delegate's own handling (which stores the text only later, on Enter).
bool CellButtonDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        // The keys that leave the grid, before the delegate takes Tab for the next cell.
        if (const int leaving = DataGrid::leaveKeys(*static_cast<QKeyEvent *>(event))) {
            m_grid->leave(leaving > 0);
            return true;
        }
        // The button of the cell being typed, as on the cell only selected; the one who hears it
        // stores the text typed first.
        if (DataGrid::buttonKey(*static_cast<QKeyEvent *>(event)) && m_grid->pressCurrentButton())
            return true;
    }
    if (editor && event->type() == QEvent::KeyPress
        && m_grid->editorKey(editor, static_cast<QKeyEvent *>(event)))
        return true;
    if (auto *line = qobject_cast<QLineEdit *>(object); line && pasteEvent(line, event))
        return true;
    return QStyledItemDelegate::eventFilter(object, event);
}

QAction *CellButtonDelegate::pasteAction(const QMenu &menu)
{
    const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction *action : menu.actions()) {
        if (action->text().section(u'\t', 0, 0) == caption)
            return action;
    }
    return nullptr;
}

// The paste of the editor's menu and the middle button's paste of the selection go through the
// grid, as its paste key does.
bool CellButtonDelegate::pasteEvent(QLineEdit *line, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu) {
        std::unique_ptr<QMenu> menu(line->createStandardContextMenu());
        if (QAction *paste = pasteAction(*menu)) {
            paste->disconnect();
            QObject::connect(paste, &QAction::triggered, line,
                [this, line] { m_grid->paste(line, QGuiApplication::clipboard()->text()); });
        }
        menu->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    const bool middle = event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton;
    if (middle && QGuiApplication::clipboard()->supportsSelection() && !line->isReadOnly()) {
        m_grid->paste(line, QGuiApplication::clipboard()->text(QClipboard::Selection));
        return true;
    }
    return false;
}

QStringList CellButtonDelegate::valueItems(const QModelIndex &index) const
{
    return index.isValid() && index.column() < m_grid->columnCount()
        ? m_grid->column(index.column()).valueItems
        : QStringList();
}

bool CellButtonDelegate::hasButton(const QModelIndex &index) const
{
    return index.isValid() && index.column() < m_grid->columnCount() && m_grid->column(index.column()).button;
}

} // namespace zav::platform
