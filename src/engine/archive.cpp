/*
 * Implements the small shared rules of the project archive: fixed lists of table names, the
 * heating criterion read by field position from the project record, stair counts and letters, the
 * floor position of a floor code, and the query for a unit's rooms. stairsOfBuilding and
 * stairEntries both build on stairCount, so a value with no count gives no letters and no
 * "Nessuna" entry. roomsQuery passes the building and unit number through buildingText and
 * unitNumber before matching, because the rooms hold the building as text.
 */
#include "engine/archive.h"

#include "engine/archivevalues.h"
#include "platform/vb.h"

#include <cmath>

namespace zav::engine::archive {

QStringList coefficientTables()
{
    return { QStringLiteral("TAB_COEF"), QStringLiteral("TAB_COEF2"), QStringLiteral("TAB_COEF3"),
        QStringLiteral("TAB_COEF4"), QStringLiteral("TAB_COEF5"), QStringLiteral("TAB_COEF6"),
        QStringLiteral("TAB_COEF7"), QStringLiteral("TAB_COEF8") };
}

QStringList resultTables()
{
    return { MILLESIMI, MIL_PORTIERATO, TEMPORANEO, TEMPORANEO2, MIL_RISC };
}

std::optional<HeatingCriterion> heatingCriterion(const platform::Recordset &projectRecord)
{
    if (projectRecord.isEmpty())
        return std::nullopt;
    const auto ticked = [&projectRecord](const Field &field) {
        // The position check makes a field the table lacks, such as RISC_50 at position 16 in an
        // older archive, read as not ticked instead of going past the row's fields.
        return field.position < projectRecord.fieldCount()
            && ArchiveValues::isTrue(projectRecord.value(0, field.position));
    };
    return HeatingCriterion { ticked(anaCondo::RISC_VOL), ticked(anaCondo::RISC_RAD),
        ticked(anaCondo::RISC_50) };
}

std::optional<int> stairCount(const QVariant &numScale)
{
    const Num count = ArchiveValues::number(numScale);
    if (!count || !std::isfinite(*count) || *count < 0.0)
        return std::nullopt;
    // Example: a count of 2.6 floors to 2, and a count of 30 is capped at MaxStairs (21), so every
    // stair gets a letter.
    return int(std::min(std::floor(*count), double(MaxStairs)));
}

QStringList stairsOfBuilding(const QVariant &numScale)
{
    QStringList letters;
    // value_or(0) turns a value with no count into zero letters.
    for (int k = 1; k <= stairCount(numScale).value_or(0); ++k)
        letters << stairLetter(k);
    return letters;
}

QString stairLetter(qsizetype k)
{
    // Example: k = 3 slices "C", while k = 22 is past the 21 letters and gives the empty text.
    return k >= 1 && k <= StairLetters.size() ? QString(StairLetters.sliced(k - 1, 1)) : QString();
}

QStringList stairEntries(const QVariant &numScale)
{
    if (!stairCount(numScale))
        return {};
    return QStringList { NoStair } + stairsOfBuilding(numScale);
}

bool sharesOnSurface(const QVariant &checkSup)
{
    return ArchiveValues::isTrue(checkSup);
}

std::optional<int> floorPosition(const QString &floorCode)
{
    if (floorCode == u"T")
        return -1;
    if (floorCode == u"R")
        return 0;
    // Basements: "1S" is -2 down to "10S" at -11.
    for (int level = 1; level <= 10; ++level) {
        // Example: "3S" matches at level 3 and gives -4.
        if (floorCode == QString::number(level) + u'S')
            return -(level + 1);
    }
    // A number code is its own position; anything else ("S1") has none.
    if (floorCode.isEmpty())
        return std::nullopt;
    // Every character must be a digit before conversion, so "-1", "+2" or " 5" get no position
    // even though toInt would accept them.
    for (const QChar c : floorCode) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int value = floorCode.toInt(&ok);
    // ok is false here only when the digits overflow an int.
    return ok ? std::optional<int>(value) : std::nullopt;
}

namespace {

// The building as the rooms hold it: a whole number written plainly ("1", never "1.0").
QVariant buildingText(const QVariant &building)
{
    if (building.isNull())
        return {};
    if (platform::vb::isNumberValue(building)) {
        // Example: the number 1.0 becomes "1", matching the room's text; 1.5 is not whole and
        // falls through to its plain text.
        const double number = building.toDouble();
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
            return QString::number(qlonglong(number));
    }
    return building.toString().trimmed();
}

// The unit number as a whole number. A value that is not one is passed on as it is, so that it
// matches no room (no stored unit number equals it); only Null matches the rooms without a number.
QVariant unitNumber(const QVariant &interno)
{
    if (interno.isNull())
        return {};
    if (platform::vb::isNumberValue(interno)) {
        const double number = interno.toDouble();
        // Example: a text "12" or the number 12.0 becomes 12, while 3.5 is returned unchanged and
        // so matches no stored unit number.
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
            return qlonglong(number);
        return interno;
    }
    const QString text = interno.toString().trimmed();
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    return ok ? QVariant(number) : QVariant(text);
}

} // namespace

QList<int> buildingNumbers(platform::Database &db)
{
    const platform::Recordset rows = db.query(
        QStringLiteral("SELECT NUM_PAL FROM COMPOS_PAL WHERE NUM_PAL IS NOT NULL ORDER BY NUM_PAL"));
    QList<int> numbers;
    for (int row = 0; row < rows.recordCount(); ++row)
        numbers.append(rows.value(row, 0).toInt());
    return numbers;
}

platform::TableQuery roomsQuery(
    const QString &owner, const QVariant &building, const QString &stair, const QVariant &interno)
{
    platform::TableQuery query;
    query.table = ESPRESSIONI;
    query.where
        = { { QStringLiteral("NOME_CONDOMINO"), owner }, { QStringLiteral("PALAZ"), buildingText(building) },
              { QStringLiteral("SCALA"), stair }, { QStringLiteral("INTERNO"), unitNumber(interno) } };
    return query;
}

} // namespace zav::engine::archive
