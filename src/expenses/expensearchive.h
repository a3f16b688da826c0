#pragma once

#include "platform/db.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/**
 * @brief The expense archive: one project's apportionment in a file "NAME.TSP" of the program
 * folder's "ARCHIVI", made from the template "rip_spese2.mdb".
 */
namespace zav::platform {
class ArchiveFile;
}

namespace zav::expenses {

/** @brief File name of the template in the program folder. */
inline constexpr QLatin1String TemplateFile("rip_spese2.mdb");
/** @brief Extension of an expense archive. */
inline constexpr QLatin1String ArchiveExtension(".TSP");

// Tables of the expense archive.
inline constexpr QLatin1String TAB_GENERALE("TAB_GENERALE"); ///< one row per unit
inline constexpr QLatin1String TAB_SPESE1("TAB_SPESE1"); ///< building amounts
inline constexpr QLatin1String TAB_SPESE2("TAB_SPESE2"); ///< stair amounts
inline constexpr QLatin1String TAB_SPESE3("TAB_SPESE3"); ///< general, heating and porter's lodge amounts
inline constexpr QLatin1String TAB_SPESE4("TAB_SPESE4"); ///< lift amounts per stair
/** @brief The table naming, in its field `ARCHIVIO`, the project archive the archive was made for. */
inline constexpr QLatin1String PROGETTO("PROGETTO");

/**
 * @brief Creating, finding and emptying expense archives. Operations take their databases and
 * throw platform::DbError; they show nothing, the form tells the user.
 */
class ExpenseArchive
{
public:
    /** @brief The five tables, in the order the form binds them: TAB_GENERALE, TAB_SPESE1 to 4. */
    static QStringList tables();

    /** @brief The program folder's "ARCHIVI", found without regard to case. */
    static QString archivesFolder();
    /** @brief The longest name of an expense table, in characters: a project's longest name. */
    static constexpr int MaxNameLength = 60;
    /**
     * @brief Why a typed name cannot become an archive's file name, or empty text when it can.
     * The name is looked at composed (engine::composedName) and follows the rule of every typed
     * name (engine::typedNameProblem): at most MaxNameLength characters, no control or format
     * character, no blank but the space, no accent on no letter; and it is a plain file name: no
     * leading ".", no "/", "\", ".." or ":", and short enough in bytes, as pathFor() names it, for
     * the archive built aside. Nor may it look like the name of an archive in "ARCHIVI" without
     * being it (engine::lookAlikeOf: "VIA  ROMA" beside VIA ROMA.TSP).
     */
    static QString nameProblem(const QString &typed);
    /** @brief "ARCHIVI/NAME.TSP", the name upper-cased and composed, never the folder's path. */
    static QString pathFor(const QString &name);
    /** @brief Whose an archive is, seen from one project. */
    enum class Claim {
        Own, ///< made for this project
        Free, ///< made before archives named their project, or for a project that is gone
        Other, ///< made for another project that still exists
    };
    /** @brief An archive's claim, and the project archive it names (empty when none). */
    struct Ownership
    {
        Claim claim = Claim::Free;
        QString owner;
        /** Another connection holds the archive for writing beyond the usual wait: nothing read. */
        bool inUse = false;
    };
    /**
     * @brief Whose the archive at `path` is, seen from the project whose archive is
     * `projectArchive`: the project its `PROGETTO` table names, compared as files (so the case of
     * a name or the folder of a project tells two projects apart).
     */
    static Ownership ownership(const QString &path, const QString &projectArchive);
    /** @brief Writes the project archive into the archive's `PROGETTO` table (made when missing). */
    static void setOwner(platform::Database &archive, const QString &projectArchive);

    /** @brief The archive of a project as found in "ARCHIVI". */
    struct Found
    {
        QString path; ///< the archive; empty when there is none the project may open
        Claim claim = Claim::Free; ///< whose it is
        /** When the archive named after the project is another project's: that project's archive. */
        QString otherOwner;
        /** Another connection holds the archive at `path` beyond the usual wait: nothing read. */
        bool inUse = false;
        /** What bears the project's archive name and is no expense archive (empty: none). */
        QString notAnArchive {};
        /** Why `notAnArchive` is none, in Italian ("è un collegamento a …"). */
        QString notAnArchiveWhy {};
        /** `notAnArchive` is this project's own archive, reached by another name too (a hard link). */
        bool ownHardLinked = false;
    };
    /**
     * @brief The archive of a project: the file of "ARCHIVI" named after the project with ".TSP",
     * found without regard to case (the upper-cased name first), when it is this project's or no
     * project's; else an archive of another name made for this project (one named apart).
     * Another project's archive is never given: its owner is. Nor is what is no expense archive,
     * looked at without writing and never through a link (a link, whatever it points to, a folder,
     * a file that is no database, a database of no project's without the five tables): the first
     * that bears the project's name is told in Found::notAnArchive. An archive held by another
     * connection ends the search at once, after the one usual wait (Found::inUse).
     */
    static Found findForProject(const QString &projectName, const QString &projectArchive);
    /**
     * @brief Where "Crea Tabella" under `name` writes: the file of "ARCHIVI" of that name in
     * whatever case (so that no second file of the name is made), else "ARCHIVI/NAME.TSP". No path,
     * and the owner, when a file of that name is another project's archive: it is never replaced.
     * DbError PermissionDenied ("database is locked") when such a file is held by another
     * connection beyond the usual wait, so that the caller answers at once; DbError PathFileAccess,
     * saying what it is (notReplacedText()), when such a file is no expense table it may replace:
     * a file of the user's, a link, a folder, a database without the expense tables, or one of no
     * project's that lacks any of the five (the test the form makes before taking one over). It
     * is never replaced. This project's own archive is replaced while it holds one table at least.
     */
    static Found targetFor(const QString &name, const QString &projectArchive);
    /**
     * @brief Why "Crea Tabella" leaves the file at `path` as it is: the archive of the project of
     * `owner`, or, with no owner, a file that is no expense table, `why` saying what it is ("è
     * una cartella", "mancano le tabelle …"; none when unknown).
     */
    static QString notReplacedText(const QString &path, const QString &owner, const QString &why = {});

    /**
     * @brief Replaces the file at a path with a fresh copy of the template, as one step: a failure
     * leaves the file that was there. DbError DatabaseNotFound without the template, PathFileAccess
     * when the copy cannot be written.
     */
    static void copyTemplate(const QString &path);

    /** @brief What filling a new archive did. */
    struct FillOutcome
    {
        int units = 0; ///< unit rows appended
        /** The notice of the building and stair rows ("Non sono ancora state inserite palazzine"), if any. */
        std::optional<QString> notice;
        /** Steps that failed and were skipped, each said in Italian. */
        QStringList failures;
    };

    /**
     * @brief Fills a fresh archive from the project, in one transaction: one unit row per unit of
     * the project (by building, stair, unit number, owner), their six thousandths, then the
     * building and stair rows. A step that fails is skipped and told in the outcome; the others
     * are kept. DbError, with nothing kept, when the transaction cannot be opened or committed
     * or a step fails to write (a full disk, a disk error, an archive read-only or in use).
     */
    static FillOutcome fill(platform::Database &archive, platform::Database &project);
    /**
     * @brief "Crea Tabella": builds the archive aside (a copy of the template beside `path`,
     * filled from the project, named as the project's) and puts it at `path` only when it is
     * whole, replacing the file there. A failure leaves the file that was there as it was: no
     * template, a copy that cannot be written, a disk that fills up while filling. An archive at
     * `path` that another connection holds is left as it is (DbError PermissionDenied, "database
     * is locked"). The name is looked at again as the archive takes it: a file made under it
     * meanwhile, or one that is no longer an expense table targetFor() replaces, stays as it is
     * (DbError PathFileAccess, notReplacedText()), and an earlier archive is replaced only while
     * it is the very file found (see platform::OwnedFiles::replaceChecked). The archive is built
     * in a work folder of the run's own in the folder of `path` (a hidden ".zav-spese-…" held by
     * a lock that ends with the run); what stopped runs left there is removed first
     * (removeStoppedRuns()).
     */
    static FillOutcome create(const QString &path, const QString &projectArchive);
    /**
     * @brief Removes from "ARCHIVI" what "Crea Tabella" runs that were stopped (killed, a power
     * cut) left: their work folders, recognised by their name and their lock, which no living
     * run holds. The work of a run still going, here or in another instance, is left alone.
     */
    static void removeStoppedRuns();

    /**
     * @brief Appends one unit row per unit of the project: owner, building as text, stair, floor
     * code, unit number and description. Returns the number of rows.
     */
    static int appendUnits(platform::Database &archive, platform::Database &project);
    /**
     * @brief The building rows, then for each building its stair rows ("Nessuna" and one per stair)
     * in both stair tables. The buildings are those of the building composition in number order
     * (1 to the project's building count while none is composed yet); each building's stairs are
     * looked up by its number, as engine::archive::stairEntries reads them. Ends with a notice when
     * no building is composed yet, or at the first building without a count of stairs (the
     * buildings before it keep their rows).
     */
    static std::optional<QString> fillBuildingsAndStairs(
        platform::Database &archive, platform::Database &project);

    /** @brief Deletes every row of the five tables (the template's three amount rows too), in one
     * transaction. */
    static void empty(platform::Database &archive);
    /** @brief The tables among the five that an archive lacks. */
    static QStringList missingTables(platform::Database &archive);
    /**
     * @brief The fields the program reads or writes that the archive's tables lack (a missing
     * table is left to missingTables()), one sentence each: "nella tabella TAB_SPESE2 manca il
     * campo importo". Names are compared without regard to case.
     */
    static QStringList missingFields(platform::Database &archive);
    /**
     * @brief Which expense table of a database, as a look at it read it (see platform::ArchiveFile),
     * has none of the fields of an expense table, said for a message ("nella tabella … non c'è
     * nessuno dei campi …"); empty when each has one at least.
     */
    static QString foreignTable(const platform::ArchiveFile &file);

    /** @brief What became of an archive of the Windows version offered to be brought over. */
    enum class WindowsOffer {
        NotWindows, ///< the file is no archive of the Windows version
        Converted, ///< brought into this program's format: an expense archive of no project's now
        NotConverted, ///< refused, answered No or failed (said): the file is as it was
    };
    /**
     * @brief Brings the file at `path` into this program's format when it is an archive of the
     * Windows version, after asking (`note` ends the question). Installed by the program, which
     * holds the conversion.
     */
    using WindowsArchiveOffer = std::function<WindowsOffer(const QString &path, const QString &note)>;
    /** @brief Installs the offer; an empty function removes it. */
    static void setWindowsArchiveOffer(WindowsArchiveOffer offer);
    /**
     * @brief Offers each file of "ARCHIVI" named `name` with ".TSP", in whatever case, in turn: the
     * first that is an archive of the Windows version ends it with what became of it. NotWindows
     * when there is none, or no offer is installed. `offered`, when given, receives the file offered.
     */
    static WindowsOffer offerWindowsArchive(
        const QString &name, const QString &note = {}, QString *offered = nullptr);

    /** @brief The unit query of the project: every unit by building, stair, unit number and owner. */
    static platform::TableQuery unitQuery();
};

} // namespace zav::expenses
