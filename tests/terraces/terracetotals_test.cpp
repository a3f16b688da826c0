// "Ricalcola Totali" on rooms that already hold values: whatever a room held, each of its four
// written fields ends as the computation writes it, to the storage class. Every expected value is
// worked out by hand.

#include "platform/progress.h"
#include "terraces/terracetotals.h"
#include "terracesfixture.h"

using zav::engine::VAR_GBL;
using zav::platform::Database;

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

} // namespace
