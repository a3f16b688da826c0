// Shared rules of the project archive: floor positions, stair letters, the rooms of a unit and
// the table names, checked against the template the build ships.

#include "engine/archive.h"
#include "platform/vb.h"
#include "support/fixtures.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace archive = zav::engine::archive;

namespace {

TEST(ArchiveRules, FloorPositionOfEachKindOfCode)
{
    const struct
    {
        const char *code;
        std::optional<int> position;
    } cases[] = {
        // Basements, below the ground floor.
        { "10S", -11 },
        { "9S", -10 },
        { "2S", -3 },
        { "1S", -2 },
        // The ground floor, then the raised one.
        { "T", -1 },
        { "R", 0 },
        // Numbered floors: their number.
        { "1", 1 },
        { "7", 7 },
        { "40", 40 },
        // No position: "S1", no code, and codes that are not floor codes as written.
        { "S1", std::nullopt },
        { "", std::nullopt },
        { "t", std::nullopt },
        { " 1S", std::nullopt },
        { "11S", std::nullopt },
        { "0S", std::nullopt },
        { "1S2", std::nullopt },
        { "-3", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(archive::floorPosition(QString::fromLatin1(c.code)), c.position) << '"' << c.code << '"';
}

// The stored count of stairs under both separators: a count is a number from 0 up, read whole; its
// whole part counts, at most the 21 letters. Anything else is no count: no stairs at all.
TEST(ArchiveRules, StairsOfABuildingAreItsFirstLetters)
{
    const QString all = QStringLiteral("ABCDEFGHILMNOPQRSTUVZ");
    for (const QChar separator : { QChar(u','), QChar(u'.') }) {
        const zav::platform::vb::DecimalSeparatorScope scope(separator);
        const bool comma = separator == u',';
        const struct
        {
            QVariant numScale;
            std::optional<int> count;
        } cases[] = {
            { QVariant(), std::nullopt }, // empty: the building has no stairs
            { QVariant(QString()), std::nullopt },
            { QVariant(QStringLiteral("  ")), std::nullopt },
            { QVariant(QStringLiteral("due")), std::nullopt },
            { QVariant(-2), std::nullopt }, // no building has it
            { QVariant(-0.5), std::nullopt },
            { QVariant(std::numeric_limits<double>::infinity()), std::nullopt },
            { QVariant(std::numeric_limits<double>::quiet_NaN()), std::nullopt },
            { QVariant(0), 0 },
            { QVariant(0.6), 0 }, // the whole part, never rounded up
            { QVariant(1), 1 },
            { QVariant(3), 3 },
            { QVariant(3.0), 3 }, // a number field may hand a double
            { QVariant(2.6), 2 },
            { QVariant(3.5), 3 },
            { QVariant(QStringLiteral("2")), 2 },
            { QVariant(QStringLiteral(" 4 ")), 4 },
            { QVariant(QStringLiteral("2,6")), comma ? std::optional<int>(2) : std::nullopt },
            { QVariant(QStringLiteral("2.6")), comma ? std::nullopt : std::optional<int>(2) },
            { QVariant(10), 10 }, // J and K are skipped
            { QVariant(21), 21 },
            { QVariant(30), 21 }, // never a stair without a letter
            { QVariant(1e9), 21 },
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 under '%2'").arg(c.numScale.toString(), separator).toStdString());
            EXPECT_EQ(archive::stairCount(c.numScale), c.count);
            QStringList letters;
            for (const QChar letter : all.first(c.count.value_or(0)))
                letters << QString(letter);
            EXPECT_EQ(archive::stairsOfBuilding(c.numScale), letters);
            EXPECT_EQ(archive::stairEntries(c.numScale),
                c.count ? QStringList { QStringLiteral("Nessuna") } + letters : QStringList());
        }
    }
}

// The 21st stair is the last, "Z"; a 22nd would have no letter, and no building or selector has it.
TEST(ArchiveRules, TheTwentySecondStairHasNoLetter)
{
    EXPECT_EQ(archive::stairLetter(1), QStringLiteral("A"));
    EXPECT_EQ(archive::stairLetter(21), QStringLiteral("Z"));
    EXPECT_EQ(archive::stairLetter(22), QString());
    EXPECT_EQ(archive::stairLetter(0), QString());

    const QStringList twentyOne = archive::stairsOfBuilding(21);
    ASSERT_EQ(twentyOne.size(), 21);
    EXPECT_EQ(twentyOne.last(), QStringLiteral("Z"));
    EXPECT_EQ(archive::stairsOfBuilding(22), twentyOne);
    EXPECT_EQ(archive::stairEntries(22), QStringList { "Nessuna" } + twentyOne);
}

// The base of the shares, as every reader of the project record takes it: the weighted surface for
// true, a number other than 0 or the text "true" in any case; the volume for anything else.
TEST(ArchiveRules, TheSharesFollowTheWeightedSurfaceOnlyWhenTrueIsStored)
{
    for (const QChar separator : { QChar(u','), QChar(u'.') }) {
        const zav::platform::vb::DecimalSeparatorScope scope(separator);
        const bool comma = separator == u',';
        const struct
        {
            QVariant checkSup;
            bool surface;
        } cases[] = {
            { QVariant(), false },
            { QVariant(true), true },
            { QVariant(false), false },
            { QVariant(qlonglong(1)), true },
            { QVariant(qlonglong(-1)), true },
            { QVariant(qlonglong(0)), false },
            { QVariant(0.5), true },
            { QVariant(0.0), false },
            { QVariant(QString()), false },
            { QVariant(QStringLiteral("True")), true },
            { QVariant(QStringLiteral(" TRUE ")), true },
            { QVariant(QStringLiteral("false")), false },
            { QVariant(QStringLiteral("-1")), true },
            { QVariant(QStringLiteral(" 1")), true },
            { QVariant(QStringLiteral("0")), false },
            { QVariant(QStringLiteral(" 0 ")), false },
            { QVariant(QStringLiteral("Vero")), false },
            { QVariant(QStringLiteral("no")), false },
            { QVariant(QStringLiteral("0,5")), comma },
            { QVariant(QStringLiteral("0.0")), false },
        };
        for (const auto &c : cases)
            EXPECT_EQ(archive::sharesOnSurface(c.checkSup), c.surface)
                << c.checkSup.toString().toStdString() << " under '" << separator.toLatin1() << "'";
    }
}

// Runs a structured query on a database as the archive layer does: every condition an equality
// with a bound value, rows in stored order. Returns the DESCRIZIONE of each row found.
// The descriptions of the rooms a query finds, read through the program's own database layer.
QStringList descriptionsFound(const QString &path, const zav::platform::TableQuery &query)
{
    zav::platform::Database db = zav::platform::Database::open(path);
    const zav::platform::Recordset rooms = db.select(query);
    QStringList found;
    for (int row = 0; row < rooms.recordCount(); ++row)
        found << rooms.value(row, rooms.fieldIndex(QStringLiteral("DESCRIZIONE"))).toString();
    return found;
}

TEST(ArchiveRules, RoomsQueryFindsExactlyTheUnitsRooms)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PROVA.CDB"));
    ASSERT_TRUE(QFile::copy(zav::test::builtProgramFolder() + u'/' + archive::TemplateFile, path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());

        // The owner holds both quote marks; rooms of neighbouring units differ in one key field.
        const QString owner = QStringLiteral("D'Amico \"Gino\"");
        const struct
        {
            QString owner;
            const char *building;
            const char *stair;
            int interno;
            const char *description;
        } rooms[] = {
            { owner, "1", "A", 3, "cucina" },
            { owner, "1", "A", 4, "other unit number" },
            { owner, "1", "B", 3, "other stair" },
            { owner, "2", "A", 3, "other building" },
            { QStringLiteral("D'Amico"), "1", "A", 3, "other owner" },
            { owner, "1", "A", 3, "bagno" },
        };
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO ESPRESSIONI (NOME_CONDOMINO, PALAZ, SCALA, INTERNO, "
                                      "DESCRIZIONE) VALUES (?, ?, ?, ?, ?)"));
        for (const auto &room : rooms) {
            insert.addBindValue(room.owner);
            insert.addBindValue(QString::fromLatin1(room.building));
            insert.addBindValue(QString::fromLatin1(room.stair));
            insert.addBindValue(room.interno);
            insert.addBindValue(QString::fromLatin1(room.description));
            ASSERT_TRUE(insert.exec());
        }
        // A room of the same unit key but with no unit number at all.
        insert.addBindValue(owner);
        insert.addBindValue(QStringLiteral("1"));
        insert.addBindValue(QStringLiteral("A"));
        insert.addBindValue(QVariant());
        insert.addBindValue(QStringLiteral("no unit number"));
        ASSERT_TRUE(insert.exec());

        const QStringList unitRooms = { QStringLiteral("cucina"), QStringLiteral("bagno") };
        // The building and the unit number come as numbers from the units table and as text from
        // the workspace's labels: both find the same rooms.
        EXPECT_EQ(descriptionsFound(path, archive::roomsQuery(owner, 1, QStringLiteral("A"), 3)), unitRooms);
        EXPECT_EQ(
            descriptionsFound(path, archive::roomsQuery(owner, 1.0, QStringLiteral("A"), 3.0)), unitRooms);
        EXPECT_EQ(
            descriptionsFound(path,
                archive::roomsQuery(owner, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("3"))),
            unitRooms);
        // A unit number that is no whole number finds nothing, not even the rooms without a number.
        for (const QVariant &notWhole :
            { QVariant(QString()), QVariant(QStringLiteral("tre")), QVariant(3.5) })
            EXPECT_TRUE(descriptionsFound(path, archive::roomsQuery(owner, 1, QStringLiteral("A"), notWhole))
                            .isEmpty())
                << notWhole.toString().toStdString();
        // Only a missing unit number finds the rooms that have none.
        EXPECT_EQ(descriptionsFound(path, archive::roomsQuery(owner, 1, QStringLiteral("A"), QVariant())),
            QStringList { QStringLiteral("no unit number") });
    }
    QSqlDatabase::removeDatabase(connection);
}

TEST(ArchiveRules, TableNamesNameTablesOfTheTemplate)
{
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(zav::test::builtProgramFolder() + u'/' + archive::TemplateFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(db.open());
        const QStringList tables = db.tables();
        const QStringList named
            = { archive::ANA_CONDO, archive::COMPOS_PAL, archive::CODIF_PIANI, archive::ESPRESSIONI,
                  archive::MILLESIMI, archive::MIL_PORTIERATO, archive::TEMPORANEO, archive::TEMPORANEO2,
                  archive::MIL_RISC, archive::NEW_TAB, archive::TEMP_VARIE, archive::TAB_WINDOW };
        for (const QString &name : named + archive::coefficientTables() + archive::resultTables())
            EXPECT_TRUE(tables.contains(name)) << name.toStdString();

        const QStringList coefficients = archive::coefficientTables();
        ASSERT_EQ(coefficients.size(), 8);
        EXPECT_EQ(coefficients.first(), u"TAB_COEF");
        EXPECT_EQ(coefficients.at(6), u"TAB_COEF7"); // COEF7, destination
        EXPECT_EQ(archive::resultTables().size(), 5);
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace
