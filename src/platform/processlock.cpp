#include "platform/processlock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav::platform {

ProcessLock::ProcessLock(const QString &path)
    : m_path(path)
{
}

ProcessLock::~ProcessLock()
{
    unlock();
}

bool ProcessLock::tryLock()
{
    if (m_fd >= 0)
        return false;
    const QByteArray path = QFile::encodeName(m_path);
    // A taker that removes the file as it lets go may do so between this one's opening and its
    // lock; the lock is then on a file no longer at the path, and the path is opened again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Never through a link: the lock is this file, or none.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        struct stat held = {};
        struct stat named = {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::lstat(path.constData(), &named) == 0
            && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = fd;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void ProcessLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that no other taker ever holds a file about to go.
    QFile::remove(m_path);
    ::close(m_fd);
    m_fd = -1;
}

std::unique_ptr<ProcessLock> processLock(const QString &lockPath)
{
    return std::make_unique<ProcessLock>(lockPath);
}

} // namespace zav::platform
