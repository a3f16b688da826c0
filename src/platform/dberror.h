// The archive layer's failures: the codes callers branch on, the error that carries them, and the
// wording the user reads of it.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace zav::platform {

/** @brief Error codes the callers branch on. */
namespace DbErrorCode {
inline constexpr int PermissionDenied = 70; ///< file in use or write-protected
inline constexpr int PathFileAccess = 75; ///< path/file access error
inline constexpr int PathNotFound = 76;
inline constexpr int NoCurrentRecord = 3021; ///< no row at the cursor, or no row with that rowid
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

} // namespace zav::platform
