// Statements prepared once and run many times inside one connection: values bound as a list or one
// at a time, rows read in full or visited in place.
#pragma once

#include "platform/recordset.h"

#include <QByteArrayView>
#include <QStringView>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

struct sqlite3_stmt;

namespace zav::platform {

class PreparedStatement;

/**
 * @brief A prepared statement for repeated use inside one connection (bulk work). It is meant to
 * live no longer than its Database; once that closes, a run fails (DbError Failed). Every run must
 * give exactly one value per placeholder (DbError Failed otherwise), so that no run reuses values
 * of an earlier one.
 */
class Statement
{
public:
    /** @brief Runs with these bound values (positional '?'); returns rows affected. */
    int exec(const QVariantList &values);
    /** @brief Runs a prepared SELECT and reads all its rows. */
    Recordset read(const QVariantList &values);
    /**
     * @brief Runs a prepared SELECT with these bound values and hands its rows to `visit` one at a
     * time, in order, without gathering them (bulk reading). The statement is released after the
     * last row, or when `visit` throws.
     */
    void forEach(const QVariantList &values, const std::function<void(const RowView &)> &visit);
    qint64 lastInsertId() const;

    // Binding one value at a time, for bulk writes without building a list of values: each call
    // gives one placeholder (counted from 1) its value for the next run(), as exec() would bind it.
    // Text and blobs are copied.
    void bindNull(int position);
    void bindInteger(int position, qint64 value);
    /** @brief A number that is not finite is refused (DbError Failed), as exec() refuses it. */
    void bindReal(int position, double value);
    void bindText(int position, QStringView text);
    /** @brief Text already in UTF-8. */
    void bindUtf8(int position, QByteArrayView text);
    void bind(int position, const FieldView &value);
    /**
     * @brief Runs with the values bound one at a time since the last run; returns rows affected.
     * DbError Failed unless every placeholder got a value, so that no run reuses values of an
     * earlier one. Every run, even one that fails, forgets the values bound for it.
     */
    int run();

private:
    friend class Database;
    explicit Statement(std::shared_ptr<PreparedStatement> prepared)
        : m_prepared(std::move(prepared))
    {
    }
    /** @brief The statement ready for a run; DbError Failed when its connection has closed. */
    sqlite3_stmt *runnable();
    /** @brief The statement ready for one bound value; DbError Failed for a placeholder it lacks. */
    sqlite3_stmt *bindable(int position);
    std::shared_ptr<PreparedStatement> m_prepared; ///< finalized by its Database when that closes
    bool m_ran = false; ///< the last run succeeded
};

} // namespace zav::platform
