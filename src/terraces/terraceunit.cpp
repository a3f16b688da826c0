/*
 * Builds a TerraceUnit from a row of a unit list or of a room table, reading each field by its
 * position, and turns a unit into the query for its rooms in one terrace table.
 */
#include "terraces/terraceunit.h"

#include "engine/archivevalues.h"
#include "platform/ui/datasource.h"
#include "terraces/terracearchive.h"

namespace zav::terraces {

using engine::ArchiveValues;

namespace {

QVariant at(const platform::DataSource &source, int row, int field)
{
    // A field past the source's last one reads as Null, so a source with fewer columns gives an
    // empty value rather than reading out of range.
    return field < source.fieldCount() ? source.value(row, field) : QVariant();
}

} // namespace

TerraceUnit TerraceUnit::fromListRow(const platform::DataSource &list, int row)
{
    return { ArchiveValues::text(at(list, row, 0)), at(list, row, 1), ArchiveValues::text(at(list, row, 2)),
        ArchiveValues::text(at(list, row, 3)), at(list, row, 4) };
}

TerraceUnit TerraceUnit::fromRoomRow(const platform::DataSource &rooms, int row)
{
    // Room rows hold owner, building, stair and unit number at 1 to 4, one position later than
    // list rows, and the floor code far off at 19.
    return { ArchiveValues::text(at(rooms, row, 1)), at(rooms, row, 2),
        ArchiveValues::text(at(rooms, row, 3)), ArchiveValues::text(at(rooms, row, 19)), at(rooms, row, 4) };
}

platform::TableQuery TerraceUnit::rooms(const QString &code) const
{
    using terracearchive::numberKey;
    // Building and unit number go through numberKey, so they are matched as numbers rather than as
    // their texts.
    return { terracearchive::SUP_COEFF_VOL,
        { { QStringLiteral("CODICE"), code }, { QStringLiteral("NOME_CONDOMINO"), owner },
            { QStringLiteral("PALAZ"), numberKey(building) }, { QStringLiteral("SCALA"), stair },
            { QStringLiteral("INTERNO"), numberKey(interno) } },
        {} };
}

} // namespace zav::terraces
