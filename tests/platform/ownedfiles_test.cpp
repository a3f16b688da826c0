// Taking a free name on every disk a project may lie on: the machine's own, one that renames with
// no flags, one that has no second names of a file either (a USB stick), and the sticks themselves.

#include "platform/ownedfiles.h"

#include "support/mounteddisks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using zav::platform::OwnedFiles;
using zav::test::StickDisk;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(nessun file)");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

/** The file system taken to lack what a test says, for as long as it lives. */
struct LacksScope
{
    explicit LacksScope(OwnedFiles::Lacks lacks) { OwnedFiles::setFileSystemLacks(lacks); }
    ~LacksScope()
    {
        OwnedFiles::setFileSystemLacks({});
        OwnedFiles::setBeforeRename({});
    }
};

/**
 * In `folder`: a free name is taken by the file written aside, whole, which then lies there alone;
 * a name that anything holds, before or at the very last moment, is not taken and keeps what it
 * holds.
 */
void takesOnlyFreeNames(const QString &folder)
{
    const QString aside = QDir(folder).filePath(QStringLiteral(".a-parte"));
    const QString path = QDir(folder).filePath(QStringLiteral("VIALE.zip"));
    const QByteArray content = QByteArray("PK") + QByteArray(200 * 1024, 'z');
    const QByteArray users = "il file dell'utente";
    const struct
    {
        const char *what;
        std::function<void()> before; ///< what stands at the name when it is looked at
        std::function<void()> meanwhile; ///< what another program puts there at the last moment
        int error;
    } cases[] = {
        { "a free name", [] {}, {}, 0 },
        { "a file", [&] { writeFile(path, users); }, {}, EEXIST },
        { "a file put there at the last moment", [] {}, [&] { writeFile(path, users); }, EEXIST },
        { "a folder", [&] { ASSERT_TRUE(QDir().mkdir(path)); }, {}, EEXIST },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        QDir().rmdir(path);
        writeFile(aside, content);
        c.before();
        OwnedFiles::setBeforeRename([&](const QString &) {
            if (c.meanwhile)
                c.meanwhile();
        });
        OwnedFiles::Identity took;
        EXPECT_EQ(OwnedFiles::takeFreeName(aside, path, &took), c.error);
        OwnedFiles::setBeforeRename({});
        if (c.error == 0) {
            EXPECT_EQ(bytesOf(path), content);
            EXPECT_FALSE(QFileInfo::exists(aside));
            EXPECT_EQ(OwnedFiles::plainFile(path), took);
        } else {
            EXPECT_EQ(bytesOf(aside), content);
            if (QFileInfo(path).isFile()) {
                EXPECT_EQ(bytesOf(path), users);
            }
            QFile::remove(aside);
        }
    }
}

} // namespace

// Where the disk renames with no flags, and has no second names of a file either, the name is taken
// all the same, and never from another program.
TEST(TakeFreeName, TakesOnlyAFreeNameWhateverTheDiskOffers)
{
    const struct
    {
        const char *what;
        OwnedFiles::Lacks lacks;
    } disks[] = {
        { "the machine's own disk", {} },
        { "no rename flags", { true, false } },
        { "no rename flags, no second names", { true, true } },
    };
    for (const auto &disk : disks) {
        SCOPED_TRACE(disk.what);
        QTemporaryDir folder;
        const LacksScope scope(disk.lacks);
        takesOnlyFreeNames(folder.path());
    }
}

// On a disk with neither flagged renames nor second names, the name is given the very file written
// aside, whole: never a copy written into the name, which a stop would leave there half-written.
TEST(TakeFreeName, TheNameIsGivenTheFileWrittenAsideNeverACopyOfIt)
{
    QTemporaryDir folder;
    const LacksScope scope({ true, true });
    const QString aside = folder.filePath(QStringLiteral("a-parte"));
    const QString path = folder.filePath(QStringLiteral("P.TER"));
    writeFile(aside, QByteArray(300 * 1024, 't'));
    const std::optional<OwnedFiles::Identity> written = OwnedFiles::plainFile(aside);
    ASSERT_TRUE(written);
    QByteArray seenAtTheName;
    OwnedFiles::setBeforeRename([&](const QString &) { seenAtTheName = bytesOf(path); });
    OwnedFiles::Identity took;
    ASSERT_EQ(OwnedFiles::takeFreeName(aside, path, &took), 0);
    EXPECT_EQ(took, *written);
    EXPECT_EQ(OwnedFiles::plainFile(path), written);
    EXPECT_EQ(bytesOf(path), QByteArray(300 * 1024, 't'));
    EXPECT_EQ(seenAtTheName, QByteArray("(nessun file)"));
}

// A file taking its name keeps the permissions it was written with.
TEST(TakeFreeName, AFileCopiedIntoItsNameKeepsItsPermissions)
{
    QTemporaryDir folder;
    const LacksScope scope({ true, true });
    const QString aside = folder.filePath(QStringLiteral("a-parte"));
    const QString path = folder.filePath(QStringLiteral("P.TER"));
    writeFile(aside, "terrazze");
    ASSERT_TRUE(QFile::setPermissions(aside, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QFile::Permissions written = QFile::permissions(aside);
    ASSERT_EQ(OwnedFiles::takeFreeName(aside, path), 0);
    EXPECT_EQ(QFile::permissions(path), written);
}

class TakeFreeNameOnAStick : public ::testing::TestWithParam<StickDisk::Kind>
{
};

// On the sticks themselves, as the system mounts them.
TEST_P(TakeFreeNameOnAStick, TakesOnlyAFreeName)
{
    QTemporaryDir mountPoint;
    const StickDisk stick(mountPoint.path(), GetParam());
    if (!stick.holds())
        GTEST_SKIP() << StickDisk::name(GetParam()) << ": " << stick.why().toStdString();
    takesOnlyFreeNames(mountPoint.path());
}

INSTANTIATE_TEST_SUITE_P(Sticks, TakeFreeNameOnAStick,
    ::testing::Values(StickDisk::Kind::ExfatFuse, StickDisk::Kind::VfatKernel),
    [](const ::testing::TestParamInfo<StickDisk::Kind> &kind) {
        return kind.param == StickDisk::Kind::ExfatFuse ? "ExfatFuse" : "VfatKernel";
    });
