#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

/**
 * @brief The user's own files beside a project's, for tests that show the program leaves them as
 * they were.
 */
namespace zav::test {

/** @brief A user's own SQLite database at `path`: one table "ricette", with one row. */
void makeUsersDatabase(const QString &path);

/** @brief Something that stands at a path: what it is, how it is made, why it is no archive. */
struct InTheWay
{
    const char *what;
    std::function<void()> make;
    QString why;
};

/**
 * @brief What may stand at the name of a companion archive at `path` and is none: a user's database
 * (which lacks `missingTables`, said as the program says it), an empty and a text file, links to a
 * user's database, to the archive `archiveOutside` and to nothing, kept in the folder `outside`,
 * and a folder. Made when asked, onto a free path.
 */
QList<InTheWay> notArchivesAt(
    const QString &path, const QString &outside, const QString &archiveOutside, const QString &missingTables);

/**
 * @brief Everything a folder holds, hidden entries and subfolders too, by relative path: a file's
 * bytes, a link's target (never followed), a folder's mark and, never opened, the mark of what is
 * no file (a named pipe, a socket, a device). Two snapshots are equal only when
 * nothing was made, changed, removed or followed there.
 */
QMap<QString, QByteArray> folderContents(const QString &folder);

} // namespace zav::test
