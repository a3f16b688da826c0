#pragma once

#include "platform/ownedfiles.h"
#include "shell/project/jetfolderscan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zav::shell::jetfolder {

/** @brief How a file of the folder ended. */
enum class Outcome {
    Pending, ///< not reached yet
    Converted, ///< brought into this program's format
    AlreadyInZav, ///< already an archive of this program, or converted by an earlier run: left as it is
    Refused, ///< not converted: `note` says why
};

/** @brief One line of the final list: a file of the folder and how it ended. */
struct FileResult
{
    FolderFile file;
    Outcome outcome = Outcome::Pending;
    /** Where a converted file went and where its original stays, or why it was not converted. */
    QString note {};
};

/** @brief An archive of this program that converting a file of the folder would replace. */
struct Replacement
{
    QString source; ///< the file of the folder
    QString target; ///< the archive of this program
};

/**
 * @brief Brings the archives of the Windows version found in a folder into this program: each
 * project with its terrace archive where it lies (its report stays beside it), each expense
 * archive into the program's "ARCHIVI", the user data and the start-up password into the program
 * folder. The originals stay as they were.
 *
 * The work is a list of steps, one per project, expense archive, user data or settings file; each
 * step converts whole or leaves nothing, so a stop between steps keeps every step finished. A file
 * already converted by an earlier run (its kept original equal to the file) is left as it is; an
 * archive of this program that a conversion would replace is replaced only when the caller says so.
 */
class FolderImport
{
public:
    /** @brief Scans the folder; nothing is written. */
    explicit FolderImport(const QString &folder);

    const QString &folder() const { return m_folder; }
    /** @brief Every file found, with its outcome so far, in the order of the scan. */
    const QList<FileResult> &results() const { return m_results; }
    /** @brief Whether the folder holds any file of the Windows version's. */
    bool isEmpty() const { return m_results.isEmpty(); }

    /** @brief The archives of this program the steps would replace. */
    QList<Replacement> replacements() const;
    /** @brief Whether the archives of replacements() are replaced (false: those files are left). */
    void setReplace(bool replace);

    /** @brief The number of steps, and how many have run. */
    int stepCount() const { return int(m_steps.size()); }
    int stepsDone() const { return m_next; }
    /** @brief The name of the next step's file, as the list shows it; empty when none is left. */
    QString nextName() const;

    /**
     * @brief Runs the next step; false when none was left. `going` is told where the conversion
     * has got to, now and then: when it answers false the step leaves nothing and its files are
     * listed as stopped.
     */
    bool runNext(const jetimport::ProgressReport &going = {});
    /** @brief Ends the run: every step not run is listed as stopped. */
    void stop();

private:
    struct Step
    {
        int file = -1; ///< the project, expense archive, user data or settings file
        QString target; ///< where its conversion goes
        /** The archive of this program found at the target when the run was planned. */
        std::optional<platform::OwnedFiles::Identity> found {};
        /** The file is converted where it lies, in a folder of the program, its original kept aside. */
        bool inPlace = false;
    };
    using Report = jetimport::ProgressReport;

    void plan();
    void settle(int index, Outcome outcome, const QString &note);
    /** Settles the step's file and the files that go with it (a project's terrace archive and report). */
    void settleStep(const Step &step, Outcome outcome, const QString &note);
    void planProject(int index);
    void planCompanions(int project);
    void settleCompanion(int index);
    /** Brings the file over where it lies, with a project's terrace archive. */
    void runInPlace(const Step &step, const Report &going);
    /** Converts the file into its place in the program's folders. */
    void runFile(const Step &step, const Report &going);
    /** Why the step's target cannot be written now; empty when it can. */
    QString targetProblem(const Step &step) const;

    QString m_folder;
    QList<FileResult> m_results;
    QList<Step> m_steps;
    int m_next = 0;
    bool m_replace = false;
};

/** @brief The outcome as the list shows it ("Convertito", "Già in Zav", "Non convertito"). */
QString outcomeText(Outcome outcome);

} // namespace zav::shell::jetfolder
