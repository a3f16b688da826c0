#include "shell/project/projectlock.h"

#include "engine/messagetitles.h"
#include "platform/dialogs.h"
#include "platform/processlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zav::shell::projectlock {

namespace {

std::unique_ptr<platform::ProcessLock> &held()
{
    static std::unique_ptr<platform::ProcessLock> lock;
    return lock;
}

// The project being opened (Opening), until hold() takes it over.
std::unique_ptr<platform::ProcessLock> &opening()
{
    static std::unique_ptr<platform::ProcessLock> lock;
    return lock;
}

// This instance's own lock at this path: of the project open here, or being opened.
platform::ProcessLock *ownLock(const QString &path)
{
    for (std::unique_ptr<platform::ProcessLock> *lock : { &held(), &opening() }) {
        if (*lock && (*lock)->fileName() == path)
            return lock->get();
    }
    return nullptr;
}

std::optional<Purpose> purposeOf(int sign)
{
    switch (sign) {
    case int(Purpose::Converting):
        return Purpose::Converting;
    case int(Purpose::Deleting):
        return Purpose::Deleting;
    case int(Purpose::Replacing):
        return Purpose::Replacing;
    default:
        return std::nullopt;
    }
}

// The archive as the file system names it, so that any path to it finds one lock.
QString realPath(const QString &archive)
{
    const QString canonical = QFileInfo(archive).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(archive).absoluteFilePath() : canonical;
}

/** Says, of a project held in a folder whose locks other machines never see, that it is reserved
 * on this machine only. */
void sayWhereTheLockStays(const QString &archive)
{
    const QString fileSystem = platform::lockStaysOnThisMachine(lockPath(archive));
    if (fileSystem.isEmpty())
        return;
    platform::dialogs().msgBox(
        QStringLiteral(
            "Il progetto \"%1\" è in una cartella di rete (%2), dove il blocco che lo riserva vale "
            "solo su questo computer: le finestre di Zav di questo computer non lo convertono, "
            "non lo eliminano e non lo sostituiscono mentre è aperto, ma da un altro computer lo "
            "stesso progetto può essere aperto e cambiato nello stesso momento. Usare il "
            "progetto da un solo computer alla volta.")
            .arg(QDir::toNativeSeparators(archive), fileSystem),
        platform::MsgButtons::Ok, platform::MsgIcon::Information, engine::MessageTitle::ZavInformation);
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
    const QByteArray name = QFile::encodeName(path);
    // Nor may a path have more than PATH_MAX bytes with its ending zero.
    if (name.size() >= PATH_MAX) {
        return LockProblem { QStringLiteral("il percorso dell'archivio è troppo lungo per il file di blocco "
                                            "che lo riserva (%1 byte, al massimo %2)")
                                 .arg(QFile::encodeName(realPath(archive)).size())
                                 .arg(PATH_MAX - 1
                                     - (name.size() - QFile::encodeName(realPath(archive)).size())),
            false, true };
    }
    struct stat entry = {};
    if (::lstat(name.constData(), &entry) != 0)
        return std::nullopt;
    if (S_ISREG(entry.st_mode)) {
        // A lock file that cannot be opened for writing (read-only, or another user's) cannot be held;
        // a special file that took its name meanwhile is named below.
        const int fd = platform::openLockFile(name, O_RDWR);
        if (fd >= 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            return LockProblem {
                QStringLiteral("il file di blocco \"%1\" non è scrivibile")
                    .arg(QDir::toNativeSeparators(path)),
                false,
            };
        }
        // Anything else at the name now is said as what it is.
        if ((errno != ENXIO && errno != ELOOP && errno != EISDIR) || ::lstat(name.constData(), &entry) != 0
            || S_ISREG(entry.st_mode))
            return std::nullopt;
    }
    const QString kind = S_ISLNK(entry.st_mode) ? QStringLiteral("un collegamento")
        : S_ISDIR(entry.st_mode)                ? QStringLiteral("una cartella")
                                                : QStringLiteral("un file speciale");
    return LockProblem {
        QStringLiteral("al posto del file di blocco \"%1\" c'è %2").arg(QDir::toNativeSeparators(path), kind),
        false,
    };
}

std::optional<Purpose> claimedElsewhere(const QString &archive)
{
    const QString path = lockPath(archive);
    // This instance's own claims are not another's.
    if (const platform::ProcessLock *own = ownLock(path); own && own->isExclusive())
        return std::nullopt;
    return purposeOf(platform::signShown(path));
}

Opening::Opening(const QString &archive)
    : m_path(lockPath(archive))
{
    if (ownLock(m_path))
        return;
    std::unique_ptr<platform::ProcessLock> lock = platform::processLock(m_path);
    // A claim that ends between the two steps below leaves the lock free: taken at the next try.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (lock->tryLock(platform::ProcessLock::Mode::Shared)) {
            opening() = std::move(lock);
            return;
        }
        if (lock->error() != 0)
            return; // the lock cannot be there: the project opens unreserved
        if ((m_claimed = purposeOf(platform::signShown(m_path))))
            return;
    }
}

Opening::~Opening()
{
    if (opening() && opening()->fileName() == m_path)
        opening().reset();
}

void hold(const QString &archive)
{
    const QString path = lockPath(archive);
    if (held() && held()->fileName() == path)
        return;
    release();
    if (opening() && opening()->fileName() == path) {
        held() = std::move(opening());
        sayWhereTheLockStays(archive);
        return;
    }
    std::unique_ptr<platform::ProcessLock> lock = platform::processLock(path);
    if (lock->tryLock(platform::ProcessLock::Mode::Shared)) {
        held() = std::move(lock);
        sayWhereTheLockStays(archive);
        return;
    }
    if (const std::optional<LockProblem> problem = lockProblem(archive)) {
        const QString cure = problem->pathTooLong
            ? QStringLiteral("per riservarlo spostare il progetto in una cartella dal percorso più corto e "
                             "riaprirlo.")
            : problem->nameTooLong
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

Claim::Claim(Claim &&other) noexcept
    : m_lock(std::move(other.m_lock))
    , m_ownPath(std::exchange(other.m_ownPath, QString()))
{
}

Claim &Claim::operator=(Claim &&other) noexcept
{
    if (this != &other) {
        drop();
        m_lock = std::move(other.m_lock);
        m_ownPath = std::exchange(other.m_ownPath, QString());
    }
    return *this;
}

Claim::~Claim()
{
    drop();
}

void Claim::drop()
{
    m_lock.reset();
    // The project open here stays open: its lock is shared again.
    if (!m_ownPath.isEmpty()) {
        if (platform::ProcessLock *own = ownLock(m_ownPath))
            own->makeShared();
        m_ownPath.clear();
    }
}

Claim claim(const QString &archive, Purpose purpose)
{
    const QString path = lockPath(archive);
    Claim claimed;
    if (platform::ProcessLock *own = ownLock(path)) {
        if (own->tryMakeExclusive(int(purpose)))
            claimed.m_ownPath = path;
        return claimed;
    }
    std::unique_ptr<platform::ProcessLock> lock = platform::processLock(path);
    if (lock->tryLock(platform::ProcessLock::Mode::Exclusive, int(purpose)))
        claimed.m_lock = std::move(lock);
    return claimed;
}

} // namespace zav::shell::projectlock
