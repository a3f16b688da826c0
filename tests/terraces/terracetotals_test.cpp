// "Ricalcola Totali" on rooms that already hold values: whatever a room held, each of its four
// written fields ends as the computation writes it, to the storage class. Every expected value is
// worked out by hand.

#include "platform/progress.h"
#include "terraces/terraceroom.h"
#include "terraces/terracetotals.h"
#include "terracesfixture.h"

#include <QByteArray>

using zav::engine::VAR_GBL;
using zav::platform::Database;
using zav::terraces::TerraceRoom;
using zav::terraces::TerraceRoomFields;
namespace vb = zav::platform::vb;

namespace {

class TerraceTotalsTest : public zav::test::TerracesTest
{
protected:
    void SetUp() override
    {
        TerracesTest::SetUp();
        VAR_GBL.init_operatori();
        VAR_GBL.init_precedenze();
    }
};

// Each room has the expression "2" and, unless said, no coefficient, so it computes (with the comma)
// MQ "2,0", weighted surface 2 × 1 = "2,0" and, with height 3, volume 2 × 3 = "6,0". A room with the
// coefficient "abc" stops there: weighted surface and volume Null, height written back as it was
// read (an empty text being Null). Rooms that already hold exactly that sit between rooms that hold
// something else, which differs from it in one field only, at times only by its storage class.
TEST_F(TerraceTotalsTest, RicalcolaTotaliLeavesEveryRoomAsTheComputationWritesIt)
{
    struct Case
    {
        const char *why;
        const char *coefficient; // SQL literal
        const char *stored; // MQ, SUP_CONVENZIONALE, H_PIANO, VOLUME as SQL literals
        QStringList expected; // MQ, SUP_CONVENZIONALE, typeof(H_PIANO), H_PIANO, VOLUME
    };
    const QStringList computed { "2,0", "2,0", "text", "3", "6,0" };
    const QStringList stopped { "2,0", "Null", "null", "Null", "Null" };
    const Case cases[] = {
        { "already computed", "NULL", "'2,0', '2,0', '3', '6,0'", computed },
        { "surface with the point", "NULL", "'2.0', '2,0', '3', '6,0'", computed },
        { "weighted surface with more decimals", "NULL", "'2,0', '2,00', '3', '6,0'", computed },
        { "already computed", "NULL", "'2,0', '2,0', '3', '6,0'", computed },
        { "volume without decimals", "NULL", "'2,0', '2,0', '3', '6'", computed },
        { "volume with a blank after it", "NULL", "'2,0', '2,0', '3', '6,0 '", computed },
        { "volume empty", "NULL", "'2,0', '2,0', '3', ''", computed },
        { "no height: it becomes 0, and so does the volume", "NULL", "'2,0', '2,0', NULL, '0,0'",
            { "2,0", "2,0", "text", "0", "0,0" } },
        { "stopped, already computed", "'abc'", "'2,0', NULL, NULL, NULL", stopped },
        { "stopped, an empty height", "'abc'", "'2,0', NULL, '', NULL", stopped },
        { "stopped, an empty weighted surface", "'abc'", "'2,0', '', NULL, NULL", stopped },
        { "stopped, an empty volume", "'abc'", "'2,0', NULL, NULL, ''", stopped },
        { "stopped, a height kept", "'abc'", "'2,0', NULL, '3', NULL",
            { "2,0", "Null", "text", "3", "Null" } },
        { "already computed", "NULL", "'2,0', '2,0', '3', '6,0'", computed },
    };
    {
        Database db = Database::open(terraces);
        for (const Case &c : cases)
            db.exec(QStringLiteral(
                "INSERT INTO SUP_COEFF_VOL (CODICE, NOME_CONDOMINO, ESPRESSIONE, COEFF_PIANO, MQ, "
                "SUP_CONVENZIONALE, H_PIANO, VOLUME) VALUES ('T1', 'Rossi', '2', %1, %2)")
                        .arg(QString::fromLatin1(c.coefficient), QString::fromLatin1(c.stored)));
    }
    zav::platform::SilentProgress progress;
    const auto recount
        = zav::terraces::TerraceTotals::recomputeTable(terraces, QStringLiteral("T1"), progress);
    EXPECT_EQ(recount.rooms, int(std::size(cases)));
    EXPECT_EQ(recount.badRooms, 5);

    const zav::platform::Recordset rows = Database::open(terraces).query(
        QStringLiteral("SELECT MQ, SUP_CONVENZIONALE, typeof(H_PIANO), H_PIANO, VOLUME FROM SUP_COEFF_VOL "
                       "ORDER BY rowid"));
    ASSERT_EQ(rows.recordCount(), int(std::size(cases)));
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList values;
        for (int f = 0; f < rows.fieldCount(); ++f)
            values << (rows.value(r, f).isNull() ? QStringLiteral("Null") : rows.value(r, f).toString());
        EXPECT_EQ(values, cases[r].expected) << "room " << r << ": " << cases[r].why;
    }
}

// "Ricalcola Totali" reads each room in place from its row and writes its numbers as bytes; what it
// stores must be, byte for byte and to the storage class, what the room's values give computed one
// by one: the room's fields read as values, computed, a room that stops left without weighted surface
// and volume, and each value stored as a value is (an empty text as Null). The rooms cover plain and
// other expressions, blanks, empty and Null fields, texts that are no numbers, numbers written with
// either mark, texts that are not ASCII or not UTF-8, blobs and values too large for a short text;
// some already store what they compute. There are enough of them that the writes take several
// statements and a last, shorter one.
TEST_F(TerraceTotalsTest, RicalcolaTotaliStoresWhatEachRoomComputedByItselfGives)
{
    // ESPRESSIONE, COEFF_PIANO, COEFF_ORIENT, COEFF_LIB2, H_PIANO, then MQ, SUP_CONVENZIONALE, VOLUME
    // as stored before: SQL literals.
    const char *const rooms[][8] = {
        { "'3.5*4.2'", "'1,05'", "'0,95'", "NULL", "'2,7'", "NULL", "NULL", "NULL" },
        { "'3.5*4.2'", "'1.05'", "'0.95'", "NULL", "'2.7'", "'1'", "'1'", "'1'" },
        { "'  2*(3+1) '", "NULL", "''", "NULL", "'3'", "NULL", "NULL", "NULL" },
        { "''", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL" },
        { "NULL", "''", "''", "''", "''", "''", "''", "''" },
        { "'2/3'", "'abc'", "NULL", "NULL", "'3'", "'9'", "'9'", "'9'" },
        { "'10'", "NULL", "NULL", "'x'", "'3'", "NULL", "NULL", "NULL" },
        { "'10'", "NULL", "NULL", "NULL", "'abc'", "NULL", "'9'", "'9'" },
        { "'4'", "' 1,5 '", "'1.000'", "'1,000'", "'1.000,5'", "NULL", "NULL", "NULL" },
        { "'4'", "'0,5'", "'0.5'", "'4.20'", "'2,75'", "NULL", "NULL", "NULL" },
        { "'1.0005'", "NULL", "NULL", "NULL", "'1'", "NULL", "NULL", "NULL" },
        { "'-2*3'", "'1,5'", "NULL", "NULL", "'2'", "NULL", "NULL", "NULL" },
        { "'4,5*3'", "NULL", "NULL", "NULL", "'1'", "NULL", "NULL", "NULL" },
        { "'1/0'", "NULL", "NULL", "NULL", "'1'", "NULL", "NULL", "NULL" },
        { "'1E+200'", "'1E+100'", "NULL", "NULL", "'3'", "NULL", "NULL", "NULL" },
        { "'99999999999999999999'", "'1,5'", "NULL", "NULL", "'2'", "NULL", "NULL", "NULL" },
        { "'1E+300*1E+8'", "NULL", "NULL", "NULL", "'2'", "NULL", "NULL", "NULL" },
        { "'1E+300'", "'1E+10'", "NULL", "NULL", "'1E+10'", "NULL", "NULL", "NULL" },
        { "'è'", "'1,5'", "NULL", "NULL", "'2½'", "NULL", "NULL", "NULL" },
        { "'6'", "'1,5€'", "NULL", "NULL", "'ü'", "NULL", "NULL", "NULL" },
        { "'6'", "CAST(X'C2A0312C35C2A0' AS TEXT)", "NULL", "NULL", "CAST(X'EFBBBF' AS TEXT)", "NULL", "NULL",
            "NULL" },
        { "'6'", "CAST(X'EFBBBF' AS TEXT)", "NULL", "NULL", "'2'", "NULL", "NULL", "NULL" },
        { "'6'", "NULL", "NULL", "NULL", "CAST(X'FF32' AS TEXT)", "NULL", "NULL", "NULL" },
        { "'6'", "X'312C35'", "NULL", "NULL", "X'32'", "NULL", "NULL", "NULL" },
        { "X'36'", "NULL", "NULL", "NULL", "'2'", "NULL", "NULL", "NULL" },
    };
    const QStringList fields = TerraceRoom::fields();
    for (const QChar separator : { u',', u'.' }) {
        const vb::DecimalSeparatorScope scope(separator);
        SCOPED_TRACE(testing::Message() << "under '" << QString(separator).toStdString() << "'");
        Database::open(terraces).exec(QStringLiteral("DELETE FROM SUP_COEFF_VOL"));
        // Each room eight times, far apart; the third copy then stores what the first computes.
        {
            Database db = Database::open(terraces);
            for (int copy = 0; copy < 8; ++copy) {
                for (const auto &room : rooms) {
                    QStringList values;
                    for (const char *value : room)
                        values << QString::fromUtf8(value);
                    db.exec(
                        QStringLiteral("INSERT INTO SUP_COEFF_VOL (CODICE, ESPRESSIONE, COEFF_PIANO, "
                                       "COEFF_ORIENT, COEFF_LIB2, H_PIANO, MQ, SUP_CONVENZIONALE, VOLUME) "
                                       "VALUES ('T1', %1)")
                            .arg(values.join(QStringLiteral(", "))));
                }
            }
        }
        // The plain way: each room's fields read as values and computed by themselves.
        const QString select = QStringLiteral("SELECT %1 FROM SUP_COEFF_VOL ORDER BY rowid")
                                   .arg(fields.join(QStringLiteral(", ")));
        const zav::platform::Recordset before = Database::open(terraces).query(select);
        QList<QStringList> expected;
        for (int r = 0; r < before.recordCount(); ++r) {
            TerraceRoomFields room;
            for (int i = 0; i < TerraceRoomFields::Count; ++i)
                room.values[size_t(i)] = before.value(r, i);
            const TerraceRoom::Outcome outcome = TerraceRoom::compute(room, TerraceRoom::Scope::Whole);
            if (!outcome.ok()) {
                room[TerraceRoomFields::SUP_CONVENZIONALE] = QString();
                room[TerraceRoomFields::VOLUME] = QString();
            }
            QStringList stored;
            for (int i = TerraceRoomFields::MQ; i < TerraceRoomFields::Count; ++i) {
                const QVariant &value = room.values[size_t(i)];
                if (value.isNull() || value.toString().isEmpty())
                    stored << QStringLiteral("null") << QString();
                else if (value.typeId() == QMetaType::QByteArray)
                    stored << QStringLiteral("blob")
                           << QString::fromLatin1(value.toByteArray().toHex().toUpper());
                else
                    stored << QStringLiteral("text")
                           << QString::fromLatin1(value.toString().toUtf8().toHex().toUpper());
            }
            expected << stored;
        }
        {
            // The copies that already store the outcome of their room.
            Database db = Database::open(terraces);
            const int count = int(std::size(rooms));
            for (int r = 0; r < count; ++r) {
                QVariantList values;
                for (int f = 0; f < 4; ++f) {
                    const QString &type = expected[r][2 * f];
                    const QByteArray bytes = QByteArray::fromHex(expected[r][2 * f + 1].toLatin1());
                    values << (type == QLatin1String("null") ? QVariant()
                            : type == QLatin1String("blob")  ? QVariant(bytes)
                                                             : QVariant(QString::fromUtf8(bytes)));
                }
                values << qlonglong(2 * count + r + 1);
                db.exec(QStringLiteral("UPDATE SUP_COEFF_VOL SET MQ = ?, SUP_CONVENZIONALE = ?, H_PIANO = ?, "
                                       "VOLUME = ? WHERE rowid = ?"),
                    values);
            }
        }

        zav::platform::SilentProgress progress;
        const auto recount
            = zav::terraces::TerraceTotals::recomputeTable(terraces, QStringLiteral("T1"), progress);
        EXPECT_EQ(recount.rooms, int(expected.size()));

        const zav::platform::Recordset after = Database::open(terraces).query(QStringLiteral(
            "SELECT typeof(MQ), hex(MQ), typeof(SUP_CONVENZIONALE), hex(SUP_CONVENZIONALE), typeof(H_PIANO), "
            "hex(H_PIANO), typeof(VOLUME), hex(VOLUME) FROM SUP_COEFF_VOL ORDER BY rowid"));
        ASSERT_EQ(after.recordCount(), int(expected.size()));
        for (int r = 0; r < after.recordCount(); ++r) {
            QStringList stored;
            for (int f = 0; f < after.fieldCount(); ++f)
                stored << after.value(r, f).toString();
            EXPECT_EQ(stored, expected[r]) << "room " << r << " of case " << r % std::size(rooms);
        }
    }
}

} // namespace
