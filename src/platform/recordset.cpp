// Rows read from the database: a Recordset read in full (the row reader beside it runs once per
// cell), the shape of its fields, and the fields of a row seen in place.
#include "platform/recordset.h"
#include "platform/dberror.h"
#include "platform/preparedstatement.h"
#include "platform/vb.h"

#include <cstring>

namespace zav::platform {

namespace {

// Reads the fields of each row as the program sees them: Null as an invalid QVariant, whole numbers
// as qlonglong, other numbers as double, text as QString, blobs as QByteArray; in a yes/no field any
// value but Null as a bool, read as vb::isTrue reads it (a number other than 0, a text "true" or
// one that reads as such a number).
//
// A text equal to the one the same field held in the row before shares that row's string instead of
// being decoded and stored again: archives repeat codes, names and numbers held as text down a
// column, and sharing spares most of those copies. Strings are shared implicitly, so the sharing
// cannot be seen by the callers.
class RowReader
{
public:
    RowReader(sqlite3_stmt *statement, int first, const QVector<bool> &yesNo)
        : m_statement(statement)
        , m_first(first)
        , m_yesNo(yesNo)
        , m_lastText(size_t(yesNo.size()))
    {
    }

    QVector<QVariant> row()
    {
        const qsizetype count = m_yesNo.size();
        QVector<QVariant> cells(count);
        QVariant *cell = cells.data();
        for (int i = 0; i < count; ++i)
            cell[i] = field(i);
        return cells;
    }

private:
    struct LastText
    {
        std::string bytes;
        QVariant value; ///< invalid until a text was read
    };

    // The column's value is read through one handle: each sqlite3_column_* call would take and
    // release the connection's lock again, and a connection is only ever used by one thread here.
    QVariant field(int i)
    {
        sqlite3_value *value = sqlite3_column_value(m_statement, i + m_first);
        const bool yesNo = m_yesNo.at(i);
        switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_INTEGER: {
            const qlonglong number = sqlite3_value_int64(value);
            return yesNo ? QVariant(number != 0) : QVariant(number);
        }
        case SQLITE_FLOAT: {
            const double number = sqlite3_value_double(value);
            return yesNo ? QVariant(number != 0.0) : QVariant(number);
        }
        case SQLITE_BLOB: {
            const auto *data = static_cast<const char *>(sqlite3_value_blob(value));
            const QVariant bytes(QByteArray(data, sqlite3_value_bytes(value)));
            return yesNo ? QVariant(vb::isTrue(bytes)) : bytes;
        }
        default: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
            const size_t size = text ? size_t(sqlite3_value_bytes(value)) : 0;
            if (!text)
                text = "";
            if (yesNo)
                return QVariant(vb::isTrue(QVariant(QString::fromUtf8(text, qsizetype(size)))));
            LastText &last = m_lastText[size_t(i)];
            if (last.value.isValid() && last.bytes.size() == size
                && std::memcmp(last.bytes.data(), text, size) == 0)
                return last.value;
            last.bytes.assign(text, size);
            last.value = QVariant(QString::fromUtf8(text, qsizetype(size)));
            return last.value;
        }
        }
    }

    sqlite3_stmt *m_statement;
    int m_first;
    const QVector<bool> &m_yesNo;
    std::vector<LastText> m_lastText;
};

// A yes/no field is one declared BOOLEAN or BOOL (any case), as the schema writes them.
bool isYesNoType(const char *declared)
{
    return declared && (qstricmp(declared, "boolean") == 0 || qstricmp(declared, "bool") == 0);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ColumnLayout

ColumnLayout::ColumnLayout(sqlite3_stmt *statement, int first)
{
    const int count = sqlite3_column_count(statement) - first;
    yesNo.resize(qMax(count, 0));
    for (int i = 0; i < count; ++i) {
        const char *name = sqlite3_column_name(statement, i + first);
        const char *declared = sqlite3_column_decltype(statement, i + first);
        m_names << QByteArray(name);
        m_declaredTypes << QByteArray(declared);
        // Double quotes are dropped from names, as an expression's text may carry them.
        fields << QString::fromUtf8(name).remove(u'"');
        yesNo[i] = isYesNoType(declared);
    }
    // The first position wins when a name repeats (a join naming one field twice).
    for (int i = count - 1; i >= 0; --i)
        index.insert(fields.at(i).toCaseFolded(), i);
}

bool ColumnLayout::fits(sqlite3_stmt *statement, int first) const
{
    if (sqlite3_column_count(statement) - first != m_names.size())
        return false;
    for (int i = 0; i < m_names.size(); ++i) {
        if (qstrcmp(m_names.at(i), sqlite3_column_name(statement, i + first)) != 0
            || qstrcmp(m_declaredTypes.at(i), sqlite3_column_decltype(statement, i + first)) != 0)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Recordset

QString Recordset::fieldName(int position) const
{
    if (position < 0 || position >= m_fields.size())
        throw DbError(DbErrorCode::ItemNotFound, QStringLiteral("Campo %1 non trovato").arg(position));
    return m_fields.at(position);
}

int Recordset::fieldIndex(const QString &name) const
{
    const auto it = m_index.constFind(name.toCaseFolded());
    if (it == m_index.constEnd())
        throw DbError(DbErrorCode::ItemNotFound, QStringLiteral("Campo non trovato: %1").arg(name));
    return it.value();
}

bool Recordset::hasField(const QString &name) const
{
    return m_index.contains(name.toCaseFolded());
}

bool Recordset::isYesNo(int position) const
{
    return position >= 0 && position < m_yesNo.size() && m_yesNo.at(position);
}

QVariant Recordset::value(const QString &name) const
{
    return value(0, fieldIndex(name));
}

QVariant Recordset::value(int row, int position) const
{
    if (row < 0 || row >= m_rows.size())
        throw DbError(DbErrorCode::NoCurrentRecord, QStringLiteral("Nessun record corrente"));
    if (position < 0 || position >= m_fields.size())
        throw DbError(DbErrorCode::ItemNotFound, QStringLiteral("Campo %1 non trovato").arg(position));
    return m_rows.at(row).at(position);
}

qint64 Recordset::rowidAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        throw DbError(DbErrorCode::NoCurrentRecord, QStringLiteral("Nessun record corrente"));
    return m_rowids.isEmpty() ? -1 : m_rowids.at(row);
}

// Every row is read before the caller releases the statement, so that no read lock outlives the call.
Recordset Recordset::readAll(sqlite3_stmt *statement, bool withRowid, std::unique_ptr<ColumnLayout> *kept)
{
    Recordset rs;
    const int first = withRowid ? 1 : 0;
    // A statement is compiled again when the schema changed under it, at its first step: its columns
    // are known for sure only after that step.
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throwSqliteError(sqlite3_db_handle(statement));
    std::unique_ptr<ColumnLayout> own;
    std::unique_ptr<ColumnLayout> &layout = kept ? *kept : own;
    if (!layout || !layout->fits(statement, first))
        layout = std::make_unique<ColumnLayout>(statement, first);
    const ColumnLayout &columns = *layout;
    rs.m_fields = columns.fields;
    rs.m_index = columns.index;
    rs.m_yesNo = columns.yesNo;

    RowReader reader(statement, first, columns.yesNo);
    while (rc == SQLITE_ROW) {
        rs.m_rows.append(reader.row());
        if (withRowid)
            rs.m_rowids.append(sqlite3_column_int64(statement, 0));
        rc = sqlite3_step(statement);
    }
    if (rc != SQLITE_DONE)
        throwSqliteError(sqlite3_db_handle(statement));
    return rs;
}

// ---------------------------------------------------------------------------------------------
// FieldView and RowView

bool storedAlike(const FieldView &a, const FieldView &b)
{
    if (a.storage != b.storage)
        return false;
    switch (a.storage) {
    case StorageClass::Null:
        return true;
    case StorageClass::Integer:
        return a.integer == b.integer;
    case StorageClass::Real:
        return std::memcmp(&a.real, &b.real, sizeof a.real) == 0;
    case StorageClass::Text:
    case StorageClass::Blob:
        break;
    }
    return a.bytes.size() == b.bytes.size()
        && (a.bytes.empty() || std::memcmp(a.bytes.data(), b.bytes.data(), std::size_t(a.bytes.size())) == 0);
}

QVariant FieldView::toVariant() const
{
    switch (storage) {
    case StorageClass::Null:
        return QVariant();
    case StorageClass::Integer:
        return QVariant(qlonglong(integer));
    case StorageClass::Real:
        return QVariant(real);
    case StorageClass::Text:
        return QVariant(QString::fromUtf8(bytes));
    case StorageClass::Blob:
        return QVariant(bytes.toByteArray());
    }
    return QVariant();
}

RowView::RowView(sqlite3_stmt *statement)
    : m_statement(statement)
    , m_columns(sqlite3_column_count(statement))
{
}

int RowView::fieldCount() const
{
    return m_columns;
}

FieldView RowView::field(int position) const
{
    if (position < 0 || position >= m_columns)
        throw DbError(DbErrorCode::ItemNotFound, QStringLiteral("Campo %1 non trovato").arg(position));
    // Read through one value handle, as RowReader does.
    sqlite3_value *value = sqlite3_column_value(m_statement, position);
    FieldView field;
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        field.storage = StorageClass::Integer;
        field.integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        field.storage = StorageClass::Real;
        field.real = sqlite3_value_double(value);
        break;
    case SQLITE_BLOB:
        field.storage = StorageClass::Blob;
        field.bytes = QByteArrayView(
            static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
        break;
    default: {
        field.storage = StorageClass::Text;
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        field.bytes = text ? QByteArrayView(text, sqlite3_value_bytes(value)) : QByteArrayView("", 0);
        break;
    }
    }
    return field;
}

} // namespace zav::platform
