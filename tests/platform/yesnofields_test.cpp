// A yes/no field read from an archive: a bool whatever the field holds, as every stored yes/no value
// is read, whether it holds a number or a text written by another program.
#include "platform/db.h"
#include "platform/statement.h"
#include "platform/vb.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zav::platform;

namespace {

TEST(YesNoFields, AYesNoFieldHoldingTextReadsAsTheTextIsRead)
{
    QTemporaryDir dir;
    Database db = Database::create(dir.filePath(QStringLiteral("BOOLTEXT.CDB")));
    db.createTable(QStringLiteral("COMPOS_PAL"),
        { { QStringLiteral("NUM_PAL"), FieldType::Integer, 0 },
            { QStringLiteral("ASCENSORE"), FieldType::Boolean, 0 } });
    // Texts that are no numbers stay texts in the file: "true" in any case is true, "0,5" a number
    // other than 0 under the comma alone, any other text false. An empty field stays empty.
    const QVariantList stored = { QStringLiteral("Vero"), QStringLiteral(" True "), QStringLiteral("no"),
        QStringLiteral("0,5"), QStringLiteral("0,0"), QStringLiteral("  "), QVariant() };
    for (int k = 0; k < stored.size(); ++k)
        db.insert(QStringLiteral("COMPOS_PAL"),
            { { QStringLiteral("NUM_PAL"), k }, { QStringLiteral("ASCENSORE"), stored.at(k) } });
    ASSERT_EQ(db.query(QStringLiteral("SELECT count(*) FROM COMPOS_PAL WHERE typeof(ASCENSORE) = 'text'"))
                  .value(0, 0),
        QVariant(qlonglong(6)));

    // Through a table, a query and a prepared statement alike; an expression over the field is no
    // yes/no field.
    const QString sql
        = QStringLiteral("SELECT NUM_PAL, ASCENSORE, ASCENSORE || '' AS T FROM COMPOS_PAL ORDER BY NUM_PAL");
    Statement statement = db.prepare(sql);
    for (const QChar separator : { QChar(u','), QChar(u'.') }) {
        const vb::DecimalSeparatorScope scope(separator);
        const QVariantList expected = { false, true, false, separator == u',', false, false, QVariant() };
        for (const Recordset &rs :
            { db.table(QStringLiteral("COMPOS_PAL")), db.query(sql), statement.read({}) }) {
            QVariantList read;
            for (int row = 0; row < rs.recordCount(); ++row)
                read << rs.value(row, 1);
            EXPECT_EQ(read, expected) << "under '" << separator.toLatin1() << "'";
            EXPECT_FALSE(rs.isYesNo(0));
            EXPECT_TRUE(rs.isYesNo(1));
        }
        EXPECT_FALSE(db.query(sql).isYesNo(2));
        EXPECT_EQ(db.query(sql).value(0, 2), QVariant(QStringLiteral("Vero")));
    }
}

} // namespace
