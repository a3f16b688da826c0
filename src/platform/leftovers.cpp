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
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        struct stat held = {};
        struct stat named = {};
        if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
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
    const QString path = QDir(parent).filePath(prefix + QUuid::createUuid().toString(QUuid::Id128).left(12));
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
    QSet<QString> runs;
    // A run's folder, its lock, and the file by which earlier versions of the program took away a
    // stopped run's lock (".lock.rmlock"), left when a run was stopped just then.
    for (const QString &entry :
        folder.entryList({ prefix + u'*' }, QDir::AllEntries | QDir::Hidden | QDir::System))
        runs.insert(entry.left(entry.indexOf(LockSuffix)));
    for (const QString &run : std::as_const(runs)) {
        const QString path = folder.filePath(run);
        // Taken only when its holder has ended; a live holder keeps it.
        std::unique_ptr<ProcessLock> lock = processLock(path + LockSuffix);
        if (!lock->tryLock())
            continue;
        QDir(path).removeRecursively();
        QFile::remove(path + LockSuffix + QStringLiteral(".rmlock"));
        lock->unlock();
    }
}

} // namespace zav::platform
