// The grid's keys and edits: the key-press handler hearing typed and pasted characters, Enter and Tab
// storing the cell being typed, Del on the rows, the keys that leave the grid, the edits stored
// before a command runs or a window closes; a grid whose rows are only picked takes none of them.
#include "platform/ui/datagrid.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace zav::platform {

namespace {

/** A click of the mouse, or a key: what the cells take no more while rows are only picked. */
bool keptFromCells(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

bool isEnter(int code)
{
    return code == '\r';
}

// The key of a character that replaces a typed one (the separators, mostly).
int keyOf(int code)
{
    if (code == ',')
        return Qt::Key_Comma;
    if (code == '.')
        return Qt::Key_Period;
    if (code >= 'a' && code <= 'z')
        return Qt::Key_A + (code - 'a');
    return code < 0x80 ? code : Qt::Key_unknown;
}

} // namespace

int DataGrid::heardKey(int code, int editColumn)
{
    if (!m_keyPress)
        return code;
    int heard = code;
    m_keyEditColumn = editColumn;
    m_keyPress(heard);
    m_keyEditColumn = -1;
    return heard;
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    if (m_rowSelectorsOnly)
        return;
    if (const int leaving = leaveKeys(*event)) {
        leave(leaving > 0);
        return;
    }
    if (extendsPickedRows(*event))
        return;
    if (buttonKey(*event) && pressCurrentButton())
        return;
    // Del deletes rows only when they are picked whole by their row selectors: never the row of a
    // cell that is merely current or selected. On a cell it changes nothing: it opens no editor
    // (where a keyboard gives it a character), so nothing is emptied that the user cannot see go.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier && state() != EditingState) {
        if (m_allowDelete && !isReadOnly())
            deletePickedRows();
        return;
    }
    // The paste key on a cell not being edited opens its editor with the pasted text in place of the
    // cell's, as a typed character does.
    if (event->matches(QKeySequence::Paste) && state() != EditingState && currentIndex().isValid()
        && edit(currentIndex(), EditKeyPressed, event)) {
        if (auto *line = qobject_cast<QLineEdit *>(m_editor.data())) {
            line->clear();
            paste(line, QGuiApplication::clipboard()->text());
        }
        return;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        QTableView::keyPressEvent(event);
        return;
    }
    // A character that opens a cell's editor goes on to it, where the handler hears it; one that
    // opens none is heard here, after the grid has done with it (there is no text to replace).
    m_keyInFlight = event;
    m_keyForwarded = false;
    QTableView::keyPressEvent(event);
    m_keyInFlight = nullptr;
    if (!m_keyForwarded)
        heardKey(text.at(0).unicode());
}

bool DataGrid::extendsPickedRows(const QKeyEvent &event)
{
    // Rows picked one by one (MultiSelection) are picked from the keyboard as well: Space picks or
    // leaves the current row, and Shift with Up or Down picks the rows it goes over.
    const bool vertical = event.key() == Qt::Key_Up || event.key() == Qt::Key_Down;
    if (selectionMode() != MultiSelection || !vertical || !(event.modifiers() & Qt::ShiftModifier)
        || state() == EditingState)
        return false;
    const QModelIndex from = currentIndex();
    const QModelIndex to = moveCursor(event.key() == Qt::Key_Up ? MoveUp : MoveDown, Qt::NoModifier);
    const auto pick = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    if (from.isValid())
        selectionModel()->select(from, pick);
    if (to.isValid())
        selectionModel()->setCurrentIndex(to, pick);
    return true;
}

bool DataGrid::deletePickedRows()
{
    if (!m_source)
        return false;
    const QList<qint64> rows = pickedBookmarks();
    if (rows.isEmpty())
        return false;
    try {
        m_source->ensureWritable();
    } catch (const DbError &error) {
        dialogs().msgBox(failureText(error), MsgButtons::Ok, MsgIcon::Critical, programTitle());
        return true;
    }
    if (m_deleteRows) {
        m_deleteRows(rows);
        return true;
    }
    for (qint64 rowid : rows) {
        try {
            m_source->setCurrentRow(m_source->rowOf(rowid));
            if (!m_source->noCurrentRow())
                m_source->deleteCurrent();
        } catch (const DbError &error) {
            dialogs().msgBox(failureText(error), MsgButtons::Ok, MsgIcon::Critical, programTitle());
            return true;
        }
    }
    return true;
}

bool DataGrid::editorKey(QWidget *editor, QKeyEvent *event)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && event->matches(QKeySequence::Paste)) {
        if (event == m_keyInFlight)
            m_keyForwarded = true;
        paste(line, QGuiApplication::clipboard()->text());
        return true;
    }
    const QString text = event->text();
    if (m_replaying || text.isEmpty())
        return false;
    if (event == m_keyInFlight)
        m_keyForwarded = true;
    const int code = text.at(0).unicode();
    const int column = m_editColumn;
    if (isEnter(code)) {
        // The text typed is stored and the edit ends before the handler reads the cells. Text the
        // cell refuses stays in it, still in edit, for the user to put right or give up with Esc.
        commitData(editor);
        if (m_editRefused && state() == EditingState && editor->isVisible()) {
            editor->setFocus();
            return true;
        }
        {
            const QScopedValueRollback<bool> ending(m_closingByCaller, true);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        heardKey(code, column);
        return true;
    }
    const int heard = heardKey(code, column);
    if (heard == code || heard <= 0)
        return false;
    QKeyEvent replaced(QEvent::KeyPress, keyOf(heard), event->modifiers(), QString(QChar(heard)));
    m_replaying = true;
    QCoreApplication::sendEvent(editor, &replaced);
    m_replaying = false;
    return true;
}

void DataGrid::paste(QLineEdit *editor, const QString &pasted)
{
    if (editor->isReadOnly())
        return;
    // Pasted text is read as typed text: the key-press handler hears each character and may replace
    // it (the decimal separator a column expects). The line end that closes a copied cell goes; a
    // tab or line break between copied cells stays, unheard, for the cell's checks to refuse (never
    // joining two cells' digits into another number). Enter is not heard: pasting evaluates nothing.
    QString text = pasted;
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    QString heard;
    heard.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        if (c.unicode() < 0x20) {
            heard.append(c);
            continue;
        }
        const int code = heardKey(c.unicode(), m_editColumn);
        heard.append(code > 0 && code != c.unicode() ? QChar(code) : c);
    }
    editor->insert(heard);
}

// --- Cell buttons ------------------------------------------------------------------------------

bool DataGrid::buttonKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::AltModifier && (event.key() == Qt::Key_Down || event.key() == Qt::Key_Up);
}

bool DataGrid::pressCurrentButton()
{
    const QModelIndex cell = currentIndex();
    if (!cell.isValid() || cell.column() >= columnCount() || !column(cell.column()).button)
        return false;
    emit buttonClick(cell.column());
    return true;
}

// --- Leaving the grid ------------------------------------------------------------------------

int DataGrid::leaveKeys(const QKeyEvent &event)
{
    if (!(event.modifiers() & Qt::ControlModifier) || (event.modifiers() & Qt::AltModifier))
        return 0;
    if (event.key() == Qt::Key_Backtab
        || (event.key() == Qt::Key_Tab && (event.modifiers() & Qt::ShiftModifier)))
        return -1;
    return event.key() == Qt::Key_Tab ? 1 : 0;
}

bool DataGrid::leave(bool forward)
{
    if (!commitPendingEdit())
        return false;
    // The window's Tab chain from the grid, as Tab walks it outside a grid: a control of the same
    // window (or child window of the workspace), shown, enabled and taking Tab, not one of the
    // grid's own parts.
    QWidget *scope = this;
    while (!scope->isWindow() && scope->windowType() != Qt::SubWindow && scope->parentWidget())
        scope = scope->parentWidget();
    const auto takesTab = [this, scope](QWidget *widget) {
        return scope->isAncestorOf(widget) && !isAncestorOf(widget) && widget->isVisible()
            && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
    };
    QWidget *next = this;
    do
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    while (next != this && !takesTab(next));
    if (next == this)
        return false;
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// --- Edits ---------------------------------------------------------------------------------------

QWidget *DataGrid::openEditor() const
{
    if (state() != EditingState)
        return nullptr;
    if (m_editor)
        return m_editor;
    // A column's own delegate made it: the editor is the one the viewport shows.
    const QList<QWidget *> children = viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

bool DataGrid::hasPendingEdit() const
{
    return openEditor() != nullptr;
}

bool DataGrid::commitPendingEdit()
{
    QWidget *editor = openEditor();
    if (!editor)
        return true;
    commitData(editor);
    // Text the cell refuses stays in it, still in edit, as on Enter.
    if (m_editRefused && editor->isVisible()) {
        editor->setFocus();
        return false;
    }
    const int column = m_editColumn;
    {
        const QScopedValueRollback<bool> ending(m_closingByCaller, true);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    if (m_leavingAsEnter)
        heardKey('\r', column);
    return true;
}

void DataGrid::focusFirstCell()
{
    if (!currentIndex().isValid() && m_model->rowCount() > 0 && m_model->columnCount() > 0)
        setCurrentIndex(m_model->index(0, cellColumn(0, -1)));
    setFocus(Qt::OtherFocusReason);
}

bool DataGrid::commitFocusedEdit()
{
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto *grid = qobject_cast<DataGrid *>(widget))
            return grid->commitPendingEdit();
        if (widget->isWindow())
            break;
    }
    return true;
}

bool DataGrid::commitEveryPendingEdit()
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        auto *grid = qobject_cast<DataGrid *>(widget);
        if (grid && !grid->commitPendingEdit())
            return false;
    }
    return true;
}

void DataGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    // Every widget up to the window hears of its closing here first: the form, and the frame an
    // MDI area gives it, whichever is closed.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        if (ancestor->isWindow())
            break;
    }
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Picking rows, the column headings and the corner take no click either.
    if (m_rowSelectorsOnly && keptFromCells(event->type())
        && (watched == horizontalHeader()->viewport() || watched == m_corner))
        return true;
    if (event->type() == QEvent::Close && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isAncestorOf(this) && !commitPendingEdit()) {
        event->ignore();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

// --- Rows picked under a panel ----------------------------------------------------------------

void DataGrid::setRowSelectorsOnly(bool only)
{
    if (only == m_rowSelectorsOnly)
        return;
    m_rowSelectorsOnly = only;
    // Clicks on the row selectors leave the focus where it is: in the panel that works on the rows.
    if (only) {
        m_focusPolicy = focusPolicy();
        setFocusPolicy(Qt::NoFocus);
    } else {
        setFocusPolicy(m_focusPolicy);
    }
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (m_rowSelectorsOnly)
        return false;
    return QTableView::edit(index, trigger, event);
}

bool DataGrid::viewportEvent(QEvent *event)
{
    if (m_rowSelectorsOnly && keptFromCells(event->type()))
        return true;
    return QTableView::viewportEvent(event);
}

void DataGrid::editorStarting(const QModelIndex &index)
{
    m_editColumn = index.column();
    m_editCommitted = false;
    emit colEdit(index.column());
}

void DataGrid::commitData(QWidget *editor)
{
    m_editRefused = false;
    QTableView::commitData(editor);
    if (!m_editRefused)
        m_editCommitted = true;
}

void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab and Shift+Tab store the text before moving on, as Enter does: text the cell refused stays
    // in it, still in edit, rather than being lost on the way to the next cell.
    const bool moving
        = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    if (moving && m_editRefused && state() == EditingState && editor && editor->isVisible()) {
        editor->setFocus();
        return;
    }
    const int column = m_editColumn;
    const bool committed = m_editCommitted;
    m_editColumn = -1;
    m_editCommitted = false;
    m_editor = nullptr;
    // The focus gone out of the grid (another window, another form's control) ends the edit as the
    // program's own storing does.
    QWidget *focus = QApplication::focusWidget();
    const bool left = hint == QAbstractItemDelegate::NoHint && !m_closingByCaller
        && (!focus || (focus != this && !isAncestorOf(focus)));
    QTableView::closeEditor(editor, hint);
    if (column >= 0 && committed)
        emit afterColEdit(column);
    if (left && m_leavingAsEnter && column >= 0)
        heardKey('\r', column);
}

} // namespace zav::platform
