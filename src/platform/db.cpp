/*
 * Opens SQLite files through Qt's QSQLITE driver, then takes the driver's own sqlite3 handle and
 * runs statements directly on it through prepareOn, bindAll and runOnce, reading rows into a
 * Recordset. Each Database owns one Qt connection under a name of its own. close finalizes the
 * prepared statements it still tracks before removing that connection, so the file is released.
 * Names in the SQL built here pass through quoteName, and values are bound. Transaction uses the
 * same connection through QSqlDatabase's transaction calls and rolls back unless committed.
 */
#include "platform/db.h"
#include "platform/preparedstatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <atomic>

namespace zav::platform {

namespace {

const QString kDriver = QStringLiteral("QSQLITE");

constexpr int kBusyTimeoutMs = Database::BusyTimeoutMs;

QString newConnectionName()
{
    // The atomic counter gives every Database a distinct Qt connection name, even across threads.
    // Qt keys its connections by that name, so a reused name would clash with a live connection.
    static std::atomic<quint64> serial { 0 };
    return QStringLiteral("zav-db-%1").arg(++serial);
}

[[noreturn]] void throwNoRow(const QString &table, qint64 rowid)
{
    // Names both the rowid and the table, so the NoCurrentRecord text says which row was missing.
    throw DbError(
        DbErrorCode::NoCurrentRecord, QStringLiteral("Nessuna riga %1 in %2").arg(rowid).arg(table));
}

QString sqlType(const FieldDef &field)
{
    // A sized text such as FieldDef{"NOME", Text, 40} becomes "VARCHAR(40) COLLATE NOCASE". SQLite
    // does not enforce that length; only the case-blind collation changes comparisons.
    switch (field.type) {
    case FieldType::Text:
        if (field.size > 0)
            return QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(field.size);
        return QStringLiteral("TEXT COLLATE NOCASE");
    case FieldType::Memo:
        return QStringLiteral("TEXT COLLATE NOCASE");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::Double:
        return QStringLiteral("DOUBLE");
    case FieldType::Boolean:
        // A row added without it, or a row that was there before the field was appended, reads false.
        return QStringLiteral("BOOLEAN DEFAULT 0");
    }
    // Reached only by a value outside the enum, so every path returns a type.
    return QStringLiteral("TEXT COLLATE NOCASE");
}

QString fieldDefinition(const FieldDef &field)
{
    return Database::quoteName(field.name) + u' ' + sqlType(field);
}

// "FIELD" or "FIELD DESC" (or "FIELD ASC") of a TableQuery's order, as SQL.
QString orderTerm(const QString &term)
{
    // For example, " data desc " is trimmed, matches the " DESC" suffix without regard to case,
    // and yields "[data] DESC". The suffix is the literal, so the SQL is always upper case. A lone
    // "DESC" has no leading blank and is quoted as a field name.
    QString name = term.trimmed();
    QString direction;
    for (const QString &suffix : { QStringLiteral(" DESC"), QStringLiteral(" ASC") }) {
        if (name.endsWith(suffix, Qt::CaseInsensitive)) {
            direction = suffix;
            name = name.left(name.size() - suffix.size()).trimmed();
            break;
        }
    }
    return Database::quoteName(name) + direction;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Database

Database Database::open(const QString &path)
{
    // An empty path counts as a missing file, not as a bad path.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        throw DbError(DbErrorCode::DatabaseNotFound, QStringLiteral("Database non trovato: %1").arg(path));
    if (!info.isFile())
        throw DbError(DbErrorCode::PathFileAccess, QStringLiteral("Non è un file: %1").arg(path));

    // Qt is given a file: URI built from the absolute path, fully encoded so that a '?' or '#' in
    // a folder name stays part of the path. QSQLITE_OPEN_URI makes the driver read it as a URI.
    Database db;
    // The driver would create a missing file; opening through a URI with mode=rw forbids it, so a
    // file removed after the check above is still not recreated.
    if (!db.openConnection(path,
            QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)
                + QStringLiteral("?mode=rw"),
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs))) {
        // The checks run in order: the file gone since the first check, then an unreadable file,
        // then openFailure for anything else, with SQLite's native code.
        const QSqlError error = db.m_db.lastError();
        if (!QFileInfo::exists(path))
            throw DbError(DbErrorCode::DatabaseNotFound, error.databaseText());
        if (!info.isReadable())
            throw DbError(DbErrorCode::PermissionDenied, error.databaseText());
        throw openFailure(path, error.nativeErrorCode().toInt(), error.databaseText());
    }
    // SQLite reads the file lazily; read its schema now so that a file that is not a database fails
    // here rather than at its first use.
    db.query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    return db;
}

Database Database::create(const QString &path)
{
    const QFileInfo info(path);
    // Checks run in order: an empty path (PathNotFound), an existing file (Failed), then a missing
    // folder (PathNotFound).
    if (path.isEmpty())
        throw DbError(DbErrorCode::PathNotFound, QStringLiteral("Percorso non valido"));
    if (info.exists())
        throw DbError(DbErrorCode::Failed, QStringLiteral("Il file esiste già: %1").arg(path));
    if (!info.absoluteDir().exists())
        throw DbError(DbErrorCode::PathNotFound, QStringLiteral("Percorso non trovato: %1").arg(path));

    {
        // This creating connection uses the plain path, so the driver may make the file. It closes
        // at the end of the block, and open() reopens the file with the same URI mode and busy
        // timeout as any other Database.
        Database db;
        if (!db.openConnection(path, info.absoluteFilePath(), QString()))
            throwDriverError(db.m_db.lastError());
        // Writing the header makes the new file a database of its own, recognised by any reader.
        db.exec(QStringLiteral("PRAGMA user_version = 1"));
        // Leaves the file at the default user version of 0.
        db.exec(QStringLiteral("PRAGMA user_version = 0"));
    }
    return open(path);
}

bool Database::openConnection(const QString &path, const QString &databaseName, const QString &options)
{
    m_path = path;
    m_connection = newConnectionName();
    // If open() later fails, the connection stays registered under m_connection, so close() in the
    // destructor still removes it.
    m_db = QSqlDatabase::addDatabase(kDriver, m_connection);
    // The connection is invalid when the QSQLITE driver plugin is not loaded.
    if (!m_db.isValid())
        throw DbError(DbErrorCode::Failed, QStringLiteral("Driver %1 non disponibile").arg(kDriver));
    m_db.setConnectOptions(options);
    m_db.setDatabaseName(databaseName);
    if (!m_db.open())
        return false;
    takeHandle();
    return true;
}

// The driver opened the connection; statements run directly on its SQLite handle.
void Database::takeHandle()
{
    // The driver hands its handle as a QVariant. The type name is checked before the cast, so any
    // other payload leaves m_handle null and throws.
    const QVariant handle = m_db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.constData());
    if (!m_handle)
        throw DbError(DbErrorCode::Failed, QStringLiteral("Connessione SQLite non disponibile"));
}

// QSqlDatabase is a shared handle, so it is copied and then cleared in the source. The source
// keeps no connection name, so its close() returns early and only this object removes the
// connection.
Database::Database(Database &&other) noexcept
    : m_path(std::move(other.m_path))
    , m_connection(std::move(other.m_connection))
    , m_db(other.m_db)
    , m_handle(std::exchange(other.m_handle, nullptr))
    , m_statements(std::move(other.m_statements))
{
    other.m_connection.clear();
    other.m_db = QSqlDatabase();
    other.m_statements.clear();
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        // Releases this object's own connection before taking over the other's.
        close();
        m_path = std::move(other.m_path);
        m_connection = std::move(other.m_connection);
        m_db = other.m_db;
        m_handle = std::exchange(other.m_handle, nullptr);
        m_statements = std::move(other.m_statements);
        other.m_connection.clear();
        other.m_db = QSqlDatabase();
        other.m_statements.clear();
    }
    return *this;
}

Database::~Database()
{
    close();
}

void Database::close()
{
    // A statement still prepared would keep the connection from closing (and its file open).
    for (const std::weak_ptr<PreparedStatement> &kept : m_statements) {
        // Only statements still held somewhere are finalized; expired ones were already freed with
        // their last owner.
        if (const std::shared_ptr<PreparedStatement> statement = kept.lock())
            statement->finalize();
    }
    m_statements.clear();
    // close() can run more than once: after the first call the connection name is empty and it
    // returns here.
    m_handle = nullptr;
    if (m_connection.isEmpty())
        return;
    // The last QSqlDatabase copy is dropped before removeDatabase, which Qt expects when no object
    // still refers to the connection.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

sqlite3 *Database::connection() const
{
    // A closed or moved-from Database fails here, before any SQL is prepared.
    if (m_connection.isEmpty() || !m_handle || !m_db.isOpen())
        throw DbError(DbErrorCode::Failed, QStringLiteral("Database chiuso"));
    return m_handle;
}

int Database::exec(const QString &sql, const QVariantList &values)
{
    // Declared before the statement, so it is destroyed after it. The storage given to bindAll
    // stays alive until the statement has run and been released.
    std::vector<std::string> text;
    const StatementPtr statement = prepareOn(connection(), sql);
    bindAll(statement.get(), values, text);
    return runOnce(statement.get());
}

Recordset Database::query(const QString &sql, const QVariantList &values)
{
    std::vector<std::string> text;
    const StatementPtr statement = prepareOn(connection(), sql);
    bindAll(statement.get(), values, text);
    // False here and true in select(), whose SQL begins with rowid; rows of free queries carry no
    // rowid.
    return Recordset::readAll(statement.get(), false);
}

Recordset Database::table(const QString &name)
{
    return select(TableQuery { name, {}, {} });
}

Recordset Database::select(const TableQuery &tableQuery)
{
    QVariantList values;
    const QString sql = selectStatement(tableQuery, values);
    std::vector<std::string> text;
    const StatementPtr statement = prepareOn(connection(), sql);
    bindAll(statement.get(), values, text);
    return Recordset::readAll(statement.get(), true);
}

QString Database::selectStatement(const TableQuery &tableQuery, QVariantList &values)
{
    // For example, TableQuery{"ELENCO", {{"CONDO", "a1"}}, {"NOME DESC"}} becomes "SELECT rowid, *
    // FROM [ELENCO] WHERE [CONDO] IS ? ORDER BY [NOME] DESC, rowid" with values {"a1"}.
    QString sql = QStringLiteral("SELECT rowid, * FROM ") + quoteName(tableQuery.table);
    // Emptied first, so `values` holds exactly this query's values, in the order of its '?' marks.
    values.clear();
    QStringList conditions;
    for (const Condition &condition : tableQuery.where) {
        conditions << quoteName(condition.field)
                + (condition.exactCase ? QStringLiteral(" IS ? COLLATE BINARY") : QStringLiteral(" IS ?"));
        values << condition.value;
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QStringList order;
    for (const QString &term : tableQuery.orderBy)
        order << orderTerm(term);
    // Stored order breaks ties, so rows equal on the fields named keep their table order.
    order << QStringLiteral("rowid");
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

Statement Database::prepare(const QString &sql)
{
    // Ownership of the prepared statement passes to the shared PreparedStatement. The Database
    // keeps only a weak reference, so close() can finalize it without keeping it alive.
    auto statement = std::make_shared<PreparedStatement>(prepareOn(connection(), sql).release());
    // Statements gone since the last call are forgotten, so the list does not grow with use.
    std::erase_if(m_statements, [](const std::weak_ptr<PreparedStatement> &kept) { return kept.expired(); });
    m_statements.push_back(statement);
    return Statement(std::move(statement));
}

qint64 Database::insert(const QString &table, const QList<std::pair<QString, QVariant>> &values)
{
    QString sql = QStringLiteral("INSERT INTO ") + quoteName(table);
    QVariantList bound;
    // With no pairs, every field takes its default: Null, or 0 for a yes/no field.
    if (values.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList names;
        QStringList marks;
        for (const auto &[name, value] : values) {
            names << quoteName(name);
            marks << QStringLiteral("?");
            bound << value;
        }
        // For example, {{"NOME", "x"}, {"ETA", 3}} gives "INSERT INTO [T] ([NOME],[ETA]) VALUES
        // (?,?)", binding "x" then 3.
        sql += QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',')
            + u')';
    }
    std::vector<std::string> text;
    const StatementPtr statement = prepareOn(connection(), sql);
    bindAll(statement.get(), bound, text);
    runOnce(statement.get());
    // This reads the handle on which the insert has just run.
    return sqlite3_last_insert_rowid(m_handle);
}

void Database::update(const QString &table, qint64 rowid, const QList<std::pair<QString, QVariant>> &values)
{
    // With nothing to write, no UPDATE runs, but a missing row still gives NoCurrentRecord, as it
    // does when fields are written.
    if (values.isEmpty()) {
        if (query(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(quoteName(table)), { rowid })
                .isEmpty())
            throwNoRow(table, rowid);
        return;
    }
    QStringList sets;
    QVariantList bound;
    for (const auto &[name, value] : values) {
        sets << quoteName(name) + QStringLiteral(" = ?");
        bound << value;
    }
    // The rowid is bound last, matching the WHERE's '?' after every SET mark.
    bound << rowid;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                            .arg(quoteName(table), sets.join(QStringLiteral(", ")));
    // Zero rows affected means no row has this rowid.
    if (exec(sql, bound) == 0)
        throwNoRow(table, rowid);
}

void Database::remove(const QString &table, qint64 rowid)
{
    if (exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteName(table)), { rowid }) == 0)
        throwNoRow(table, rowid);
}

void Database::clear(const QString &table)
{
    // Unlike remove(), no error on an already empty table.
    exec(QStringLiteral("DELETE FROM %1").arg(quoteName(table)));
}

QStringList Database::tables()
{
    // Hides SQLite's internal tables. ESCAPE makes '_' literal; unescaped, LIKE's '_' matches any
    // one character, so a user table named "sqliteX1" would also be hidden.
    const Recordset rs = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                              "ORDER BY name COLLATE NOCASE"));
    QStringList names;
    for (int row = 0; row < rs.recordCount(); ++row)
        names << rs.value(row, 0).toString();
    return names;
}

bool Database::hasTable(const QString &name)
{
    // With NOCASE, "elenco" finds a table stored as "ELENCO".
    return !query(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
        { name })
                .isEmpty();
}

QStringList Database::fields(const QString &table)
{
    // Called only for its check: the name is bound as a value, but an invalid one still throws
    // InvalidName, as elsewhere.
    quoteName(table);
    const Recordset rs
        = query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), { table });
    if (rs.isEmpty())
        throw DbError(DbErrorCode::ItemNotFound, QStringLiteral("Tabella non trovata: %1").arg(table));
    QStringList names;
    for (int row = 0; row < rs.recordCount(); ++row)
        names << rs.value(row, 0).toString();
    return names;
}

void Database::createTable(const QString &name, const QList<FieldDef> &fields)
{
    // Quoting first makes an invalid name InvalidName before any query. hasTable ignores case, so
    // creating "elenco" beside "ELENCO" is TableExists.
    const QString quoted = quoteName(name);
    if (hasTable(name))
        throw DbError(DbErrorCode::TableExists, QStringLiteral("Tabella già esistente: %1").arg(name));
    // SQLite cannot create a table without columns.
    if (fields.isEmpty())
        throw DbError(DbErrorCode::Failed, QStringLiteral("Tabella senza campi: %1").arg(name));
    QStringList definitions;
    for (const FieldDef &field : fields)
        definitions << fieldDefinition(field);
    exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted, definitions.join(QStringLiteral(", "))));
}

void Database::appendField(const QString &table, const FieldDef &field)
{
    const QString quoted = quoteName(table);
    // Built before the lookup, so a bad field name is InvalidName even on a missing table.
    // fields() then makes a missing table ItemNotFound.
    const QString definition = fieldDefinition(field);
    // Field names are compared without regard to case.
    if (fields(table).contains(field.name, Qt::CaseInsensitive))
        throw DbError(DbErrorCode::FieldExists, QStringLiteral("Campo già esistente: %1").arg(field.name));
    exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted, definition));
}

void Database::dropTable(const QString &name)
{
    exec(QStringLiteral("DROP TABLE %1").arg(quoteName(name)));
}

Transaction Database::transaction()
{
    return Transaction(*this);
}

void Database::copyTo(const QString &target)
{
    // Taken first, so a closed source throws before any target file exists.
    sqlite3 *source = connection();
    bool copied = false;
    {
        // create() refuses an existing target, so the guard below only ever removes a file this
        // call made.
        Database copy = create(target);
        // Declared before endRead, so it runs after it: the read transaction ends first. The copy
        // is closed before removal so its file is not held open.
        const auto removeUnlessCopied = qScopeGuard([&] {
            if (!copied) {
                copy.close();
                QFile::remove(target);
            }
        });
        // The copy is scratch until the caller keeps it: written without a journal or syncs, which
        // took most of a backup's time.
        copy.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
        copy.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        // The read transaction: its first read takes the shared lock (waiting for a writer as long
        // as any statement does) and rolls back a journal a stopped writer left.
        exec(QStringLiteral("BEGIN"));
        const auto endRead
            = qScopeGuard([&] { sqlite3_exec(source, "ROLLBACK", nullptr, nullptr, nullptr); });
        // This first read takes the shared lock, waiting up to the busy timeout; a lock still held
        // after that throws here.
        query(QStringLiteral("SELECT count(*) FROM sqlite_master"));

        sqlite3_backup *backup = sqlite3_backup_init(copy.connection(), "main", source, "main");
        if (!backup)
            throwSqliteError(copy.connection());
        // With -1, every page is copied in one step.
        const int stepped = sqlite3_backup_step(backup, -1);
        // Always called, even after a failed step, so the backup object is freed before anything
        // is thrown.
        const int finished = sqlite3_backup_finish(backup);
        if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
            // The backup leaves its failure (a full disk, a damaged source) on the copy's connection.
            const int code = stepped != SQLITE_DONE ? stepped : finished;
            const QString text = sqlite3_errcode(copy.connection()) != SQLITE_OK
                ? QString::fromUtf8(sqlite3_errmsg(copy.connection()))
                : QString::fromUtf8(sqlite3_errstr(code));
            throw DbError(readFailureText(text).code, text);
        }
        const Recordset check = copy.query(QStringLiteral("PRAGMA integrity_check"));
        // Only the first row is read; a whole copy returns the single row "ok", and an empty
        // result counts as a failure.
        const QString verdict = check.isEmpty() ? QString() : check.value(0, 0).toString();
        if (verdict != QLatin1String("ok"))
            throw DbError(DbErrorCode::Failed,
                QStringLiteral("database disk image is malformed: %1").arg(verdict.left(200)));
        // Set last in the block, so any throw above leaves it false and the guard removes the
        // target.
        copied = true;
    }
}

void Database::setPageCacheLimit(int kibibytes)
{
    // A negative cache size is a limit in KiB rather than a number of pages.
    exec(QStringLiteral("PRAGMA cache_size = -%1").arg(qMax(kibibytes, 1)));
}

bool Database::isValidName(const QString &name)
{
    // A name of blanks alone is refused; blanks inside, accented letters and a leading digit pass,
    // so "CONTO 2" is valid and "a-b" is not.
    if (name.trimmed().isEmpty())
        return false;
    for (const QChar c : name) {
        if (!(c.isLetter() || c.isDigit() || c == u' ' || c == u'_'))
            return false;
    }
    return true;
}

QString Database::quoteName(const QString &name)
{
    // Only letters, digits, blanks and underscores pass the check, so a ']' can never appear
    // inside the brackets and no escaping is needed.
    if (!isValidName(name))
        throw DbError(DbErrorCode::InvalidName, QStringLiteral("Nome non valido: %1").arg(name));
    // Square brackets, not double quotes: SQLite reads a double-quoted name that matches no field
    // as a text literal, which would turn a misspelt field into a silent constant.
    return u'[' + name + u']';
}

// ---------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Database &db)
    : m_db(&db)
{
    // A closed Database throws Failed here, before the driver is asked.
    db.ensureOpen();
    if (!db.handle().transaction()) {
        m_db = nullptr;
        throwDriverError(db.handle().lastError());
    }
}

Transaction::Transaction(Transaction &&other) noexcept
    : m_db(other.m_db)
{
    // The source is left inactive, so only one object rolls back.
    other.m_db = nullptr;
}

Transaction::~Transaction()
{
    // The rollback result is ignored, since a destructor must not throw.
    if (m_db)
        m_db->handle().rollback();
}

void Transaction::commit()
{
    if (!m_db)
        throw DbError(DbErrorCode::Failed, QStringLiteral("Nessuna transazione attiva"));
    if (!m_db->handle().commit())
        throwDriverError(m_db->handle().lastError());
    // Cleared only after success: a failed commit keeps the transaction active for the
    // destructor's rollback.
    m_db = nullptr;
}

void Transaction::rollback()
{
    if (!m_db)
        return;
    Database *db = m_db;
    // Cleared before the driver call, so a failed rollback throws once and the destructor does not
    // try again.
    m_db = nullptr;
    if (!db->handle().rollback())
        throwDriverError(db->handle().lastError());
}

} // namespace zav::platform
