/*
 * Manages the buildings of a project archive: the header record in ANA_CONDO, one COMPOS_PAL row
 * per building number, and the units and rooms that belong to a building. Each function opens the
 * archive itself and reads the header first; with no header record nothing changes. The count
 * stored in the header is rewritten after every change but never relied on, because
 * buildingNumbers, the numbers actually present, decides what exists. Every change runs in one
 * transaction that is committed only after the rows and the stored count are both written.
 */
#include "register/buildings.h"

#include "engine/archive.h"
#include "platform/db.h"

#include <QRegularExpression>

namespace zav::register_ {

using engine::archive::ANA_CONDO;
using engine::archive::buildingNumbers;
using engine::archive::COMPOS_PAL;
using engine::archive::ESPRESSIONI;
using engine::archive::HeatingCriterion;
using platform::Database;
using platform::Recordset;
namespace anaCondo = engine::archive::anaCondo;

namespace {

// The same name serves as the count field of the header and as the building-number field of each
// COMPOS_PAL row inserted below.
const QString CountField = QStringLiteral("NUM_PAL");

/** @brief Whether the header record holds a count at all: the buildings were created once. */
bool countStored(const Recordset &header)
{
    // Reads only row 0, the header record. An invalid, null or blank value counts as not stored: "
    // " is not stored, while "0" is.
    const QVariant value = header.value(0, header.fieldIndex(CountField));
    return value.isValid() && !value.isNull() && !value.toString().trimmed().isEmpty();
}

void storeCount(Database &db, const Recordset &header, int count)
{
    // Always writes the first header row, addressed by its rowid.
    db.update(ANA_CONDO, header.rowidAt(0), { { CountField, count } });
}

/** @brief A room's building as its text reads: the number it holds, blanks around it allowed. */
std::optional<double> roomBuilding(const QVariant &value)
{
    // A comma becomes a dot, so "2,0" reads as 2; text such as "2a" gives no value, and that room
    // then matches no building.
    bool ok = false;
    const double number
        = value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

} // namespace

std::optional<int> wholeNumber(const QString &answer)
{
    // Anchored: one to nine digits with no leading zero, so the largest accepted text, 999999999,
    // fits an int and toInt cannot overflow.
    static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{0,8}$"));
    const QString text = answer.trimmed();
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

HeaderState readHeader(const QString &archive)
{
    Database db = Database::open(archive);
    const Recordset header = db.table(ANA_CONDO);
    HeaderState state;
    // Tested before the empty check, so the missing field is reported even when the archive has no
    // header record.
    state.lacksHalfField = !header.hasField(anaCondo::RISC_50.name);
    if (header.isEmpty())
        return state;
    state.exists = true;
    // The count is what exists: a stored number that no longer matches the buildings says nothing.
    const qsizetype buildings = buildingNumbers(db).size();
    // The count stays empty only when nothing is stored and no building exists. A stored 5 with
    // buildings 1 and 3 present gives 2, and a stored 5 with none present gives 0.
    if (countStored(header) || buildings > 0)
        state.count = int(buildings);
    // Without a stored criterion the default-constructed one is used.
    state.criterion = engine::archive::heatingCriterion(header).value_or(HeatingCriterion {});
    return state;
}

bool storeCriterion(const QString &archive, const HeatingCriterion &criterion)
{
    Database db = Database::open(archive);
    const Recordset header = db.table(ANA_CONDO);
    const bool hasHalf = header.hasField(anaCondo::RISC_50.name);
    // Without a header nothing is written, but the result still tells whether the half field
    // exists.
    if (header.isEmpty())
        return hasHalf;
    // Volume and radiant are always written; half is added only when its column exists, so an
    // older archive still stores the other two.
    QList<std::pair<QString, QVariant>> values = { { anaCondo::RISC_VOL.name, criterion.byVolume },
        { anaCondo::RISC_RAD.name, criterion.byRadiant } };
    if (hasHalf)
        values.append({ anaCondo::RISC_50.name, criterion.byHalf });
    db.update(ANA_CONDO, header.rowidAt(0), values);
    return hasHalf;
}

BuildingsResult createBuildings(const QString &archive, std::optional<int> n)
{
    Database db = Database::open(archive);
    const Recordset header = db.table(ANA_CONDO);
    if (header.isEmpty())
        return { BuildingsOutcome::NoHeader };
    // The buildings that exist decide, not a count that may no longer match them.
    if (!buildingNumbers(db).isEmpty())
        return { BuildingsOutcome::AlreadyCreated };
    // Checked after the existence test, so n = 0 or no number on a project with buildings gives
    // AlreadyCreated, not NotANumber.
    if (!n || *n < 1)
        return { BuildingsOutcome::NotANumber };
    if (*n > MaxBuildings)
        return { BuildingsOutcome::TooMany };
    platform::Transaction transaction = db.transaction();
    // Numbers 1 to n, one COMPOS_PAL row each; e.g. n = 3 inserts 1, 2 and 3.
    for (int number = 1; number <= *n; ++number)
        db.insert(COMPOS_PAL, { { CountField, number } });
    // Written inside the same transaction, so the rows and the count are committed together.
    storeCount(db, header, *n);
    transaction.commit();
    return { BuildingsOutcome::Done, *n };
}

BuildingsResult addBuildings(const QString &archive, int n)
{
    Database db = Database::open(archive);
    const Recordset header = db.table(ANA_CONDO);
    if (header.isEmpty())
        return { BuildingsOutcome::NoHeader };
    QList<int> present = buildingNumbers(db);
    const int before = int(present.size());
    // Written as a subtraction so that before + n is never formed. With 990 buildings, adding 10
    // gives 10 > 9, which is TooMany.
    if (n > MaxBuildings - before)
        return { BuildingsOutcome::TooMany };
    // The gaps that deletions left, up to the number of buildings there are; then after the highest.
    QList<int> added;
    // Only gaps between 1 and the current count are filled. With {1, 4, 5} present and n = 2, this
    // adds 2 and 3; with n = 4 it adds 2 and 3, then 6 and 7 below.
    for (int number = 1; number <= before && int(added.size()) < n; ++number) {
        if (!present.contains(number))
            added.append(number);
    }
    // constLast is taken as the highest number, so the list is read as being in increasing order.
    int highest = present.isEmpty() ? 0 : present.constLast();
    while (int(added.size()) < n)
        added.append(++highest);
    // The count can fit while numbering does not: with only 999 present and n = 2, the gap 1 is
    // added and then 1000, which is refused before anything is written.
    if (highest > MaxBuildings)
        return { BuildingsOutcome::NumberTooHigh };

    platform::Transaction transaction = db.transaction();
    for (int number : added)
        db.insert(COMPOS_PAL, { { CountField, number } });
    // The new count is before + n, the buildings present plus those just added.
    storeCount(db, header, before + n);
    transaction.commit();
    return { BuildingsOutcome::Done, before + n };
}

BuildingsResult deleteBuilding(const QString &archive, int number)
{
    Database db = Database::open(archive);
    const Recordset header = db.table(ANA_CONDO);
    if (header.isEmpty())
        return { BuildingsOutcome::NoHeader };
    const QList<int> present = buildingNumbers(db);
    if (!present.contains(number))
        return { BuildingsOutcome::NoSuchBuilding };

    platform::Transaction transaction = db.transaction();
    // Removes the building's units by their NUM_PAL in a single statement.
    db.exec(QStringLiteral("DELETE FROM CODIF_PIANI WHERE NUM_PAL = ?"), { number });
    // PALAZ is matched in code through roomBuilding rather than in SQL, so " 3 " and "3,0" also
    // match building 3.
    const Recordset rooms = db.query(QStringLiteral("SELECT rowid, PALAZ FROM ESPRESSIONI"));
    for (int row = 0; row < rooms.recordCount(); ++row) {
        const std::optional<double> building = roomBuilding(rooms.value(row, 1));
        if (building && *building == number)
            db.remove(ESPRESSIONI, rooms.value(row, 0).toLongLong());
    }
    // The building row itself is removed last, after its units and rooms.
    db.exec(QStringLiteral("DELETE FROM COMPOS_PAL WHERE NUM_PAL = ?"), { number });
    // Recounted rather than decremented, so the stored count matches what remains even when the
    // old value was wrong.
    const int count = int(buildingNumbers(db).size());
    storeCount(db, header, count);
    transaction.commit();
    return { BuildingsOutcome::Done, count };
}

} // namespace zav::register_
