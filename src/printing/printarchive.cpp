/*
 * Reads an archive database for printing: which buildings exist, the stairs of one building, and a
 * copy of a chosen table into the TEMP_VARIE buffer. Each method opens the database itself, so
 * calls share no state and need no order. fillBuffer empties the buffer and fills it inside one
 * transaction, and reports any DbError as a Failed outcome with its text instead of letting it
 * out.
 */
#include "printing/printarchive.h"

#include "engine/archive.h"
#include "engine/databasefailure.h"
#include "platform/db.h"
#include "platform/vb.h"

namespace zav::printing {

using platform::Database;
using platform::DbError;
using platform::Recordset;

std::optional<QStringList> PrintArchive::buildings(const QString &archive)
{
    Database db = Database::open(archive);
    // An empty ANA_CONDO gives nullopt, which callers can tell apart from an archive whose
    // building list is empty.
    if (db.table(engine::archive::ANA_CONDO).isEmpty())
        return std::nullopt;
    // The buildings that exist: after a deletion their numbers have a gap that a count would hide.
    QStringList numbers;
    for (int number : engine::archive::buildingNumbers(db))
        numbers.append(QString::number(number));
    return numbers;
}

PrintArchive::Stairs PrintArchive::stairs(const QString &archive, const QString &building)
{
    Database db = Database::open(archive);
    const Recordset buildings = db.table(engine::archive::COMPOS_PAL);
    Stairs result;
    // An empty table returns the result as default-built, without setting NoSuchBuilding.
    if (buildings.isEmpty())
        return result;
    // Both sides are compared as numbers, so "3" matches a stored "3.0". A building text that is
    // not a number matches no row and ends in NoSuchBuilding. The first matching row decides.
    const std::optional<double> wanted = platform::vb::CDbl(building);
    for (int row = 0; row < buildings.recordCount(); ++row) {
        const std::optional<double> number = platform::vb::CDbl(buildings.value(row, 2));
        if (!wanted || !number || *number != *wanted)
            continue;
        result.entries = engine::archive::stairEntries(buildings.value(row, 3));
        result.found = result.entries.isEmpty() ? Stairs::Found::NoStairs : Stairs::Found::Stairs;
        return result;
    }
    result.found = Stairs::Found::NoSuchBuilding;
    return result;
}

PrintArchive::Buffer PrintArchive::fillBuffer(const QString &archive, const QString &table)
{
    Buffer result;
    try {
        Database db = Database::open(archive);
        platform::Transaction transaction = db.transaction();
        // The buffer is emptied inside the transaction, so an empty or unreadable source still
        // commits an empty buffer.
        db.clear(engine::archive::TEMP_VARIE);

        Recordset source;
        try {
            source = db.table(table);
        } catch (const DbError &) {
            // A table dropped since it was chosen reads as an empty one.
        }
        if (source.isEmpty()) {
            transaction.commit();
            result.outcome = Buffer::Outcome::EmptyTable;
            return result;
        }

        const QStringList fields = db.fields(engine::archive::TEMP_VARIE);
        // The insert reads source columns 0 to 8 and the first ten fields of TEMP_VARIE in their
        // table order. These counts are the fewest that keep it in range.
        if (fields.size() < 10 || source.fieldCount() < 9)
            throw DbError(platform::DbErrorCode::ItemNotFound,
                QStringLiteral("la tabella %1 o TEMP_VARIE non ha i campi attesi").arg(table));
        QStringList names;
        for (int i = 0; i < 10; ++i)
            names.append(Database::quoteName(fields.at(i)));
        platform::Statement insert
            = db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?,?,?,?,?,?,?,?,?,?)")
                             .arg(Database::quoteName(engine::archive::TEMP_VARIE), names.join(u',')));
        for (int row = 0; row < source.recordCount(); ++row) {
            // Source columns 0–5 fill the first six fields, the seventh gets the table's name, the
            // eighth is null, and source columns 8 and 7 fill the ninth and tenth, in that order.
            insert.exec({ source.value(row, 0), source.value(row, 1), source.value(row, 2),
                source.value(row, 3), source.value(row, 4), source.value(row, 5), table, QVariant(),
                source.value(row, 8), source.value(row, 7) });
        }
        transaction.commit();
        result.outcome = Buffer::Outcome::Filled;
        // Every source row was inserted once, so the row count equals the number of rows now in
        // the buffer.
        result.rows = source.recordCount();
    } catch (const DbError &error) {
        result.outcome = Buffer::Outcome::Failed;
        // The failure text comes from engine::databaseFailureText, so callers receive a message
        // rather than the exception.
        result.message = engine::databaseFailureText(error);
    }
    return result;
}

} // namespace zav::printing
