#include "platform/processlock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav::platform {

namespace {

// The lock is a lock on the file's first byte: shared (read) or exclusive (write). Byte n (1 to
// MaxSign) held exclusively is an exclusive holder's sign. The locks belong to the open file, not
// to the process: two ProcessLocks of one process keep each other out as two processes do, and
// the system drops them when the file is closed, or its process ends.
bool setLock(int fd, short type, int byte)
{
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

} // namespace

ProcessLock::ProcessLock(const QString &path)
    : m_path(path)
{
}

ProcessLock::~ProcessLock()
{
    unlock();
}

bool ProcessLock::tryLock(Mode mode, int sign)
{
    if (m_fd >= 0)
        return false;
    m_error = 0;
    const bool exclusive = mode == Mode::Exclusive;
    const int shown = exclusive && sign > 0 && sign <= MaxSign ? sign : 0;
    const QByteArray path = QFile::encodeName(m_path);
    // A taker that removes the file as it lets go may do so between this one's opening and its
    // lock; the lock is then on a file no longer at the path, and the path is opened again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Never through a link: the lock is this file, or none.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            m_error = errno;
            return false;
        }
        // The sign first: whoever finds the hold taken finds the sign with it.
        if ((shown > 0 && !setLock(fd, F_WRLCK, shown)) || !setLock(fd, exclusive ? F_WRLCK : F_RDLCK, 0)) {
            ::close(fd);
            return false;
        }
        struct stat held = {};
        struct stat named = {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::lstat(path.constData(), &named) == 0
            && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = fd;
            m_exclusive = exclusive;
            m_sign = shown;
            return true;
        }
        ::close(fd);
    }
    return false;
}

bool ProcessLock::tryMakeExclusive(int sign)
{
    if (m_fd < 0 || m_exclusive)
        return false;
    const int shown = sign > 0 && sign <= MaxSign ? sign : 0;
    if (shown > 0 && !setLock(m_fd, F_WRLCK, shown))
        return false;
    // The system changes the hold at once or not at all: a refused change leaves it shared.
    if (!setLock(m_fd, F_WRLCK, 0)) {
        if (shown > 0)
            setLock(m_fd, F_UNLCK, shown);
        return false;
    }
    m_exclusive = true;
    m_sign = shown;
    return true;
}

void ProcessLock::makeShared()
{
    if (m_fd < 0 || !m_exclusive)
        return;
    setLock(m_fd, F_RDLCK, 0);
    if (m_sign > 0)
        setLock(m_fd, F_UNLCK, m_sign);
    m_exclusive = false;
    m_sign = 0;
}

void ProcessLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while held alone, so that no other taker ever holds a file about to go; a file
    // still shared stays for the last of its holders.
    if (m_exclusive || setLock(m_fd, F_WRLCK, 0))
        QFile::remove(m_path);
    ::close(m_fd);
    m_fd = -1;
    m_exclusive = false;
    m_sign = 0;
}

std::unique_ptr<ProcessLock> processLock(const QString &lockPath)
{
    return std::make_unique<ProcessLock>(lockPath);
}

int signShown(const QString &lockPath)
{
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return 0;
    int found = 0;
    for (int sign = 1; sign <= ProcessLock::MaxSign && found == 0; ++sign) {
        struct flock probe = {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = sign;
        probe.l_len = 1;
        if (::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
            found = sign;
    }
    ::close(fd);
    return found;
}

} // namespace zav::platform
