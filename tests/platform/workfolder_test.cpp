#include "platform/workfolder.h"

#include "platform/processlock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zav::platform;

namespace {

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// What a run stopped at any moment leaves is removed by the next: its folder and its lock, however
// far the lock was written, and the file a remover stopped half way left beside it (even empty, as
// when the stop came between making it and writing it).
TEST(WorkFolder, WhatAStoppedRunLeftIsRemovedByTheNext)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    const QString prefix = QStringLiteral(".zav-prova-");
    // A run stopped while writing: its folder with a file, its lock naming a process that has ended.
    QDir().mkpath(dir.filePath(prefix + QStringLiteral("a0a0a0a0a0a0/dentro")));
    writeFile(dir.filePath(prefix + QStringLiteral("a0a0a0a0a0a0.lock")), "999999999\nzav\n\n");
    // A run whose remover was stopped just after making its removal file, still empty.
    QDir().mkpath(dir.filePath(prefix + QStringLiteral("b1b1b1b1b1b1")));
    writeFile(dir.filePath(prefix + QStringLiteral("b1b1b1b1b1b1.lock")), "999999999\nzav\n\n");
    writeFile(dir.filePath(prefix + QStringLiteral("b1b1b1b1b1b1.lock.rmlock")), QByteArray());
    // A run stopped before it made its folder, and a lock left empty.
    writeFile(dir.filePath(prefix + QStringLiteral("c2c2c2c2c2c2.lock")), QByteArray());
    // Files of the user's beside them are none of the runs'.
    writeFile(dir.filePath(QStringLiteral("zav-prova-aaaa.lock")), "mio");
    writeFile(dir.filePath(QStringLiteral("PROVA.zip.backup")), "mio");

    {
        const WorkFolder work(root.path(), prefix);
        ASSERT_TRUE(work.isValid());
        QStringList expected = { QStringLiteral("PROVA.zip.backup"), QStringLiteral("zav-prova-aaaa.lock"),
            QDir(work.path()).dirName(), QDir(work.path()).dirName() + QStringLiteral(".lock") };
        expected.sort();
        EXPECT_EQ(entriesOf(root.path()), expected);
    }
    // The run's own folder goes with it.
    EXPECT_EQ(entriesOf(root.path()),
        (QStringList { QStringLiteral("PROVA.zip.backup"), QStringLiteral("zav-prova-aaaa.lock") }));
}

// A lock is never taken through a link: a dangling one does not make the file it points to, and a
// run's name that is a link to a folder is not emptied through it. A folder in a lock's place is no lock.
TEST(ProcessLock, IsNeverTakenThroughALinkNorOnAFolder)
{
    QTemporaryDir root;
    QTemporaryDir other;
    ASSERT_TRUE(root.isValid() && other.isValid());
    const QDir dir(root.path());
    const QString target = other.filePath(QStringLiteral("creato"));
    ASSERT_TRUE(QFile::link(target, dir.filePath(QStringLiteral("link.lock"))));
    EXPECT_FALSE(ProcessLock(dir.filePath(QStringLiteral("link.lock"))).tryLock());
    EXPECT_FALSE(QFile::exists(target));
    ASSERT_TRUE(dir.mkdir(QStringLiteral("cartella.lock")));
    EXPECT_FALSE(ProcessLock(dir.filePath(QStringLiteral("cartella.lock"))).tryLock());

    const QString prefix = QStringLiteral(".zav-prova-");
    writeFile(other.filePath(QStringLiteral("dato")), "mio");
    ASSERT_TRUE(QFile::link(other.path(), dir.filePath(prefix + QStringLiteral("d3d3d3d3d3d3"))));
    writeFile(dir.filePath(prefix + QStringLiteral("d3d3d3d3d3d3.lock")), QByteArray());
    WorkFolder::removeStopped(root.path(), prefix);
    EXPECT_TRUE(QFile::exists(other.filePath(QStringLiteral("dato"))));
}

// A live run's folder is never taken for a stopped one's, in this process or in another.
TEST(WorkFolder, ALiveRunsFolderIsLeftAlone)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString prefix = QStringLiteral(".zav-prova-");
    const WorkFolder first(root.path(), prefix);
    ASSERT_TRUE(first.isValid());
    writeFile(first.filePath(QStringLiteral("copia")), "dati");
    {
        const WorkFolder second(root.path(), prefix);
        ASSERT_TRUE(second.isValid());
        EXPECT_NE(second.path(), first.path());
        EXPECT_TRUE(QFile::exists(first.filePath(QStringLiteral("copia"))));
    }
    WorkFolder::removeStopped(root.path(), prefix);
    EXPECT_TRUE(QFile::exists(first.filePath(QStringLiteral("copia"))));

    // Another process holding a lock keeps it; once it ends, the lock is anyone's.
    const QString path = QDir(root.path()).filePath(QStringLiteral("altro.lock"));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The child takes the lock, says so, and holds it until it is killed.
        const std::unique_ptr<ProcessLock> held = processLock(path);
        const char taken = held->tryLock() ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &taken, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ::close(ready[0]);
    const std::unique_ptr<ProcessLock> lock = processLock(path);
    EXPECT_EQ(taken, 'y');
    EXPECT_FALSE(lock->tryLock());
    ::kill(holder, SIGKILL);
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_TRUE(lock->tryLock());
    EXPECT_TRUE(lock->isLocked());
    lock->unlock();
    EXPECT_FALSE(QFile::exists(path));
}
