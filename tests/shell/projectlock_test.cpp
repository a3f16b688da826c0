// Which projects are open in a running instance: the lock of each is found by every path to it, and
// a project this instance has open does not stand for another one.
#include "shell/project/projectlock.h"

#include "platform/processlock.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    ASSERT_TRUE(elsewhere->tryLock());

    for (const QString &path : { held, throughFolder, throughFile })
        EXPECT_FALSE(projectlock::claim(path)) << path.toStdString();
    const std::unique_ptr<platform::ProcessLock> claimed = projectlock::claim(free);
    ASSERT_NE(claimed, nullptr);
    EXPECT_TRUE(claimed->isLocked());
}

} // namespace
} // namespace zav::shell
