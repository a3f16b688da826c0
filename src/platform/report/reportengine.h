#pragma once

#include "platform/report/reportcontent.h"
#include "platform/report/reportcontrol.h"

#include <functional>
#include <memory>

class QPrinter;

namespace zav::platform {

/**
 * @brief The report engine: runs a report control's report to its destination.
 *
 * It loads the definition named by `ReportFileName`, reads each of its tables from the database of
 * its slot, keeps the rows the selection formula selects in the order of the sort fields, and
 * then opens a modeless preview window titled with the control's preview title, prints on the
 * program's printer, or writes the export file. Every failure comes back as a ReportResult with
 * its reason; nothing is shown by the engine itself but the preview.
 */
class ReportEngine : public ReportRunner
{
public:
    ReportEngine();
    ~ReportEngine() override;
    ReportEngine(const ReportEngine &) = delete;
    ReportEngine &operator=(const ReportEngine &) = delete;

    ReportResult run(const ReportProperties &report) override;
    /** Within a batch each definition is loaded once and each archive opened once, and the exports
     * are written aside without a sync of their own: the batch's end syncs them all at once and
     * gives them their names, all of them or none. An export outside a batch is a batch of its own. */
    void startBatch() override;
    /** The exports of the batch synced to the disk and where each went, or what failed. */
    ReportResult finishBatch() override;

    /** @brief The definition and the rows of a report; ReportError when they cannot be read. */
    static ReportContent prepare(const ReportProperties &report);

    /** @brief Sets up each printer a run prints on or previews with: the program's printer
     * settings, then the set-up installed here, if any (tests send the output to a PDF file). */
    using PrinterSetup = std::function<void(QPrinter &)>;
    static void setPrinterSetup(PrinterSetup setup);
    /** @brief The set-up in force. */
    static void setUpPrinter(QPrinter &printer);
    /** @brief The set-up in force, then the orientation the report fixes, if it fixes one. */
    static void setUpPrinter(QPrinter &printer, const ReportContent &content);

    /** @brief The steps by which a batch brings its exports to the disk, in the order they must come:
     * each file about to be written aside (told with the file it is to become), then at the batch's
     * end the file systems synced, the files renamed, the folders synced. */
    enum class DiskStep { Writing, FileSystemSynced, Renamed, FolderSynced };
    /** @brief Told of each step once it is done, with the folder or file it concerns (tests watch the
     * order through it); none by default. */
    using DiskStepWatcher = std::function<void(DiskStep, const QString &)>;
    static void setDiskStepWatcher(DiskStepWatcher watcher);
    /** @brief Replaces how a folder is synced (tests make it fail as a disk error would): given the
     * open folder and whether its whole file system is synced first, the system's error or 0; an
     * empty function restores the real sync. */
    using FolderSync = std::function<int(int folder, bool fileSystem)>;
    static void setFolderSync(FolderSync sync);

private:
    struct Batch;
    std::unique_ptr<Batch> m_batch;
};

} // namespace zav::platform
