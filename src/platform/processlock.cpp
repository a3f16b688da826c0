#include "platform/processlock.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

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

// Whether the path still names the open file.
bool namesTheFile(const QByteArray &path, int fd)
{
    struct stat held = {};
    struct stat named = {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

} // namespace

// What a named pipe, a device or a socket in the lock's place is refused with: the error the system
// gives for a special file that cannot serve.
constexpr int NotAFile = ENXIO;

int openLockFile(const QByteArray &path, int flags)
{
    struct stat entry = {};
    if (::lstat(path.constData(), &entry) == 0 && !S_ISREG(entry.st_mode)) {
        errno = S_ISLNK(entry.st_mode) ? ELOOP : S_ISDIR(entry.st_mode) ? EISDIR : NotAFile;
        return -1;
    }
    const int fd = ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &entry) != 0 || !S_ISREG(entry.st_mode)) {
        ::close(fd);
        errno = NotAFile;
        return -1;
    }
    return fd;
}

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
        // Never through a link, nor waiting on a special file: the lock is this file, or none.
        const int fd = openLockFile(path, O_RDWR | O_CREAT);
        if (fd < 0) {
            m_error = errno;
            return false;
        }
        // The sign first: whoever finds the hold taken finds the sign with it.
        if ((shown > 0 && !setLock(fd, F_WRLCK, shown)) || !setLock(fd, exclusive ? F_WRLCK : F_RDLCK, 0)) {
            ::close(fd);
            return false;
        }
        if (namesTheFile(path, fd)) {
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
    if (m_exclusive || setLock(m_fd, F_WRLCK, 0)) {
        // Only the file held: whatever has taken its name meanwhile is not this lock's.
        const QByteArray path = QFile::encodeName(m_path);
        if (namesTheFile(path, m_fd))
            ::unlink(path.constData());
    }
    ::close(m_fd);
    m_fd = -1;
    m_exclusive = false;
    m_sign = 0;
}

QString lockStaysOnThisMachine(const QString &fileSystemType, const QString &options)
{
    const QStringList flags = options.split(u',');
    const QString type = fileSystemType.toLower();
    // FUSE: a disk of this machine's (a stick through exfat-fuse, ntfs-3g) is "fuseblk"; any
    // other is served by a program, which for sshfs and its kind reaches another machine.
    if (type == QLatin1String("fuse") || type.startsWith(QLatin1String("fuse."))) {
        const QString subtype = type.section(u'.', 1);
        return subtype.isEmpty() ? QStringLiteral("FUSE") : subtype;
    }
    if (type == QLatin1String("9p"))
        return QStringLiteral("9P");
    if (type == QLatin1String("nfs") || type == QLatin1String("nfs4")) {
        const bool local = flags.contains(QLatin1String("nolock"))
            || flags.contains(QLatin1String("local_lock=posix"))
            || flags.contains(QLatin1String("local_lock=all"));
        return local ? QStringLiteral("NFS") : QString();
    }
    if (type == QLatin1String("cifs") || type == QLatin1String("smb3") || type == QLatin1String("smbfs"))
        return flags.contains(QLatin1String("nobrl")) ? QStringLiteral("SMB/CIFS") : QString();
    return QString();
}

QString lockStaysOnThisMachine(const QString &path)
{
    // The mount that holds the path is the last one listed whose mount point leads to it.
    QString folder = QFileInfo(path).canonicalFilePath();
    if (folder.isEmpty())
        folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QString();
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return QString();
    QString type;
    QString options;
    qsizetype longest = -1;
    for (const QByteArray &line : table.readAll().split('\n')) {
        // "36 35 98:0 /root /mnt rw,noatime master:1 - ext3 /dev/root rw,errors=continue"
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 0 || dash + 3 >= fields.size())
            continue;
        // Blanks and the like in a mount point are written as octal escapes ("\040").
        QByteArray point = fields.at(4);
        for (qsizetype at = point.indexOf('\\'); at >= 0 && at + 3 < point.size();
             at = point.indexOf('\\', at + 1))
            point.replace(at, 4, QByteArray(1, char(point.mid(at + 1, 3).toInt(nullptr, 8))));
        const QString mountPoint = QFile::decodeName(point);
        const bool leads = folder == mountPoint || mountPoint == QLatin1String("/")
            || folder.startsWith(mountPoint + u'/');
        if (leads && mountPoint.size() >= longest) {
            longest = mountPoint.size();
            type = QString::fromLatin1(fields.at(dash + 1));
            options = QString::fromLatin1(fields.at(dash + 3));
        }
    }
    return lockStaysOnThisMachine(type, options);
}

std::unique_ptr<ProcessLock> processLock(const QString &lockPath)
{
    return std::make_unique<ProcessLock>(lockPath);
}

int signShown(const QString &lockPath)
{
    const int fd = openLockFile(QFile::encodeName(lockPath), O_RDONLY);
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
