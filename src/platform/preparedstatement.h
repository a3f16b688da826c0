// What the archive layer's own files share of SQLite's interface, and no caller outside it uses: a
// statement kept prepared with the shape of its rows, and the steps of a run (prepare, bind, step) with
// the failures of the driver thrown as DbError.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class QSqlError;

namespace zav::platform {

/**
 * @brief The fields of a result as a Recordset shows them: names, the position of each name, which
 * are yes/no fields. Worked out once per statement and checked against each later run.
 */
class ColumnLayout
{
public:
    ColumnLayout(sqlite3_stmt *statement, int first);
    /** @brief Whether the statement's columns (after a re-prepare, say) are still these. */
    bool fits(sqlite3_stmt *statement, int first) const;

    QStringList fields;
    QHash<QString, int> index; ///< case-folded field name -> first position with that name
    QVector<bool> yesNo;

private:
    QList<QByteArray> m_names; ///< as SQLite gives them, to compare without decoding
    QList<QByteArray> m_declaredTypes;
};

/**
 * @brief A statement kept prepared on a connection for repeated runs, with the shape of the rows it
 * last read. Its Database finalizes it when the connection closes, so none outlives the connection.
 */
class PreparedStatement
{
public:
    explicit PreparedStatement(sqlite3_stmt *handle)
        : m_handle(handle)
    {
    }
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;
    ~PreparedStatement() { finalize(); }

    sqlite3_stmt *handle() const { return m_handle; }
    void finalize()
    {
        sqlite3_finalize(m_handle);
        m_handle = nullptr;
    }
    std::unique_ptr<ColumnLayout> layout;
    std::vector<std::string> texts; ///< per placeholder, its bound text (UTF-8) or blob of the current run
    std::vector<char> bound; ///< per placeholder, whether run() has its value
    int boundCount = 0;

    /** @brief The values bound one at a time are gone: the next run() needs all of them again. */
    void forgetBound()
    {
        if (boundCount > 0)
            std::fill(bound.begin(), bound.end(), 0);
        boundCount = 0;
    }

private:
    sqlite3_stmt *m_handle;
};

/** @brief Throws the failure the driver reports, sorted into its code. */
[[noreturn]] void throwDriverError(const QSqlError &error);
/** @brief Throws the last failure of a connection, sorted into its code. */
[[noreturn]] void throwSqliteError(sqlite3 *db);

struct StatementFinalizer
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
/** @brief A statement prepared for one run, finalized when it goes. */
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/** @brief One statement of SQL text, prepared on the connection; more than one is refused. */
StatementPtr prepareOn(sqlite3 *db, const QString &sql);
/**
 * @brief Binds the values by position, one buffer per placeholder for its text; DbError Failed
 * unless there is exactly one value per placeholder. The values and the buffers must live while the
 * statement runs.
 */
void bindAll(sqlite3_stmt *statement, const QVariantList &values, std::vector<std::string> &buffers);
/** @brief Runs a bound statement that reads no rows (or whose rows are not wanted); returns rows affected. */
int runOnce(sqlite3_stmt *statement);

} // namespace zav::platform
