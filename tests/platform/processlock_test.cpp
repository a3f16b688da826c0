#include "platform/processlock.h"

#include "support/nonplainfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zav::platform;

// Many processes take one lock in turns, each removing the lock file as it lets go: never do two
// hold it at once, even when one opens the file just before another removes it. Each holder makes
// a marker file that must not exist yet, and removes it before it lets go.
TEST(ProcessLock, ManyProcessesTakingOneLockInTurnsNeverHoldItTogether)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString path = QDir(root.path()).filePath(QStringLiteral("turni.lock"));
    const QByteArray marker = QFile::encodeName(QDir(root.path()).filePath(QStringLiteral("dentro")));
    constexpr int Takers = 8;
    constexpr int Turns = 400;
    enum Exit { Done = 0, TwoAtOnce = 2, OutOfTime = 3 };

    std::vector<pid_t> children;
    for (int i = 0; i < Takers; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = Done;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            const std::unique_ptr<ProcessLock> lock = processLock(path);
            for (int turn = 0; turn < Turns && code == Done;) {
                if (std::chrono::steady_clock::now() > deadline) {
                    code = OutOfTime;
                    break;
                }
                if (!lock->tryLock())
                    continue;
                const int fd = ::open(marker.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                if (fd < 0) {
                    code = TwoAtOnce;
                } else {
                    ::close(fd);
                    ::unlink(marker.constData());
                }
                lock->unlock();
                ++turn;
            }
            ::_exit(code);
        }
        children.push_back(pid);
    }

    int twoAtOnce = 0;
    int outOfTime = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (const pid_t pid : children) {
        int status = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            QThread::msleep(10);
        if (ended != pid) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ++outOfTime;
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status));
        twoAtOnce += WEXITSTATUS(status) == TwoAtOnce;
        outOfTime += WEXITSTATUS(status) == OutOfTime;
    }
    EXPECT_EQ(twoAtOnce, 0) << "processes that found the lock held by another as they held it";
    EXPECT_EQ(outOfTime, 0);
    EXPECT_FALSE(QFile::exists(path));
}

// Shared holders keep an exclusive taker out but not each other; an exclusive holder keeps everyone
// out and shows its sign for as long as it is exclusive. A shared hold becomes exclusive only alone,
// and the file goes with the last holder.
TEST(ProcessLock, SharedHoldersAndAnExclusiveOneWithItsSign)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString path = QDir(root.path()).filePath(QStringLiteral("progetto.lock"));
    using Mode = ProcessLock::Mode;
    ProcessLock first(path);
    ProcessLock second(path);
    ProcessLock third(path);

    ASSERT_TRUE(first.tryLock(Mode::Shared));
    EXPECT_TRUE(second.tryLock(Mode::Shared));
    EXPECT_FALSE(third.tryLock(Mode::Exclusive, 3));
    EXPECT_EQ(third.error(), 0); // kept out by holders, not by the file system
    EXPECT_EQ(signShown(path), 0); // a refused taker shows nothing
    EXPECT_FALSE(first.tryMakeExclusive(2));
    EXPECT_FALSE(first.isExclusive());

    // The second lets go: the file stays for the first, which may now hold it alone.
    second.unlock();
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_TRUE(first.tryMakeExclusive(2));
    EXPECT_EQ(signShown(path), 2);
    EXPECT_FALSE(second.tryLock(Mode::Shared));
    EXPECT_FALSE(third.tryLock(Mode::Exclusive, 3));
    EXPECT_EQ(signShown(path), 2);

    // Shared again: others share it, and no sign is shown.
    first.makeShared();
    EXPECT_EQ(signShown(path), 0);
    EXPECT_TRUE(second.tryLock(Mode::Shared));
    second.unlock();
    first.unlock();
    EXPECT_FALSE(QFile::exists(path));

    // An exclusive holder shows its sign from the start.
    ASSERT_TRUE(third.tryLock(Mode::Exclusive, 3));
    EXPECT_EQ(signShown(path), 3);
    EXPECT_FALSE(first.tryLock(Mode::Shared));
    third.unlock();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(signShown(path), 0);

    // What the file system refuses is told apart from a holder.
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("cartella.lock")));
    ProcessLock folder(QDir(root.path()).filePath(QStringLiteral("cartella.lock")));
    EXPECT_FALSE(folder.tryLock(Mode::Shared));
    EXPECT_NE(folder.error(), 0);
}

// A named pipe, a socket or a device at the lock's name is neither taken nor opened in a way that
// waits (an open of a pipe waits for its other end), shows no sign, and stays as it was; the file
// system is told as what kept it, not a holder.
class ProcessLockAtASpecialFile : public ::testing::TestWithParam<zav::test::SpecialFile>
{
};

TEST_P(ProcessLockAtASpecialFile, IsRefusedWithinTheMoment)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    using Mode = ProcessLock::Mode;
    const zav::test::SpecialFile kind = GetParam();
    const QString path = QDir(root.path()).filePath(QString::fromLatin1(zav::test::nameOf(kind)));
    QString why;
    if (!zav::test::makeSpecialFile(kind, path, why))
        GTEST_SKIP() << "no " << zav::test::nameOf(kind) << " can be made here (" << why.toStdString()
                     << "): the lock at one is not checked";
    zav::test::PipeWatch watch(path);
    ProcessLock shared(path);
    EXPECT_FALSE(shared.tryLock(Mode::Shared));
    EXPECT_NE(shared.error(), 0);
    ProcessLock exclusive(path);
    EXPECT_FALSE(exclusive.tryLock(Mode::Exclusive, 3));
    EXPECT_NE(exclusive.error(), 0);
    EXPECT_EQ(signShown(path), 0);
    EXPECT_FALSE(watch.waited()) << "an open of the lock waited on the pipe";
    EXPECT_TRUE(zav::test::isSpecialFile(kind, path));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ProcessLockAtASpecialFile,
    ::testing::Values(
        zav::test::SpecialFile::Pipe, zav::test::SpecialFile::Socket, zav::test::SpecialFile::Device),
    [](const ::testing::TestParamInfo<zav::test::SpecialFile> &made) {
        return zav::test::caseNameOf(made.param);
    });

// A held lock whose name another file took meanwhile leaves that file when it is dropped.
TEST(ProcessLock, AHeldLockWhoseNameAPipeTookMeanwhileLeavesThePipe)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    using zav::test::SpecialFile;
    const QString path = QDir(root.path()).filePath(QStringLiteral("progetto.lock"));
    ProcessLock holder(path);
    ASSERT_TRUE(holder.tryLock(ProcessLock::Mode::Exclusive, 2));
    ASSERT_TRUE(QFile::remove(path));
    QString why;
    ASSERT_TRUE(zav::test::makeSpecialFile(SpecialFile::Pipe, path, why)) << why.toStdString();
    holder.unlock();
    EXPECT_TRUE(zav::test::isSpecialFile(SpecialFile::Pipe, path));
}

// A lock reaches only the machine that takes it on a file system served by a program (sshfs and its
// kind), on 9P, on NFS mounted with local locks or none and on SMB/CIFS mounted without byte-range
// locks; a disk of this machine's, a stick through FUSE included, and a network file system whose
// server keeps the locks are not said to be so.
TEST(LockStaysOnThisMachine, ByTheKindOfFileSystemAndItsOptions)
{
    const struct
    {
        const char *type;
        const char *options;
        const char *said;
    } cases[] = {
        { "fuse.sshfs", "rw,user_id=0,group_id=0", "sshfs" },
        { "fuse.rclone", "rw", "rclone" },
        { "fuse", "rw", "FUSE" },
        { "9p", "rw,trans=virtio", "9P" },
        { "nfs4", "rw,vers=4.2,local_lock=none,addr=10.0.0.2", "" },
        { "nfs4", "rw,vers=4.2,local_lock=posix,addr=10.0.0.2", "NFS" },
        { "nfs", "rw,vers=3,nolock", "NFS" },
        { "cifs", "rw,vers=3.1.1,cache=strict", "" },
        { "cifs", "rw,vers=3.1.1,nobrl", "SMB/CIFS" },
        { "fuseblk", "rw,user_id=0,group_id=0,allow_other,blksize=4096", "" },
        { "vfat", "rw,fmask=0022", "" },
        { "ext4", "rw,relatime", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.options);
        EXPECT_EQ(zav::platform::lockStaysOnThisMachine(QLatin1String(c.type), QLatin1String(c.options)),
            QLatin1String(c.said));
    }
    // A folder of this machine's disk.
    QTemporaryDir folder;
    EXPECT_EQ(zav::platform::lockStaysOnThisMachine(folder.filePath(QStringLiteral("P.CDB"))), QString());
}
