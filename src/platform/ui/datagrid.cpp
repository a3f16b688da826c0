// The grid: its construction, its columns and settings, the current row it shares with its source,
// its layouts and its selection bookmarks. Its keys and edits, column widths, cell buttons and
// printing have files of their own (datagridkeys.cpp, datagridwidths.cpp, datagridbuttons.cpp,
// datagridprint.cpp).
#include "platform/ui/datagrid.h"

#include "platform/dialogs.h"
#include "platform/ui/datagridbuttons.h"
#include "platform/ui/datasource.h"

#include <QAbstractButton>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QScopedValueRollback>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace zav::platform {

namespace {

// The alignments as a layout file names them, in the order of DataGridColumn::Alignment.
const QStringList alignmentNames { QStringLiteral("general"), QStringLiteral("left"),
    QStringLiteral("center"), QStringLiteral("right") };

/**
 * The row selectors, which tell the grid while a press or a drag on them picks rows: the rows of a
 * range then come in the order from where it starts to the row clicked.
 */
class RowSelectors : public QHeaderView
{
public:
    explicit RowSelectors(QWidget *parent)
        : QHeaderView(Qt::Vertical, parent)
    {
        // As a table view's own.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    bool picking() const { return m_picking; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        const QScopedValueRollback<bool> picking(m_picking, true);
        QHeaderView::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QScopedValueRollback<bool> picking(m_picking, true);
        QHeaderView::mouseMoveEvent(event);
    }

private:
    bool m_picking = false;
};

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DataGridModel(this))
{
    setVerticalHeader(new RowSelectors(this));
    setModel(m_model);
    m_corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner)
        m_corner->installEventFilter(this);
    horizontalHeader()->viewport()->installEventFilter(this);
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

QList<qint64> DataGrid::pickedBookmarks() const
{
    QList<qint64> bookmarks;
    if (!m_source)
        return bookmarks;
    for (int row = 0; row < m_source->recordCount(); ++row) {
        if (selectionModel()->isRowSelected(row, rootIndex()))
            bookmarks.append(m_source->rowid(row));
    }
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
    QList<int> rows;
    for (const QModelIndex &index : selected.indexes()) {
        if (index.row() < m_source->recordCount() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    // A range picked on the row selectors ends at the row clicked, which is current by now: its rows
    // come from the far end towards it, as the rows gone over one by one would.
    const auto *selectors = static_cast<const RowSelectors *>(verticalHeader());
    if (selectors->picking() && currentIndex().isValid()) {
        const int clicked = currentIndex().row();
        std::stable_sort(rows.begin(), rows.end(),
            [clicked](int a, int b) { return std::abs(a - clicked) > std::abs(b - clicked); });
    }
    for (int row : std::as_const(rows)) {
        const qint64 id = m_source->rowid(row);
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
