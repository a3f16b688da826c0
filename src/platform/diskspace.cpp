#include "platform/diskspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace zav::platform {

namespace {

std::function<qint64(const QString &)> &freeSpaceReading()
{
    static std::function<qint64(const QString &)> reading;
    return reading;
}

} // namespace

bool isDiskFull(const QString &path)
{
    constexpr qint64 Margin = 1024 * 1024;
    // The nearest folder that exists: a file that could not be made is not there to ask about.
    QString existing = QFileInfo(path).absoluteFilePath();
    while (!existing.isEmpty() && !QFileInfo::exists(existing) && existing != QDir::rootPath())
        existing = QFileInfo(existing).absolutePath();
    if (freeSpaceReading()) {
        const qint64 available = freeSpaceReading()(existing);
        return available >= 0 && available < Margin;
    }
    struct statvfs disk = {};
    if (::statvfs(QFile::encodeName(existing).constData(), &disk) != 0)
        return false;
    // A file system that reports no blocks at all (a FAT stick through some drivers, the system's
    // own file systems) tells nothing of its room: it is not taken for a full one.
    if (disk.f_blocks == 0)
        return false;
    if (qint64(disk.f_bavail) * qint64(disk.f_frsize != 0 ? disk.f_frsize : disk.f_bsize) < Margin)
        return true;
    // A disk with room left but no free entry for a new file (its inodes used up) is full too;
    // a file system that counts no inodes says it has none at all.
    return disk.f_files > 0 && disk.f_favail == 0;
}

void setFreeSpaceReading(std::function<qint64(const QString &path)> reading)
{
    freeSpaceReading() = std::move(reading);
}

} // namespace zav::platform
