/*
 * Mounts a small tmpfs over a folder, in a mount namespace of the thread's own, with an inode
 * limit just large enough for the folder's plain files. Creating an entry there then fails with
 * ENOSPC while the existing files can still be read and written. The constructor reads the files
 * into memory, mounts, and copies them back. When no spare entries were asked for, it checks that
 * one more file is refused. The destructor lazily unmounts.
 */
#include "support/nofreeentrydisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace zav::test {

namespace {

QString lastError(const char *step)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

NoFreeEntryDisk::NoFreeEntryDisk(const QString &folder, int spare)
    : m_folder(QFileInfo(folder).absoluteFilePath())
{
    // The folder's files, kept aside while the disk is mounted over it.
    const QStringList files = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Files are read before mounting, because once the tmpfs is on it hides everything under the
    // folder.
    QHash<QString, QByteArray> contents;
    qint64 bytes = 0;
    for (const QString &name : files) {
        QFile file(QDir(m_folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            m_why = QStringLiteral("cannot read %1").arg(name);
            return;
        }
        contents.insert(name, file.readAll());
        bytes += contents.value(name).size();
    }
    // Example: three files of 1 KiB each and spare 0 give a size of 3 KiB plus 16 MiB and
    // nr_inodes=4, the root plus three; the 16 MiB of headroom keeps the files' writes from
    // running out of bytes.
    const QByteArray target = QFile::encodeName(m_folder);
    // One entry for the disk's own root folder and one for each file.
    const QByteArray options = QStringLiteral("size=%1,nr_inodes=%2,mode=0777")
                                   .arg(bytes + 16 * 1024 * 1024)
                                   .arg(files.size() + 1 + spare)
                                   .toLatin1();
    if (::unshare(CLONE_NEWNS) != 0) {
        m_why = lastError("unshare");
        return;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        m_why = lastError("mount --make-rprivate /");
        return;
    }
    if (::mount("zav-pieno", target.constData(), "tmpfs", 0, options.constData()) != 0) {
        m_why = lastError("mount -t tmpfs");
        return;
    }
    // This is set as soon as the tmpfs is on, so a failed copy below still leaves the destructor
    // to unmount it.
    m_mounted = true;
    for (auto it = contents.cbegin(); it != contents.cend(); ++it) {
        QFile file(QDir(m_folder).filePath(it.key()));
        if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size()) {
            m_why = QStringLiteral("cannot copy %1 onto the disk").arg(it.key());
            return;
        }
    }
    if (spare > 0)
        return;
    // No room for one more.
    const QByteArray probe = QFile::encodeName(QDir(m_folder).filePath(QStringLiteral(".prova")));
    // O_EXCL guarantees the probe is a new entry; with every inode in use the kernel answers
    // ENOSPC, the expected outcome, which leaves m_why empty.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
        m_why = QStringLiteral("the disk still makes files");
    } else if (errno != ENOSPC) {
        m_why = lastError("open");
    }
}

NoFreeEntryDisk::~NoFreeEntryDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

} // namespace zav::test
