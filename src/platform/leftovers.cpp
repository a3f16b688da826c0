#include "platform/leftovers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav::platform {

namespace {

const QString LockSuffix = QStringLiteral(".lock");

/** How many characters of a random identifier follow the prefix in a work folder's name. */
constexpr int RunIdLength = 12;

/** The name form of a run's folder, of its lock, and of the file by which earlier versions of the
 * program took away a stopped run's lock (".lock.rmlock"); the run's folder is the first capture. */
QRegularExpression runEntry(const QString &prefix)
{
    return QRegularExpression(QStringLiteral("^(%1[0-9a-f]{%2})(%3(\\.rmlock)?)?$")
                                  .arg(QRegularExpression::escape(prefix))
                                  .arg(RunIdLength)
                                  .arg(QRegularExpression::escape(LockSuffix)));
}

/** Whether the path names a folder itself, not a link to one. */
bool isRealFolder(const QString &path)
{
    struct stat entry = {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISDIR(entry.st_mode);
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

void removeLeftovers(const QString &path, const QString &suffix)
{
    const QFileInfo file(path);
    const QRegularExpression temporary(
        QStringLiteral("^%1%2$").arg(QRegularExpression::escape(file.fileName()), suffix));
    const QDir folder = file.absoluteDir();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (temporary.match(entry).hasMatch())
            QFile::remove(folder.filePath(entry));
    }
}

WorkFolder::WorkFolder(const QString &parent, const QString &prefix)
{
    removeStopped(parent, prefix);
    // The lock is taken before the folder exists, so that no other run ever sees the folder
    // unheld and takes it for a stopped one's.
    const QString path
        = QDir(parent).filePath(prefix + QUuid::createUuid().toString(QUuid::Id128).left(RunIdLength));
    std::unique_ptr<ProcessLock> lock = processLock(path + LockSuffix);
    if (!lock->tryLock() || !QDir().mkdir(path))
        return;
    m_lock = std::move(lock);
    m_path = path;
}

WorkFolder::~WorkFolder()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    if (m_lock)
        m_lock->unlock();
}

void WorkFolder::removeStopped(const QString &parent, const QString &prefix)
{
    const QDir folder(parent);
    const QRegularExpression form = runEntry(prefix);
    QSet<QString> runs;
    // Only the exact names this class gives: a user's entry that merely starts with the prefix is
    // none of its runs'.
    for (const QString &entry :
        folder.entryList({ prefix + u'*' }, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        if (const QRegularExpressionMatch match = form.match(entry); match.hasMatch())
            runs.insert(match.captured(1));
    }
    for (const QString &run : std::as_const(runs)) {
        const QString path = folder.filePath(run);
        // Taken only when its holder has ended; a live holder keeps it, and a lock that is a link
        // or a folder is nobody's to take.
        std::unique_ptr<ProcessLock> lock = processLock(path + LockSuffix);
        if (!lock->tryLock())
            continue;
        // The run's folder is a folder of its own, never a link to another's contents.
        if (isRealFolder(path))
            QDir(path).removeRecursively();
        const QString rmlock = path + LockSuffix + QStringLiteral(".rmlock");
        if (!isRealFolder(rmlock))
            QFile::remove(rmlock);
        lock->unlock();
    }
}

} // namespace zav::platform
