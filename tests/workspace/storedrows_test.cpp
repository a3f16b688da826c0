// Rows kept when the archive still holds them as they were read: what another connection stores
// in the meantime is seen whenever it touches the rows, their order or the fields compared, on a
// view with conditions and on one of a whole table.

#include "platform/db.h"
#include "platform/ui/datasource.h"
#include "workspace/labelledcolumn.h"
#include "workspace/storedrows.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zav::test {
namespace {

using platform::Database;
using platform::DataSource;
using platform::FieldType;
using workspace::StoredRows;

// Two views of one table. Building 1 by stair: Rossi (A), Verdi (A), Bianchi (B). Every row by
// stair: Rossi (A), Verdi (A), Bianchi (B), Neri (Ä).
QString makeTable(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("rows.cdb"));
    Database db = Database::create(path);
    db.createTable(QStringLiteral("MILLESIMI"),
        { { QStringLiteral("CONDOMINO"), FieldType::Text, 50 },
            { QStringLiteral("PALAZ"), FieldType::Text, 10 },
            { QStringLiteral("SCALA"), FieldType::Text, 10 },
            { QStringLiteral("MILLESIMI"), FieldType::Double, 0 },
            { QStringLiteral("MIL_B"), FieldType::Double, 0 } });
    platform::Statement insert = db.prepare(QStringLiteral("INSERT INTO MILLESIMI VALUES (?, ?, ?, ?, ?)"));
    insert.exec({ QStringLiteral("Rossi"), QStringLiteral("1"), QStringLiteral("A"), 250.5, 300.0 });
    insert.exec({ QStringLiteral("Bianchi"), QStringLiteral("1"), QStringLiteral("B"), 250.5, 300.0 });
    insert.exec({ QStringLiteral("Verdi"), QStringLiteral("1"), QStringLiteral("A"), 499.0, QVariant() });
    insert.exec({ QStringLiteral("Neri"), QStringLiteral("2"), QStringLiteral("Ä"), 1000.0, 1000.0 });
    return path;
}

const platform::TableQuery kBuilding { QStringLiteral("MILLESIMI"),
    { { QStringLiteral("PALAZ"), QStringLiteral("1") } }, { QStringLiteral("SCALA") } };
const platform::TableQuery kEveryRow { QStringLiteral("MILLESIMI"), {}, { QStringLiteral("SCALA") } };

void readView(DataSource &source, const QString &path, const platform::TableQuery &view = kBuilding)
{
    source.setDatabaseName(path);
    source.setRecordSource(view);
    source.refresh();
}

TEST(StoredRows, AnyChangeToTheRowsTheirOrderOrTheFieldsComparedIsSeen)
{
    const QStringList compared { QStringLiteral("MILLESIMI"), QStringLiteral("MIL_B") };
    const struct
    {
        const char *name;
        const char *change; ///< stored by another connection after the view read its rows
        QStringList fields;
        bool inBuilding; ///< unchanged for the view of building 1
        bool inTable; ///< unchanged for the view of every row
    } cases[] = {
        { "nothing stored", nullptr, compared, true, true },
        { "a field not compared", "UPDATE MILLESIMI SET CONDOMINO = 'Gialli' WHERE rowid = 1", compared, true,
            true },
        { "a row of building 2", "UPDATE MILLESIMI SET MILLESIMI = 1 WHERE rowid = 4", compared, true,
            false },
        { "a row of building 2 given another stair", "UPDATE MILLESIMI SET SCALA = 'Å' WHERE rowid = 4",
            compared, true, false },
        { "a row added to building 3", "INSERT INTO MILLESIMI VALUES ('Gialli', '3', 'A', 1, 1)", compared,
            true, false },
        { "the first field compared", "UPDATE MILLESIMI SET MILLESIMI = 250.501 WHERE rowid = 2", compared,
            false, false },
        { "the last field compared", "UPDATE MILLESIMI SET MIL_B = 300.001 WHERE rowid = 1", compared, false,
            false },
        { "an empty value filled", "UPDATE MILLESIMI SET MIL_B = 0 WHERE rowid = 3", compared, false, false },
        { "a value emptied", "UPDATE MILLESIMI SET MIL_B = NULL WHERE rowid = 2", compared, false, false },
        // A number field holds as text what does not read as a number: the value is another one.
        { "text in a number field", "UPDATE MILLESIMI SET MILLESIMI = '250,5' WHERE rowid = 1", compared,
            false, false },
        { "a row added to building 1", "INSERT INTO MILLESIMI VALUES ('Gialli', '1', 'C', 0, 0)", compared,
            false, false },
        { "a row taken away", "DELETE FROM MILLESIMI WHERE rowid = 2", compared, false, false },
        // Verdi goes last: the values compared are the same, in another order.
        { "a row moved in the order", "UPDATE MILLESIMI SET SCALA = 'C' WHERE rowid = 3", compared, false,
            false },
        // The same values in the same place, but another row: its rowid is new.
        { "a row stored again",
            "DELETE FROM MILLESIMI WHERE rowid = 2; "
            "INSERT INTO MILLESIMI VALUES ('Bianchi', '1', 'B', 250.5, 300)",
            compared, false, false },
        { "a field the rows lack", nullptr, { QStringLiteral("MILLESIMI"), QStringLiteral("MEDIA") }, false,
            false },
    };
    for (const auto &c : cases) {
        for (const bool wholeTable : { false, true }) {
            QTemporaryDir dir;
            const QString path = makeTable(dir);
            DataSource source;
            readView(source, path, wholeTable ? kEveryRow : kBuilding);
            ASSERT_EQ(source.recordCount(), wholeTable ? 4 : 3);
            if (c.change) {
                Database db = Database::open(path);
                for (const QString &statement : QString::fromUtf8(c.change).split(u';'))
                    db.exec(statement);
            }
            EXPECT_EQ(StoredRows::unchanged(source, c.fields), wholeTable ? c.inTable : c.inBuilding)
                << c.name << (wholeTable ? " (every row)" : " (building 1)");
        }
    }
}

// The rows are kept at the one reread that follows the request, when they are stored as read;
// every other reread reads them whole, with what another connection stored.
TEST(StoredRows, TheColumnKeepsItsRowsOnlyAtTheRereadAfterItAsks)
{
    QTemporaryDir dir;
    const QString path = makeTable(dir);
    DataSource source;
    readView(source, path);
    QLabel label;
    workspace::LabelledColumn column(source, label, QStringLiteral("MILLESIMI"));
    const auto rename = [&](const char *owner) {
        Database::open(path).exec(QStringLiteral("UPDATE MILLESIMI SET CONDOMINO = ? WHERE rowid = 1"),
            { QString::fromLatin1(owner) });
    };

    rename("Gialli");
    column.keepRowsIfStored({ QStringLiteral("MILLESIMI") });
    column.reread();
    EXPECT_EQ(source.value(0, QStringLiteral("CONDOMINO")), QStringLiteral("Rossi"));
    column.reread();
    EXPECT_EQ(source.value(0, QStringLiteral("CONDOMINO")), QStringLiteral("Gialli"));

    // A change to the field compared: the rows are read whole at once.
    rename("Neri");
    Database::open(path).exec(QStringLiteral("UPDATE MILLESIMI SET MILLESIMI = 250 WHERE rowid = 1"));
    column.keepRowsIfStored({ QStringLiteral("MILLESIMI") });
    column.reread();
    EXPECT_EQ(source.value(0, QStringLiteral("CONDOMINO")), QStringLiteral("Neri"));
    EXPECT_EQ(column.value(0), QVariant(250.0));
}

} // namespace
} // namespace zav::test
