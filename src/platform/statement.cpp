// Statements: SQL prepared on SQLite's own interface, values bound (as a list or one at a time), runs
// stepped, and the failures of the driver thrown as DbError with their codes.
#include "platform/statement.h"
#include "platform/dberror.h"
#include "platform/preparedstatement.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QTime>
#include <QUuid>

#include <cmath>

namespace zav::platform {

// Prefers the database's own message and falls back to the full error text when that is empty; the
// code is read from the same text that becomes the message, so the two always match.
[[noreturn]] void throwDriverError(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    throw DbError(readFailureText(text).code, text);
}

// Always throws, with the failure that connectionFailure builds from the connection's current
// error.
[[noreturn]] void throwSqliteError(sqlite3 *db)
{
    throw connectionFailure(db);
}

namespace {

// Puts a kept statement back to its start and drops its values when a run ends, however it ends:
// no read lock lingers, and no bound text is left pointing at values that are gone.
class ResetOnExit
{
public:
    // Holds the statement without owning it: it is only reset here, never finalized.
    explicit ResetOnExit(sqlite3_stmt *statement)
        : m_statement(statement)
    {
    }
    ResetOnExit(const ResetOnExit &) = delete;
    ResetOnExit &operator=(const ResetOnExit &) = delete;
    // The reset ends any step still pending, releasing its read lock; clearing the bindings sets
    // every placeholder back to NULL, so no SQLITE_STATIC pointer into a placeholder buffer or a
    // QVariant outlives the run. The reset's result is dropped, because a step's error has already
    // been thrown by then.
    ~ResetOnExit()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

private:
    sqlite3_stmt *m_statement;
};

// UTF-16 to UTF-8 into a buffer kept for the placeholder, so that binding allocates nothing once the
// buffer is large enough. A lone surrogate becomes U+FFFD, as Qt's own encoder writes it.
void encodeUtf8(QStringView text, std::string &out)
{
    // Three bytes per UTF-16 unit covers the worst case: a BMP character takes at most three
    // bytes, and a surrogate pair takes four bytes for two units.
    out.resize(size_t(text.size()) * 3);
    char *p = out.data();
    const char16_t *u = text.utf16();
    const char16_t *end = u + text.size();
    while (u < end) {
        // Widened to char32_t so that the shifts below work on the whole code point.
        const char32_t c = *u++;
        if (c < 0x80) {
            *p++ = char(c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u)) {
            // The pair is combined and u steps past the low half; for example U+1F600 becomes F0
            // 9F 98 80.
            const char32_t code = QChar::surrogateToUcs4(char16_t(c), *u++);
            *p++ = char(0xF0 | (code >> 18));
            *p++ = char(0x80 | ((code >> 12) & 0x3F));
            *p++ = char(0x80 | ((code >> 6) & 0x3F));
            *p++ = char(0x80 | (code & 0x3F));
        } else {
            // Any other BMP character takes three bytes, and so does a lone surrogate, which is
            // written as U+FFFD (EF BF BD).
            const char32_t code = QChar::isSurrogate(c) ? 0xFFFD : c;
            *p++ = char(0xE0 | (code >> 12));
            *p++ = char(0x80 | ((code >> 6) & 0x3F));
            *p++ = char(0x80 | (code & 0x3F));
        }
    }
    // Trims to the bytes actually written; the capacity stays, so the next value of this
    // placeholder reuses it.
    out.resize(size_t(p - out.data()));
}

// Empty text is bound as a static zero-length string so that it stays text rather than NULL. Other
// text is bound as UTF-16, its length in bytes (two per QChar), with SQLITE_TRANSIENT so SQLite
// takes its own copy; the strings passed here are temporaries from toString.
void bindCopiedText(sqlite3_stmt *statement, int index, const QString &text, int &rc)
{
    if (text.isEmpty())
        rc = sqlite3_bind_text(statement, index, "", 0, SQLITE_STATIC);
    else
        rc = sqlite3_bind_text16(statement, index, text.constData(),
            int(text.size() * qsizetype(sizeof(QChar))), SQLITE_TRANSIENT);
}

// Binds one value. Null stays Null, any text stays text (a default-constructed QString too), a bool
// becomes 0/1, and a number that is not finite is refused; any other kind is bound as its text. Text
// is bound as UTF-8, the archives' own encoding, written into the placeholder's buffer so that SQLite
// stores it as it is; blobs are read from the value in place. The value and the buffer must live
// while the statement runs.
void bindValue(sqlite3_stmt *statement, int index, const QVariant &value, std::string &buffer)
{
    int rc = SQLITE_OK;
    // A null variant is bound as NULL whatever type it holds.
    if (value.isNull()) {
        rc = sqlite3_bind_null(statement, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::QString:
            // The QString is read in place, without a copy. Its UTF-8 goes into this placeholder's
            // buffer, which is bound SQLITE_STATIC, so the buffer must not change until
            // ResetOnExit clears the bindings.
            encodeUtf8(*static_cast<const QString *>(value.constData()), buffer);
            rc = sqlite3_bind_text(statement, index, buffer.data(), int(buffer.size()), SQLITE_STATIC);
            break;
        case QMetaType::Bool:
            rc = sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
            rc = sqlite3_bind_int(statement, index, value.toInt());
            break;
        // UInt goes through int64 because values above INT_MAX, up to 4294967295, would not fit
        // sqlite3_bind_int.
        case QMetaType::UInt:
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float: {
            // NaN and infinities are refused for both Double and Float. A finite Float is bound as
            // its text rather than as a widened double.
            const double number = value.toDouble();
            if (!std::isfinite(number))
                throw DbError(DbErrorCode::Failed,
                    QStringLiteral("Valore numerico non valido: %1").arg(value.toString()));
            if (value.typeId() == QMetaType::Double)
                rc = sqlite3_bind_double(statement, index, number);
            else
                bindCopiedText(statement, index, value.toString(), rc);
            break;
        }
        case QMetaType::QByteArray: {
            const auto *bytes = static_cast<const QByteArray *>(value.constData());
            // A null QByteArray binds NULL, while an empty one binds a zero-length blob. The bytes
            // are bound SQLITE_STATIC from the variant's own data, so the variant must outlive the
            // run.
            if (bytes->isNull())
                rc = sqlite3_bind_null(statement, index);
            else
                rc = sqlite3_bind_blob(
                    statement, index, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime moment = value.toDateTime();
            // An invalid date-time binds NULL; a valid one binds ISO 8601 text with milliseconds.
            if (moment.isValid())
                bindCopiedText(statement, index, moment.toString(Qt::ISODateWithMs), rc);
            else
                rc = sqlite3_bind_null(statement, index);
            break;
        }
        case QMetaType::QTime: {
            const QTime time = value.toTime();
            // Always written with milliseconds, for example 09:05:03.007.
            if (time.isValid())
                bindCopiedText(statement, index, time.toString(QStringLiteral("hh:mm:ss.zzz")), rc);
            else
                rc = sqlite3_bind_null(statement, index);
            break;
        }
        case QMetaType::QUuid:
            if (value.toUuid().isNull())
                rc = sqlite3_bind_null(statement, index);
            else
                bindCopiedText(statement, index, value.toString(), rc);
            break;
        case QMetaType::QDate:
            if (value.toDate().isValid())
                bindCopiedText(statement, index, value.toString(), rc);
            else
                rc = sqlite3_bind_null(statement, index);
            break;
        default:
            // Types with no string conversion give an empty string, which bindCopiedText binds as
            // empty text, not NULL.
            bindCopiedText(statement, index, value.toString(), rc);
            break;
        }
    }
    // One check covers every branch. A bind failure is reported from the statement's own
    // connection.
    if (rc != SQLITE_OK)
        throwSqliteError(sqlite3_db_handle(statement));
}

} // namespace

StatementPtr prepareOn(sqlite3 *db, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    // The length is passed, so the UTF-8 text needs no terminator. tail is set to where the first
    // statement ends.
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, &tail);
    // Ownership is taken before rc is checked, so any handle is released when one of the throws
    // below fires.
    StatementPtr statement(raw);
    if (rc != SQLITE_OK)
        throwSqliteError(db);
    // With SQLITE_OK, a null handle means the text held no statement at all, only blanks or
    // comments.
    if (!statement)
        throw DbError(DbErrorCode::Failed, QStringLiteral("Istruzione SQL vuota"));
    // Only blanks may follow the first statement: "SELECT 1;  " passes, but "SELECT 1; SELECT 2"
    // is refused.
    if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
        throw DbError(DbErrorCode::Failed, QStringLiteral("Una sola istruzione SQL alla volta: %1").arg(sql));
    return statement;
}

void bindAll(sqlite3_stmt *statement, const QVariantList &values, std::vector<std::string> &buffers)
{
    // Too many values are refused just as too few are.
    const int expected = sqlite3_bind_parameter_count(statement);
    if (values.size() != expected)
        throw DbError(DbErrorCode::Failed,
            QStringLiteral("Numero di valori errato: %1 invece di %2").arg(values.size()).arg(expected));
    // Buffers grow to one per placeholder and never shrink, so later runs reuse their capacity.
    // Placeholders are numbered from 1.
    if (buffers.size() < size_t(expected))
        buffers.resize(size_t(expected));
    for (int i = 0; i < expected; ++i)
        bindValue(statement, i + 1, values.at(i), buffers[size_t(i)]);
}

int runOnce(sqlite3_stmt *statement)
{
    // SQLITE_ROW counts as success as well, so a statement that yields rows runs only as far as
    // its first row.
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throwSqliteError(sqlite3_db_handle(statement));
    // sqlite3_changes reports the most recently completed INSERT, UPDATE or DELETE on the
    // connection, not on this statement alone.
    return sqlite3_changes(sqlite3_db_handle(statement));
}

// ---------------------------------------------------------------------------------------------
// Statement

sqlite3_stmt *Statement::runnable()
{
    // Cleared before anything can throw, so after a failed run, or on a closed database,
    // lastInsertId returns 0.
    m_ran = false;
    sqlite3_stmt *statement = m_prepared ? m_prepared->handle() : nullptr;
    if (!statement)
        throw DbError(DbErrorCode::Failed, QStringLiteral("Database chiuso"));
    return statement;
}

// The values are checked against the statement's placeholders on every run, so that a run with too
// few values can never reuse values bound by an earlier one.
int Statement::exec(const QVariantList &values)
{
    sqlite3_stmt *statement = runnable();
    // The guard is built before anything is bound, so a bind or step that throws still resets the
    // statement and clears its bindings.
    const ResetOnExit reset(statement);
    m_prepared->forgetBound();
    bindAll(statement, values, m_prepared->texts);
    const int affected = runOnce(statement);
    // Set only once the step has succeeded.
    m_ran = true;
    return affected;
}

Recordset Statement::read(const QVariantList &values)
{
    sqlite3_stmt *statement = runnable();
    const ResetOnExit reset(statement);
    m_prepared->forgetBound();
    bindAll(statement, values, m_prepared->texts);
    // The guard resets the statement only after readAll returns. The row layout kept on the
    // prepared statement is passed to readAll. A read never sets m_ran.
    return Recordset::readAll(statement, false, &m_prepared->layout);
}

void Statement::forEach(const QVariantList &values, const std::function<void(const RowView &)> &visit)
{
    sqlite3_stmt *statement = runnable();
    const ResetOnExit reset(statement);
    m_prepared->forgetBound();
    bindAll(statement, values, m_prepared->texts);
    // The same RowView, built over the statement, is handed to visit for every row; each step
    // moves it on to the next row.
    const RowView row(statement);
    int rc = sqlite3_step(statement);
    while (rc == SQLITE_ROW) {
        visit(row);
        rc = sqlite3_step(statement);
    }
    // The loop stops on DONE or on an error code. An error is thrown, and the guard still resets
    // the statement.
    if (rc != SQLITE_DONE)
        throwSqliteError(sqlite3_db_handle(statement));
    m_ran = true;
}

sqlite3_stmt *Statement::bindable(int position)
{
    // Binding is not a run, so m_ran is left as it is.
    sqlite3_stmt *statement = m_prepared ? m_prepared->handle() : nullptr;
    if (!statement)
        throw DbError(DbErrorCode::Failed, QStringLiteral("Database chiuso"));
    const int count = sqlite3_bind_parameter_count(statement);
    if (position < 1 || position > count)
        throw DbError(DbErrorCode::Failed, QStringLiteral("Nessun valore %1 da assegnare").arg(position));
    PreparedStatement &prepared = *m_prepared;
    // The bound flags (0 or 1) and the text buffers grow to one per placeholder the first time any
    // position is bound.
    if (prepared.bound.size() < size_t(count)) {
        prepared.bound.resize(size_t(count), 0);
        prepared.texts.resize(size_t(count));
    }
    return statement;
}

namespace {

// Records that a placeholder has its value for the next run.
void markBound(PreparedStatement &prepared, int position, int rc)
{
    // A bind that fails throws before it is recorded, so it never counts as bound.
    if (rc != SQLITE_OK)
        throwSqliteError(sqlite3_db_handle(prepared.handle()));
    char &bound = prepared.bound[size_t(position - 1)];
    // Binding the same position twice counts it once, so boundCount is the number of distinct
    // placeholders that have a value.
    if (!bound) {
        bound = 1;
        ++prepared.boundCount;
    }
}

} // namespace

void Statement::bindNull(int position)
{
    sqlite3_stmt *statement = bindable(position);
    markBound(*m_prepared, position, sqlite3_bind_null(statement, position));
}

void Statement::bindInteger(int position, qint64 value)
{
    sqlite3_stmt *statement = bindable(position);
    markBound(*m_prepared, position, sqlite3_bind_int64(statement, position, value));
}

void Statement::bindReal(int position, double value)
{
    sqlite3_stmt *statement = bindable(position);
    // Checked after bindable, so a closed database or a bad position is reported first.
    if (!std::isfinite(value))
        throw DbError(DbErrorCode::Failed, QStringLiteral("Valore numerico non valido: %1").arg(value));
    markBound(*m_prepared, position, sqlite3_bind_double(statement, position, value));
}

void Statement::bindText(int position, QStringView text)
{
    sqlite3_stmt *statement = bindable(position);
    // The text goes into this position's own buffer, bound SQLITE_STATIC. Binding the position
    // again rewrites the buffer and binds it afresh, so the earlier pointer is never used again.
    std::string &buffer = m_prepared->texts[size_t(position - 1)];
    encodeUtf8(text, buffer);
    markBound(*m_prepared, position,
        sqlite3_bind_text(statement, position, buffer.data(), int(buffer.size()), SQLITE_STATIC));
}

void Statement::bindUtf8(int position, QByteArrayView text)
{
    sqlite3_stmt *statement = bindable(position);
    std::string &buffer = m_prepared->texts[size_t(position - 1)];
    // Copied, because the view need not outlive this call.
    buffer.assign(text.data(), size_t(text.size()));
    markBound(*m_prepared, position,
        sqlite3_bind_text(statement, position, buffer.data(), int(buffer.size()), SQLITE_STATIC));
}

void Statement::bind(int position, const FieldView &value)
{
    switch (value.storage) {
    case StorageClass::Null:
        bindNull(position);
        return;
    case StorageClass::Integer:
        bindInteger(position, value.integer);
        return;
    case StorageClass::Real:
        bindReal(position, value.real);
        return;
    case StorageClass::Text:
        // Text from a FieldView is already UTF-8, so it is copied as it is.
        bindUtf8(position, value.bytes);
        return;
    case StorageClass::Blob: {
        sqlite3_stmt *statement = bindable(position);
        std::string &buffer = m_prepared->texts[size_t(position - 1)];
        // A blob shares the position's buffer with text, copied the same way.
        buffer.assign(value.bytes.data(), size_t(value.bytes.size()));
        markBound(*m_prepared, position,
            sqlite3_bind_blob(statement, position, buffer.data(), int(buffer.size()), SQLITE_STATIC));
        return;
    }
    }
}

int Statement::run()
{
    sqlite3_stmt *statement = runnable();
    const ResetOnExit reset(statement);
    PreparedStatement &prepared = *m_prepared;
    const int expected = sqlite3_bind_parameter_count(statement);
    // Measured before forgetBound, so the check sees the values bound for this run. With no
    // placeholders at all, 0 equals 0 and the run goes ahead.
    const bool complete = prepared.boundCount == expected;
    prepared.forgetBound();
    // Thrown after forgetBound, so even a run that fails forgets its values.
    if (!complete)
        throw DbError(DbErrorCode::Failed,
            QStringLiteral("Valori mancanti: %1 su %2").arg(expected - prepared.boundCount).arg(expected));
    const int affected = runOnce(statement);
    m_ran = true;
    return affected;
}

qint64 Statement::lastInsertId() const
{
    // Returns 0 unless the last run of this statement succeeded and its connection is still open.
    if (!m_ran || !m_prepared || !m_prepared->handle())
        return 0;
    // The rowid is the connection's last insert, whichever statement on that connection made it.
    return sqlite3_last_insert_rowid(sqlite3_db_handle(m_prepared->handle()));
}

} // namespace zav::platform
