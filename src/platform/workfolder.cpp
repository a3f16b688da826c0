#include "platform/workfolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <cerrno>

#include <fcntl.h>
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

WorkFolder::WorkFolder(const QString &parent, const QString &prefix)
{
    removeStopped(parent, prefix);
    // The lock is taken before the folder exists, so that no other run ever sees the folder
    // unheld and takes it for a stopped one's.
    const QString path
        = QDir(parent).filePath(prefix + QUuid::createUuid().toString(QUuid::Id128).left(RunIdLength));
    std::unique_ptr<ProcessLock> lock = processLock(path + LockSuffix);
    if (!lock->tryLock()) {
        m_error = lock->error();
        return;
    }
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
        m_error = errno;
        lock->unlock();
        return;
    }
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

int folderWriteError(const QString &folder)
{
    const QByteArray probe = QFile::encodeName(
        QDir(folder).filePath(QStringLiteral(".zav-") + QUuid::createUuid().toString(QUuid::Id128).left(6)));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(probe.constData());
    return 0;
}

} // namespace zav::platform
