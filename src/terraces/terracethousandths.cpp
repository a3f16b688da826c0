#include "terraces/terracethousandths.h"

#include "engine/archive.h"
#include "engine/archivevalues.h"
#include "platform/db.h"
#include "platform/vb.h"
#include "terraces/keptfield.h"
#include "terraces/terracearchive.h"
#include "terraces/terraceunit.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace zav::terraces::TerraceThousandths {

namespace vb = platform::vb;
using engine::ArchiveValues;
using platform::Database;
using platform::Recordset;

namespace {

// The key fields of a row: owner, building, stair and unit number.
using KeyFields = std::array<platform::FieldView, 4>;

// A number compared bare, as the room query compares a building or a unit number, appended to `key`;
// false for none.
bool appendNumber(const platform::FieldView &field, std::string &key)
{
    // Whole numbers stored as such, as units are, are written here; the rest as the archive reads them.
    if (field.storage == platform::StorageClass::Integer && field.integer > -1000000000000000
        && field.integer < 1000000000000000) {
        char digits[24];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), field.integer);
        key.append(digits, std::size_t(written.ptr - digits));
        return true;
    }
    const QVariant number = terracearchive::numberKey(field.toVariant());
    if (number.typeId() == QMetaType::QString)
        return false;
    const QByteArray text = number.typeId() == QMetaType::LongLong
        ? QByteArray::number(number.toLongLong())
        : QByteArray::number(number.toDouble(), 'g', 17);
    key.append(text.constData(), std::size_t(text.size()));
    return true;
}

// A text compared as the archive compares it, appended to `key`: letters A to Z without regard to
// case; Null as the empty text.
void appendFolded(const platform::FieldView &field, std::string &key)
{
    if (field.storage == platform::StorageClass::Null)
        return;
    const QByteArray other = field.storage == platform::StorageClass::Text
        ? QByteArray()
        : field.toVariant().toString().toUtf8();
    const QByteArrayView text = field.storage == platform::StorageClass::Text ? field.bytes : other;
    for (const char c : text)
        key.push_back(c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c);
}

// The key of owner, building, stair and unit number, into `key`; false when no room query could match
// it. A room's Null owner or stair equals no quoted text; a unit's Null ones are quoted as the empty
// text.
bool unitKey(const KeyFields &fields, bool textsAsQuoted, std::string &key)
{
    const platform::FieldView &owner = fields[0];
    const platform::FieldView &stair = fields[2];
    if ((owner.isNull() || stair.isNull()) && !textsAsQuoted)
        return false;
    const char separator = 0x1F;
    key.clear();
    appendFolded(owner, key);
    key += separator;
    if (!appendNumber(fields[1], key))
        return false;
    key += separator;
    appendFolded(stair, key);
    key += separator;
    return appendNumber(fields[3], key);
}

// The key fields of a row, read once: at these positions.
KeyFields keyFields(const platform::RowView &row, const int (&positions)[4])
{
    return { row.field(positions[0]), row.field(positions[1]), row.field(positions[2]),
        row.field(positions[3]) };
}

std::optional<double> numberIn(const platform::FieldView &value)
{
    switch (value.storage) {
    case platform::StorageClass::Null:
        return std::nullopt;
    case platform::StorageClass::Integer:
        return double(value.integer);
    case platform::StorageClass::Real:
        return value.real;
    case platform::StorageClass::Text:
    case platform::StorageClass::Blob:
        break;
    }
    return vb::CDblUtf8(value.bytes);
}

struct UnitRooms
{
    double volume = 0.0;
    double weighted = 0.0;
    bool incorrect = false;
    bool ofProject = false; ///< a unit of the project has this key
};

// A room as the messages name it: "owner Pal. b Scala s Int. n: room", from a row that starts with
// owner, building, stair and unit number and holds the room's description at `description`.
QString roomLine(const platform::RowView &room, int description)
{
    return QStringLiteral("%1 Pal. %2 Scala %3 Int. %4: %5")
        .arg(ArchiveValues::text(room.field(0).toVariant()), ArchiveValues::text(room.field(1).toVariant()),
            ArchiveValues::text(room.field(2).toVariant()), ArchiveValues::text(room.field(3).toVariant()),
            ArchiveValues::text(room.field(description).toVariant()));
}

// Whether, on the volume base, a room counts nothing for want of a height: it has a weighted surface
// but no volume, and its height is empty or zero.
bool withoutHeight(const std::optional<double> &weighted, const std::optional<double> &volume)
{
    return weighted.value_or(0.0) != 0.0 && volume.value_or(0.0) == 0.0;
}

// A unit's field kept for its row of thousandths, as it is written when read into a QVariant and
// bound from it: a text that is not plain ASCII goes through the program's text, and an empty blob
// (which SQLite gives without bytes) is Null.
void keepAsWritten(KeptField &kept, const platform::FieldView &field)
{
    kept.keep(field);
    if (field.storage == platform::StorageClass::Blob && field.bytes.data() == nullptr) {
        kept.storage = platform::StorageClass::Null;
    } else if (field.storage == platform::StorageClass::Text && !platform::isPlainAscii(field.bytes)) {
        const QByteArray text = QString::fromUtf8(field.bytes).toUtf8();
        kept.bytes.assign(text.constData(), std::size_t(text.size()));
    }
}

// A share in thousandths of a unit, as "####0.0##" writes it (halves away from zero on the decimal
// digits of the value) read back; none when the value is not finite.
std::optional<qint64> thousandthsOf(double share)
{
    static const vb::FormatPattern shareFormat(QStringLiteral("####0.0##"));
    std::optional<double> written;
    vb::FormattedAscii ascii;
    if (shareFormat.formatAscii(share, ascii))
        written = ascii.number;
    else
        written = shareFormat.format(share).number;
    if (!written)
        return std::nullopt;
    return std::llround(*written * 1000.0);
}

struct Share
{
    // The unit's owner, building, stair, floor code and unit number, as its row holds them.
    std::array<KeptField, 5> unit;
    double sum = 0.0;
    qint64 thousandths = 0;
};

} // namespace

Outcome calculate(const QString &terraceArchive, const QString &projectArchive, const QString &code,
    const QString &description)
{
    Outcome outcome;
    Database project = Database::open(projectArchive);
    const Recordset options = project.table(engine::archive::ANA_CONDO);
    const int checkSup = engine::archive::anaCondo::CHECK_SUP.position;
    const bool byWeightedSurface = options.recordCount() > 0 && options.fieldCount() > checkSup
        && engine::archive::sharesOnSurface(options.value(0, checkSup));

    // Only the fields used are read, each row once, in place.
    Database db = Database::open(terraceArchive);
    outcome.byVolume = !byWeightedSurface;

    // The table's totals over all its rooms, and each unit's sums.
    double totalVolume = 0.0;
    double totalWeighted = 0.0;
    QHash<QByteArray, UnitRooms> byUnit;
    std::string key;
    // Rooms of a unit mostly follow one another: a room whose key fields are stored as those of the
    // room before is that room's unit's, without forming its key again. The unit is held by pointer
    // only until the next insertion, which happens only for another key.
    KeptFields<4> sameUnit;
    UnitRooms *lastUnit = nullptr;
    // The table's rooms in stored order.
    const QString rooms = terracearchive::roomsOfTableSource(db, code);
    bool keyless = false; // a room whose key no unit can have
    bool heightsToSee = false; // a room that may lack its height
    db.prepare(QStringLiteral("SELECT NOME_CONDOMINO, PALAZ, SCALA, INTERNO, SUP_CONVENZIONALE, VOLUME "
                              "FROM %1 ORDER BY rowid")
                   .arg(rooms))
        .forEach({ code }, [&](const platform::RowView &room) {
            ++outcome.rooms;
            const std::optional<double> weighted = numberIn(room.field(4));
            const std::optional<double> volume = numberIn(room.field(5));
            totalWeighted += weighted.value_or(0.0);
            totalVolume += volume.value_or(0.0);
            heightsToSee = heightsToSee || withoutHeight(weighted, volume);
            const KeyFields fields = keyFields(room, { 0, 1, 2, 3 });
            if (!sameUnit.sameAsBefore(fields)) {
                lastUnit = nullptr;
                if (unitKey(fields, false, key)) {
                    auto found = byUnit.find(QByteArray::fromRawData(key.data(), qsizetype(key.size())));
                    if (found == byUnit.end())
                        found = byUnit.insert(QByteArray(key.data(), qsizetype(key.size())), {});
                    lastUnit = &*found;
                }
            }
            if (!lastUnit) {
                keyless = true;
                return;
            }
            if (!weighted)
                lastUnit->incorrect = true;
            lastUnit->weighted += weighted.value_or(0.0);
            lastUnit->volume += volume.value_or(0.0);
        });
    // A room without a height has no volume: on the volume base it counts nothing, and is named.
    if (outcome.byVolume && heightsToSee)
        db.prepare(QStringLiteral("SELECT NOME_CONDOMINO, PALAZ, SCALA, INTERNO, DESCRIZ_VANO, "
                                  "SUP_CONVENZIONALE, VOLUME, H_PIANO FROM %1 ORDER BY rowid")
                       .arg(rooms))
            .forEach({ code }, [&](const platform::RowView &room) {
                if (withoutHeight(numberIn(room.field(5)), numberIn(room.field(6)))
                    && numberIn(room.field(7)).value_or(0.0) == 0.0)
                    outcome.roomsWithoutHeight << roomLine(room, 4);
            });
    const double total = byWeightedSurface ? totalWeighted : totalVolume;
    outcome.total = total;

    std::vector<Share> shares;
    qint64 running = 0;
    if (total != 0.0) {
        project
            .prepare(QStringLiteral(
                "SELECT PROPRIETARIO, NUM_PAL, SCALA, SIGLA, INTERNO FROM CODIF_PIANI ORDER BY rowid"))
            .forEach({}, [&](const platform::RowView &row) {
                const KeyFields fields = keyFields(row, { 0, 1, 2, 4 });
                if (!unitKey(fields, true, key))
                    return;
                const auto found = byUnit.find(QByteArray::fromRawData(key.data(), qsizetype(key.size())));
                if (found == byUnit.end())
                    return;
                found->ofProject = true;
                if (found->incorrect) {
                    outcome.incorrectUnits << QStringLiteral("I Mq. del condomino ")
                            + ArchiveValues::text(fields[0].toVariant()) + QStringLiteral(" Pal. ")
                            + ArchiveValues::text(fields[1].toVariant()) + QStringLiteral("Scala ")
                            + ArchiveValues::text(fields[2].toVariant())
                            + QStringLiteral(" risultano non corretti o vuoti");
                    return;
                }
                if (found->volume == 0.0 && found->weighted == 0.0)
                    return;
                const double sum = byWeightedSurface ? found->weighted : found->volume;
                const std::optional<qint64> thousandths = thousandthsOf(1000.0 * sum / total);
                if (!thousandths)
                    return;
                running += *thousandths;
                if (*thousandths == 0)
                    return;
                Share &share = shares.emplace_back();
                keepAsWritten(share.unit[0], fields[0]);
                keepAsWritten(share.unit[1], fields[1]);
                keepAsWritten(share.unit[2], fields[2]);
                keepAsWritten(share.unit[3], row.field(3));
                keepAsWritten(share.unit[4], fields[3]);
                share.sum = sum;
                share.thousandths = *thousandths;
            });
        // The rooms of no unit of the project are named; they are read again only when there are some.
        const auto ofNoUnit = [](const UnitRooms &unit) { return !unit.ofProject; };
        if (keyless || std::any_of(byUnit.cbegin(), byUnit.cend(), ofNoUnit))
            db.prepare(QStringLiteral("SELECT NOME_CONDOMINO, PALAZ, SCALA, INTERNO, DESCRIZ_VANO FROM %1 "
                                      "ORDER BY rowid")
                           .arg(rooms))
                .forEach({ code }, [&](const platform::RowView &room) {
                    const auto found = unitKey(keyFields(room, { 0, 1, 2, 3 }), false, key)
                        ? byUnit.constFind(QByteArray::fromRawData(key.data(), qsizetype(key.size())))
                        : byUnit.constEnd();
                    if (found == byUnit.constEnd() || !found->ofProject)
                        outcome.roomsOfNoUnit << roomLine(room, 4);
                });
    }
    project.close();

    // Brought to 1000 from the first row written, each row at most once.
    const qint64 missing = 1000000 - running;
    const qint64 step = missing > 0 ? 1 : -1;
    for (qint64 i = 0; i < std::llabs(missing) && i < qint64(shares.size()) && running != 0; ++i)
        shares[std::size_t(i)].thousandths += step;

    platform::Transaction transaction = db.transaction();
    db.clear(terracearchive::MILLESIMI);
    platform::Statement insert
        = db.prepare(QStringLiteral("INSERT INTO MILLESIMI (NOME_CONDOMINO, PALAZ, SCALA, PIANO, MQ, "
                                    "MILLESIMI, CODICE, INTERNO, DESCRIZIONE) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const Share &share : shares) {
        insert.bind(1, share.unit[0].view());
        insert.bind(2, share.unit[1].view());
        insert.bind(3, share.unit[2].view());
        insert.bind(4, share.unit[3].view());
        insert.bindReal(5, share.sum);
        insert.bindReal(6, double(share.thousandths) / 1000.0);
        insert.bindText(7, code);
        insert.bind(8, share.unit[4].view());
        insert.bindText(9, description);
        insert.run();
        ++outcome.rows;
    }
    transaction.commit();
    return outcome;
}

} // namespace zav::terraces::TerraceThousandths
