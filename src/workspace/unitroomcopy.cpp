/*
 * Copies a unit's rooms onto another unit of the same archive. The source rooms are read first,
 * then each one is inserted into `ESPRESSIONI` inside one transaction, with the five identifying
 * fields taken from the target.
 */
#include "workspace/unitroomcopy.h"

#include "engine/archive.h"
#include "engine/archivevalues.h"
#include "platform/db.h"

namespace zav::workspace {

using engine::ArchiveValues;

namespace {

// The unit number as the number field holds it; an empty one stays empty.
QVariant unitNumber(const QString &interno)
{
    // "7" becomes the integer 7. Other text goes through the number reading and is turned into a
    // field value.
    if (const std::optional<qint64> whole = ArchiveValues::wholeNumber(interno))
        return qlonglong(*whole);
    return ArchiveValues::field(ArchiveValues::number(interno));
}

} // namespace

int UnitRoomCopy::copy(const QString &archive, const UnitKey &source, const UnitKey &target)
{
    platform::Database db = platform::Database::open(archive);
    const platform::Recordset rooms = db.select(source.rooms());
    // Returns before any transaction is opened, so an empty source unit writes nothing.
    if (rooms.isEmpty())
        return 0;

    // The fields that say whose room it is come from the target; the rest from the source room.
    const QList<std::pair<QString, QVariant>> key = { { QStringLiteral("NOME_CONDOMINO"), target.owner },
        { QStringLiteral("PALAZ"), target.building }, { QStringLiteral("SCALA"), target.stair },
        { QStringLiteral("INTERNO"), unitNumber(target.interno) },
        { QStringLiteral("PIANO"), target.floorCode } };
    const auto keyValue = [&key](const QString &field) -> const QVariant * {
        for (const auto &[name, value] : key) {
            // Field names are compared without regard to case, so a column named "Palaz" still
            // takes the target's building.
            if (name.compare(field, Qt::CaseInsensitive) == 0)
                return &value;
        }
        return nullptr;
    };

    // The commit is reached only after every row has been inserted.
    platform::Transaction transaction = db.transaction();
    for (int row = 0; row < rooms.recordCount(); ++row) {
        QList<std::pair<QString, QVariant>> values;
        values.reserve(rooms.fieldCount());
        for (int field = 0; field < rooms.fieldCount(); ++field) {
            const QString name = rooms.fieldName(field);
            const QVariant *own = keyValue(name);
            // Every other column of the source room is copied as read, in the recordset's order.
            values.append({ name, own ? *own : rooms.value(row, field) });
        }
        db.insert(engine::archive::ESPRESSIONI, values);
    }
    transaction.commit();
    return rooms.recordCount();
}

} // namespace zav::workspace
