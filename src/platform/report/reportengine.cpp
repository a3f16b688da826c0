#include "platform/report/reportengine.h"

#include "platform/diskspace.h"
#include "platform/failuretexts.h"
#include "platform/workfolder.h"

#include "platform/report/exportfiles.h"
#include "platform/report/reportpainter.h"
#include "platform/report/reportpreview.h"
#include "platform/report/rtfwriter.h"
#include "platform/ui/printersettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPrinter>
#include <QSet>

#include <cerrno>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace zav::platform {

namespace {

/** The name the work folder of a batch's exports in an export folder starts with. */
const QString ExportWorkPrefix = QStringLiteral(".zav-stampa-");

/** A file written aside, under a name of its own, and the name it takes when the batch finishes. */
struct AsideFile
{
    QString aside; ///< the file written
    QString asked; ///< the name its run asked for
    QString planned; ///< the name its run was told it takes: the one asked for, or one apart
    QString owner; ///< the project archive the export belongs to
    /** The batch's work folder in the export folder, which holds `aside` and goes with the batch. */
    std::shared_ptr<WorkFolder> work;
};

} // namespace

/**
 * What the runs of a batch share: the definitions loaded, the archives open, and the files written
 * aside that take their names when the batch finishes, all of them or, after an export that
 * failed, none.
 */
struct ReportEngine::Batch
{
    QHash<QString, ReportDefinition> definitions;
    ReportSources sources;
    QList<AsideFile> written;
    /** A run of the batch failed to export: none of its files takes its name. */
    bool failed = false;
    /** Batches started inside this one, which end with it. */
    int nested = 0;

    ReportContent prepare(const ReportProperties &report)
    {
        auto found = definitions.constFind(report.ReportFileName);
        if (found == definitions.cend())
            found = definitions.insert(report.ReportFileName, ReportDefinition::load(report.ReportFileName));
        return ReportContent::build(*found, report, &sources);
    }
};

namespace {

/** A write to a file cut short by the disk is not always told as an error: the size written tells it. */
bool writeWhole(QFileDevice &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size() && file.flush() && file.size() == bytes.size();
}

/** Why a file could not be written, without naming it. */
QString writeFailure(const QFileDevice &file, const QString &path)
{
    return file.error() == QFileDevice::NoError && isDiskFull(path) ? systemFailureText(ENOSPC)
                                                                    : fileFailureText(file);
}

/**
 * Writes a file of a batch aside, under a name of its own in the same folder, so that a failed write
 * leaves no half file behind; it keeps the permissions of the file it will replace. Why it could not
 * be written (without naming it), or nothing and its name in `asideName`.
 */
std::optional<QString> writeAside(
    const QString &path, const QByteArray &bytes, const WorkFolder &work, QString &asideName)
{
    const QFileInfo target(path);
    QFile aside;
    for (int attempt = 0;; ++attempt) {
        aside.setFileName(work.filePath(QStringLiteral("%1-%2").arg(attempt).arg(target.fileName())));
        if (aside.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        if (aside.exists() && attempt < 100)
            continue;
        return writeFailure(aside, path);
    }
    if (!writeWhole(aside, bytes)) {
        const QString failure = writeFailure(aside, path);
        // Closed first: a file that failed a write may fail its close too, and keep its name then.
        aside.close();
        QFile::remove(aside.fileName());
        return failure;
    }
    aside.close();
    if (target.exists())
        aside.setPermissions(QFile::permissions(path));
    asideName = aside.fileName();
    return std::nullopt;
}

/**
 * Syncs a folder: the whole file system it is on first (`syncfs`) when asked, so that the files
 * written aside in it reach the disk, then the folder itself, so that its new names last.
 */
ReportEngine::DiskStepWatcher &diskStepWatcher()
{
    static ReportEngine::DiskStepWatcher watcher;
    return watcher;
}

void diskStepDone(ReportEngine::DiskStep step, const QString &path)
{
    if (diskStepWatcher())
        diskStepWatcher()(step, path);
}

ReportEngine::FolderSync &folderSync()
{
    static ReportEngine::FolderSync sync;
    return sync;
}

std::optional<QString> syncFolder(const QString &folder, bool fileSystem)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return systemFailureText(errno);
    int error = 0;
    if (folderSync())
        error = folderSync()(fd, fileSystem);
    else if ((fileSystem && ::syncfs(fd) != 0) || ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    if (error != 0)
        return systemFailureText(error);
    if (fileSystem)
        diskStepDone(ReportEngine::DiskStep::FileSystemSynced, folder);
    diskStepDone(ReportEngine::DiskStep::FolderSynced, folder);
    return std::nullopt;
}

QString folderFailure(const QString &folder, const QString &why)
{
    return QStringLiteral("impossibile scrivere i file nella directory %1: %2")
        .arg(QDir::toNativeSeparators(folder), why);
}

ReportEngine::PrinterSetup &printerSetup()
{
    static ReportEngine::PrinterSetup setup;
    return setup;
}

/** The names, case-folded, that the files of a batch take or were told they take in `folder`. */
QSet<QString> namesIn(const QList<AsideFile> &written, const QString &folder)
{
    QSet<QString> names;
    for (const AsideFile &file : written) {
        const QFileInfo planned(file.planned);
        if (planned.absolutePath() == folder)
            names.insert(planned.fileName().toCaseFolded());
    }
    return names;
}

/**
 * Writes an export aside for its batch. A file of the same name that is not this project's export
 * stays as it is, and neither is a name another file of the batch takes: the export is named apart.
 */
ReportResult exportFile(const ReportContent &content, const ReportProperties &report, QList<AsideFile> &batch)
{
    if (!isRtfFileType(report.PrintFileType))
        return ReportResult::failure(
            QStringLiteral("tipo di file di esportazione non gestito: %1").arg(report.PrintFileType));
    if (report.PrintFileName.isEmpty())
        return ReportResult::failure(QStringLiteral("nessun file di esportazione indicato"));
    const PrinterSettings &settings = PrinterSettings::program();
    const QByteArray rtf = RtfWriter::write(
        content, settings.pageSize, content.orientation.value_or(settings.orientation), report.ExportOwner);
    const ExportFiles::Target target = ExportFiles::target(report.PrintFileName, report.ExportOwner,
        namesIn(batch, QFileInfo(report.PrintFileName).absolutePath()));
    diskStepDone(ReportEngine::DiskStep::Writing, target.path);
    // Written in a folder of the batch's own beside the export (one a stopped run left goes now),
    // shared by the batch's exports into that folder.
    const QString exportFolder = QFileInfo(target.path).absolutePath();
    std::shared_ptr<WorkFolder> work;
    for (const AsideFile &file : std::as_const(batch)) {
        if (file.work && QFileInfo(file.work->path()).absolutePath() == exportFolder)
            work = file.work;
    }
    if (!work) {
        work = std::make_shared<WorkFolder>(exportFolder, ExportWorkPrefix);
        if (!work->isValid()) {
            const int error = work->error() ? work->error() : folderWriteError(exportFolder);
            const QString why = systemFailureText(error ? error : EACCES);
            ReportResult result = ReportResult::failure(
                QStringLiteral("impossibile scrivere il file %1: %2").arg(target.path, why));
            result.cause = why;
            return result;
        }
    }
    QString aside;
    if (const std::optional<QString> failure = writeAside(target.path, rtf, *work, aside)) {
        ReportResult result = ReportResult::failure(
            QStringLiteral("impossibile scrivere il file %1: %2").arg(target.path, *failure));
        result.cause = *failure;
        return result;
    }
    batch.append({ aside, report.PrintFileName, target.path, report.ExportOwner, work });
    ReportResult result = ReportResult::success();
    result.exportFile = target.path;
    result.exportPassedOver = target.passedOver;
    result.exportOtherOwner = target.otherOwner;
    return result;
}

/**
 * Gives the files of a batch their names, all of them or none. The files reach the disk before any
 * takes its name, so that a machine stopped at any point leaves each file whole, new or as it was;
 * then each takes its name in one step (see OwnedFiles::place: a name is looked at again as it is
 * taken, and a file made meanwhile is passed over); then the folders, once each, keep the new names.
 * When one file cannot take its name, those that took theirs give them back.
 */
ReportResult placeBatch(const QList<AsideFile> &written, bool failed)
{
    const auto discard = [&] {
        for (const AsideFile &file : written)
            QFile::remove(file.aside);
    };
    if (failed) {
        discard();
        return ReportResult::failure(QString());
    }
    QStringList folders;
    for (const AsideFile &file : written) {
        const QString folder = QFileInfo(file.asked).absolutePath();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    for (const QString &folder : std::as_const(folders)) {
        if (const std::optional<QString> failure = syncFolder(folder, true)) {
            discard();
            return ReportResult::failure(folderFailure(folder, *failure));
        }
    }
    ReportResult result = ReportResult::success();
    QList<OwnedFiles::Placed> placed;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const AsideFile &file = written.at(i);
        // The names the other files of the batch took or take are not this one's.
        QList<AsideFile> others = written;
        for (qsizetype j = 0; j < placed.size(); ++j)
            others[j].planned = placed.at(j).path;
        others.removeAt(i);
        const OwnedFiles::Placed took = ExportFiles::place(
            file.aside, file.asked, file.owner, namesIn(others, QFileInfo(file.asked).absolutePath()));
        if (took.error != 0) {
            for (qsizetype j = placed.size() - 1; j >= 0; --j)
                OwnedFiles::withdraw(placed.at(j));
            // What lies aside now is this batch's, or what another program's replace of a name
            // took away (see OwnedFiles::place): either goes.
            discard();
            if (took.error == OwnedFiles::ReplacedMeanwhile) {
                return ReportResult::failure(takenMeanwhileText(took.path, QStringLiteral("questa stampa"))
                    + QStringLiteral(": controllare quel file e ripetere la stampa"));
            }
            // The file is whole aside: what failed is its taking the name, over this project's
            // earlier export or a free name.
            const bool replacing = ExportFiles::claim(took.path, file.owner) == OwnedFiles::Claim::Own;
            return ReportResult::failure(
                QStringLiteral("impossibile %1 il file %2: %3")
                    .arg(replacing ? QStringLiteral("sostituire") : QStringLiteral("creare"), took.path,
                        systemFailureText(took.error)));
        }
        placed.append(took);
        result.placed.append({ file.planned, took.path, took.passedOver, took.otherOwner });
        diskStepDone(ReportEngine::DiskStep::Renamed, took.path);
    }
    // This project's earlier exports that the new ones replaced lie aside now.
    for (const OwnedFiles::Placed &took : std::as_const(placed)) {
        if (!took.displaced.isEmpty())
            QFile::remove(took.displaced);
    }
    // The files have their names: a folder that does not keep them on the disk is told, not undone.
    QStringList failures;
    for (const QString &folder : std::as_const(folders)) {
        if (const std::optional<QString> failure = syncFolder(folder, false))
            failures.append(QStringLiteral("la directory %1 non ha potuto registrare sul disco i nomi dei "
                                           "file nuovi: %2")
                                .arg(QDir::toNativeSeparators(folder), *failure));
    }
    result.unsynced = failures.join(QStringLiteral("; "));
    return result;
}

ReportResult print(const ReportContent &content)
{
    QPrinter printer(QPrinter::HighResolution);
    ReportEngine::setUpPrinter(printer, content);
    if (!ReportPainter(content).print(printer))
        return ReportResult::failure(QStringLiteral("la stampante non è disponibile"));
    return ReportResult::success();
}

} // namespace

ReportContent ReportEngine::prepare(const ReportProperties &report)
{
    return ReportContent::build(ReportDefinition::load(report.ReportFileName), report);
}

ReportEngine::ReportEngine() = default;

ReportEngine::~ReportEngine()
{
    if (m_batch) {
        m_batch->nested = 0;
        finishBatch();
    }
}

void ReportEngine::startBatch()
{
    if (m_batch)
        ++m_batch->nested;
    else
        m_batch = std::make_unique<Batch>();
}

void ReportEngine::setFolderSync(FolderSync sync)
{
    folderSync() = std::move(sync);
}

void ReportEngine::setDiskStepWatcher(DiskStepWatcher watcher)
{
    diskStepWatcher() = std::move(watcher);
}

ReportResult ReportEngine::finishBatch()
{
    if (!m_batch)
        return ReportResult::success();
    if (m_batch->nested > 0) {
        --m_batch->nested;
        return ReportResult::success();
    }
    const std::unique_ptr<Batch> batch = std::move(m_batch);
    if (batch->written.isEmpty())
        return batch->failed ? ReportResult::failure(QString()) : ReportResult::success();
    return placeBatch(batch->written, batch->failed);
}

ReportResult ReportEngine::run(const ReportProperties &report)
{
    ReportContent content;
    try {
        content = m_batch ? m_batch->prepare(report) : prepare(report);
    } catch (const ReportError &error) {
        if (m_batch && report.Destination == ReportDestination::File)
            m_batch->failed = true;
        return ReportResult::failure(error.message());
    }
    switch (report.Destination) {
    case ReportDestination::Window: {
        // Opened from a modal window (the terraces), the preview belongs to it: it comes in front of it
        // and takes the keyboard and the mouse, which the modal window would otherwise keep to itself.
        ReportPreview *preview = ReportPreview::create(
            std::move(content), report.previewTitle, QApplication::activeModalWidget());
        preview->show();
        preview->raise();
        preview->activateWindow();
        return ReportResult::success();
    }
    case ReportDestination::Printer:
        return print(content);
    case ReportDestination::File: {
        if (m_batch) {
            const ReportResult result = exportFile(content, report, m_batch->written);
            if (!result.ok)
                m_batch->failed = true;
            return result;
        }
        // Alone, an export is a batch of one file.
        QList<AsideFile> single;
        ReportResult result = exportFile(content, report, single);
        if (!result.ok)
            return result;
        const ReportResult placed = placeBatch(single, false);
        if (placed.placed.isEmpty())
            return placed;
        result.ok = placed.ok;
        result.message = placed.message;
        result.unsynced = placed.unsynced;
        result.exportFile = placed.placed.first().file;
        result.exportPassedOver = placed.placed.first().passedOver;
        result.exportOtherOwner = placed.placed.first().otherOwner;
        return result;
    }
    default:
        return ReportResult::failure(
            QStringLiteral("destinazione di stampa non valida: %1").arg(report.Destination));
    }
}

void ReportEngine::setPrinterSetup(PrinterSetup setup)
{
    printerSetup() = std::move(setup);
}

void ReportEngine::setUpPrinter(QPrinter &printer)
{
    PrinterSettings::program().applyTo(printer);
    if (printerSetup())
        printerSetup()(printer);
}

void ReportEngine::setUpPrinter(QPrinter &printer, const ReportContent &content)
{
    setUpPrinter(printer);
    if (content.orientation)
        printer.setPageOrientation(*content.orientation);
}

} // namespace zav::platform
