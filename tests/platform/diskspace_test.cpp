#include "platform/diskspace.h"

#include <gtest/gtest.h>

using zav::platform::isDiskFull;

// A file system that reports no blocks at all tells nothing of its room (a FAT stick through some
// drivers does so, as the system's own file systems do): it is never taken for a full disk, for a
// file there or one that could not be made there.
TEST(DiskSpace, AFileSystemThatReportsNoBlocksIsNotFull)
{
    for (const char *path : { "/proc/self/status", "/proc/zav-nuovo.zip", "/sys/kernel" }) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(isDiskFull(QString::fromLatin1(path)));
    }
}
