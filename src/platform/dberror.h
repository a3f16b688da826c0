// The archive layer's failures: the codes callers branch on, the error that carries them, and how a
// failure text of the database is sorted into a code and into what a message for the user tells.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

struct sqlite3;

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
    /**
     * @brief A failure of SQLite with what it knows of it: its extended result code, the system
     * error (errno) behind it, and the archive's path.
     */
    DbError(int code, const QString &message, int sqliteCode, int systemError, const QString &path);
    int code() const { return m_code; }
    QString message() const { return QString::fromUtf8(what()); }
    /** @brief SQLite's extended result code; 0 when the failure is not SQLite's or it is unknown. */
    int sqliteCode() const { return m_sqliteCode; }
    /** @brief The system error (errno) behind the failure; 0 when none is known. */
    int systemError() const { return m_systemError; }
    /** @brief The path of the archive that failed, where known. */
    const QString &path() const { return m_path; }

private:
    int m_code;
    int m_sqliteCode = 0;
    int m_systemError = 0;
    QString m_path;
};

/**
 * @brief The failure left on a connection: its text, SQLite's extended result code and the system
 * error behind it; a full disk carries DbErrorCode::DiskFull whatever the text says.
 */
DbError connectionFailure(sqlite3 *db);
/**
 * @brief The failure of opening the archive at `path` (SQLite's result code `sqliteCode`, its
 * text `text`): a path longer than SQLite takes is said as such, anything else with the extended
 * result code and the system error that opening it again gives.
 */
DbError openFailure(const QString &path, int sqliteCode, const QString &text);

/**
 * @brief How many bytes the path of an archive at `path` has beyond the longest SQLite opens
 * (its own path with its journal's suffix must fit in SQLite's limit); 0 when it fits.
 */
qsizetype archivePathExcess(const QString &path);
/** @brief What is said of an archive whose path is too long (archivePathExcess()); empty when it fits. */
QString archivePathTooLongText(const QString &path);

/**
 * @brief What a failure is, said by its codes where they tell more than its text (a path too long,
 * a folder that cannot take the journal, a disk full or read-only): a sentence for the user with
 * what to do; empty when the codes tell nothing more.
 */
QString codedFailureText(const DbError &error);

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
