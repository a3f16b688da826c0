// Which projects are open or claimed in a running instance: the lock of each is found by every path
// to it, a project this instance has open does not stand for another one, and a claim keeps the
// other instances out and says what it is for.
#include "shell/project/projectlock.h"

#include "platform/processlock.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zav::shell {
namespace {

QString made(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
}

// This instance has one project open while another instance (a lock taken apart from this
// instance's own) holds a second one, reached by it through a link: the second is claimed neither
// by its real path nor by its link, and its lock sits beside its real file; a third project, held
// by no one, is claimed.
TEST(ProjectLock, AProjectOpenHereDoesNotStandForOneOpenElsewhere)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("vero")));
    const QString real = dir.filePath(QStringLiteral("vero"));
    const QString own = made(dir.filePath(QStringLiteral("vero/PROPRIO.CDB")));
    const QString held = made(dir.filePath(QStringLiteral("vero/VIALE.CDB")));
    const QString free = made(dir.filePath(QStringLiteral("vero/LIBERO.CDB")));
    // A folder reached through a link, and an archive that is a link to the held one.
    ASSERT_TRUE(QFile::link(real, dir.filePath(QStringLiteral("collegata"))));
    ASSERT_TRUE(QFile::link(held, dir.filePath(QStringLiteral("vero/ALIAS.CDB"))));
    const QString throughFolder = dir.filePath(QStringLiteral("collegata/VIALE.CDB"));
    const QString throughFile = dir.filePath(QStringLiteral("vero/ALIAS.CDB"));

    // The lock is the real file's, whichever path names the project.
    const QString lock = real + QStringLiteral("/.VIALE.CDB.zav-aperto");
    EXPECT_EQ(projectlock::lockPath(throughFolder), lock);
    EXPECT_EQ(projectlock::lockPath(throughFile), lock);

    projectlock::hold(own);
    const auto closed = qScopeGuard([] { projectlock::release(); });
    ASSERT_TRUE(QFile::exists(real + QStringLiteral("/.PROPRIO.CDB.zav-aperto")));
    // The other instance opened the project through the link to its file.
    const std::unique_ptr<platform::ProcessLock> elsewhere
        = platform::processLock(projectlock::lockPath(throughFile));
    ASSERT_TRUE(elsewhere->tryLock(platform::ProcessLock::Mode::Shared));

    for (const QString &path : { held, throughFolder, throughFile })
        EXPECT_FALSE(projectlock::claim(path, projectlock::Purpose::Deleting)) << path.toStdString();
    const projectlock::Claim claimed = projectlock::claim(free, projectlock::Purpose::Deleting);
    EXPECT_TRUE(claimed);
    // Another instance finds the free project claimed, and what for.
    EXPECT_FALSE(
        platform::processLock(projectlock::lockPath(free))->tryLock(platform::ProcessLock::Mode::Shared));
    EXPECT_EQ(platform::signShown(projectlock::lockPath(free)), int(projectlock::Purpose::Deleting));
}

// The project open here is claimed only while no other instance has it open; while claimed, no
// other instance opens it and each finds what it is claimed for; after the claim it is open here
// as before, and again open to the others. For each purpose.
TEST(ProjectLock, AClaimOfTheProjectOpenHereKeepsTheOtherInstancesOut)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString archive = made(QDir(root.path()).filePath(QStringLiteral("VIALE.CDB")));
    const QString lock = projectlock::lockPath(archive);
    using Mode = platform::ProcessLock::Mode;
    projectlock::hold(archive);
    const auto closed = qScopeGuard([] { projectlock::release(); });

    for (const projectlock::Purpose purpose : { projectlock::Purpose::Converting,
             projectlock::Purpose::Deleting, projectlock::Purpose::Replacing }) {
        SCOPED_TRACE(int(purpose));
        {
            // Another instance has it open too: no claim.
            const std::unique_ptr<platform::ProcessLock> second = platform::processLock(lock);
            ASSERT_TRUE(second->tryLock(Mode::Shared));
            EXPECT_FALSE(projectlock::claim(archive, purpose));
            EXPECT_EQ(platform::signShown(lock), 0);
        }
        {
            const projectlock::Claim claimed = projectlock::claim(archive, purpose);
            ASSERT_TRUE(claimed);
            const std::unique_ptr<platform::ProcessLock> other = platform::processLock(lock);
            EXPECT_FALSE(other->tryLock(Mode::Shared));
            EXPECT_EQ(platform::signShown(lock), int(purpose));
            // Not this instance's own refusal: the claim is its own.
            EXPECT_EQ(projectlock::claimedElsewhere(archive), std::nullopt);
            EXPECT_FALSE(projectlock::claim(archive, purpose)); // one claim at a time
        }
        EXPECT_EQ(platform::signShown(lock), 0);
        EXPECT_TRUE(QFile::exists(lock)); // still held: the project is open here
        const std::unique_ptr<platform::ProcessLock> other = platform::processLock(lock);
        EXPECT_TRUE(other->tryLock(Mode::Shared));
    }
}

// What lockProblem says of the archive to a user without root's rights, who cannot write what its
// permissions keep from writing: this user, or "nobody" in a process of its own when the tests run as
// root. An empty text for no problem; nothing (and why) when no such process can be had.
std::optional<QString> problemSeenByAUser(const QString &archive, QString &why)
{
    if (::geteuid() != 0) {
        const std::optional<projectlock::LockProblem> problem = projectlock::lockProblem(archive);
        return problem ? problem->what : QString();
    }
    constexpr uid_t Nobody = 65534;
    enum Exit { Checked = 0, NoUser = 2, NotReached = 3 };
    int channel[2];
    if (::pipe(channel) != 0) {
        why = QStringLiteral("no pipe to the child");
        return std::nullopt;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(Nobody, Nobody, Nobody) != 0
            || ::setresuid(Nobody, Nobody, Nobody) != 0)
            ::_exit(NoUser);
        if (::access(QFile::encodeName(archive).constData(), R_OK) != 0)
            ::_exit(NotReached);
        const std::optional<projectlock::LockProblem> problem = projectlock::lockProblem(archive);
        const QByteArray said = problem ? problem->what.toUtf8() : QByteArray();
        qsizetype sent = 0;
        while (sent < said.size()) {
            const ssize_t written = ::write(channel[1], said.constData() + sent, size_t(said.size() - sent));
            if (written <= 0)
                break;
            sent += written;
        }
        ::_exit(Checked);
    }
    ::close(channel[1]);
    QByteArray said;
    char buffer[512];
    ssize_t got = 0;
    while (pid > 0 && (got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        why = QStringLiteral("the child did not run to its end");
        return std::nullopt;
    }
    switch (WEXITSTATUS(status)) {
    case Checked:
        return QString::fromUtf8(said);
    case NoUser:
        why = QStringLiteral("this process cannot become the user nobody");
        return std::nullopt;
    default:
        why = QStringLiteral("the user nobody cannot reach the temporary folder");
        return std::nullopt;
    }
}

// A lock file the user cannot write cannot be held, and is named as such; one that everyone may
// write is no problem. Checked as a user without root's rights, who alone is kept from writing.
TEST(ProjectLock, ALockFileTheUserCannotWriteIsNamedAsSuch)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The folder is the user's to read, not to write.
    ASSERT_TRUE(QFile::setPermissions(root.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther));
    const QString archive = made(QDir(root.path()).filePath(QStringLiteral("VIALE.CDB")));
    const QString lock = made(projectlock::lockPath(archive));
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(archive, readable));

    ASSERT_TRUE(QFile::setPermissions(lock, readable));
    QString why;
    const std::optional<QString> readOnly = problemSeenByAUser(archive, why);
    if (!readOnly)
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(*readOnly, QStringLiteral("il file di blocco \"%1\" non è scrivibile").arg(lock));

    ASSERT_TRUE(QFile::setPermissions(
        lock, readable | QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
    EXPECT_EQ(problemSeenByAUser(archive, why), QString());
}

} // namespace
} // namespace zav::shell
