#pragma once

#include <QStringList>

namespace zav::platform {
class DataSource;
}

namespace zav::workspace {

/**
 * @brief Whether the archive still holds the rows a data source read, as far as some of their
 * fields go: the same rows (rowids) in the same order, with the same values of those fields stored
 * the same way (a number as the same number, bit for bit; text as the same text). Work that rests
 * on those fields alone can then go on with the rows in hand instead of reading them whole again.
 *
 * The archive is read through the source's own query, cut down to the rowid and those fields, and
 * compared value by value as it is read; a whole table ordered by plain fields is read unsorted,
 * each row found by its rowid, with the fields it is ordered by compared too. A field the rows
 * lack, or a query that cannot be cut down, counts as changed.
 */
class StoredRows
{
public:
    /** @brief Whether the source's rows and their @p fields are stored as the source holds them.
     * DbError when the archive cannot be read. */
    static bool unchanged(const platform::DataSource &source, const QStringList &fields);
};

} // namespace zav::workspace
