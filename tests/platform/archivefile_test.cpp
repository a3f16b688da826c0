#include "platform/archivefile.h"

#include "platform/db.h"
#include "platform/projectrecord.h"
#include "support/userfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace zav::platform;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/** A database of the tables given, each with a row. */
void databaseOf(const QString &path, const QStringList &tables)
{
    Database db = Database::create(path);
    for (const QString &table : tables) {
        db.exec(QStringLiteral("CREATE TABLE %1 (X TEXT)").arg(table));
        db.exec(QStringLiteral("INSERT INTO %1 (X) VALUES ('riga')").arg(table));
    }
}

} // namespace

// What stands at the path is told without writing anything, without following a link and without
// opening what is no file; a file that has another name too is no archive of its own. Only a
// database holding every table asked for is an archive of them (names without regard to case).
TEST(ArchiveFile, WhatStandsAtThePath)
{
    QTemporaryDir root;
    QTemporaryDir outside;
    const QString path = root.filePath(QStringLiteral("P.TER"));
    const QString database = outside.filePath(QStringLiteral("dati.db"));
    databaseOf(database, { QStringLiteral("a"), QStringLiteral("B") });
    using Kind = ArchiveFile::Kind;
    const QString link = QStringLiteral("è un collegamento a \"%1\", che non viene seguito");
    const struct
    {
        const char *what;
        std::function<void()> make;
        Kind kind;
        QString problem;
    } cases[] = {
        { "nothing", [] {}, Kind::Missing, QStringLiteral("il file non esiste") },
        { "a database of both tables",
            [&] {
                databaseOf(path, { "A", "b", "C" });
            },
            Kind::Database, QString() },
        { "a database lacking one", [&] { databaseOf(path, { "A" }); }, Kind::Database,
            QStringLiteral("manca la tabella B") },
        { "a database of neither", [&] { databaseOf(path, {}); }, Kind::Database,
            QStringLiteral("mancano le tabelle A, B") },
        { "a link to a database", [&] { ASSERT_TRUE(QFile::link(database, path)); }, Kind::Other,
            link.arg(database) },
        { "a link to nothing",
            [&] { ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("no")), path)); }, Kind::Other,
            link.arg(outside.filePath(QStringLiteral("no"))) },
        { "a second name of a database",
            [&] {
                ASSERT_EQ(
                    ::link(QFile::encodeName(database).constData(), QFile::encodeName(path).constData()), 0);
            },
            Kind::Other,
            QStringLiteral(
                "è un collegamento fisso (lo stesso file ha anche un altro nome) e non viene usato") },
        { "a folder", [&] { ASSERT_TRUE(QDir().mkdir(path)); }, Kind::Other,
            QStringLiteral("è una cartella") },
        { "a named pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
            Kind::Other, QStringLiteral("non è un file") },
        { "an empty file", [&] { writeFile(path, QByteArray()); }, Kind::Other, QStringLiteral("è vuoto") },
        { "a text file", [&] { writeFile(path, "terrazze"); }, Kind::Other,
            QStringLiteral("non è un database") },
        { "the start of a header", [&] { writeFile(path, "SQLite format 3"); }, Kind::Other,
            QStringLiteral("non è un database") },
        { "a header and nothing sound",
            [&] { writeFile(path, QByteArray("SQLite format 3", 16) + QByteArray(4080, 'x')); }, Kind::Other,
            QStringLiteral("non è un database") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        QDir().rmdir(path);
        c.make();
        const QMap<QString, QByteArray> inside = zav::test::folderContents(root.path());
        const QMap<QString, QByteArray> beyond = zav::test::folderContents(outside.path());

        const ArchiveFile file = ArchiveFile::inspect(path);
        EXPECT_EQ(file.kind(), c.kind);
        EXPECT_EQ(file.problemAsArchiveOf({ QStringLiteral("A"), QStringLiteral("B") }), c.problem);
        EXPECT_EQ(zav::test::folderContents(root.path()), inside);
        EXPECT_EQ(zav::test::folderContents(outside.path()), beyond);
    }
}

// A database whose last write was stopped (its journal left beside it) is recovered only when it
// records the project it is looked at for: that project's archive is read back as last committed,
// as any opening of it would. Anyone else's is not read, and neither it nor its journal changes.
TEST(ArchiveFile, TheJournalOfAStoppedWriteIsRolledBackOnlyInThisProjectsOwnArchive)
{
    QTemporaryDir root;
    const QString project = root.filePath(QStringLiteral("P.CDB"));
    writeFile(project, "progetto");
    const QString other = root.filePath(QStringLiteral("ALTRO.CDB"));
    writeFile(other, "altro progetto");
    const QString writing = root.filePath(QStringLiteral("scrittura.db"));
    databaseOf(writing, { QStringLiteral("A"), QStringLiteral("B") });
    {
        Database db = Database::open(writing);
        zav::platform::projectrecord::write(db, project);
    }
    Database db = Database::open(writing);
    // Without syncs the journal is whole from its first write, as a commit under way leaves it.
    db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    db.exec(QStringLiteral("BEGIN"));
    db.exec(QStringLiteral("DROP TABLE B"));
    // The files as a write stopped at this moment leaves them.
    const QString stopped = root.filePath(QStringLiteral("P.TER"));
    const auto leaveStopped = [&] {
        QFile::remove(stopped);
        QFile::remove(stopped + QStringLiteral("-journal"));
        ASSERT_TRUE(QFile::copy(writing, stopped));
        ASSERT_TRUE(QFile::copy(writing + QStringLiteral("-journal"), stopped + QStringLiteral("-journal")));
    };

    for (const QString &lookedFor : { QString(), other }) {
        SCOPED_TRACE(lookedFor.toStdString());
        leaveStopped();
        const QMap<QString, QByteArray> before = zav::test::folderContents(root.path());
        const ArchiveFile file = ArchiveFile::inspect(stopped, lookedFor);
        EXPECT_EQ(file.kind(), ArchiveFile::Kind::Other);
        EXPECT_EQ(file.problem(),
            QStringLiteral(
                "ha accanto il file \"P.TER-journal\" di una scrittura interrotta, e per non cambiare "
                "nulla non viene letto"));
        EXPECT_EQ(zav::test::folderContents(root.path()), before);
    }

    leaveStopped();
    const ArchiveFile file = ArchiveFile::inspect(stopped, project);
    db.exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(file.kind(), ArchiveFile::Kind::Database) << file.problem().toStdString();
    EXPECT_EQ(file.problemAsArchiveOf({ QStringLiteral("A"), QStringLiteral("B") }), QString());
    EXPECT_FALSE(QFileInfo::exists(stopped + QStringLiteral("-journal")));
}

// A database kept with a write-ahead log (another program's: this one keeps none so) is read as its
// file stands, without SQLite's "-wal" and "-shm" files made beside it; while its log holds
// changes, it is not read at all.
TEST(ArchiveFile, ADatabaseWithAWriteAheadLogIsReadWithoutAFileMadeBesideIt)
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("P.TER"));
    databaseOf(path, { QStringLiteral("A"), QStringLiteral("B") });
    Database::open(path).query(QStringLiteral("PRAGMA journal_mode = WAL"));
    ASSERT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    const QMap<QString, QByteArray> closed = zav::test::folderContents(root.path());

    ArchiveFile file = ArchiveFile::inspect(path);
    EXPECT_EQ(file.kind(), ArchiveFile::Kind::Database) << file.problem().toStdString();
    EXPECT_EQ(file.problemAsArchiveOf({ QStringLiteral("A"), QStringLiteral("B") }), QString());
    EXPECT_EQ(file.fields(QStringLiteral("a")), QStringList { QStringLiteral("X") });
    EXPECT_EQ(zav::test::folderContents(root.path()), closed);

    // Changes in the log, not yet in the file: a writer's, as a stopped one leaves them.
    Database writer = Database::open(path);
    writer.query(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    writer.exec(QStringLiteral("INSERT INTO A (X) VALUES ('nuova')"));
    const QString copy = root.filePath(QStringLiteral("C.TER"));
    ASSERT_TRUE(QFile::copy(path, copy));
    ASSERT_TRUE(QFile::copy(path + QStringLiteral("-wal"), copy + QStringLiteral("-wal")));
    writer.close();
    const QMap<QString, QByteArray> logged = zav::test::folderContents(root.path());
    file = ArchiveFile::inspect(copy);
    EXPECT_EQ(file.kind(), ArchiveFile::Kind::Other);
    EXPECT_EQ(file.problem(),
        QStringLiteral("ha accanto il file \"C.TER-wal\" con modifiche non ancora riportate nel database, e "
                       "per non cambiare nulla non viene letto"));
    EXPECT_EQ(zav::test::folderContents(root.path()), logged);
}

// Links among the folders above a file are the user's layout and are followed: a database in a
// folder reached through a link, whether the folder itself, one above it or the first of the path,
// is a database as it is in the folder itself, while a link at its own name is still refused.
TEST(ArchiveFile, LinksAmongTheFoldersAboveAreFollowed)
{
    QTemporaryDir root;
    const QString real = root.filePath(QStringLiteral("dati/progetti/viale"));
    ASSERT_TRUE(QDir().mkpath(real));
    databaseOf(QDir(real).filePath(QStringLiteral("P.TER")), { QStringLiteral("A"), QStringLiteral("B") });
    ASSERT_TRUE(QFile::link(real, root.filePath(QStringLiteral("viale"))));
    ASSERT_TRUE(
        QFile::link(root.filePath(QStringLiteral("dati/progetti")), root.filePath(QStringLiteral("su"))));
    ASSERT_TRUE(QFile::link(root.path(), root.filePath(QStringLiteral("dati/casa"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("P.TER"), QDir(real).filePath(QStringLiteral("L.TER"))));
    const struct
    {
        const char *path;
        ArchiveFile::Kind kind;
    } cases[] = {
        { "dati/progetti/viale/P.TER", ArchiveFile::Kind::Database },
        { "viale/P.TER", ArchiveFile::Kind::Database },
        { "su/viale/P.TER", ArchiveFile::Kind::Database },
        { "dati/casa/su/viale/P.TER", ArchiveFile::Kind::Database },
        { "dati/casa/viale/../viale/P.TER", ArchiveFile::Kind::Database },
        { "viale/L.TER", ArchiveFile::Kind::Other },
        { "su/viale/L.TER", ArchiveFile::Kind::Other },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const ArchiveFile file = ArchiveFile::inspect(root.filePath(QLatin1String(c.path)));
        EXPECT_EQ(file.kind(), c.kind) << file.problem().toStdString();
        // The link's target is named as seen from the link's folder.
        const QString target
            = QFileInfo(root.filePath(QLatin1String(c.path))).dir().filePath(QStringLiteral("P.TER"));
        EXPECT_EQ(file.problemAsArchiveOf({ QStringLiteral("A"), QStringLiteral("B") }),
            c.kind == ArchiveFile::Kind::Database
                ? QString()
                : QStringLiteral("è un collegamento a \"%1\", che non viene seguito").arg(target));
    }
}
