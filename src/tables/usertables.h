#pragma once

#include "platform/db.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zav::tables {

/**
 * @brief The user's own thousandths tables of a project archive: tables of ten fields in a fixed
 * order, each named in the list table `NEW_TAB`.
 *
 * A name becomes a table only after it is checked here (the rule of every typed name; letters,
 * digits, spaces and "_", at most 64 characters; not a table of the archive nor one of the
 * archive's own tables), and reaches SQL only as a quoted identifier. Creating makes the table and
 * its list row together; dropping removes the list row only once the table is gone.
 */
class UserTables
{
public:
    /** @brief The longest name a user table may have. */
    static constexpr int MaxNameLength = 64;

    /** @brief The ten fields of a user table, in their order. */
    static const QList<platform::FieldDef> &fields();

    /** @brief The tables every project archive has (or gets from the template) by their names. */
    static const QStringList &archiveTables();

    /** @brief Why a name cannot be given to a new table. */
    enum class Refusal {
        Empty, ///< nothing but blanks
        Invalid, ///< too long, or a character nameProblem() refuses
        Exists, ///< a table of the archive, or one of the archive's own tables, has it
        LooksLike, ///< it looks like the name of such a table (lookAlike())
    };

    /** @brief The name a typed text gives: upper-cased, without the spaces at its ends (no other
     * blank: the rule refuses those), composed (engine::composedName). */
    static QString nameOf(const QString &typed);

    /**
     * @brief Why @p name cannot name a table whatever the archive holds, as the message to show;
     * none when it can. Refused: a name longer than MaxNameLength, one the rule of every typed name
     * refuses (engine::typedNameProblem: a blank but the space, a character that shows as a blank,
     * an accent on no letter, each named by its code), and one with a character that is not a
     * letter, a digit, a space or "_".
     */
    static std::optional<QString> nameProblem(const QString &name);

    /** @brief Why @p name (already upper-cased) cannot be a new table of @p db; none when it can. */
    static std::optional<Refusal> refusal(platform::Database &db, const QString &name);

    /** @brief The table of @p db (the user's or the archive's own) whose name looks like @p name
     * without being it (engine::lookAlikeOf); none when no table's does. */
    static std::optional<QString> lookAlike(platform::Database &db, const QString &name);

    /**
     * @brief Creates the empty table @p name in the archive @p archive and lists it in `NEW_TAB`,
     * both in one transaction. Returns the refusal when the name cannot be used; DbError when the
     * archive fails (nothing is then created).
     */
    static std::optional<Refusal> create(const QString &archive, const QString &name);

    /** @brief How a drop ended. */
    enum class Dropped {
        Table, ///< the table went, and its list row with it
        ListRowOnly, ///< the table was not there any more: only its list row went
    };

    /**
     * @brief Drops the user table @p name and then deletes the list row @p listRow of `NEW_TAB`,
     * in one transaction. DbError when the table cannot be dropped (the row then stays) or the
     * name cannot be a table name.
     */
    static Dropped drop(const QString &archive, const QString &name, qint64 listRow);

    /** @brief Whether the archive lists @p name in `NEW_TAB` and holds the table. */
    static bool isListedTable(platform::Database &db, const QString &name);
};

} // namespace zav::tables
