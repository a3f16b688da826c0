#pragma once

#include "platform/dberror.h"
#include "platform/failuretexts.h"
#include "platform/recordset.h"
#include "platform/statement.h"

#include <QByteArrayView>
#include <QFileDevice>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

/**
 * @brief The archive layer: SQLite files opened through Qt SQL and worked through SQLite's own
 * interface on the same connection, in the shape the program expects of a database (recordsets read
 * by field position or name, rows edited by rowid, tables and fields listed, created and appended,
 * errors carrying the codes the callers branch on).
 */
namespace zav::platform {

class PreparedStatement;

/** @brief Kinds of field the archives use. */
enum class FieldType { Text, Memo, Integer, Double, Boolean };

/** @brief A field to create or append: name, kind, and the length of a text field (0 = free). */
struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;
};

/**
 * @brief One equality condition of a TableQuery (field = bound value).
 *
 * A Null value (an invalid or null QVariant) matches the rows whose field is Null, unlike SQL's "=":
 * the comparison is SQLite's "IS", which otherwise behaves as "=" (text without regard to case in
 * text fields).
 */
struct Condition
{
    QString field;
    QVariant value;
    /** Texts compared with regard to case ("condo1" is not "CONDO1"), whatever the field's collation. */
    bool exactCase = false;

    bool operator==(const Condition &other) const = default;
};

/**
 * @brief A query kept as structure, never as SQL text: the rows of one table that match every
 * condition, in the order of the fields named (stored order when none). User values stay values.
 */
struct TableQuery
{
    QString table;
    QList<Condition> where;
    QStringList orderBy; ///< field names, each optionally followed by " DESC" (or " ASC")

    bool operator==(const TableQuery &other) const = default;
};

class Transaction;

/**
 * @brief One connection to one database file, closed when the object goes.
 *
 * Opening never creates a file: a missing file is DbError DatabaseNotFound. Failures throw DbError:
 * a missing table or field is ItemNotFound, an existing table TableExists, an existing field
 * FieldExists, a database locked by another connection or write-protected PermissionDenied, anything
 * else Failed with the driver's text.
 *
 * Values are bound, never pasted into SQL. Null is an invalid or null QVariant; any QString, even a
 * default-constructed one, is text ("" stays ""); a bool is stored as 0/1; a number that is not finite
 * is refused (Failed). Table and field names are checked (letters, digits, blank, underscore) and
 * quoted; any other name is DbError InvalidName.
 */
class Database
{
public:
    /** @brief Opens an existing file. */
    static Database open(const QString &path);
    /** @brief Creates a new empty database file (fails when the file exists). */
    static Database create(const QString &path);

    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    ~Database();

    const QString &path() const { return m_path; }
    void close();

    /** @brief Free SQL (one statement) with bound values (positional '?'); returns rows affected. */
    int exec(const QString &sql, const QVariantList &values = {});
    /** @brief Free SQL SELECT with bound values; rows carry no rowid. */
    Recordset query(const QString &sql, const QVariantList &values = {});
    /** @brief Every row of a table in stored order, with rowids. */
    Recordset table(const QString &name);
    /** @brief The rows a TableQuery names, with rowids (rowid order after the fields named). */
    Recordset select(const TableQuery &query);
    /** @brief The SQL that select() runs for a query, with the values it binds put in `values`. */
    static QString selectStatement(const TableQuery &query, QVariantList &values);
    /** @brief A statement prepared once for repeated use. */
    Statement prepare(const QString &sql);

    /** @brief Adds a row from field name/value pairs (unnamed fields stay Null); returns its rowid. */
    qint64 insert(const QString &table, const QList<std::pair<QString, QVariant>> &values);
    /** @brief Writes fields of the row with this rowid (DbError NoCurrentRecord when there is none). */
    void update(const QString &table, qint64 rowid, const QList<std::pair<QString, QVariant>> &values);
    /** @brief Deletes the row with this rowid (DbError NoCurrentRecord when there is none). */
    void remove(const QString &table, qint64 rowid);
    /** @brief Deletes every row of a table. */
    void clear(const QString &table);

    /** @brief The tables of the database, by name without regard to case. */
    QStringList tables();
    /** @brief Whether a table of this name exists, without regard to case. */
    bool hasTable(const QString &name);
    /** @brief Field names of a table in their order; DbError ItemNotFound when missing. */
    QStringList fields(const QString &table);
    /**
     * @brief Creates a table with its fields in this order (DbError TableExists when present).
     * Text and memo fields compare without regard to case; a yes/no field starts as false.
     */
    void createTable(const QString &name, const QList<FieldDef> &fields);
    /** @brief Appends a field at the end of a table (DbError FieldExists when present). */
    void appendField(const QString &table, const FieldDef &field);
    /** @brief Drops a table (DbError ItemNotFound when missing). */
    void dropTable(const QString &name);

    /** @brief Starts a transaction that rolls back unless committed. */
    Transaction transaction();

    /**
     * @brief Copies the database as last committed into the new file `target` through SQLite's
     * online backup, taken in one read transaction: another connection's uncommitted pages never
     * reach the copy, and a journal left by a writer that was stopped is rolled back first. The copy
     * is then checked (`PRAGMA integrity_check`). DbError when the archive is in use beyond the
     * usual wait (PermissionDenied), when the copy cannot be written (DiskFull on a full disk) or
     * when it is not whole (Failed, "malformed"); `target` is then removed. The copy is written
     * without syncing it to the disk: a caller that keeps it, rather than reading it at once, syncs it.
     */
    void copyTo(const QString &target);

    /**
     * @brief The most memory the connection keeps the database's pages in (2 MiB unless set).
     * Bulk work that changes more pages than fit writes them out before its commit, syncing the
     * journal each time; a cache that holds them all writes each page once, at the commit. Pages
     * take memory only as they are read.
     */
    void setPageCacheLimit(int kibibytes);
    /** @brief The page cache of bulk work: the pages of a project of tens of thousands of units. */
    static constexpr int BulkPageCacheKiB = 64 * 1024;

    /** @brief How long a statement waits for another connection's lock before it fails as
     * "database is locked": the usual wait. */
    static constexpr int BusyTimeoutMs = 5000;

    /** @brief Quotes a table or field name for SQL text; DbError InvalidName when not allowed. */
    static QString quoteName(const QString &name);
    /** @brief Whether a table or field name is allowed: letters, digits, blanks and underscores. */
    static bool isValidName(const QString &name);

private:
    friend class Transaction;
    Database() = default;
    QSqlDatabase &handle() { return m_db; }
    /** @brief The connection's SQLite handle; DbError Failed when closed. */
    sqlite3 *connection() const;
    void ensureOpen() const { connection(); }
    /**
     * @brief Opens a new connection of the driver on `path`, the driver given `databaseName` and
     * `options`, and takes its SQLite handle; false when the driver could not open it (its error in
     * the connection's lastError()).
     */
    bool openConnection(const QString &path, const QString &databaseName, const QString &options);
    void takeHandle();
    QString m_path;
    QString m_connection;
    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr; ///< owned by the driver, which opens and closes it
    std::vector<std::weak_ptr<PreparedStatement>> m_statements; ///< finalized before the connection closes
};

/**
 * @brief RAII transaction: rolls back on destruction unless committed. A failed commit throws and
 * leaves the transaction to be rolled back. It must not outlive (nor see moved) its Database.
 */
class Transaction
{
public:
    explicit Transaction(Database &db);
    Transaction(Transaction &&other) noexcept;
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();

    void commit();
    void rollback();
    bool active() const { return m_db != nullptr; }

private:
    Database *m_db;
};

} // namespace zav::platform
