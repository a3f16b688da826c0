#include "platform/leftovers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

namespace zav::platform {

namespace {

const QString LockSuffix = QStringLiteral(".lock");

} // namespace

std::unique_ptr<QLockFile> processLock(const QString &lockPath)
{
    auto lock = std::make_unique<QLockFile>(lockPath);
    // Its age never makes it stale (a long backup or an open project holds it for hours); only a
    // holder that is no longer running does.
    lock->setStaleLockTime(0);
    return lock;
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
    std::unique_ptr<QLockFile> lock = processLock(path + LockSuffix);
    if (!lock->tryLock(0) || !QDir().mkdir(path))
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
    // A run's folder, its lock, and the file by which a lock of a stopped run is taken away
    // (".lock.rmlock"), left when a run is stopped just then.
    for (const QString &entry :
        folder.entryList({ prefix + u'*' }, QDir::AllEntries | QDir::Hidden | QDir::System))
        runs.insert(entry.left(entry.indexOf(LockSuffix)));
    for (const QString &run : std::as_const(runs)) {
        const QString path = folder.filePath(run);
        // Taken only when its holder has ended; a live holder keeps it (and the system's lock on
        // the file keeps even a holder whose process id was reused).
        std::unique_ptr<QLockFile> lock = processLock(path + LockSuffix);
        if (!lock->tryLock(0))
            continue;
        QDir(path).removeRecursively();
        QFile::remove(path + LockSuffix + QStringLiteral(".rmlock"));
        lock->unlock();
    }
}

} // namespace zav::platform
