// Duplica's copy takes its name only where no file has it: a file made under that name while the
// copy was being written (by another window, another program) is left as it is.

#include "platform/db.h"
#include "shell/project/archiveoperations.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using zav::platform::Database;

/**
 * While it lives, SQLite closes its files through a layer that runs `then` once, right after the
 * first file whose path ends in `ending` is closed: a second writer that acts at that very moment.
 */
class AfterClose
{
public:
    AfterClose(std::string ending, std::function<void()> then)
    {
        s_ending = std::move(ending);
        s_then = std::move(then);
        s_real = sqlite3_vfs_find(nullptr);
        s_shim = *s_real;
        s_shim.zName = "zav-dopo-la-chiusura";
        s_shim.xOpen = &open;
        sqlite3_vfs_register(&s_shim, 1);
    }
    ~AfterClose()
    {
        sqlite3_vfs_unregister(&s_shim);
        sqlite3_vfs_register(s_real, 1);
        s_then = nullptr;
    }
    AfterClose(const AfterClose &) = delete;
    AfterClose &operator=(const AfterClose &) = delete;

private:
    static int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        const int result = s_real->xOpen(s_real, name, file, flags, outFlags);
        if (result != SQLITE_OK || !file->pMethods || !name)
            return result;
        const std::string path(name);
        if (path.size() < s_ending.size()
            || path.compare(path.size() - s_ending.size(), s_ending.size(), s_ending))
            return result;
        std::unique_ptr<sqlite3_io_methods> &patched = s_patched[file->pMethods];
        if (!patched) {
            patched = std::make_unique<sqlite3_io_methods>(*file->pMethods);
            s_original[patched.get()] = file->pMethods;
            patched->xClose = &close;
        }
        file->pMethods = patched.get();
        return result;
    }

    static int close(sqlite3_file *file)
    {
        const int result = s_original.at(file->pMethods)->xClose(file);
        if (std::function<void()> then = std::exchange(s_then, nullptr))
            then();
        return result;
    }

    static inline std::string s_ending;
    static inline std::function<void()> s_then;
    static inline sqlite3_vfs *s_real = nullptr;
    static inline sqlite3_vfs s_shim {};
    static inline std::map<const sqlite3_io_methods *, std::unique_ptr<sqlite3_io_methods>> s_patched;
    static inline std::map<const sqlite3_io_methods *, const sqlite3_io_methods *> s_original;
};

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(DuplicaTakenMeanwhile, AFileMadeUnderTheNameWhileTheCopyIsWrittenStaysAsItIs)
{
    zav::platform::ScriptedDialogs dialogs;
    QTemporaryDir folder;
    {
        Database source = Database::create(folder.filePath(QStringLiteral("AURORA.CDB")));
        source.exec(QStringLiteral("CREATE TABLE ANA_CONDO (NOME TEXT)"));
    }
    const QString target = folder.filePath(QStringLiteral("Copia.cdb"));
    const QByteArray users = "documento dell'utente";
    // The copy is whole in its work folder and closed: the user saves a file of that name now.
    const AfterClose meanwhile("/Copia.cdb", [&] {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
        file.write(users);
    });

    dialogs.answerText(QStringLiteral("Copia"));
    const std::optional<QString> made
        = zav::shell::archiveoperations::duplicateArchive(folder.path(), QStringLiteral("AURORA.CDB"));

    EXPECT_FALSE(made);
    EXPECT_EQ(dialogs.messages(), QStringList { QStringLiteral("File già esistente.") });
    EXPECT_EQ(bytesOf(target), users);
    // Nothing of the copy is left.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ "AURORA.CDB", "Copia.cdb" }));
}
