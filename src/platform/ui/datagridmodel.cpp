/*
 * Presents a DataSource's rows as a Qt table model for a grid, with one column per set
 * DataGridColumn or, when none is set, one per source field. Cells map to source fields through
 * m_fields, a cache that is rebuilt when its size stops matching the column count and is cleared
 * on every change of source, columns or refresh. Reading runs value → fieldOf → source and then
 * formatted for display. Writing runs through setData: flags decide the allowed role, the editing
 * handlers run in order, and the source stores the row. The source's signals become model resets,
 * row inserts, removals and row changes, and an optional new-row line follows the last record.
 */
#include "platform/ui/datagridmodel.h"

#include "platform/dialogs.h"
#include "platform/ui/datasource.h"
#include "platform/vb.h"

#include <QScopedValueRollback>

namespace zav::platform {

namespace {

// The text of a value as held: numbers in the runtime's form, yes/no as no text (a check box
// shows it), anything else as it stands.
QString heldText(const QVariant &value)
{
    // Invalid and Null both give empty text, so a Null cell shows nothing and an edit of it starts
    // from empty text.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Floating numbers go through vb::CStr rather than QVariant::toString, so they take the
        // runtime's form.
        return vb::CStr(value.toDouble());
    case QMetaType::Bool:
        // A Bool's cell is a check box, so it has no text; setData's same-text test also compares
        // against this empty text.
        return QString();
    default:
        return value.toString();
    }
}

// General yields no flags, which data() and headerData() read as having no fixed alignment.
Qt::Alignment qtAlignment(DataGridColumn::Alignment alignment)
{
    switch (alignment) {
    case DataGridColumn::Alignment::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case DataGridColumn::Alignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case DataGridColumn::Alignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case DataGridColumn::Alignment::General:
        break;
    }
    return {};
}

} // namespace

DataGridModel::DataGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

DataGridModel::~DataGridModel() = default;

void DataGridModel::setDataSource(DataSource *source)
{
    // m_source is a QPointer, so it is null if the old source was already destroyed; otherwise all
    // its connections to this model are dropped.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    // The reset covers the swap and the cache clear, so views never see new counts alongside the
    // old field indices.
    beginResetModel();
    m_source = source;
    m_fields.clear();
    endResetModel();
    if (!source)
        return;
    // The field cache is cleared between these two signals because a refresh can change the
    // source's fields and their order.
    connect(source, &DataSource::aboutToRefresh, this, [this] { beginResetModel(); });
    connect(source, &DataSource::refreshed, this, [this] {
        m_fields.clear();
        endResetModel();
    });
    // A row added at the end while the new-row line is shown takes the line's place, and a fresh
    // new-row line follows it: a cell on the line stays on the row it now holds, so what is typed
    // next goes on into that row (the source's current row is that row already).
    connect(source, &DataSource::rowAboutToBeInserted, this, [this](int row) {
        // With 5 records and the line shown, the line is row 5, so the view is told of an insert
        // at 6: row 5 stays put and becomes the stored row, and row 6 is the fresh line.
        m_insertingOnNewRowLine = row == newRowLine();
        const int inserted = m_insertingOnNewRowLine ? row + 1 : row;
        beginInsertRows(QModelIndex(), inserted, inserted);
    });
    connect(source, &DataSource::rowInserted, this, [this](int row) {
        // This always pairs with the begin in the handler above, whether or not the insert was on
        // the line.
        endInsertRows();
        if (!m_insertingOnNewRowLine)
            return;
        m_insertingOnNewRowLine = false;
        // The former line's cells now hold stored values, and the "*" marker moves down one row,
        // so both header sections are refreshed.
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, row, row + 1);
    });
    // Source rows and model rows share indices below the new-row line, so removals and row changes
    // map one to one.
    connect(source, &DataSource::rowAboutToBeRemoved, this,
        [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(source, &DataSource::rowRemoved, this, [this] { endRemoveRows(); });
    connect(source, &DataSource::rowChanged, this,
        [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

void DataGridModel::setColumns(const QList<DataGridColumn> &columns)
{
    // A reset is needed because the count and the field mapping may both change; an empty list
    // goes back to showing every source field.
    beginResetModel();
    m_columns = columns;
    m_fields.clear();
    endResetModel();
}

QList<DataGridColumn> DataGridModel::columns() const
{
    // With set columns, or with no source, the stored list is returned as is; otherwise one column
    // is built per field, with dataField and caption both set to the field's name.
    if (!m_columns.isEmpty() || !m_source)
        return m_columns;
    QList<DataGridColumn> all;
    for (const QString &field : m_source->fieldNames())
        all.append(DataGridColumn { field, field });
    return all;
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // This follows the same test as columns(), so the count always matches the list it returns.
    if (!m_columns.isEmpty() || !m_source)
        return int(m_columns.size());
    return m_source->fieldCount();
}

DataGridColumn DataGridModel::column(int index) const
{
    // Out of range gives a default column: no field, visible, unlocked, General alignment.
    if (!m_columns.isEmpty())
        return index >= 0 && index < m_columns.size() ? m_columns.at(index) : DataGridColumn {};
    if (m_source && index >= 0 && index < m_source->fieldCount()) {
        const QString field = m_source->fieldNames().at(index);
        return DataGridColumn { field, field };
    }
    return DataGridColumn {};
}

void DataGridModel::setColumn(int index, const DataGridColumn &column)
{
    // Changing one column of the implicit list first copies the whole list, so from then on the
    // columns no longer follow the source's fields.
    if (m_columns.isEmpty())
        m_columns = columns();
    if (index < 0 || index >= m_columns.size())
        return;
    m_columns[index] = column;
    // The column's field may have changed, so the cache is cleared; the count stays the same, so
    // only the header and that column's cells are signalled.
    m_fields.clear();
    emit headerDataChanged(Qt::Horizontal, index, index);
    if (rowCount() > 0)
        emit dataChanged(this->index(0, index), this->index(rowCount() - 1, index));
}

// The value is only stored and no signal is sent; views pick it up when they next call flags().
void DataGridModel::setAllowUpdate(bool allow)
{
    m_allowUpdate = allow;
}

void DataGridModel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

int DataGridModel::fieldOf(int column) const
{
    // -1 is returned with no source or out of range, so callers treat a negative value as having
    // no field.
    if (!m_source || column < 0 || column >= columnCount())
        return -1;
    // Every cell asks: the fields are looked up by name once for the columns and fields in hand.
    if (m_fields.size() != columnCount()) {
        // Callers that change columns without changing their count (setColumn, refresh) clear the
        // cache, so it is rebuilt here.
        m_fields.resize(columnCount());
        for (int c = 0; c < columnCount(); ++c)
            m_fields[c] = m_source->fieldIndex(this->column(c).dataField);
    }
    return m_fields.at(column);
}

bool DataGridModel::checkCell(int column, const QVariant &held) const
{
    // A yes/no field shows a box on every row, an empty value and the new-row line included.
    if (held.typeId() == QMetaType::Bool)
        return true;
    // Otherwise the field decides, so a Null in a yes/no field still shows a box.
    const int field = fieldOf(column);
    return field >= 0 && m_source->isYesNo(field);
}

bool DataGridModel::editable(int column) const
{
    // A hidden column (a row's key, kept by the program) is never written from the grid.
    const DataGridColumn c = this->column(column);
    // This reads only the permissions; whether the column has a field is checked separately by
    // setData.
    return !m_readOnly && m_allowUpdate && !c.locked && c.visible;
}

void DataGridModel::setAllowAddNew(bool allow)
{
    // A real change needs a reset because the row count changes by one.
    if (allow == m_allowAddNew)
        return;
    beginResetModel();
    m_allowAddNew = allow;
    endResetModel();
}

int DataGridModel::newRowLine() const
{
    if (!m_allowAddNew || m_readOnly || !m_source || m_source->recordSource().table.isEmpty())
        return -1;
    // The line sits just after the last record: with 10 records it is row 10.
    return m_source->recordCount();
}

QVariant DataGridModel::value(int row, int column) const
{
    const int field = fieldOf(column);
    // fieldOf returns -1 without a source, so m_source is read only when it is set; the new-row
    // line reads as Null.
    if (field < 0 || row < 0 || row >= m_source->recordCount())
        return QVariant();
    return m_source->value(row, field);
}

QString DataGridModel::formatted(const QVariant &value, const QString &format)
{
    // A Bool ignores the format, and heldText gives it empty text.
    if (format.isEmpty() || value.typeId() == QMetaType::Bool)
        return heldText(value);
    if (format.compare(u"General Number", Qt::CaseInsensitive) == 0) {
        // The number as the runtime writes it, without grouping; text that is no number stays.
        const std::optional<double> number = vb::CDbl(value);
        // CDbl gives no value for text that is not a number, and that text then shows as held.
        return number ? vb::CStr(*number) : heldText(value);
    }
    // Any other format, named or pattern, is left to vb::Format.
    return vb::Format(value, format);
}

QString DataGridModel::text(int row, int column) const
{
    return formatted(value(row, column), this->column(column).format);
}

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    // One extra row is added for the new-row line, so 10 records give 11 rows.
    return m_source->recordCount() + (newRowLine() >= 0 ? 1 : 0);
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const QVariant held = value(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return formatted(held, column(index.column()).format);
    case Qt::EditRole:
        // An edit starts from the held text, not from the formatted one.
        return heldText(held);
    case ValueRole:
        return held;
    case Qt::TextAlignmentRole: {
        const Qt::Alignment fixed = qtAlignment(column(index.column()).alignment);
        if (fixed)
            return int(fixed);
        // Under General each value decides its own alignment: numbers right, Null and text left,
        // so one column can mix both row by row.
        return int((vb::isNumberValue(held) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::CheckStateRole:
        if (checkCell(index.column(), held))
            return vb::isTrue(held) ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    default:
        return QVariant();
    }
}

bool DataGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int field = fieldOf(index.column());
    if (!m_source || field < 0)
        return false;
    // flags() holds the permissions and the check-box choice: a check cell accepts only
    // CheckStateRole, and any other editable cell only EditRole.
    const Qt::ItemFlags allowed = flags(index);
    QVariant stored = value;
    if (role == Qt::CheckStateRole) {
        if (!(allowed & Qt::ItemIsUserCheckable))
            return false;
        // The check state becomes a Bool that is true only for Qt::Checked.
        stored = value.toInt() == Qt::Checked;
    } else if (role == Qt::EditRole) {
        if (!(allowed & Qt::ItemIsEditable))
            return false;
        // Editing the same text again writes nothing.
        if (stored.toString() == heldText(this->value(index.row(), index.column())))
            return false;
        // The text must match a list item exactly; empty text passes, so a cell can always be
        // cleared.
        const QStringList &items = column(index.column()).valueItems;
        const QString text = stored.toString();
        if (!items.isEmpty() && !text.isEmpty() && !items.contains(text)) {
            dialogs().msgBox(QStringLiteral("Il valore \"%1\" non è tra quelli dell'elenco.").arg(text),
                MsgButtons::Ok, MsgIcon::Critical, programTitle());
            return false;
        }
    } else {
        return false;
    }
    // The edited row is visible through writingRow only while the handlers run; the rollback
    // restores the old value on every exit from this scope.
    const QScopedValueRollback<int> writing(m_writingRow, index.row());
    // The handler sees the column, the value now held and the new value; returning true cancels
    // before anything is written.
    if (m_beforeColUpdate
        && m_beforeColUpdate(index.column(), this->value(index.row(), index.column()), stored))
        return false;

    // This is worked out before any write, because an insert moves newRowLine down by one.
    const bool adding = index.row() == newRowLine();
    // Only the edited field is put in; the handlers may add others before the write.
    Values values { { m_source->fieldNames().at(field), stored } };
    try {
        // The form's own steps before the write may write too: none runs when the write is refused.
        m_source->ensureWritable();
        if (adding) {
            // OnAddNew runs only for the new-row line and may add values such as a hidden key;
            // false drops the row with nothing written.
            if (m_onAddNew && !m_onAddNew(values))
                return false;
            if (m_beforeUpdate)
                m_beforeUpdate(-1, values);
            m_source->insertRow(values);
            // After the insert, the stored row is reported as the last record, recordCount() - 1.
            if (m_afterUpdate)
                m_afterUpdate(m_source->recordCount() - 1);
        } else {
            if (m_beforeUpdate)
                m_beforeUpdate(index.row(), values);
            m_source->setValues(index.row(), values);
            if (m_afterUpdate)
                m_afterUpdate(index.row());
        }
        return true;
    } catch (const DbError &error) {
        dialogs().msgBox(failureText(error), MsgButtons::Ok, MsgIcon::Critical, programTitle());
        return false;
    }
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Editing rights add either a check box or a text editor, never both.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!editable(index.column()))
        return flags;
    // The value is part of the test, so a Bool value makes a check cell even in a column with no
    // yes/no field.
    if (checkCell(index.column(), value(index.row(), index.column())))
        return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable;
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) {
        // The new-row line is marked in its row selector.
        if (role == Qt::DisplayRole && section >= 0 && section == newRowLine())
            return QStringLiteral("*");
        // Every other section gets the base class's header, which shows the row number.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section < 0 || section >= columnCount())
        return QVariant();
    const DataGridColumn c = column(section);
    switch (role) {
    case Qt::DisplayRole:
        return c.heading();
    case FieldRole:
        return c.dataField;
    case FormatRole:
        return c.format;
    case Qt::TextAlignmentRole: {
        const Qt::Alignment fixed = qtAlignment(c.alignment);
        // General gives no header alignment and leaves the view's default; cells instead choose
        // row by row.
        return fixed ? QVariant(int(fixed)) : QVariant();
    }
    default:
        return QVariant();
    }
}

} // namespace zav::platform
