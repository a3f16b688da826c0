#pragma once

#include <QString>
#include <QStringList>

namespace zav::platform {

/**
 * @brief What stands at the path of an archive the program keeps beside others' files (a
 * project's terrace or expense archive), found before anything is written into it.
 *
 * It is looked at without writing, of it or beside it, and never through a link at its own name:
 * such a link is reported as a link, whatever it points to, and so is a file of more than one name
 * (a hard link), while links among the folders above it are the user's layout and are followed; a
 * file is opened only when it is a file of its own, of one name, that begins as a SQLite database
 * does. A database whose last write was stopped (its journal beside it) is recovered (the journal
 * rolled back) only when it records the project named as its owner; any other is not read, and is
 * reported as such. A database kept with a write-ahead log is read as its file stands, without
 * SQLite's files beside it made, and not at all while its log holds changes.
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

    /** @brief Looks at the path; a stopped write is recovered only for the project of
     * `projectArchive` (none when empty). */
    static ArchiveFile inspect(const QString &path, const QString &projectArchive = QString());

    Kind kind() const { return m_kind; }
    /** @brief Why it is no database (Other, InUse), in Italian ("è un collegamento a …"). */
    const QString &problem() const { return m_problem; }
    /** @brief The tables of a database. */
    const QStringList &tables() const { return m_tables; }
    /** @brief The fields of a table of the database, in their order (none for a table it lacks). */
    QStringList fields(const QString &table) const;
    /** @brief The project archive the database records as its owner (empty: none, or not read);
     * read also of a database that is not used (a hard link, a stopped write beside it). */
    const QString &owner() const { return m_owner; }
    /** @brief Whether it is a file of more than one name (a hard link), which is not used as it is. */
    bool isHardLinked() const { return m_hardLinked; }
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
    QList<QStringList> m_fields; ///< of each table, in the order of m_tables
    QString m_owner;
    bool m_hardLinked = false;
};

} // namespace zav::platform
