#include "shell/project/projectfiles.h"

#include "engine/typednames.h"
#include "platform/db.h"
#include "platform/diskspace.h"
#include "platform/ownedfiles.h"

#include "platform/programfolder.h"
#include "platform/workfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <unistd.h>

namespace zav::shell::projectfiles {

namespace {

/** The name a work folder of copyAll() beside its targets starts with. */
const QString WorkPrefix = QStringLiteral(".zav-modelli-");

std::function<bool(const QString &)> &writableCheck()
{
    static std::function<bool(const QString &)> check;
    return check;
}

// Why a file could not be written at this path.
FileOutcome writeFailure(const QString &target)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return FileOutcome::PathNotFound;
    if (!isWritableFolder(folder) || (info.exists() && !isWritableFile(target)))
        return FileOutcome::PermissionDenied;
    if (platform::isDiskFull(target))
        return FileOutcome::DiskFull;
    return FileOutcome::Failed;
}

// Why a name could not be taken, from the system's error; where the error says nothing of its own,
// from what the folder and the disk are.
FileOutcome takingFailure(int error, const QString &target)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return FileOutcome::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileOutcome::PermissionDenied;
    case ENOENT:
        return FileOutcome::PathNotFound;
    default:
        return writeFailure(target);
    }
}

// Writes the source's bytes into an open file.
bool copyInto(const QString &source, QFile &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            return target.flush() && ::fsync(target.handle()) == 0;
        if (target.write(buffer, got) != got)
            return false;
    }
}

} // namespace

QString projectName(const QString &archiveFileName)
{
    const qsizetype dot = archiveFileName.lastIndexOf(u'.');
    return dot < 0 ? archiveFileName : archiveFileName.left(dot);
}

QString extension(ProjectFile file)
{
    switch (file) {
    case ProjectFile::Archive:
        return QStringLiteral(".CDB");
    case ProjectFile::Report:
        return QStringLiteral(".RTF");
    case ProjectFile::Terraces:
        return QStringLiteral(".TER");
    case ProjectFile::Lock:
        return QStringLiteral(".LDB");
    }
    return QString();
}

QString projectFileName(const QString &projectName, ProjectFile file)
{
    return projectName + extension(file);
}

std::optional<QString> projectNameProblem(const QString &typed)
{
    const QString name = keptName(typed);
    // The rule of every typed name: no character that shows nothing, changes how the text around it
    // shows, or shows as a blank without being the space.
    if (std::optional<QString> problem = engine::typedNameProblem(
            name, MaxProjectNameLength, QStringLiteral("del progetto"), QStringLiteral("di progetto")))
        return problem;
    // A space at either end would not be seen in a list, and a name of spaces alone shows nothing.
    if (name.trimmed() != name)
        return QStringLiteral(
            "\"%1\" non è un nome di progetto valido: il nome non può iniziare o finire con "
            "uno spazio, né essere fatto di soli spazi.")
            .arg(name);
    if (name.contains(u'.') || name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("\"%1\" non è un nome di progetto valido: il nome non può contenere il punto "
                              "(\".\"), \"/\" o \"\\\".")
            .arg(name);
    return std::nullopt;
}

QString keptName(const QString &typed)
{
    return engine::composedName(typed);
}

bool sameShownName(const QString &a, const QString &b, Qt::CaseSensitivity cs)
{
    return keptName(a).compare(keptName(b), cs) == 0;
}

QString joinPath(const QString &folder, const QString &fileName)
{
    if (folder.endsWith(u'/'))
        return folder + fileName;
    return folder + u'/' + fileName;
}

QStringList filesIgnoringCase(const QString &folder, const QString &name)
{
    QStringList found;
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (sameShownName(entry, name))
            found << dir.filePath(entry);
    }
    return found;
}

QStringList namesakes(const QString &folder, const QString &archiveFileName)
{
    const QString name = projectName(archiveFileName);
    const QString archiveExtension = extension(ProjectFile::Archive);
    QStringList found;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (entry == archiveFileName || !entry.endsWith(archiveExtension, Qt::CaseInsensitive))
            continue;
        if (sameShownName(projectName(entry), name))
            found << entry;
    }
    return found;
}

bool hasTwin(const QString &folder, const QString &archiveFileName)
{
    const QString name = projectName(archiveFileName);
    for (const QString &other : namesakes(folder, archiveFileName)) {
        if (sameShownName(projectName(other), name, Qt::CaseSensitive))
            return true;
    }
    return false;
}

QStringList companionFiles(const QString &folder, const QString &archiveFileName, ProjectFile file)
{
    const QString name = projectName(archiveFileName);
    const QStringList candidates = filesIgnoringCase(folder, projectFileName(name, file));
    if (namesakes(folder, archiveFileName).isEmpty())
        return candidates;
    if (hasTwin(folder, archiveFileName))
        return {};
    QStringList own;
    for (const QString &path : candidates) {
        if (sameShownName(projectName(QFileInfo(path).fileName()), name, Qt::CaseSensitive))
            own << path;
    }
    return own;
}

QString newCompanionName(const QString &folder, const QString &archiveFileName, ProjectFile file)
{
    const QString name = projectName(archiveFileName);
    return projectFileName(namesakes(folder, archiveFileName).isEmpty() ? name.toUpper() : name, file);
}

QString companionPath(const QString &folder, const QString &archiveFileName, ProjectFile file)
{
    const QStringList found = companionFiles(folder, archiveFileName, file);
    return !found.isEmpty() ? found.first()
                            : joinPath(folder, newCompanionName(folder, archiveFileName, file));
}

bool isSameFile(const QString &a, const QString &b)
{
    return platform::OwnedFiles::sameFile(a, b);
}

QString defaultFolder()
{
    return platform::ProgramFolder::file(DefaultFolderName);
}

bool ensureDefaultFolder()
{
    return QDir().mkpath(defaultFolder());
}

bool isWritableFolder(const QString &folder)
{
    if (writableCheck())
        return writableCheck()(folder);
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(joinPath(folder, QStringLiteral(".zav-XXXXXX")));
    return probe.open();
}

bool isWritableFile(const QString &path)
{
    if (writableCheck())
        return writableCheck()(path) && writableCheck()(QFileInfo(path).absolutePath());
    return QFileInfo(path).isWritable() && isWritableFolder(QFileInfo(path).absolutePath());
}

void setWritableCheck(std::function<bool(const QString &)> check)
{
    writableCheck() = std::move(check);
}

std::optional<QString> rememberedFolder()
{
    QFile file(platform::ProgramFolder::file(FolderMemoryFile));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString line = QString::fromUtf8(file.readLine());
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    // The record is the folder between double quotes; an unquoted record is taken as it stands.
    QString folder;
    if (line.startsWith(u'"')) {
        const qsizetype close = line.lastIndexOf(u'"');
        folder = close > 0 ? line.mid(1, close - 1) : line.mid(1);
    } else {
        folder = line.trimmed();
    }
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

bool rememberFolder(const QString &folder)
{
    QSaveFile file(platform::ProgramFolder::file(FolderMemoryFile));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray record = '"' + folder.toUtf8() + "\"\r\n";
    if (file.write(record) != record.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

FileOutcome copyAll(const QList<Copy> &copies, const QStringList &replaced, QString *failedPath)
{
    auto fail = [failedPath](FileOutcome outcome, const QString &path) {
        if (failedPath)
            *failedPath = path;
        return outcome;
    };

    // Each copy is written whole in a work folder of this run's own beside its target, then takes
    // the target's name by a rename: a link in the way is replaced as a link, and what it points to
    // is never written. A run that was stopped leaves only its work folder, which the next removes.
    std::map<QString, std::unique_ptr<platform::WorkFolder>> work;
    std::vector<QString> staged;
    for (const Copy &copy : copies) {
        if (!QFileInfo(copy.source).isFile())
            return fail(FileOutcome::SourceMissing, copy.source);
        const QString folder = QFileInfo(copy.target).absolutePath();
        std::unique_ptr<platform::WorkFolder> &own = work[folder];
        if (!own)
            own = std::make_unique<platform::WorkFolder>(folder, WorkPrefix);
        if (!own->isValid())
            return fail(writeFailure(copy.target), copy.target);
        QFile target(own->filePath(QString::number(staged.size())));
        if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(writeFailure(copy.target), copy.target);
        if (!copyInto(copy.source, target))
            return fail(
                platform::isDiskFull(copy.target) ? FileOutcome::DiskFull : FileOutcome::Failed, copy.target);
        staged.push_back(target.fileName());
    }

    // Every copy is written: the files they replace go, then the copies take their names.
    for (const QString &path : replaced) {
        bool isTarget = false;
        for (const Copy &copy : copies)
            isTarget = isTarget || copy.target == path;
        const QFileInfo there(path);
        if (!isTarget && (there.exists() || there.isSymLink()) && !QFile::remove(path))
            return fail(writeFailure(path), path);
    }
    // A name that was not asked to be replaced is taken only while it is still free: a file another
    // program puts there meanwhile stays as it is, and the names this run took before it are
    // given up again.
    std::vector<std::pair<QString, platform::OwnedFiles::Identity>> taken;
    auto failTaking = [&](FileOutcome outcome, const QString &target) {
        for (const auto &[path, identity] : taken) {
            if (platform::OwnedFiles::plainFile(path) == identity)
                QFile::remove(path);
        }
        return fail(outcome, target);
    };
    for (std::size_t i = 0; i < staged.size(); ++i) {
        const QString &target = copies.at(qsizetype(i)).target;
        if (replaced.contains(target)) {
            if (std::rename(QFile::encodeName(staged[i]).constData(), QFile::encodeName(target).constData())
                != 0)
                return failTaking(takingFailure(errno, target), target);
            continue;
        }
        platform::OwnedFiles::Identity identity;
        const int error = platform::OwnedFiles::takeFreeName(staged[i], target, &identity);
        if (error == EEXIST || error == platform::OwnedFiles::ReplacedMeanwhile)
            return failTaking(FileOutcome::Taken, target);
        if (error != 0)
            return failTaking(takingFailure(error, target), target);
        taken.emplace_back(target, identity);
    }
    return FileOutcome::Done;
}

FileOutcome removeFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return FileOutcome::SourceMissing;
    if (QFile::remove(path))
        return FileOutcome::Done;
    return writeFailure(path);
}

QString copyAside(const QString &file, const QTemporaryDir &scratch, QString &problem)
{
    const QString copy = scratch.filePath(QFileInfo(file).fileName());
    QFile source(file);
    if (!scratch.isValid()) {
        problem = QStringLiteral("impossibile creare una cartella temporanea");
        return QString();
    }
    if (!source.copy(copy) || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner)) {
        problem = platform::fileFailureText(source);
        return QString();
    }
    return copy;
}

} // namespace zav::shell::projectfiles
