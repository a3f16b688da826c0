#include "platform/archivefile.h"

#include "platform/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav::platform {

namespace {

/** The first bytes of every SQLite database file. */
constexpr char SqliteHeader[] = "SQLite format 3";

/** Whether the file begins as a SQLite database does; read without following a link. */
bool hasSqliteHeader(const QByteArray &name, bool &readable)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    readable = fd >= 0;
    if (fd < 0)
        return false;
    char header[sizeof SqliteHeader] = {};
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    readable = got >= 0;
    // The header's text ends with its zero byte, which is part of it.
    return got == ssize_t(sizeof header) && std::memcmp(header, SqliteHeader, sizeof header) == 0;
}

/**
 * The path with the folders above the file resolved and its own name kept. Links among the folders
 * are the user's layout and are followed; SQLite, told to follow no link, would refuse one anywhere
 * in the path, and so is given a path whose only link can be the file's own name.
 */
QByteArray withFoldersResolved(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArrayLiteral(".")
        : slash == 0                    ? QByteArrayLiteral("/")
                                        : name.left(slash);
    char *resolved = ::realpath(folder.constData(), nullptr);
    if (!resolved)
        return name; // the open that follows says why
    QByteArray path(resolved);
    std::free(resolved);
    if (!path.endsWith('/'))
        path += '/';
    return path + name.mid(slash + 1);
}

/** The tables of a database, read through a connection of its own; SQLite's result code. */
int readTables(const QByteArray &name, int openFlags, QStringList &tables, QString &message)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(
        withFoldersResolved(name).constData(), &db, openFlags | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, Database::BusyTimeoutMs);
        sqlite3_stmt *statement = nullptr;
        rc = sqlite3_prepare_v2(
            db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement, nullptr);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW)
                tables << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK)
        message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    return rc;
}

} // namespace

ArchiveFile::ArchiveFile(Kind kind, const QString &problem, const QStringList &tables)
    : m_kind(kind)
    , m_problem(problem)
    , m_tables(tables)
{
}

ArchiveFile ArchiveFile::inspect(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry = {};
    if (path.isEmpty() || ::lstat(name.constData(), &entry) != 0) {
        if (path.isEmpty() || errno == ENOENT || errno == ENOTDIR)
            return { Kind::Missing, QStringLiteral("il file non esiste") };
        return { Kind::Other, QStringLiteral("non può essere letto") };
    }
    if (S_ISLNK(entry.st_mode)) {
        return { Kind::Other,
            QStringLiteral("è un collegamento a \"%1\", che non viene seguito")
                .arg(QDir::toNativeSeparators(QFileInfo(path).symLinkTarget())) };
    }
    if (S_ISDIR(entry.st_mode))
        return { Kind::Other, QStringLiteral("è una cartella") };
    if (!S_ISREG(entry.st_mode))
        return { Kind::Other, QStringLiteral("non è un file") };
    // A file reached by another name too is no copy: what is written under one name shows under
    // the other, which may be another project's archive.
    if (entry.st_nlink > 1)
        return { Kind::Other,
            QStringLiteral("è un collegamento fisso (lo stesso file ha anche un altro nome) e non "
                           "viene usato") };
    if (entry.st_size == 0)
        return { Kind::Other, QStringLiteral("è vuoto") };
    bool readable = false;
    if (!hasSqliteHeader(name, readable))
        return { Kind::Other,
            readable ? QStringLiteral("non è un database") : QStringLiteral("non può essere letto") };

    QStringList tables;
    QString message;
    int rc = readTables(name, SQLITE_OPEN_READONLY, tables, message);
    // A journal left by a write that was stopped is rolled back before the tables can be read,
    // which a connection that only reads may not do.
    if (rc == SQLITE_READONLY_ROLLBACK) {
        tables.clear();
        rc = readTables(name, SQLITE_OPEN_READWRITE, tables, message);
    }
    if (rc == SQLITE_OK)
        return { Kind::Database, QString(), tables };
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return { Kind::InUse, QStringLiteral("è in uso da un'altra operazione") };
    case SQLITE_NOTADB:
        return { Kind::Other, QStringLiteral("non è un database") };
    case SQLITE_CORRUPT:
        return { Kind::Other, QStringLiteral("è un database danneggiato") };
    default:
        return { Kind::Other, QStringLiteral("non può essere letto come database (%1)").arg(message) };
    }
}

QStringList ArchiveFile::missingTables(const QStringList &wanted) const
{
    QStringList missing;
    for (const QString &table : wanted) {
        if (!m_tables.contains(table, Qt::CaseInsensitive))
            missing << table;
    }
    return missing;
}

QString ArchiveFile::problemAsArchiveOf(const QStringList &wanted) const
{
    if (m_kind != Kind::Database)
        return m_problem;
    const QStringList missing = missingTables(wanted);
    if (missing.isEmpty())
        return QString();
    if (missing.size() == 1)
        return QStringLiteral("manca la tabella %1").arg(missing.first());
    return QStringLiteral("mancano le tabelle %1").arg(missing.join(QStringLiteral(", ")));
}

} // namespace zav::platform
