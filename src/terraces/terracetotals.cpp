#include "terraces/terracetotals.h"

#include "engine/archivevalues.h"
#include "engine/expressionvalues.h"
#include "platform/db.h"
#include "platform/progress.h"
#include "platform/ui/datasource.h"
#include "platform/vb.h"
#include "terraces/terracearchive.h"
#include "workspace/totaltext.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

namespace zav::terraces::TerraceTotals {

using engine::ArchiveValues;
using platform::Database;
using workspace::TotalText;

namespace {

using F = TerraceRoomFields;

constexpr int ProgressStep = 64;

/** The four fields a computation writes (MQ, SUP_CONVENZIONALE, H_PIANO, VOLUME), as stored. */
using WrittenFields = std::array<platform::FieldView, 4>;

/**
 * A room read in place from its row: its texts as the row's UTF-8 bytes, its numbers written as
 * ASCII into buffers of its own. Each written field ends as the archive stores what the room's
 * values would give: the empty text as Null, any other as its UTF-8 bytes.
 */
class RowRoom final : public TerraceRoomAccess
{
public:
    /**
     * Reads the room from its row, whose fields from position 1 are those of TerraceRoom::fields().
     * False when a field the computation reads holds neither text nor Null: such a room is computed
     * from its values.
     */
    bool read(const platform::RowView &row)
    {
        for (int i = 0; i < F::Count; ++i) {
            if (i >= F::MQ && i != F::H_PIANO)
                continue;
            const platform::FieldView field = row.field(i + 1);
            if (field.storage != platform::StorageClass::Text && !field.isNull())
                return false;
            m_read[std::size_t(i)] = field;
        }
        for (std::string &written : m_written)
            written.clear();
        // A height is written back as its text: the same bytes, once they are well-formed UTF-8.
        const QByteArrayView height = m_read[F::H_PIANO].bytes;
        std::string &kept = m_written[F::H_PIANO - F::MQ];
        if (platform::isPlainAscii(height))
            kept.assign(height.data(), std::size_t(height.size()));
        else
            kept = QString::fromUtf8(height).toStdString();
        return true;
    }

    /** The four written fields as stored; valid until the next read. */
    WrittenFields written() const
    {
        WrittenFields values;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (m_written[i].empty())
                continue;
            values[i].storage = platform::StorageClass::Text;
            values[i].bytes = QByteArrayView(m_written[i].data(), qsizetype(m_written[i].size()));
        }
        return values;
    }

    QString expression() const override
    {
        const platform::FieldView &field = m_read[F::ESPRESSIONE];
        return field.isNull() ? QString() : QString::fromUtf8(field.bytes);
    }
    bool isBlank(Field field) const override
    {
        // A text that is not ASCII is judged as it decodes: a byte-order mark alone decodes to nothing.
        const QByteArrayView text = m_read[std::size_t(field)].bytes;
        return text.isEmpty() || (uchar(text.front()) >= 0x80 && QString::fromUtf8(text).isEmpty());
    }
    std::optional<double> number(Field field) const override
    {
        return platform::vb::CDblUtf8(m_read[std::size_t(field)].bytes);
    }
    Written write(Field field, const platform::vb::FormatPattern &pattern, double value) override
    {
        std::string &text = slot(field);
        platform::vb::FormattedAscii ascii;
        if (pattern.formatAscii(value, ascii)) {
            text.assign(ascii.text, std::size_t(ascii.size));
            return { ascii.size == 0, ascii.number };
        }
        const platform::vb::Formatted formatted = pattern.format(value);
        text = formatted.text.toStdString();
        return { formatted.text.isEmpty(), formatted.number };
    }
    void writeZero(Field field) override { slot(field).assign(1, '0'); }
    void clear(Field field) override { slot(field).clear(); }

private:
    std::string &slot(Field field) { return m_written[std::size_t(field - F::MQ)]; }

    std::array<platform::FieldView, F::Count> m_read; // the fields read; those written are not
    std::array<std::string, 4> m_written;
};

// A room of a whole table. One that stops at a coefficient or at its height keeps no weighted
// surface and no volume: never a value left from before.
TerraceRoom::Outcome computeTableRoom(TerraceRoomAccess &room, const TerraceRoom::Evaluator &evaluate)
{
    const TerraceRoom::Outcome outcome = TerraceRoom::compute(room, TerraceRoom::Scope::Whole, evaluate);
    if (!outcome.ok()) {
        room.clear(F::SUP_CONVENZIONALE);
        room.clear(F::VOLUME);
    }
    return outcome;
}

// Empty text is stored as Null, as a cleared cell is.
QVariant stored(const QVariant &value)
{
    return ArchiveValues::hasNoText(value) ? QVariant() : value;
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
        if (differs(kept, row, stored))
            m_rooms.push_back(kept);
        else
            m_bytes.resize(mark);
    }

    /** The same for the four written fields given as stored, their bytes kept only for a write. */
    void appendUnlessStored(
        const WrittenFields &values, qint64 rowid, const platform::RowView &row, int stored)
    {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!platform::storedAlike(values[i], row.field(stored + int(i)))) {
                Room kept;
                kept.rowid = rowid;
                for (std::size_t k = 0; k < values.size(); ++k) {
                    kept.values[k] = values[k];
                    kept.offsets[k] = m_bytes.size();
                    m_bytes.append(values[k].bytes.data(), std::size_t(values[k].bytes.size()));
                    kept.sizes[k] = std::size_t(values[k].bytes.size());
                }
                m_rooms.push_back(kept);
                return;
            }
        }
    }

    /**
     * Writes every room kept. A statement writes so many rooms at once, their values in a list it
     * joins on the rowid, since the work of running a statement outweighs that of writing a room.
     */
    void write(Database &db) const
    {
        const std::size_t whole = m_rooms.size() - m_rooms.size() % RoomsPerStatement;
        if (whole > 0) {
            platform::Statement update = db.prepare(updateOf(RoomsPerStatement));
            for (std::size_t first = 0; first < whole; first += RoomsPerStatement)
                run(update, first, RoomsPerStatement);
        }
        if (whole < m_rooms.size()) {
            platform::Statement update = db.prepare(updateOf(m_rooms.size() - whole));
            run(update, whole, m_rooms.size() - whole);
        }
    }

private:
    // How many rooms a statement writes, but for the last one.
    static constexpr std::size_t RoomsPerStatement = 64;

    struct Room
    {
        qint64 rowid = 0;
        std::array<platform::FieldView, 4> values; // a text's or a blob's bytes are in the buffer
        std::array<std::size_t, 4> offsets {};
        std::array<std::size_t, 4> sizes {};
    };

    // The statement that writes so many rooms: each its rowid and its four fields, in this order.
    static QString updateOf(std::size_t rooms)
    {
        QString values;
        for (std::size_t i = 0; i < rooms; ++i)
            values += i == 0 ? QStringLiteral("(?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?)");
        return QStringLiteral("UPDATE SUP_COEFF_VOL SET MQ = v.column2, SUP_CONVENZIONALE = v.column3, "
                              "H_PIANO = v.column4, VOLUME = v.column5 FROM (VALUES %1) AS v "
                              "WHERE SUP_COEFF_VOL.rowid = v.column1")
            .arg(values);
    }

    // Runs the statement for `count` rooms from the one at `first`.
    void run(platform::Statement &update, std::size_t first, std::size_t count) const
    {
        int position = 1;
        for (std::size_t r = first; r < first + count; ++r) {
            const Room &room = m_rooms[r];
            update.bindInteger(position++, room.rowid);
            for (std::size_t i = 0; i < room.values.size(); ++i) {
                platform::FieldView value = room.values[i];
                value.bytes = QByteArrayView(m_bytes.data() + room.offsets[i], qsizetype(room.sizes[i]));
                update.bind(position++, value);
            }
        }
        update.run();
    }

    // Whether a room kept differs from what the row stores.
    bool differs(const Room &kept, const platform::RowView &row, int stored) const
    {
        for (std::size_t i = 0; i < kept.values.size(); ++i) {
            platform::FieldView value = kept.values[i];
            value.bytes = QByteArrayView(m_bytes.data() + kept.offsets[i], qsizetype(kept.sizes[i]));
            if (!platform::storedAlike(value, row.field(stored + int(i))))
                return true;
        }
        return false;
    }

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
    // Each room is read in place from its row; one whose fields are not all texts or Null is read
    // into a record of its values. The fields a computation writes are read only to be compared with
    // what it writes.
    RowRoom inPlace;
    // Rooms repeat their expressions.
    engine::ExpressionValues values;
    const TerraceRoom::Evaluator plain
        = evaluate ? evaluate : TerraceRoom::Evaluator(TerraceRoom::programValue);
    const TerraceRoom::Evaluator evaluateOnce
        = [&](const QString &expression) { return values.value(expression, plain); };
    db.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                   .arg(fields.join(QStringLiteral(", ")), terracearchive::roomsOfTableSource(db, code)))
        .forEach({ code }, [&](const platform::RowView &row) {
            TerraceRoom::Outcome outcome;
            if (inPlace.read(row)) {
                outcome = computeTableRoom(inPlace, evaluateOnce);
                computed.appendUnlessStored(inPlace.written(), row.field(0).integer, row, F::MQ + 1);
            } else {
                TerraceRoomFields room;
                for (int i = 0; i < F::Count; ++i)
                    room.values[size_t(i)] = row.field(i + 1).toVariant();
                TerraceRoomFieldsAccess access(room);
                outcome = computeTableRoom(access, evaluateOnce);
                computed.appendUnlessStored(room, row.field(0).integer, row, F::MQ + 1);
            }
            recount.nonFinite = recount.nonFinite || outcome.nonFinite;
            if (!outcome.ok())
                ++recount.badRooms;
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
