#include "platform/ownedfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav::platform {

namespace {

/** How often place() looks again at a name taken or changed between its look and the rename, before
 * it passes the name over. */
constexpr int Looks = 4;

OwnedFiles::BeforeRename &beforeRename()
{
    static OwnedFiles::BeforeRename hook;
    return hook;
}

OwnedFiles::BeforeRename &afterRename()
{
    static OwnedFiles::BeforeRename hook;
    return hook;
}

/** What setFileSystemLacks() makes the file system lack. */
OwnedFiles::Lacks &fileSystemLacks()
{
    static OwnedFiles::Lacks lacks;
    return lacks;
}

void tellBeforeRename(const QString &path)
{
    if (beforeRename())
        beforeRename()(path);
}

/** Which entry a path names (a file, a folder, a link itself), or none. */
std::optional<OwnedFiles::Identity> entryAt(const QString &path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return OwnedFiles::Identity { quint64(status.st_dev), quint64(status.st_ino) };
}

/** Exchanges two names in one step of the file system: 0 or the system's error. */
int exchange(const QString &first, const QString &second)
{
    if (fileSystemLacks().renameFlags)
        return EINVAL;
    return ::renameat2(AT_FDCWD, QFile::encodeName(first).constData(), AT_FDCWD,
               QFile::encodeName(second).constData(), RENAME_EXCHANGE)
            == 0
        ? 0
        : errno;
}

/** Whether the name that a file has just taken still holds it: 0, or ReplacedMeanwhile. */
int stillThere(const QString &path, const std::optional<OwnedFiles::Identity> &written)
{
    if (afterRename())
        afterRename()(path);
    return written && entryAt(path) == written ? 0 : OwnedFiles::ReplacedMeanwhile;
}

/** Renames only where no name is: 0, or -1 with errno set. */
int renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (fileSystemLacks().renameFlags) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
}

/** A second name of a file, made only where no name is: 0, or -1 with errno set. */
int hardLink(const QByteArray &from, const QByteArray &to)
{
    if (fileSystemLacks().hardLinks) {
        errno = EPERM;
        return -1;
    }
    return ::link(from.constData(), to.constData());
}

/** Whether the files at two paths hold the same bytes, read without following a link. */
bool sameBytes(const QByteArray &first, const QByteArray &second)
{
    QFile one(QFile::decodeName(first));
    QFile other(QFile::decodeName(second));
    if (!one.open(QIODevice::ReadOnly) || !other.open(QIODevice::ReadOnly) || one.size() != other.size())
        return false;
    while (!one.atEnd()) {
        const QByteArray chunk = one.read(64 * 1024);
        if (chunk.isEmpty() || other.read(chunk.size()) != chunk)
            return false;
    }
    return other.atEnd();
}

/**
 * The second name `to` of the file at `from` has just been made: `from` goes once `to` is known to
 * be the same file, told by its number where the file system keeps one file's number under each of
 * its names, else by the bytes both names hold. The error, as OwnedFiles::takeFreeName gives it.
 */
int keepLinked(const QByteArray &from, const QByteArray &to, OwnedFiles::Identity *took)
{
    struct stat atName = {};
    struct stat atFile = {};
    if (::lstat(to.constData(), &atName) != 0)
        return OwnedFiles::ReplacedMeanwhile; // gone at once: whoever removed it, the file is at `from`
    if (::lstat(from.constData(), &atFile) != 0)
        return errno;
    const OwnedFiles::Identity named { quint64(atName.st_dev), quint64(atName.st_ino) };
    // A network disk may number a file by its name (sshfs): the two names then show two numbers,
    // and the name is known to hold the file by holding a plain file of the very bytes written.
    const bool same = named == OwnedFiles::Identity { quint64(atFile.st_dev), quint64(atFile.st_ino) }
        || (S_ISREG(atName.st_mode) && S_ISREG(atFile.st_mode) && atName.st_size == atFile.st_size
            && sameBytes(from, to));
    if (!same)
        return OwnedFiles::ReplacedMeanwhile;
    ::unlink(from.constData());
    if (took)
        *took = named;
    return stillThere(QFile::decodeName(to), named);
}

/**
 * Takes the name `to` for the whole file at `from` where the file system has neither flagged
 * renames nor second names: the name is claimed by an empty file made only where no name is, and
 * the file is then renamed over that claim while the name still holds it. The name so never shows
 * a file half-written, and a file another program put there first is never replaced. The claim goes
 * again when the rename cannot be made. The error, as OwnedFiles::takeFreeName gives it.
 */
int claimThenRename(const QByteArray &from, const QByteArray &to, OwnedFiles::Identity *took)
{
    const int claim = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (claim < 0)
        return errno;
    struct stat claimStatus = {};
    const bool known = ::fstat(claim, &claimStatus) == 0;
    ::close(claim);
    const OwnedFiles::Identity claimed { quint64(claimStatus.st_dev), quint64(claimStatus.st_ino) };
    const QString name = QFile::decodeName(to);
    // Another program that replaced the claim at once keeps its file; the next name is tried.
    if (!known || entryAt(name) != claimed)
        return EEXIST;
    if (::rename(from.constData(), to.constData()) != 0) {
        const int error = errno;
        if (entryAt(name) == claimed)
            ::unlink(to.constData());
        return error;
    }
    const std::optional<OwnedFiles::Identity> named = entryAt(name);
    if (!named)
        return OwnedFiles::ReplacedMeanwhile;
    if (took)
        *took = *named;
    return stillThere(name, named);
}

/**
 * Undoes an exchange of `file` and `path` that took from the name what was not to be taken; `put`
 * is what the exchange put there. The two are exchanged again, and again while what comes out is
 * not what the exchange before put there: a writer replaced the name in between, and what it
 * replaced went with that replace, so the newer file it put there goes back to the name. 0 when
 * the name is back as it was at once; ReplacedMeanwhile when it keeps what a writer put there
 * meanwhile (`file` then holds the file that the writer's replace was meant to take away); or the
 * system's error.
 */
int giveBack(const QString &file, const QString &path, std::optional<OwnedFiles::Identity> put)
{
    for (int round = 0; round < Looks; ++round) {
        const std::optional<OwnedFiles::Identity> holding = entryAt(file);
        tellBeforeRename(path);
        if (const int error = exchange(file, path))
            return error;
        if (entryAt(file) == put)
            return round == 0 ? 0 : OwnedFiles::ReplacedMeanwhile;
        put = holding;
    }
    return OwnedFiles::ReplacedMeanwhile;
}

} // namespace

/** What a name holds, seen from one project: nothing, this project's own plain file, or anything else. */
struct OwnedFiles::Seen
{
    enum class What { Free, Own, Other };
    What what = What::Free;
    Identity identity; ///< of this project's own file
};

OwnedFiles::OwnedFiles(OwnerReader ownerOf)
    : m_ownerOf(ownerOf)
{
}

OwnedFiles::Claim OwnedFiles::claim(const QString &path, const QString &projectArchive) const
{
    if (!QFileInfo::exists(path))
        return Claim::Free;
    const QString owner = m_ownerOf(path);
    if (owner.isEmpty())
        return Claim::Free;
    const QString ownerFile = QFileInfo(owner).canonicalFilePath();
    if (ownerFile.isEmpty())
        return Claim::Free; // the project is gone
    return !projectArchive.isEmpty() && sameFile(ownerFile, projectArchive) ? Claim::Own : Claim::Other;
}

OwnedFiles::Seen OwnedFiles::look(const QString &path, const QString &projectArchive) const
{
    struct stat status = {};
    // No file of the name; a name that cannot be looked at is left to the write, which says why.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return { Seen::What::Free, {} };
    // A link is followed by nobody: whatever it points to, even nothing, it is not this project's
    // file and its name is not free.
    if (!S_ISREG(status.st_mode) || claim(path, projectArchive) != Claim::Own)
        return { Seen::What::Other, {} };
    return { Seen::What::Own, { quint64(status.st_dev), quint64(status.st_ino) } };
}

void OwnedFiles::passOver(Target &target) const
{
    if (!target.passedOver.isEmpty())
        return;
    target.passedOver = target.path;
    target.otherOwner = plainFile(target.path) ? m_ownerOf(target.path) : QString();
}

OwnedFiles::Target OwnedFiles::target(
    const QString &path, const QString &projectArchive, const QSet<QString> &taken) const
{
    Target result { path, QString(), QString() };
    const QFileInfo asked(path);
    for (int n = 2;; ++n) {
        if (!taken.contains(QFileInfo(result.path).fileName().toCaseFolded())) {
            if (look(result.path, projectArchive).what != Seen::What::Other)
                return result;
            passOver(result);
        }
        result.path = asked.dir().filePath(numberedName(asked.fileName(), n));
    }
}

OwnedFiles::Placed OwnedFiles::place(
    const QString &file, const QString &path, const QString &projectArchive, const QSet<QString> &taken) const
{
    Placed result;
    result.path = path;
    const std::optional<Identity> written = plainFile(file);
    if (!written) {
        result.error = ENOENT;
        return result;
    }
    result.placed = *written;
    const auto stillOwn
        = [&](const QString &earlier) { return claim(earlier, projectArchive) == Claim::Own; };
    const QFileInfo asked(path);
    for (int n = 2;; ++n) {
        if (!taken.contains(QFileInfo(result.path).fileName().toCaseFolded())) {
            for (int looks = 0; looks < Looks; ++looks) {
                const Seen seen = look(result.path, projectArchive);
                if (seen.what == Seen::What::Other)
                    break;
                int error = seen.what == Seen::What::Free
                    ? takeFreeName(file, result.path, &result.placed)
                    : replaceChecked(file, result.path, seen.identity, stillOwn);
                // What took the name from the file just placed is this project's own file too: another
                // run of this program (a second window) placing the same kind of file, whole, for the
                // same project. The name holds this project's file, as it was to.
                if (error == ReplacedMeanwhile && look(result.path, projectArchive).what == Seen::What::Own)
                    error = 0;
                if (error == 0) {
                    if (seen.what == Seen::What::Own)
                        result.displaced = file;
                    return result;
                }
                if (error != EEXIST) {
                    result.error = error;
                    return result;
                }
            }
            passOver(result);
        }
        result.path = asked.dir().filePath(numberedName(asked.fileName(), n));
    }
}

void OwnedFiles::withdraw(const Placed &placed)
{
    if (placed.displaced.isEmpty()) {
        if (plainFile(placed.path) == placed.placed)
            ::unlink(QFile::encodeName(placed.path).constData());
        return;
    }
    // The earlier file takes its name back; the new one, back where it was written, goes. Anything
    // else that comes out was put at the name by another program since, and goes back to it.
    const std::optional<Identity> earlier = entryAt(placed.displaced);
    tellBeforeRename(placed.path);
    if (exchange(placed.displaced, placed.path) != 0)
        return;
    if (plainFile(placed.displaced) == placed.placed)
        ::unlink(QFile::encodeName(placed.displaced).constData());
    else
        giveBack(placed.displaced, placed.path, earlier);
}

bool OwnedFiles::sameFile(const QString &first, const QString &second)
{
    const QString canonical = QFileInfo(first).canonicalFilePath();
    if (!canonical.isEmpty() && canonical == QFileInfo(second).canonicalFilePath())
        return true;
    // One disk mounted at two places (a folder mounted again elsewhere) shows one file under two paths.
    struct stat one = {};
    struct stat other = {};
    return ::stat(QFile::encodeName(first).constData(), &one) == 0
        && ::stat(QFile::encodeName(second).constData(), &other) == 0 && S_ISREG(one.st_mode)
        && one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

QString OwnedFiles::numberedName(const QString &fileName, int n)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return QStringLiteral("%1_%2").arg(fileName).arg(n);
    return QStringLiteral("%1_%2%3").arg(fileName.left(dot)).arg(n).arg(fileName.mid(dot));
}

std::optional<OwnedFiles::Identity> OwnedFiles::plainFile(const QString &path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return Identity { quint64(status.st_dev), quint64(status.st_ino) };
}

int OwnedFiles::takeFreeName(const QString &file, const QString &path, Identity *took)
{
    const std::optional<Identity> written = entryAt(file);
    tellBeforeRename(path);
    const QByteArray from = QFile::encodeName(file);
    const QByteArray to = QFile::encodeName(path);
    if (renameNoReplace(from, to) == 0) {
        if (took && written)
            *took = *written;
        return stillThere(path, written);
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system that cannot rename so: a second link, made only where no name is, then the
    // first name goes.
    if (hardLink(from, to) == 0)
        return keepLinked(from, to, took);
    // One that has no second names either (a USB stick's FAT or exFAT): the name claimed by a file
    // made only where no name is, and the whole file renamed over the claim.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    return claimThenRename(from, to, took);
}

void OwnedFiles::setFileSystemLacks(Lacks lacks)
{
    fileSystemLacks() = lacks;
}

int OwnedFiles::replaceChecked(const QString &file, const QString &path, const Identity &checked,
    const std::function<bool(const QString &)> &stillOwn)
{
    const std::optional<Identity> written = entryAt(file);
    tellBeforeRename(path);
    const int exchanged = exchange(file, path);
    if (exchanged == EINVAL || exchanged == ENOSYS) {
        // A file system that cannot exchange two names: the earlier file is checked once more right
        // before an ordinary rename, which leaves a writer only the time between the two.
        if (plainFile(path) != checked || !stillOwn(path))
            return EEXIST;
        if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(path).constData()) != 0)
            return errno;
        return stillThere(path, written);
    }
    if (exchanged == ENOENT && plainFile(file))
        return EEXIST; // the earlier file went meanwhile: the name is looked at again
    if (exchanged != 0)
        return exchanged;
    // What came out lies where nobody else writes: it must be the very file checked, still this
    // project's. Any other goes back to its name as it was, and `file` comes back out, unless the
    // name was replaced once more meanwhile.
    if (plainFile(file) == checked && stillOwn(file))
        return stillThere(path, written);
    const int back = giveBack(file, path, written);
    return back == 0 ? EEXIST : back;
}

void OwnedFiles::setBeforeRename(BeforeRename hook)
{
    beforeRename() = std::move(hook);
}

void OwnedFiles::setAfterRename(BeforeRename hook)
{
    afterRename() = std::move(hook);
}

} // namespace zav::platform
