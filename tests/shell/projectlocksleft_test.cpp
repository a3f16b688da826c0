// Every test of this program leaves the projects' locks as it found them: a lock still held after
// the test that took it would keep its project from the tests after it, which then pass or fail
// by the order they run in.
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The lock files this process has open: one for each project it holds.
QStringList heldLocks()
{
    QStringList held;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : descriptors.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(descriptors.filePath(fd)).symLinkTarget();
        if (target.contains(QLatin1String(".zav-aperto")))
            held << target;
    }
    held.sort();
    return held;
}

class LocksAsFound : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override { m_found = heldLocks(); }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        EXPECT_EQ(heldLocks(), m_found) << "a project's lock is not left as the test found it";
    }

    QStringList m_found;
};

const bool Registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new LocksAsFound);
    return true;
}();

} // namespace
