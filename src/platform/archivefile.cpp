#include "platform/archivefile.h"

#include "platform/db.h"
#include "platform/projectrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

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
/** The bytes of a database's header that tell how it keeps its journal. */
constexpr int HeaderBytes = 20;

/**
 * Reads the first bytes of the file, without following a link: whether it begins as a SQLite
 * database does, and whether it is kept with a write-ahead log (its read and write versions 2).
 */
bool hasSqliteHeader(const QByteArray &name, bool &readable, bool &writeAheadLog)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    readable = fd >= 0;
    writeAheadLog = false;
    if (fd < 0)
        return false;
    unsigned char header[HeaderBytes] = {};
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    readable = got >= 0;
    // The header's text ends with its zero byte, which is part of it.
    if (got < ssize_t(sizeof SqliteHeader) || std::memcmp(header, SqliteHeader, sizeof SqliteHeader) != 0)
        return false;
    writeAheadLog = got == HeaderBytes && (header[18] == 2 || header[19] == 2);
    return true;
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

/** Whether a file of SQLite's beside the database (its journal, its log) is there and holds anything. */
bool holdsAnything(const QString &path)
{
    struct stat entry = {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0
        && (!S_ISREG(entry.st_mode) || entry.st_size > 0);
}

/** What a database holds, as far as the program asks. */
struct Contents
{
    QStringList tables;
    QList<QStringList> fields;
    QString owner;
};

/** The rows of a one-column query, as text; SQLite's result code. */
int column(sqlite3 *db, const QByteArray &sql, const QByteArray &value, QStringList &out)
{
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
    if (rc == SQLITE_OK && !value.isNull())
        rc = sqlite3_bind_text(statement, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/**
 * The tables of a database, their fields and the project it records, read through a connection of
 * its own (`name` a path, or a URI with SQLITE_OPEN_URI among the flags); SQLite's result code.
 */
int readDatabase(const QByteArray &name, int openFlags, Contents &contents, QString &message)
{
    contents = {};
    sqlite3 *db = nullptr;
    // A URI is made from a path whose folders are resolved already.
    const QByteArray opened = (openFlags & SQLITE_OPEN_URI) ? name : withFoldersResolved(name);
    int rc = sqlite3_open_v2(opened.constData(), &db, openFlags | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, Database::BusyTimeoutMs);
        rc = column(db, "SELECT name FROM sqlite_master WHERE type = 'table'", QByteArray(), contents.tables);
    }
    for (const QString &table : std::as_const(contents.tables)) {
        if (rc != SQLITE_OK)
            break;
        QStringList fields;
        rc = column(db, "SELECT name FROM pragma_table_info(?)", table.toUtf8(), fields);
        contents.fields << fields;
        // The record of the project: its first row, in stored order. One that cannot be read is none.
        if (table.compare(projectrecord::Table, Qt::CaseInsensitive) == 0
            && fields.contains(projectrecord::Field, Qt::CaseInsensitive)) {
            QStringList owner;
            const QByteArray sql = "SELECT [" + QByteArray(projectrecord::Field.data()) + "] FROM ["
                + table.toUtf8() + "] ORDER BY rowid LIMIT 1";
            if (!table.contains(u']') && column(db, sql, QByteArray(), owner) == SQLITE_OK
                && !owner.isEmpty())
                contents.owner = owner.first();
        }
    }
    if (rc != SQLITE_OK)
        message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    return rc;
}

/** The database at `path` read as its file stands: no journal looked at, nothing made beside it. */
QByteArray immutableUri(const QString &path)
{
    const QByteArray resolved = withFoldersResolved(QFile::encodeName(QFileInfo(path).absoluteFilePath()));
    return "file:" + QUrl::toPercentEncoding(QFile::decodeName(resolved), "/") + "?immutable=1";
}

/** Whether the project archive `owner` recorded is the one of `projectArchive`. */
bool isOwner(const QString &owner, const QString &projectArchive)
{
    if (owner.isEmpty() || projectArchive.isEmpty())
        return false;
    const QString recorded = QFileInfo(owner).canonicalFilePath();
    return !recorded.isEmpty() && recorded == QFileInfo(projectArchive).canonicalFilePath();
}

} // namespace

ArchiveFile::ArchiveFile(Kind kind, const QString &problem, const QStringList &tables)
    : m_kind(kind)
    , m_problem(problem)
    , m_tables(tables)
{
}

ArchiveFile ArchiveFile::inspect(const QString &path, const QString &projectArchive)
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
    if (entry.st_nlink > 1) {
        ArchiveFile linked(Kind::Other,
            QStringLiteral("è un collegamento fisso (lo stesso file ha anche un altro nome) e non "
                           "viene usato"));
        linked.m_hardLinked = true;
        // Whose it says it is, read as it stands: nothing written through either name.
        bool readable = false;
        bool writeAheadLog = false;
        Contents contents;
        QString ignored;
        if (hasSqliteHeader(name, readable, writeAheadLog)
            && readDatabase(immutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, contents, ignored)
                == SQLITE_OK)
            linked.m_owner = contents.owner;
        return linked;
    }
    if (entry.st_size == 0)
        return { Kind::Other, QStringLiteral("è vuoto") };
    bool readable = false;
    bool writeAheadLog = false;
    if (!hasSqliteHeader(name, readable, writeAheadLog))
        return { Kind::Other,
            readable ? QStringLiteral("non è un database") : QStringLiteral("non può essere letto") };

    const QString fileName = QFileInfo(path).fileName();
    Contents contents;
    QString message;
    int rc = SQLITE_OK;
    if (writeAheadLog) {
        // A database of another program (this one keeps none so): its log's changes are not yet in
        // the file, and reading it any other way would leave SQLite's files beside it.
        if (holdsAnything(path + QLatin1String("-wal")))
            return { Kind::Other,
                QStringLiteral("ha accanto il file \"%1-wal\" con modifiche non ancora riportate nel "
                               "database, e per non cambiare nulla non viene letto")
                    .arg(fileName) };
        rc = readDatabase(immutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, contents, message);
    } else {
        rc = readDatabase(name, SQLITE_OPEN_READONLY, contents, message);
        // A journal left by a write that was stopped must be rolled back before the tables can be
        // read, which writes the file: done only for this project's own archive, as any opening of
        // it would. Another's is not read (nor its journal removed).
        if (rc == SQLITE_READONLY_ROLLBACK) {
            Contents asItStands;
            QString ignored;
            readDatabase(immutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, asItStands, ignored);
            if (!isOwner(asItStands.owner, projectArchive)) {
                ArchiveFile stopped(Kind::Other,
                    QStringLiteral("ha accanto il file \"%1-journal\" di una scrittura interrotta, e per "
                                   "non cambiare nulla non viene letto")
                        .arg(fileName));
                stopped.m_owner = asItStands.owner;
                return stopped;
            }
            rc = readDatabase(name, SQLITE_OPEN_READWRITE, contents, message);
        }
    }
    if (rc == SQLITE_OK) {
        ArchiveFile found(Kind::Database, QString(), contents.tables);
        found.m_fields = contents.fields;
        found.m_owner = contents.owner;
        return found;
    }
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

QStringList ArchiveFile::fields(const QString &table) const
{
    for (qsizetype i = 0; i < m_tables.size() && i < m_fields.size(); ++i) {
        if (m_tables.at(i).compare(table, Qt::CaseInsensitive) == 0)
            return m_fields.at(i);
    }
    return {};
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
