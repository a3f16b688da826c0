/*
 * Builds and inspects a user's own files for tests that check the program leaves them as they
 * were. makeUsersDatabase writes a small database with one table and one row. notArchivesAt
 * returns seven things that can stand at a path, each with a maker that creates it only when
 * called and the reason the program is expected to give for refusing it. folderContents walks a
 * folder and its subfolders into a map from relative path to bytes or a mark, so a snapshot taken
 * before a run can be compared with one taken after.
 */
#include "support/userfiles.h"

#include "platform/db.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace zav::test {

void makeUsersDatabase(const QString &path)
{
    // The copy in notArchivesAt carries this table and row, so a database standing in the way has
    // the shape of a real user's file.
    platform::Database db = platform::Database::create(path);
    db.exec(QStringLiteral("CREATE TABLE ricette (nome TEXT)"));
    db.insert(QStringLiteral("ricette"), { { QStringLiteral("nome"), QStringLiteral("Tiramisù") } });
}

QList<InTheWay> notArchivesAt(
    const QString &path, const QString &outside, const QString &archiveOutside, const QString &missingTables)
{
    // The user's database lives in outside and is made only when absent, so repeated calls with
    // the same folder reuse one file.
    const QString recipes = QDir(outside).filePath(QStringLiteral("ricette.db"));
    if (!QFileInfo::exists(recipes))
        makeUsersDatabase(recipes);
    // Nothing is ever made at this name, so a link to it dangles.
    const QString nothing = QDir(outside).filePath(QStringLiteral("nulla"));
    // ASSERT_TRUE in a void lambda returns from the lambda alone: a failed open records the
    // failure and writes nothing, and the test goes on.
    const auto write = [path](const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // linkTo returns a maker rather than the link, so nothing exists at path until the case's make
    // runs; QFile::link takes the target first and the link's own name second.
    const auto linkTo = [path](const QString &target) {
        return [path, target] { ASSERT_TRUE(QFile::link(target, path)); };
    };
    const auto link = [](const QString &target) {
        return QStringLiteral("è un collegamento a \"%1\", che non viene seguito").arg(target);
    };
    // Seven cases. Only the first takes its reason from the caller, through missingTables.
    return {
        { "a user's database", [path, recipes] { ASSERT_TRUE(QFile::copy(recipes, path)); }, missingTables },
        { "an empty file", [write] { write(QByteArray()); }, QStringLiteral("è vuoto") },
        { "a text file", [write] { write("dati miei"); }, QStringLiteral("non è un database") },
        { "a link to a user's database", linkTo(recipes), link(recipes) },
        { "a link to an archive outside", linkTo(archiveOutside), link(archiveOutside) },
        { "a link to nothing", linkTo(nothing), link(nothing) },
        { "a folder", [path] { ASSERT_TRUE(QDir().mkdir(path)); }, QStringLiteral("è una cartella") },
    };
}

QMap<QString, QByteArray> folderContents(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    // Hidden and System are both listed, so dotfiles, dangling links and pipes appear in the
    // snapshot; NoDotAndDotDot keeps "." and ".." out.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo entry(path);
        // Keys are relative to folder, for example "sub/a.db", so snapshots of two folders compare
        // equal when their contents do.
        const QString name = QDir(folder).relativeFilePath(path);
        // The link test comes before isDir and isFile, which look through a link: otherwise a link
        // to a folder would be marked as a folder, and a link to a file would have its target
        // read.
        if (entry.isSymLink()) {
            contents.insert(name, "link to " + QFile::encodeName(entry.symLinkTarget()));
        } else if (entry.isDir()) {
            contents.insert(name, "folder");
        } else if (!entry.isFile()) {
            // A named pipe, a socket or a device: opening it could wait, or take what it holds.
            contents.insert(name, "not a file");
        } else {
            QFile file(path);
            // A file that cannot be opened is marked "unreadable" instead of stopping the walk, so
            // a loss of read permission still shows as a difference.
            contents.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable"));
        }
    }
    return contents;
}

} // namespace zav::test
