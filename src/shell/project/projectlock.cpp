#include "shell/project/projectlock.h"

#include "platform/leftovers.h"

#include <QDir>
#include <QFileInfo>

namespace zav::shell::projectlock {

namespace {

std::unique_ptr<platform::ProcessLock> &held()
{
    static std::unique_ptr<platform::ProcessLock> lock;
    return lock;
}

// The archive as the file system names it, so that any path to it finds one lock.
QString realPath(const QString &archive)
{
    const QString canonical = QFileInfo(archive).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(archive).absoluteFilePath() : canonical;
}

} // namespace

QString lockPath(const QString &archive)
{
    const QFileInfo file(realPath(archive));
    return file.dir().filePath(u'.' + file.fileName() + QStringLiteral(".zav-aperto"));
}

void hold(const QString &archive)
{
    const QString path = lockPath(archive);
    if (held() && held()->fileName() == path)
        return;
    release();
    std::unique_ptr<platform::ProcessLock> lock = platform::processLock(path);
    if (lock->tryLock())
        held() = std::move(lock);
}

void release()
{
    if (held())
        held()->unlock();
    held().reset();
}

std::unique_ptr<platform::ProcessLock> claim(const QString &archive)
{
    const QString path = lockPath(archive);
    // This instance's own open project: not another's.
    if (held() && held()->fileName() == path)
        return platform::processLock(path);
    std::unique_ptr<platform::ProcessLock> lock = platform::processLock(path);
    if (!lock->tryLock())
        return nullptr;
    return lock;
}

} // namespace zav::shell::projectlock
