#include "terraces/terracetotals.h"

#include "engine/expressionvalues.h"
#include "platform/db.h"
#include "platform/progress.h"
#include "platform/ui/datasource.h"
#include "terraces/terracearchive.h"
#include "workspace/totaltext.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace zav::terraces::TerraceTotals {

using platform::Database;
using workspace::TotalText;

namespace {

using F = TerraceRoomFields;

constexpr int ProgressStep = 64;

// Empty text is stored as Null, as a cleared cell is.
QVariant stored(const QVariant &value)
{
    return value.isNull() || value.toString().isEmpty() ? QVariant() : value;
}

/**
 * The values computed rooms write, kept until they are written: each as the archive stores it, a
 * text as its UTF-8 bytes in one buffer for all the rooms, rather than a list of values a room.
 */
class ComputedRooms
{
public:
    void reserve(std::size_t rooms)
    {
        m_rooms.reserve(rooms);
        m_bytes.reserve(rooms * 24);
    }

    /** Keeps what a computed room writes: the fields a computation writes, as stored. */
    void append(const TerraceRoomFields &room, qint64 rowid) { m_rooms.push_back(make(room, rowid)); }

    /**
     * Keeps what a computed room writes unless the row already stores exactly that: each field in
     * the same storage class with the same content (`stored` is where the row's four written fields
     * begin). A write of such a room would leave it as it is.
     */
    void appendUnlessStored(
        const TerraceRoomFields &room, qint64 rowid, const platform::RowView &row, int stored)
    {
        const std::size_t mark = m_bytes.size();
        const Room kept = make(room, rowid);
        for (std::size_t i = 0; i < kept.values.size(); ++i) {
            platform::FieldView value = kept.values[i];
            value.bytes = QByteArrayView(m_bytes.data() + kept.offsets[i], qsizetype(kept.sizes[i]));
            if (!sameValue(value, row.field(stored + int(i)))) {
                m_rooms.push_back(kept);
                return;
            }
        }
        m_bytes.resize(mark);
    }

    /** Writes every room kept, in the order kept. */
    void write(Database &db) const
    {
        platform::Statement update
            = db.prepare(QStringLiteral("UPDATE SUP_COEFF_VOL SET MQ = ?, SUP_CONVENZIONALE = ?, H_PIANO = "
                                        "?, VOLUME = ? WHERE rowid = ?"));
        for (const Room &room : m_rooms) {
            for (std::size_t i = 0; i < room.values.size(); ++i) {
                platform::FieldView value = room.values[i];
                value.bytes = QByteArrayView(m_bytes.data() + room.offsets[i], qsizetype(room.sizes[i]));
                update.bind(int(i) + 1, value);
            }
            update.bindInteger(int(room.values.size()) + 1, room.rowid);
            update.run();
        }
    }

private:
    struct Room
    {
        qint64 rowid = 0;
        std::array<platform::FieldView, 4> values; // a text's or a blob's bytes are in the buffer
        std::array<std::size_t, 4> offsets {};
        std::array<std::size_t, 4> sizes {};
    };

    // The fields a computed room writes, as stored, their bytes put in the buffer.
    Room make(const TerraceRoomFields &room, qint64 rowid)
    {
        Room kept;
        kept.rowid = rowid;
        const F::Field written[] = { F::MQ, F::SUP_CONVENZIONALE, F::H_PIANO, F::VOLUME };
        for (std::size_t i = 0; i < kept.values.size(); ++i) {
            kept.offsets[i] = m_bytes.size();
            kept.values[i] = keep(stored(room[written[i]]));
            kept.sizes[i] = m_bytes.size() - kept.offsets[i];
        }
        return kept;
    }

    // A value as the archive stores it; a text's or a blob's bytes go to the end of the buffer, where
    // the caller finds them (the buffer moves as it grows).
    platform::FieldView keep(const QVariant &value)
    {
        using platform::StorageClass;
        platform::FieldView field;
        if (value.isNull())
            return field;
        switch (value.typeId()) {
        case QMetaType::Bool:
            field.storage = StorageClass::Integer;
            field.integer = value.toBool() ? 1 : 0;
            return field;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            field.storage = StorageClass::Integer;
            field.integer = value.toLongLong();
            return field;
        case QMetaType::Double:
            field.storage = StorageClass::Real;
            field.real = value.toDouble();
            return field;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            field.storage = StorageClass::Blob;
            m_bytes.append(bytes.constData(), std::size_t(bytes.size()));
            return field;
        }
        default:
            break;
        }
        const QString text = value.toString();
        const std::size_t start = m_bytes.size();
        for (const QChar c : text) {
            if (c.unicode() >= 0x80) {
                m_bytes.resize(start);
                const QByteArray utf8 = text.toUtf8();
                m_bytes.append(utf8.constData(), std::size_t(utf8.size()));
                break;
            }
            m_bytes.push_back(char(c.unicode()));
        }
        field.storage = StorageClass::Text;
        return field;
    }

    // Whether two values are stored alike: the same class, and the same number (to the bit) or bytes.
    static bool sameValue(const platform::FieldView &a, const platform::FieldView &b)
    {
        using platform::StorageClass;
        if (a.storage != b.storage)
            return false;
        switch (a.storage) {
        case StorageClass::Null:
            return true;
        case StorageClass::Integer:
            return a.integer == b.integer;
        case StorageClass::Real:
            return std::memcmp(&a.real, &b.real, sizeof a.real) == 0;
        case StorageClass::Text:
        case StorageClass::Blob:
            return a.bytes.size() == b.bytes.size()
                && (a.bytes.empty()
                    || std::memcmp(a.bytes.data(), b.bytes.data(), std::size_t(a.bytes.size())) == 0);
        }
        return false;
    }

    std::vector<Room> m_rooms;
    std::string m_bytes;
};

} // namespace

bool holdsRooms(const platform::DataSource &source)
{
    return source.recordSource().table.compare(terracearchive::SUP_COEFF_VOL, Qt::CaseInsensitive) == 0;
}

UnitTotals computeUnit(const platform::DataSource &rooms, const TerraceRoom::Evaluator &evaluate)
{
    UnitTotals totals;
    if (!holdsRooms(rooms) || rooms.recordCount() == 0)
        return totals;
    Database db = Database::open(rooms.databaseName());
    platform::Transaction transaction = db.transaction();
    ComputedRooms computed;
    const QStringList &fields = TerraceRoom::fields();
    for (int row = 0; row < rooms.recordCount(); ++row) {
        TerraceRoomFields room;
        for (int i = 0; i < F::Count; ++i)
            room.values[size_t(i)] = rooms.value(row, fields.at(i));
        const TerraceRoom::Outcome outcome = TerraceRoom::compute(room, TerraceRoom::Scope::Whole, evaluate);
        totals.nonFinite = totals.nonFinite || outcome.nonFinite;
        // Each total takes the room's value as far as the room got.
        TotalText::add(totals.surface, room[F::MQ]);
        const bool weightedDone = outcome.ok() || outcome.badField == fields.at(F::H_PIANO);
        if (weightedDone)
            TotalText::add(totals.weighted, room[F::SUP_CONVENZIONALE]);
        if (outcome.ok())
            TotalText::add(totals.volume, room[F::VOLUME]);
        computed.append(room, rooms.rowid(row));
        if (!outcome.ok()) {
            totals.stoppedAt = row;
            totals.badField = outcome.badField;
            break;
        }
    }
    computed.write(db);
    transaction.commit();
    return totals;
}

TableRecount recomputeTable(const QString &archive, const QString &code, platform::Progress &progress,
    const TerraceRoom::Evaluator &evaluate)
{
    TableRecount recount;
    Database db = Database::open(archive);
    const QStringList &fields = TerraceRoom::fields();
    // The rooms are read and written in one transaction, so that no other change comes between.
    // Each room is computed as it is read; what it writes is kept, and written once every room is
    // computed. A room that already stores exactly what it would write is left alone: writing it
    // would change nothing. Room for all the pages written, so that none is written twice.
    db.setPageCacheLimit(Database::BulkPageCacheKiB);
    platform::Transaction transaction = db.transaction();
    const qint64 expected = db.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODICE IS ?")
                                         .arg(terracearchive::SUP_COEFF_VOL),
                                  { code })
                                .value(0, 0)
                                .toLongLong();
    progress.setMaximum(int(std::clamp<qint64>(expected, 1, std::numeric_limits<int>::max())));
    progress.setValue(0);
    ComputedRooms computed;
    computed.reserve(std::size_t(std::max<qint64>(expected, 0)));
    // One record for every room, its fields by position, replaced room after room. The fields a
    // computation writes are read only to be compared with what it writes.
    TerraceRoomFields room;
    // Rooms repeat their expressions.
    engine::ExpressionValues values;
    const TerraceRoom::Evaluator plain
        = evaluate ? evaluate : TerraceRoom::Evaluator(TerraceRoom::programValue);
    const TerraceRoom::Evaluator evaluateOnce
        = [&](const QString &expression) { return values.value(expression, plain); };
    db.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                   .arg(fields.join(QStringLiteral(", ")), terracearchive::roomsOfTableSource(db, code)))
        .forEach({ code }, [&](const platform::RowView &row) {
            for (int i = 0; i < F::MQ; ++i)
                room.values[size_t(i)] = row.field(i + 1).toVariant();
            room[F::H_PIANO] = row.field(F::H_PIANO + 1).toVariant();
            const TerraceRoom::Outcome outcome
                = TerraceRoom::compute(room, TerraceRoom::Scope::Whole, evaluateOnce);
            recount.nonFinite = recount.nonFinite || outcome.nonFinite;
            if (!outcome.ok()) {
                // Never a value left from before, nor another room's.
                room[F::SUP_CONVENZIONALE] = QString();
                room[F::VOLUME] = QString();
                ++recount.badRooms;
            }
            computed.appendUnlessStored(room, row.field(0).integer, row, F::MQ + 1);
            // The bar moves on every so many rooms, far finer than it can show, and stands at the count
            // of rooms at the end.
            if (++recount.rooms % ProgressStep == 0)
                progress.setValue(int(std::min<qint64>(recount.rooms, std::numeric_limits<int>::max())));
        });
    progress.setValue(int(std::min<qint64>(recount.rooms, std::numeric_limits<int>::max())));

    computed.write(db);
    transaction.commit();
    return recount;
}

} // namespace zav::terraces::TerraceTotals
