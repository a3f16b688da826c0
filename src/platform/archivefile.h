#pragma once

#include <QString>
#include <QStringList>

namespace zav::platform {

/**
 * @brief What stands at the path of an archive the program keeps beside others' files (a
 * project's terrace or expense archive), found before anything is written into it.
 *
 * It is looked at without writing and never through a link at its own name: such a link is
 * reported as a link, whatever it points to, and so is a file of more than one name (a hard link),
 * while links among the folders above it are the user's layout and are followed; a file is opened
 * only when it is a file of its own, of one name, that begins as a SQLite database does. Only a database
 * whose last write was stopped is recovered by SQLite on the way (its journal rolled back to what was last
 * committed), as any reader of it would.
 */
class ArchiveFile
{
public:
    /** @brief What stands at the path. */
    enum class Kind {
        Missing, ///< nothing, not even a link
        Database, ///< a SQLite database in a file of its own
        Other, ///< a link, a folder, a file that is no database or cannot be read
        InUse, ///< a database another connection holds beyond the usual wait: its tables are unknown
    };

    /** @brief Looks at the path. */
    static ArchiveFile inspect(const QString &path);

    Kind kind() const { return m_kind; }
    /** @brief Why it is no database (Other, InUse), in Italian ("è un collegamento a …"). */
    const QString &problem() const { return m_problem; }
    /** @brief The tables of a database. */
    const QStringList &tables() const { return m_tables; }
    /** @brief The tables of `wanted` that the database lacks (names compared without regard to case). */
    QStringList missingTables(const QStringList &wanted) const;
    /**
     * @brief Why it is not an archive holding every table of `wanted`, in Italian ("è vuoto",
     * "manca la tabella ELENCO" …); empty when it is one.
     */
    QString problemAsArchiveOf(const QStringList &wanted) const;

private:
    ArchiveFile(Kind kind, const QString &problem, const QStringList &tables = {});

    Kind m_kind;
    QString m_problem;
    QStringList m_tables;
};

} // namespace zav::platform
