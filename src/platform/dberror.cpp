// The archive layer's failures: the error with its code, the wording installed for the user, and the
// sorting of the database's failure texts.
#include "platform/dberror.h"
#include "platform/failuretexts.h"
#include "platform/workfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLatin1String>
#include <QList>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cerrno>
#include <optional>
#include <unistd.h>
#include <utility>

namespace zav::platform {

DbError::DbError(int code, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_code(code)
{
}

DbError::DbError(int code, const QString &message, int sqliteCode, int systemError, const QString &path)
    : std::runtime_error(message.toStdString())
    , m_code(code)
    , m_sqliteCode(sqliteCode)
    , m_systemError(systemError)
    , m_path(path)
{
}

namespace {

std::function<QString(const DbError &)> &failureWording()
{
    static std::function<QString(const DbError &)> wording;
    return wording;
}

// What one wording of a failure text means, found in the text without regard to case: SQLite's
// messages are fixed English texts, so their wording is a reliable key. A wording tells what the user
// is told, or the code callers branch on, or both (one without a code is a failure callers do not
// tell apart: Failed). A text takes its kind from the first rule that tells one, with the names that
// rule captures, and its code from the first rule that gives one.
struct Rule
{
    QRegularExpression pattern;
    std::optional<FailureKind> kind;
    std::optional<int> code;
};

QRegularExpression caseless(const char *pattern)
{
    return QRegularExpression(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption);
}

const QList<Rule> &rules()
{
    using namespace DbErrorCode;
    constexpr std::nullopt_t none = std::nullopt;
    static const QList<Rule> list {
        // Missing tables and fields, named in SQLite's wording or in this layer's own; the code holds
        // for SQLite's wordings whether they name them or not.
        { caseless("table (\\S+) has no column named (\\S+)"), FailureKind::MissingFieldOfTable, none },
        { caseless("(?:no such table|tabella non trovata): *(\\S+)"), FailureKind::MissingTable, none },
        { caseless("(?:no such column|campo non trovato): *(\\S+)"), FailureKind::MissingField, none },
        { caseless("no such table|no such column|has no column named"), none, ItemNotFound },
        { caseless("duplicate column name"), none, FieldExists },
        { caseless("table[\\s\\S]*already exists|already exists[\\s\\S]*table"), none, TableExists },
        { caseless("readonly database"), FailureKind::ReadOnly, PermissionDenied },
        { caseless("readonly|read-only|sola lettura"), FailureKind::ReadOnly, none },
        // Another connection holds the database; a table locked inside one is not that failure.
        { caseless("database is locked"), FailureKind::InUse, PermissionDenied },
        { caseless("database (?:table |schema )is locked|locking protocol"), FailureKind::InUse, none },
        { caseless("disk is full"), FailureKind::DiskFull, DiskFull },
        { caseless("disk full|no space left"), FailureKind::DiskFull, none },
        { caseless("not a database"), FailureKind::NotADatabase, none },
        { caseless("malformed|corrupt"), FailureKind::Damaged, none },
        { caseless("database non trovato"), FailureKind::NotFound, none },
        { caseless("unable to open database file|cannot open"), FailureKind::CannotOpen, none },
        { caseless("disk i/o error"), FailureKind::DiskError, DiskError },
        { caseless("constraint failed"), FailureKind::Constraint, none },
        { caseless("datatype mismatch"), FailureKind::TypeMismatch, none },
        { caseless("too big|string or blob"), FailureKind::TooBig, none },
        { caseless("out of memory"), FailureKind::OutOfMemory, none },
        { caseless("interrupt|abort"), FailureKind::Interrupted, none },
        { caseless("access permission denied|authorization denied"), FailureKind::AccessDenied, none },
        { caseless("schema has changed"), FailureKind::SchemaChanged, none },
    };
    return list;
}

// Whether a text is SQLite's own: one of its fixed messages, or a detail its parser and checks
// give. This layer's texts are Italian and match none.
bool isSqliteText(const QString &text)
{
    static const char *const english[] = { "not an error", "SQL logic error", "access permission denied",
        "query aborted", "out of memory", "interrupted", "unknown operation", "locking protocol",
        "schema has changed", "too big", "constraint failed", "datatype mismatch", "API misuse",
        "large file support", "authorization denied", "out of range", "notification message",
        "warning message", "unknown error", "row available", "rows available", "syntax error", "no such ",
        "unrecognized token", "ambiguous column", "too many ", "wrong number of arguments", "already exists",
        "cannot ", "unable to ", "near \"" };
    for (const char *words : english) {
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

/** What SQLite adds to an archive's path for its journal, which must fit in its limit too. */
constexpr qsizetype JournalSuffixBytes = sizeof "-journal" - 1;

/** The system error behind a failure of the files: the one SQLite recorded is stale for others. */
int fileSystemError(int sqliteCode, int systemError)
{
    switch (sqliteCode & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
        return systemError;
    default:
        return 0;
    }
}

bool isDiskFullFailure(int sqliteCode, int systemError)
{
    const int error = fileSystemError(sqliteCode, systemError);
    return (sqliteCode & 0xff) == SQLITE_FULL || error == ENOSPC || error == EDQUOT;
}

/** The path as SQLite names the file: every link among its folders followed. */
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

/** The archive's folder cannot take its journal: why (`why`), and what to do. */
QString journalFolderText(const QString &path, const QString &why)
{
    const QFileInfo archive(path);
    return QStringLiteral("Le modifiche non possono essere salvate: la cartella \"%1\" %2, e l'archivio "
                          "deve scrivervi accanto a sé il suo registro delle modifiche (\"%3\"). Rendere "
                          "scrivibile la cartella, o copiare il progetto in una cartella scrivibile.")
        .arg(QDir::toNativeSeparators(archive.absolutePath()), why,
            archive.fileName() + QLatin1String("-journal"));
}

} // namespace

DbError connectionFailure(sqlite3 *db)
{
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    const int sqliteCode = sqlite3_extended_errcode(db);
    int systemError = sqlite3_system_errno(db);
    const char *file = sqlite3_db_filename(db, "main");
    // A file SQLite could not make beside the archive (its journal) leaves the error of its last
    // try, which opens it read-only: the error of making a file in the folder tells why.
    if ((sqliteCode & 0xff) == SQLITE_CANTOPEN && file && *file) {
        if (const int folderError = folderWriteError(QFileInfo(QFile::decodeName(file)).absolutePath()))
            systemError = folderError;
    }
    const int code
        = isDiskFullFailure(sqliteCode, systemError) ? DbErrorCode::DiskFull : readFailureText(text).code;
    return DbError(code, text, sqliteCode, systemError, file ? QFile::decodeName(file) : QString());
}

DbError openFailure(const QString &path, int sqliteCode, const QString &text)
{
    int code = readFailureText(text).code;
    if (archivePathExcess(path) > 0)
        return DbError(code, text, SQLITE_CANTOPEN, ENAMETOOLONG, path);
    // Opened again, read-write as the failed open was and never creating it, for what the driver
    // does not tell: the extended result code and the system error.
    int extended = sqliteCode;
    int systemError = 0;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        extended = sqlite3_extended_errcode(db);
        systemError = sqlite3_system_errno(db);
    }
    sqlite3_close_v2(db);
    if (isDiskFullFailure(extended, systemError))
        code = DbErrorCode::DiskFull;
    return DbError(code, text, extended, systemError, path);
}

qsizetype archivePathExcess(const QString &path)
{
    const sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    const qsizetype limit = (vfs ? vfs->mxPathname : 512) - JournalSuffixBytes;
    return qMax<qsizetype>(0, QFile::encodeName(resolvedPath(path)).size() - limit);
}

QString archivePathTooLongText(const QString &path)
{
    const qsizetype excess = archivePathExcess(path);
    if (excess == 0)
        return QString();
    return QStringLiteral("Il percorso dell'archivio \"%1\" è troppo lungo: ha %2 byte, %3 più dei %4 che un "
                          "archivio può avere. Spostare il progetto in una cartella dal percorso più corto, "
                          "o dargli un nome più breve.")
        .arg(QDir::toNativeSeparators(path))
        .arg(QFile::encodeName(resolvedPath(path)).size())
        .arg(excess)
        .arg(QFile::encodeName(resolvedPath(path)).size() - excess);
}

QString codedFailureText(const DbError &error)
{
    const int primary = error.sqliteCode() & 0xff;
    const int systemError = fileSystemError(error.sqliteCode(), error.systemError());
    const QString &path = error.path();
    if (primary == SQLITE_OK)
        return QString();
    if (isDiskFullFailure(error.sqliteCode(), error.systemError()))
        return diskFullText();
    if (!path.isEmpty() && (primary == SQLITE_CANTOPEN || systemError == ENAMETOOLONG)) {
        if (const QString tooLong = archivePathTooLongText(path); !tooLong.isEmpty())
            return tooLong;
        if (systemError == ENAMETOOLONG)
            return QStringLiteral(
                "Il percorso dell'archivio \"%1\" è troppo lungo per il sistema. Spostare il "
                "progetto in una cartella dal percorso più corto, o dargli un nome più "
                "breve.")
                .arg(QDir::toNativeSeparators(path));
    }
    if (path.isEmpty())
        return QString();
    // The archive itself can be written, and what failed is the journal beside it.
    const bool fileWritable = ::access(QFile::encodeName(path).constData(), W_OK) == 0;
    if (error.sqliteCode() == SQLITE_READONLY_DIRECTORY)
        return journalFolderText(path, QStringLiteral("non è scrivibile"));
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY) {
        if (systemError == EROFS)
            return fileWritable
                ? journalFolderText(path, QStringLiteral("è su un disco di sola lettura"))
                : QStringLiteral("Il disco che contiene l'archivio \"%1\" è di sola lettura: le "
                                 "modifiche non possono essere salvate. Copiare il progetto "
                                 "su un disco scrivibile.")
                      .arg(QDir::toNativeSeparators(path));
        if ((systemError == EACCES || systemError == EPERM) && fileWritable)
            return journalFolderText(path, QStringLiteral("non è scrivibile"));
    }
    return QString();
}

QString failureText(const DbError &error)
{
    return failureWording() ? failureWording()(error) : error.message();
}

void setFailureWording(std::function<QString(const DbError &)> wording)
{
    failureWording() = std::move(wording);
}

FailureReading readFailureText(const QString &text)
{
    std::optional<FailureKind> kind;
    std::optional<int> code;
    QStringList names;
    for (const Rule &rule : rules()) {
        if ((kind || !rule.kind) && (code || !rule.code))
            continue;
        const QRegularExpressionMatch match = rule.pattern.match(text);
        if (!match.hasMatch())
            continue;
        if (!kind && rule.kind) {
            kind = rule.kind;
            for (int i = 1; i <= match.lastCapturedIndex(); ++i)
                names << match.captured(i);
        }
        if (!code && rule.code)
            code = rule.code;
        if (kind && code)
            break;
    }
    if (!kind)
        kind = isSqliteText(text) ? FailureKind::OtherSqlite : FailureKind::Other;
    return { *kind, code.value_or(DbErrorCode::Failed), names };
}

} // namespace zav::platform
