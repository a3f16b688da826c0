/*
 * Turns the five header texts of a unit into bound queries for its `CODIF_PIANI` row and its
 * rooms, and into the text messages use to name it. It also rebuilds a unit from a `CODIF_PIANI`
 * row by field position and keeps its floor height only when that number falls within the height
 * limits.
 */
#include "workspace/unitkey.h"

#include "engine/archive.h"
#include "engine/archivevalues.h"
#include "engine/roomlimits.h"

namespace zav::workspace {

using engine::ArchiveValues;

namespace {

// A number field compared with header text: the whole number the text reads as, else the text
// itself (which then matches no row).
QVariant wholeNumberOrText(const QString &text)
{
    // Text that reads as a whole number is bound as a number, such as "12" as 12. Other non-empty
    // text stays text, and empty text becomes a null value.
    const std::optional<qint64> number = ArchiveValues::wholeNumber(text);
    if (number)
        return qlonglong(*number);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant fieldAt(const platform::Recordset &rs, int row, const engine::archive::Field &field)
{
    // A field position past the recordset's last column gives a null value instead of reading out
    // of range.
    return field.position < rs.fieldCount() ? rs.value(row, field.position) : QVariant();
}

} // namespace

platform::TableQuery UnitKey::rooms() const
{
    return engine::archive::roomsQuery(owner, building, stair, wholeNumberOrText(interno));
}

platform::TableQuery UnitKey::unitRow() const
{
    platform::TableQuery query;
    query.table = engine::archive::CODIF_PIANI;
    // Building and unit number go through the whole-number reading because they are number fields.
    // Owner, stair and floor code are bound as the text itself.
    query.where = { { QStringLiteral("PROPRIETARIO"), owner },
        { QStringLiteral("NUM_PAL"), wholeNumberOrText(building) }, { QStringLiteral("SCALA"), stair },
        { QStringLiteral("SIGLA"), floorCode }, { QStringLiteral("INTERNO"), wholeNumberOrText(interno) } };
    return query;
}

QString UnitKey::description() const
{
    return owner + QStringLiteral(" Pal.: ") + building + QStringLiteral(" Scala: ") + stair
        + QStringLiteral(" Piano: ") + floorCode + QStringLiteral(" Interno: ") + interno;
}

Unit Unit::fromCodifPiani(const platform::Recordset &rs, int row)
{
    Unit unit;
    namespace field = engine::archive::codifPiani;
    unit.key.owner = ArchiveValues::text(fieldAt(rs, row, field::PROPRIETARIO));
    unit.key.building = ArchiveValues::text(fieldAt(rs, row, field::NUM_PAL));
    unit.key.stair = ArchiveValues::text(fieldAt(rs, row, field::SCALA));
    unit.key.floorCode = ArchiveValues::text(fieldAt(rs, row, field::SIGLA));
    unit.key.interno = ArchiveValues::text(fieldAt(rs, row, field::INTERNO));
    unit.readFloorHeight(fieldAt(rs, row, field::HPIANO));
    return unit;
}

void Unit::readFloorHeight(const QVariant &stored)
{
    floorHeight = ArchiveValues::number(stored);
    // Cleared before reading, so an accepted height never keeps the refused text of an earlier
    // one.
    refusedFloorHeight.clear();
    if (floorHeight && engine::RoomLimits::admits(engine::RoomLimits::Kind::Height, *floorHeight))
        return;
    // A number outside the height bounds is dropped like an empty value. Its stored text is kept
    // only when it holds more than blanks.
    floorHeight.reset();
    const QString written = ArchiveValues::text(stored);
    if (!written.trimmed().isEmpty())
        refusedFloorHeight = written;
}

} // namespace zav::workspace
