// The archive layer's failures: the codes callers branch on, the error that carries them, and how a
// failure text of the database is sorted into a code and into what a message for the user tells.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace zav::platform {

/** @brief Error codes the callers branch on. */
namespace DbErrorCode {
inline constexpr int PermissionDenied = 70; ///< file in use or write-protected
inline constexpr int PathFileAccess = 75; ///< path/file access error
inline constexpr int PathNotFound = 76;
inline constexpr int NoCurrentRecord = 3021; ///< no such row, or no row with that rowid
inline constexpr int DatabaseNotFound = 3024; ///< no file at the path given
inline constexpr int InvalidName = 3125; ///< a table or field name with characters not allowed
inline constexpr int ItemNotFound = 3265; ///< no such table or field
inline constexpr int FieldExists = 3191;
inline constexpr int TableExists = 3010;
inline constexpr int DiskFull = 3026; ///< no space left on the disk
inline constexpr int DiskError = 3043; ///< the disk could not be read or written
inline constexpr int Failed = 3000; ///< any other failure of the database
} // namespace DbErrorCode

/** @brief A failed database or file operation, with its code. */
class DbError : public std::runtime_error
{
public:
    DbError(int code, const QString &message);
    int code() const { return m_code; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int m_code;
};

/**
 * @brief The text a window shows the user for a database failure: the wording the program has
 * installed with setFailureWording(), or the database's own text while none is installed.
 */
QString failureText(const DbError &error);
/** @brief Installs the wording of database failures for the user; an empty function removes it. */
void setFailureWording(std::function<QString(const DbError &)> wording);

/** @brief What a failure text of the database says, as far as a message for the user tells it apart. */
enum class FailureKind {
    MissingFieldOfTable, ///< a table lacks a field: names the table, then the field
    MissingTable, ///< names the table
    MissingField, ///< names the field
    ReadOnly, ///< the archive cannot be written
    InUse, ///< another connection holds the archive
    DiskFull,
    NotADatabase, ///< the file is not a database
    Damaged, ///< the database is malformed
    NotFound, ///< this layer found no file at the path
    CannotOpen, ///< the file or its folder cannot be reached
    DiskError, ///< the disk could not be read or written
    Constraint, ///< a value breaks a constraint (a duplicate, a missing value)
    TypeMismatch,
    TooBig,
    OutOfMemory,
    Interrupted,
    AccessDenied,
    SchemaChanged,
    OtherSqlite, ///< another of SQLite's own texts: an instruction it could not run, a misuse
    Other, ///< anything else (this layer's own texts, in Italian)
};

/**
 * @brief A failure text sorted: what it says, the code a failure of the driver with this text
 * carries, and the names it gives.
 */
struct FailureReading
{
    FailureKind kind = FailureKind::Other;
    int code = DbErrorCode::Failed;
    QStringList names; ///< the table and field names the text gives, in its order
};

/**
 * @brief Sorts a failure text of the database by the fixed wording of SQLite's messages (and of this
 * layer's own): the one place that tells those texts apart, for the codes of DbError as for the
 * messages the user reads.
 */
FailureReading readFailureText(const QString &text);

} // namespace zav::platform
