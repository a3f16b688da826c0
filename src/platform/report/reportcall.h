#pragma once

#include "platform/messagelines.h"
#include "platform/report/reportcontrol.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zav::platform {

/**
 * @brief The exports of one print command, told together in one message when the command ends
 * rather than in a box for each file. A file named apart because the name asked for is another
 * project's export says so above the list.
 *
 * The exports of a command are one batch (see ReportBatch): they take their names all together
 * when the command ends, or none of them does when one could not be written. The message says
 * which: the files written, or that no file was written or changed and which files could not be
 * written and why.
 */
class ExportSummary
{
public:
    /**
     * @brief A file written, by its name in the export folder. When it was named apart because the
     * file of the name asked for is not this project's export, `passedOver` is that file's name and
     * `otherOwner` the project archive it records (empty when it records none).
     */
    void add(const QString &writtenName, const QString &passedOver = QString(),
        const QString &otherOwner = QString());
    /** @brief A file not created, by the name asked for, and why (in the run's words); `cause` is
     * why without naming the file, when `why` names it (see ReportResult::cause). */
    void addFailure(const QString &name, const QString &why, const QString &cause = QString());
    /**
     * @brief The end of the command's batch (ReportBatch::finish): each file under the name it took
     * (a file made meanwhile under the name it was to take passes it to another), or none written
     * when the batch's files did not take their names.
     */
    void settle(const ReportResult &finished);
    bool isEmpty() const { return m_files.isEmpty() && m_failures.isEmpty() && m_notPlaced.isEmpty(); }
    /**
     * @brief The message: one file, "Il file è stato chiamato: NAME ed è stato inserito nella
     * directory FOLDER"; several, their count, the folder and their names, one a line (the first
     * ones, then how many more). The files named apart are told first. When a file of a command of
     * several was not created: that no file was written or changed, then the files that could not be
     * written, those that failed for one reason named together, and why. Empty when nothing was
     * exported.
     */
    QString text() const;
    /** @brief Shows the message when there is one: "Esportazione RTF" with the information icon, or
     * "!!! Attenzione !!!" with the critical icon when the files were not written. */
    void tell() const;

private:
    friend class ReportCall;
    /** The message without what is said of a folder that did not keep the names. */
    QString writtenOrNotText() const;

    struct File
    {
        QString written;
        QString passedOver;
        QString otherOwner;
    };
    QList<File> m_files;
    struct Failure
    {
        QString name;
        QString why;
        QString cause; ///< why, without naming the file (empty: `why` does not name it)
    };
    QList<Failure> m_failures;
    /** Why the files written did not take their names, when that failed (empty: it did not). */
    QString m_notPlaced;
    /** The files took their names but a folder did not keep them on the disk: why (empty: it did). */
    QString m_unsynced;
};

/**
 * @brief The fixed sequence by which a form hands a report to its report control: the destination
 * step, once per print command, and the report step, once per report.
 */
class ReportCall
{
public:
    /** @brief The export flag's value while the file destination is in force. */
    static inline const QString ExportOn = QStringLiteral("ON");
    static inline const QString ExportOff = QStringLiteral("OFF");

    /**
     * @brief The destination step: the three options are read in this order, the slots cleared
     * before each. "Video": window, flag "OFF". "Stampante": the message to switch the printer on,
     * then printer, flag "OFF". "File RTF": file with the form's export type, flag "ON". With no
     * option set the destination and the flag stay as they were.
     */
    static void destinationStep(
        ReportControl &control, bool video, bool printer, bool file, int exportType, QString &exportFlag);

    /** @brief What one report of a form sets on the control. */
    struct Report
    {
        QString fileName; ///< the definition's name in "STAMPE" ("MIL_GLOB.GST")
        QList<int> dataSlots; ///< slots set to the database, in this order
        QString database; ///< full path of the database put into the slots
        QString formula; ///< selection formula; empty selects every row
        QStringList sortFields; ///< "+{TABLE.FIELD}" each; none leaves the control's as they are
        QString exportName; ///< export file name, without folder (in "ARCHIVI")
        bool announce = false; ///< tell the user the export file's name once it is written
        /** Where a written export is listed, announced or not, to be told with the others at the
         * end of the command; without one an announced export is told in a box of its own. */
        ExportSummary *summary = nullptr;
    };

    /**
     * @brief The report step: when the flag is "ON" the export file (program folder, "ARCHIVI",
     * the report's export name) becomes `PrintFileName`; then the slots, the sort fields, the
     * formula and the definition's path are set and the report runs.
     *
     * A run that fails is reported ("!!! Attenzione !!!") and nothing is announced, but an export
     * that fails with a summary joins the summary, to be told with the others when the command
     * ends; an export that succeeds joins the report's summary when it has one; otherwise it is
     * announced afterwards when the report asks for it, or when it was named apart because the file
     * asked for is another project's export, or one that records no project. Returns whether the
     * run succeeded.
     */
    static bool reportStep(ReportControl &control, const QString &exportFlag, const Report &report);

    /**
     * @brief What to tell of an export named apart because the file `passedOver` (a name in the
     * export folder) is not this project's export: another project's, whose archive `otherOwner`
     * is, or one that records no project (empty `otherOwner`). Empty text when none was passed over.
     */
    static QString namedApartText(const QString &passedOver, const QString &otherOwner);

    /** @brief The folder of the export files: the program folder's "ARCHIVI". */
    static QString exportFolder();
    /** @brief The full path of a report definition of the program folder's "STAMPE". */
    static QString definitionPath(const QString &fileName);

    /**
     * @brief A text made safe for a file name: composed, every character that a file name cannot
     * hold on Windows or Linux (separators, ":*?\"<>|", control characters) and every one a typed
     * name may not hold (shownNameForm(): a blank but the space, an invisible or unassigned
     * character, an accent on no letter) becomes "_".
     */
    static QString safeFileName(const QString &text);
    /**
     * @brief The prefix of a project's export files: the first three characters of its name as
     * the user sees them (a letter with its accents, a character outside the basic plane, never
     * half of one), made safe for a file name.
     */
    static QString exportPrefix(const QString &projectName);
};

} // namespace zav::platform
