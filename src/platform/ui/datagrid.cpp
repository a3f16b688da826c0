#include "platform/ui/datagrid.h"

#include "platform/charadvances.h"
#include "platform/dialogs.h"
#include "platform/ui/datagridbuttons.h"
#include "platform/ui/datasource.h"
#include "platform/ui/printersettings.h"
#include "platform/ui/valuelistbox.h"
#include "platform/vb.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QSet>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextTable>

#include <QHash>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace zav::platform {

namespace {

// The alignments as a layout file names them, in the order of DataGridColumn::Alignment.
const QStringList alignmentNames { QStringLiteral("general"), QStringLiteral("left"),
    QStringLiteral("center"), QStringLiteral("right") };

} // namespace

namespace {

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

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DataGridModel(this))
{
    setModel(m_model);
    // A new set of rows or columns takes the columns' widths and visibility again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumnSettings);
    setItemDelegate(new CellButtonDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::onCurrentChanged);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &DataGrid::onSelectionChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_clickOrder.clear(); });
    // A reset (rows read again, columns set again) forgets the current cell: its column is kept.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (currentIndex().isValid())
            m_columnBeforeReset = currentIndex().column();
    });
    // Numbers are never cut: a number column stays as wide as its widest number, sign included.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
        [this] { m_numberWidthsBefore = std::exchange(m_numberWidths, {}); });
    // The widths were put aside as the reset began; those that applyColumnSettings has measured since
    // are of the new rows.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 0; c < columnCount(); ++c)
            keepNumbersWhole(c, columnWidth(c));
        m_numberWidthsBefore.clear();
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { m_numberWidths.clear(); });
    // A value written later (typed, or written by the program) is drawn whole as well: its column
    // widens to it. Only the cells written are measured; a change of many rows is laid out again by
    // the reset that reads them.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &DataGrid::widenToWritten);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
        [this](int column, int, int width) { keepNumbersWhole(column, width); });
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataSource(DataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_model->setDataSource(source);
    if (source) {
        connect(source, &DataSource::currentRowChanged, this, &DataGrid::followSource);
        followSource(source->currentRow());
    }
    applyColumnSettings();
}

void DataGrid::setColumns(const QList<DataGridColumn> &columns)
{
    m_model->setColumns(columns);
    if (m_source)
        followSource(m_source->currentRow());
}

QList<DataGridColumn> DataGrid::columns() const
{
    return m_model->columns();
}

int DataGrid::columnCount() const
{
    return m_model->columnCount();
}

DataGridColumn DataGrid::column(int index) const
{
    return m_model->column(index);
}

void DataGrid::setColumn(int index, const DataGridColumn &column)
{
    m_model->setColumn(index, column);
    applyColumnSettings();
    viewport()->update();
}

int DataGrid::columnByCaption(const QString &caption) const
{
    for (int i = 0; i < columnCount(); ++i) {
        const DataGridColumn c = column(i);
        if (c.heading() == caption)
            return i;
    }
    return -1;
}

QVariant DataGrid::columnValue(int column) const
{
    return m_source ? m_model->value(m_source->currentRow(), column) : QVariant();
}

QString DataGrid::columnText(int column) const
{
    return m_source ? m_model->text(m_source->currentRow(), column) : QString();
}

void DataGrid::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit captionChanged(caption);
}

bool DataGrid::allowUpdate() const
{
    return m_model->allowUpdate();
}

void DataGrid::setAllowUpdate(bool allow)
{
    m_model->setAllowUpdate(allow);
    viewport()->update();
}

bool DataGrid::isReadOnly() const
{
    return m_model->isReadOnly();
}

void DataGrid::setReadOnly(bool readOnly)
{
    m_model->setReadOnly(readOnly);
    viewport()->update();
}

bool DataGrid::allowAddNew() const
{
    return m_model->allowAddNew();
}

void DataGrid::setAllowAddNew(bool allow)
{
    m_model->setAllowAddNew(allow);
}

void DataGrid::setHeadingLines(int lines)
{
    m_headingLines = std::max(lines, 1);
    horizontalHeader()->setDefaultAlignment(m_headingLines > 1
            ? Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap)
            : Qt::Alignment(Qt::AlignCenter));
    horizontalHeader()->setMinimumHeight(m_headingLines * fontMetrics().lineSpacing() + 8);
}

int DataGrid::row() const
{
    return m_source && !m_source->noCurrentRow() ? m_source->currentRow() : -1;
}

bool DataGrid::setColumnValue(int column, const QVariant &value)
{
    if (!m_source || m_source->noCurrentRow() || column < 0 || column >= columnCount())
        return false;
    const int field = m_source->fieldIndex(this->column(column).dataField);
    if (field < 0)
        return false;
    try {
        m_source->setValue(m_source->currentRow(), field, value);
        return true;
    } catch (const DbError &error) {
        dialogs().msgBox(failureText(error), MsgButtons::Ok, MsgIcon::Critical, programTitle());
        return false;
    }
}

// --- Keys and edits ------------------------------------------------------------------------------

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
    if (const int leaving = leaveKeys(*event)) {
        leave(leaving > 0);
        return;
    }
    if (extendsPickedRows(*event))
        return;
    if (event->key() == Qt::Key_Delete && m_allowDelete && !isReadOnly() && state() != EditingState
        && deleteSelectedRows())
        return;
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

bool DataGrid::hasPendingEdit() const
{
    return m_editor && state() == EditingState;
}

bool DataGrid::commitPendingEdit()
{
    if (!hasPendingEdit())
        return true;
    QWidget *editor = m_editor;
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
    if (event->type() == QEvent::Close && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isAncestorOf(this) && !commitPendingEdit()) {
        event->ignore();
        return true;
    }
    return QTableView::eventFilter(watched, event);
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

bool DataGrid::deleteSelectedRows()
{
    if (!m_source)
        return false;
    const QList<qint64> rows = selectedBookmarks();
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
    return !rows.isEmpty();
}

// A layout file holds one JSON object: layout name -> list of columns.
bool DataGrid::saveLayout(const QString &file, const QString &name) const
{
    QJsonObject layouts;
    QFile existing(file);
    if (existing.open(QIODevice::ReadOnly))
        layouts = QJsonDocument::fromJson(existing.readAll()).object();
    existing.close();

    QJsonArray list;
    for (int i = 0; i < columnCount(); ++i) {
        const DataGridColumn c = column(i);
        list.append(QJsonObject { { QStringLiteral("dataField"), c.dataField },
            { QStringLiteral("caption"), c.caption },
            { QStringLiteral("width"), isColumnHidden(i) || c.width >= 0 ? c.width : columnWidth(i) },
            { QStringLiteral("visible"), c.visible }, { QStringLiteral("locked"), c.locked },
            { QStringLiteral("button"), c.button }, { QStringLiteral("format"), c.format },
            { QStringLiteral("alignment"), alignmentNames.at(int(c.alignment)) } });
    }
    layouts.insert(name, list);

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QJsonDocument(layouts).toJson());
    return out.commit();
}

bool DataGrid::loadLayout(const QString &file, const QString &name)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QJsonValue layout = QJsonDocument::fromJson(in.readAll()).object().value(name);
    if (!layout.isArray())
        return false;
    QList<DataGridColumn> loaded;
    for (const QJsonValue &value : layout.toArray()) {
        const QJsonObject c = value.toObject();
        // Layouts written before formats and alignments were kept load with the defaults.
        const auto alignment = alignmentNames.indexOf(c.value(QStringLiteral("alignment")).toString());
        loaded.append(DataGridColumn { c.value(QStringLiteral("dataField")).toString(),
            c.value(QStringLiteral("caption")).toString(), c.value(QStringLiteral("width")).toInt(-1),
            c.value(QStringLiteral("visible")).toBool(true), c.value(QStringLiteral("locked")).toBool(),
            c.value(QStringLiteral("button")).toBool(), c.value(QStringLiteral("format")).toString(),
            alignment < 0 ? DataGridColumn::Alignment::General : DataGridColumn::Alignment(alignment) });
    }
    setColumns(loaded);
    return true;
}

QList<qint64> DataGrid::selectedBookmarks() const
{
    QList<qint64> bookmarks;
    if (!m_source)
        return bookmarks;
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes()) {
        if (!rows.contains(index.row()) && index.row() < m_source->recordCount())
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    for (int row : rows)
        bookmarks.append(m_source->rowid(row));
    return bookmarks;
}

void DataGrid::selectBookmark(qint64 rowid)
{
    if (!m_source)
        return;
    const int row = m_source->rowOf(rowid);
    if (row < 0 || m_model->columnCount() == 0)
        return;
    selectionModel()->select(
        QItemSelection(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1)),
        QItemSelectionModel::Select);
}

QList<qint64> DataGrid::selectedBookmarksInClickOrder() const
{
    return m_clickOrder;
}

void DataGrid::onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (!m_source)
        return;
    for (const QModelIndex &index : deselected.indexes()) {
        if (index.row() >= m_source->recordCount() || selectionModel()->rowIntersectsSelection(index.row()))
            continue;
        m_clickOrder.removeAll(m_source->rowid(index.row()));
    }
    for (const QModelIndex &index : selected.indexes()) {
        if (index.row() >= m_source->recordCount())
            continue;
        const qint64 id = m_source->rowid(index.row());
        if (!m_clickOrder.contains(id))
            m_clickOrder.append(id);
    }
}

void DataGrid::followSource(int row)
{
    if (m_syncing)
        return;
    m_syncing = true;
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clearCurrentIndex();
    } else {
        const int column
            = cellColumn(row, currentIndex().isValid() ? currentIndex().column() : m_columnBeforeReset);
        if (column < m_model->columnCount())
            selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::NoUpdate);
    }
    m_syncing = false;
}

int DataGrid::cellColumn(int row, int preferred) const
{
    // Never a hidden column: what is typed next goes into the cell that is current.
    const int count = m_model->columnCount();
    const auto shown = [this](int c) { return m_model->column(c).visible; };
    const auto writable = [this, row](int c) {
        return bool(m_model->flags(m_model->index(row, c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
    };
    const bool kept = preferred >= 0 && preferred < count && shown(preferred);
    if (kept && writable(preferred))
        return preferred;
    for (int c = 0; c < count; ++c) {
        if (shown(c) && writable(c))
            return c;
    }
    if (kept)
        return preferred;
    for (int c = 0; c < count; ++c) {
        if (shown(c))
            return c;
    }
    return std::max(preferred, 0);
}

void DataGrid::onCurrentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (current.isValid())
        emit rowColChange(
            previous.isValid() ? previous.row() : -1, previous.isValid() ? previous.column() : -1);
    if (m_syncing || !m_source || !current.isValid() || current.row() == m_source->currentRow())
        return;
    m_syncing = true;
    try {
        m_source->setCurrentRow(current.row());
    } catch (const DbError &error) {
        dialogs().msgBox(failureText(error), MsgButtons::Ok, MsgIcon::Critical, programTitle());
    }
    m_syncing = false;
}

} // namespace zav::platform
