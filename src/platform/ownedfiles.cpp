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

/** Exchanges two names in one step of the file system: 0 or the system's error. */
int exchange(const QByteArray &first, const QByteArray &second)
{
    return ::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), RENAME_EXCHANGE) == 0
        ? 0
        : errno;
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
    if (!projectArchive.isEmpty() && ownerFile == QFileInfo(projectArchive).canonicalFilePath())
        return Claim::Own;
    return Claim::Other;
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
                const int error = seen.what == Seen::What::Free
                    ? takeFreeName(file, result.path)
                    : replaceChecked(file, result.path, seen.identity, stillOwn);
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
    // The earlier file takes its name back; the new one, back where it was written, goes.
    if (exchange(QFile::encodeName(placed.displaced), QFile::encodeName(placed.path)) == 0
        && plainFile(placed.displaced) == placed.placed)
        ::unlink(QFile::encodeName(placed.displaced).constData());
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

int OwnedFiles::takeFreeName(const QString &file, const QString &path)
{
    if (beforeRename())
        beforeRename()(path);
    const QByteArray from = QFile::encodeName(file);
    const QByteArray to = QFile::encodeName(path);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot rename so: a second link, made only where no name is, then the first
    // name goes.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

int OwnedFiles::replaceChecked(const QString &file, const QString &path, const Identity &checked,
    const std::function<bool(const QString &)> &stillOwn)
{
    if (beforeRename())
        beforeRename()(path);
    const QByteArray from = QFile::encodeName(file);
    const QByteArray to = QFile::encodeName(path);
    const int exchanged = exchange(from, to);
    if (exchanged == EINVAL || exchanged == ENOSYS) {
        // A file system that cannot exchange two names: the earlier file is checked once more right
        // before an ordinary rename, which leaves a writer only the time between the two.
        if (plainFile(path) != checked || !stillOwn(path))
            return EEXIST;
        return std::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    }
    if (exchanged == ENOENT && plainFile(file))
        return EEXIST; // the earlier file went meanwhile: the name is looked at again
    if (exchanged != 0)
        return exchanged;
    // What came out lies where nobody else writes: it must be the very file checked, still this
    // project's. Any other goes back to its name as it was.
    if (plainFile(file) == checked && stillOwn(file))
        return 0;
    const int back = exchange(from, to);
    return back == 0 ? EEXIST : back;
}

void OwnedFiles::setBeforeRename(BeforeRename hook)
{
    beforeRename() = std::move(hook);
}

} // namespace zav::platform
