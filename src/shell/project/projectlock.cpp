#include "shell/project/projectlock.h"

#include "engine/messagetitles.h"
#include "platform/dialogs.h"
#include "platform/processlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <sys/stat.h>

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

std::optional<LockProblem> lockProblem(const QString &archive)
{
    const QString path = lockPath(archive);
    // The lock's name is the archive's with 12 characters more, and a name has at most NAME_MAX bytes.
    const QString lockName = QFileInfo(path).fileName();
    const qsizetype bytes = QFile::encodeName(lockName).size();
    if (bytes > NAME_MAX) {
        const qsizetype archiveLength = QFileInfo(archive).fileName().size();
        QString what
            = QStringLiteral("il nome dell'archivio è troppo lungo per il file di blocco che lo riserva");
        if (bytes == lockName.size()) // one byte a character: the limit is told in characters
            what += QStringLiteral(" (%1 caratteri, al massimo %2)")
                        .arg(archiveLength)
                        .arg(NAME_MAX - (lockName.size() - archiveLength));
        return LockProblem { what, true };
    }
    struct stat entry = {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0 || S_ISREG(entry.st_mode))
        return std::nullopt;
    const QString kind = S_ISLNK(entry.st_mode) ? QStringLiteral("un collegamento")
        : S_ISDIR(entry.st_mode)                ? QStringLiteral("una cartella")
                                                : QStringLiteral("un file speciale");
    return LockProblem {
        QStringLiteral("al posto del file di blocco \"%1\" c'è %2").arg(QDir::toNativeSeparators(path), kind),
        false,
    };
}

void hold(const QString &archive)
{
    const QString path = lockPath(archive);
    if (held() && held()->fileName() == path)
        return;
    release();
    std::unique_ptr<platform::ProcessLock> lock = platform::processLock(path);
    if (lock->tryLock()) {
        held() = std::move(lock);
        return;
    }
    if (const std::optional<LockProblem> problem = lockProblem(archive)) {
        const QString cure = problem->nameTooLong
            ? QStringLiteral(
                "per riservarlo rinominare l'archivio con un nome più corto e riaprire il progetto.")
            : QStringLiteral("per riservarlo eliminare o spostare \"%1\" e riaprire il progetto.")
                  .arg(QDir::toNativeSeparators(path));
        platform::dialogs().msgBox(
            QStringLiteral(
                "Il progetto \"%1\" è aperto, ma non può essere riservato a questa finestra di Zav: "
                "%2. Un'altra finestra di Zav non può eliminarlo né sostituirlo; %3")
                .arg(QDir::toNativeSeparators(archive), problem->what, cure),
            platform::MsgButtons::Ok, platform::MsgIcon::Information, engine::MessageTitle::ZavInformation);
    }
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
