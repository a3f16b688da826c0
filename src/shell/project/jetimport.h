// The archives of the Windows version (Access/Jet databases) brought into this program's own format.
#pragma once

#include "platform/jetfile.h"

#include <QLatin1String>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

/**
 * @brief Converts one archive of the Windows version (the project archive NAME.CDB, its terrace
 * archive NAME.TER, an expense archive NAME.TSP, all Access/Jet databases) into an archive of
 * this program, read through platform::JetFile.
 *
 * The archive made holds every table of the Jet file, every field in its order and every row in
 * stored order. A table or field that the template of its kind has (the program folder's
 * "ARCH_MIL.CLO", "TERRAZZE.CLO", "rip_spese2.mdb", "UTENTE.MDB", "vga.drv") takes the template's
 * field kind; any other (user thousandths tables, fields of the user's own) is declared after the
 * Jet field's kind. The user data and the settings are their own templates: converted where the
 * program keeps them, at start-up, the program folder holds no database of this program to read
 * their fields from, and every field is declared after its Jet kind (text as plain text, as those
 * databases declare it).
 * Values as this program keeps them: text and memo as text; whole numbers as whole numbers;
 * single and double as numbers, or, in a field the template holds numbers as text in, as text
 * with the decimal comma (the form the Windows version wrote them in); currency exactly, by the
 * money rule of the expense archive (four decimals); yes/no as 1 or 0; date and time as ISO text;
 * binary as a blob; an empty field stays empty. The template's indexes are made, and a project
 * archive is then upgraded to the current format (upgradeArchive) and checked against it.
 *
 * The Jet file is only read. The archive is written in one transaction with prepared statements,
 * the rows streamed one at a time; a stop, a full disk or a value that cannot be stored leaves no
 * archive at all.
 */
namespace zav::shell::jetimport {

/** @brief Which archive of the Windows version a Jet file is. */
enum class ArchiveKind {
    Project, ///< NAME.CDB, template "ARCH_MIL.CLO"
    Terraces, ///< NAME.TER, template "TERRAZZE.CLO"
    Expenses, ///< NAME.TSP, template "rip_spese2.mdb"
    UserData, ///< "UTENTE.MDB", the user's firm data (table DATI), template "UTENTE.MDB"
    Settings, ///< "vga.drv", the start-up password (table GEPA), template "vga.drv"
};

/** @brief The kind an archive's file name says by its extension (".CDB", ".TER", ".TSP", in any
 * case); none for any other name. */
std::optional<ArchiveKind> kindOfFile(const QString &fileName);

/**
 * @brief The folder, beside a converted archive, where its original is kept untouched. No command
 * takes what lies there for a project: the originals keep their names with ".mdb" after them
 * (originalName()), which no list of archives shows.
 */
inline constexpr QLatin1String OriginalsFolder("Originali Windows");

/** @brief The name an original is kept under in OriginalsFolder: "VIA ROMA.CDB" gives
 * "VIA ROMA.CDB.mdb". */
QString originalName(const QString &fileName);

/** @brief The folder OriginalsFolder beside the archive at `archive`. */
QString originalsFolderOf(const QString &archive);

/** @brief The n-th name (from 1) the original of `archive` may be kept under in its originals
 * folder: originalName(), then its numbered names. */
QString keptPath(const QString &archive, int n);

/** @brief Where the original of `archive` will be kept: the first of keptPath()'s names where
 * nothing, not even a link, is. */
QString keptPath(const QString &archive);

/** @brief How an original is kept beside the archive converted from it. */
enum class Keeping {
    /**
     * A second name of the very file, or a copy byte for byte where the disk has no second names:
     * for an original whose converted archive takes its place, so that what is kept is the very
     * file the user had, untouched, and takes no room twice.
     */
    SecondName,
    /**
     * A copy byte for byte: for an original that stays where it is (a folder copied from the
     * Windows PC), so that a later change to it there cannot change what is kept, by which a later
     * run knows what it converted.
     */
    Copy,
};

/**
 * @brief Keeps the original at `original` in the originals folder beside `archive` (made when
 * missing), under the first free name of keptPath(archive, n), never replacing anything: 0 with
 * `kept` set, or the system's error (ENOTDIR when the originals folder cannot be one); nothing of
 * a failed copy is left.
 */
int keepOriginal(const QString &original, const QString &archive, Keeping keeping, QString &kept);

/** @brief Copies a file to a name where nothing is, byte for byte and onto the disk, never
 * replacing, never through a link at the source: 0, EEXIST when the name is taken, or the system's
 * error (the half copy removed). */
int copyToFreeName(const QString &source, const QString &target);

/** @brief Where a conversion has got to, told to its caller (a progress window, a stop button). */
struct Progress
{
    QString table; ///< the table being read
    int tableIndex = 0; ///< its place among the tables, from 0
    int tableCount = 0; ///< the tables of the file
    qint64 rows = 0; ///< rows of this table written so far
};

/** @brief Told where a conversion has got to, now and then; returning false stops it. */
using ProgressReport = std::function<bool(const Progress &)>;

/** @brief How a conversion ended. */
struct Outcome
{
    enum class Status {
        Converted, ///< the archive was made whole
        Refused, ///< the file is no archive of the Windows version that can be read (see `problem`)
        Stopped, ///< the caller stopped it: nothing was kept
        Failed, ///< the archive could not be written (a full disk, a value that cannot be stored)
    };
    Status status = Status::Failed;
    /** @brief What the Jet layer found wrong with the file (Refused); None when it is a readable
     * Jet database that holds no archive of the kind, or departs from its format. */
    platform::JetProblem problem = platform::JetProblem::None;
    /** @brief Why, in Italian, naming the file and what it is; empty when converted. */
    QString text;

    bool converted() const { return status == Status::Converted; }
};

/**
 * @brief Why the file at `path` is refused, in Italian, naming it and saying what it is and what
 * to do: for every problem but None.
 */
QString refusalText(const QString &path, platform::JetProblem problem);

/**
 * @brief What the Jet file at `jetPath` is, read without writing anything: Converted when it is a
 * readable Jet database holding an archive of `kind` (one table of its format at least), otherwise
 * Refused with the reason: no Access database, a newer Access file (ACCDB), one protected by a
 * password or encrypted, a damaged one, or another program's database.
 */
Outcome check(const QString &jetPath, ArchiveKind kind);

/**
 * @brief Converts the Jet file at `jetPath` into a new archive at `built`, a path where nothing
 * is (it is never replaced): Converted when the archive there is whole, of the format of `kind`
 * and synced to the disk, ready to take a name. On any other outcome nothing is left at `built`.
 * `progress` is told of each table and of every few hundred rows, and stops the conversion by
 * returning false.
 */
Outcome convertInto(
    const QString &jetPath, ArchiveKind kind, const QString &built, const ProgressReport &progress = {});

/**
 * @brief Converts the Jet file at `jetPath` into a new archive at `target`: built aside in a work
 * folder of the run's own in the folder of `target` (".zav-windows-…"), and given the name
 * `target` only while no file has it (Failed, naming what is there, otherwise). The Jet file
 * stays as it is. For a command that brings many files over.
 */
Outcome convertFile(
    const QString &jetPath, ArchiveKind kind, const QString &target, const ProgressReport &progress = {});

/** @brief The name a conversion's work folder starts with, beside the archive it makes. */
inline constexpr QLatin1String WorkPrefix(".zav-windows-");

/** @brief The kind of a field of the template, as its declared type says. */
enum class FieldKind {
    Text, ///< text, and numbers held as text
    Integer, ///< whole numbers
    Number, ///< numbers (double, or numeric)
    YesNo, ///< yes/no, 0 or 1
    Blob, ///< binary
};

/**
 * @brief The value to store for a Jet value of kind `jet` in a field of kind `field`, as the
 * rules above say; an invalid QVariant (Null) for an empty field. A number that is not finite
 * is refused: no value.
 */
std::optional<QVariant> storedValue(const QVariant &value, platform::JetKind jet, FieldKind field);

} // namespace zav::shell::jetimport
