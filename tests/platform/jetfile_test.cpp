/*
 * Checks the Jet (Access) file reader against sample .mdb files, each paired with a .json file
 * that states its tables, fields and rows. The parametrized test opens every sample and compares
 * its Jet version, table and field names, field kinds (through kindNamed) and every value (through
 * sameValue, which uses tenThousandths for money). The other tests rewrite sample bytes into
 * temporary files to check Jet 3 text decoding, date and money limits, and indifference to
 * libmdb's environment variables. They also check that sniff and open name the same problem for
 * unreadable, foreign, newer, protected and damaged files, and that reading never writes the file.
 */
#include "platform/jetfile.h"

#include "support/nonplainfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QtEndian>

#include <cmath>
#include <limits>

using namespace zav::platform;

namespace {

/** The Access files written by Access itself, each beside its tables as an independent reader read them. */
QString samplePath(const QString &name)
{
    // ZAV_TEST_SOURCE_DIR is a string literal pasted in at compile time, so the samples are read
    // from the source tree and not from the build directory.
    return QStringLiteral(ZAV_TEST_SOURCE_DIR "/platform/data/jet/") + name;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so a missing sample shows up later as
    // empty JSON or as a failed indexOf.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray sample(const char *name)
{
    return readAll(samplePath(QString::fromLatin1(name)));
}

// An ASSERT inside this void helper returns only from the helper; the calling test carries on and
// fails at its later checks.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Maps the type names used in the .json files to JetKind. BINARY and OLE both become Binary, and
// any unknown name becomes Other, which sameValue compares as text.
JetKind kindNamed(const QString &type)
{
    static const QHash<QString, JetKind> kinds = {
        { "BOOLEAN", JetKind::YesNo },
        { "BYTE", JetKind::Byte },
        { "INT", JetKind::Integer },
        { "LONG", JetKind::Long },
        { "MONEY", JetKind::Currency },
        { "FLOAT", JetKind::Single },
        { "DOUBLE", JetKind::Double },
        { "SHORT_DATE_TIME", JetKind::DateTime },
        { "BINARY", JetKind::Binary },
        { "OLE", JetKind::Binary },
        { "TEXT", JetKind::Text },
        { "MEMO", JetKind::Memo },
    };
    return kinds.value(type, JetKind::Other);
}

/** Money as the sample writes it ("-3.5000"), in ten-thousandths, worked out digit by digit. */
qint64 tenThousandths(const QString &text)
{
    // Works in integers so that 64-bit amounts stay exact. For example, "-3.5000" gives parts "3"
    // and "5000", so 30000 + 5000 = 35000, negated to -35000. "2.5" pads its fraction to "5000"
    // and gives 25000.
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringList parts = text.mid(negative ? 1 : 0).split(QLatin1Char('.'));
    qint64 value = parts.at(0).toLongLong() * 10000;
    if (parts.size() == 2)
        value += parts.at(1).leftJustified(4, QLatin1Char('0')).toLongLong();
    return negative ? -value : value;
}

/** Whether a value read is the one the sample states, for a field of the kind. */
::testing::AssertionResult sameValue(JetKind kind, const QVariant &got, const QJsonValue &expected)
{
    // An empty field must be read as null, and a null read never matches a stated value.
    if (expected.isNull()) {
        if (got.isNull())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "expected an empty field, got " << got.toString().toStdString();
    }
    if (got.isNull())
        return ::testing::AssertionFailure() << "got an empty field";
    bool same = false;
    switch (kind) {
    case JetKind::YesNo:
        same = got.typeId() == QMetaType::Bool && got.toBool() == expected.toBool();
        break;
    case JetKind::Byte:
    case JetKind::Integer:
    case JetKind::Long:
        // All three integer kinds are expected as LongLong; the JSON number is a double and is
        // cast to qint64 for the comparison.
        same = got.typeId() == QMetaType::LongLong && got.toLongLong() == qint64(expected.toDouble());
        break;
    case JetKind::Currency:
        same = got.typeId() == QMetaType::LongLong && got.toLongLong() == tenThousandths(expected.toString());
        break;
    case JetKind::Single:
        // Both sides are narrowed to float because the value read is a 4-byte float widened to
        // double, which the JSON's decimal need not equal exactly as a double.
        same = got.typeId() == QMetaType::Double && float(got.toDouble()) == float(expected.toDouble());
        break;
    case JetKind::Double:
        same = got.typeId() == QMetaType::Double && got.toDouble() == expected.toDouble();
        break;
    case JetKind::DateTime: {
        // Only the date and the time of day are compared, so a difference in time zone or spec
        // between the stated and the read value is ignored.
        const QDateTime stated = QDateTime::fromString(expected.toString(), Qt::ISODate);
        const QDateTime read = got.toDateTime();
        same = got.typeId() == QMetaType::QDateTime && read.date() == stated.date()
            && read.time() == stated.time();
        break;
    }
    case JetKind::Binary:
        // The .json files state binary fields in base64.
        same = got.typeId() == QMetaType::QByteArray
            && got.toByteArray() == QByteArray::fromBase64(expected.toString().toLatin1());
        break;
    case JetKind::Text:
    case JetKind::Memo:
    case JetKind::Other:
        same = got.typeId() == QMetaType::QString && got.toString() == expected.toString();
        break;
    }
    if (same)
        return ::testing::AssertionSuccess();
    // The expected value is wrapped in an array because QJsonDocument holds only an object or an
    // array; this way any JSON value prints compactly.
    return ::testing::AssertionFailure()
        << "got " << got.toString().toStdString() << " (" << got.metaType().name() << "), expected "
        << QJsonDocument(QJsonArray { expected }).toJson(QJsonDocument::Compact).toStdString();
}

/** Every table, field and row of a file, read whole; throws what reading throws. */
QList<QList<QVariantList>> readEverything(const QString &path)
{
    // Tables are read in the file's order. The callback always returns true, so every row of every
    // table is read.
    const JetFile file = JetFile::open(path);
    QList<QList<QVariantList>> everything;
    for (const JetTable &table : file.tables()) {
        QList<QVariantList> rows;
        file.readRows(table.name, [&](const QVariantList &row) {
            rows << row;
            return true;
        });
        everything << rows;
    }
    return everything;
}

/**
 * Where the independent reader is wrong: it read the Jet 3 copy's pound sign (byte 0xA3 of the
 * Windows code page) as an unknown character; the Jet 4 copy of the same database has "£".
 */
QJsonValue corrected(const QString &file, const QString &field, const QJsonValue &stated)
{
    // Replaces only that file's and field's stated value, and only when it is the replacement
    // character U+FFFD.
    if (file == QStringLiteral("test2V1997") && field == QStringLiteral("PROJ_OPT_CURRENCY_SYMBOL")
        && stated == QJsonValue(QStringLiteral("\uFFFD")))
        return QJsonValue(QStringLiteral("£"));
    return stated;
}

} // namespace

class JetSample : public ::testing::TestWithParam<const char *>
{
};

TEST_P(JetSample, GivesEveryTableFieldAndRowAsAccessStoredThem)
{
    const QString name = QString::fromLatin1(GetParam());
    const QJsonObject expected
        = QJsonDocument::fromJson(readAll(samplePath(name + QStringLiteral(".json")))).object();
    ASSERT_FALSE(expected.isEmpty());
    const QString path = samplePath(name + QStringLiteral(".mdb"));
    // Each sample must pass sniff before it is opened.
    ASSERT_EQ(JetFile::sniff(path), JetProblem::None);
    const JetFile file = JetFile::open(path);
    // Samples named ...V1997 are Jet 3; all the others are Jet 4.
    EXPECT_EQ(file.jetVersion(), name.endsWith(QStringLiteral("V1997")) ? 3 : 4);

    const QList<JetTable> tables = file.tables();
    const QJsonArray expectedTables = expected.value(QStringLiteral("tables")).toArray();
    // The counts are asserted so that expectedTables.at(t) and, below, expectedColumns.at(c) stay
    // in range.
    ASSERT_EQ(tables.size(), expectedTables.size());
    for (qsizetype t = 0; t < tables.size(); ++t) {
        const JetTable &table = tables.at(t);
        const QJsonObject expectedTable = expectedTables.at(t).toObject();
        SCOPED_TRACE(table.name.toStdString());
        ASSERT_EQ(table.name, expectedTable.value(QStringLiteral("name")).toString());
        const QJsonArray expectedColumns = expectedTable.value(QStringLiteral("columns")).toArray();
        ASSERT_EQ(table.columns.size(), expectedColumns.size());
        for (qsizetype c = 0; c < table.columns.size(); ++c) {
            const QJsonObject column = expectedColumns.at(c).toObject();
            EXPECT_EQ(table.columns.at(c).name, column.value(QStringLiteral("name")).toString());
            EXPECT_EQ(table.columns.at(c).kind, kindNamed(column.value(QStringLiteral("type")).toString()))
                << table.columns.at(c).name.toStdString();
        }

        const QJsonArray expectedRows = expectedTable.value(QStringLiteral("rows")).toArray();
        qsizetype r = 0;
        file.readRows(table.name, [&](const QVariantList &row) {
            // A row beyond those stated is recorded as a failure, and returning false stops the
            // reading there.
            EXPECT_LT(r, expectedRows.size());
            if (r >= expectedRows.size())
                return false;
            const QJsonArray values = expectedRows.at(r).toArray();
            EXPECT_EQ(row.size(), table.columns.size());
            // Bounded by both sizes, so a short row or a short stated row never indexes out of
            // range; the size mismatch itself is reported just above.
            for (qsizetype c = 0; c < row.size() && c < values.size(); ++c) {
                const QJsonValue value = corrected(name, table.columns.at(c).name, values.at(c));
                EXPECT_TRUE(sameValue(table.columns.at(c).kind, row.at(c), value))
                    << "row " << r << ", field " << table.columns.at(c).name.toStdString();
            }
            ++r;
            return true;
        });
        // Catches a table that gave fewer rows than stated.
        EXPECT_EQ(r, expectedRows.size());
    }
}

// Jet 3 (Access 97), Jet 4 (Access 2000 and 2003); deleted rows, rows moved to other pages, long
// values over several pages, compressed UTF-16, a table of 74 fields.
INSTANTIATE_TEST_SUITE_P(AccessFiles, JetSample,
    ::testing::Values("testV1997", "test2V1997", "test2V2000", "testUnicodeCompV2003", "overflowTestV1997",
        "overflowTestV2000", "delTestV1997", "fixedNumericTestV2000", "fixedTextTestV2000"));

TEST(JetFile, StopsWhereTheReaderSaysSo)
{
    const JetFile file = JetFile::open(samplePath(QStringLiteral("overflowTestV2000.mdb")));
    int seen = 0;
    // The callback's result decides whether reading goes on. seen becomes 1 and 2 with true, then
    // 3 with false, so exactly three rows are delivered.
    file.readRows(QStringLiteral("Table1"), [&](const QVariantList &) { return ++seen < 3; });
    EXPECT_EQ(seen, 3);
}

TEST(JetFile, ReadsJet3TextInTheWindowsCodePage)
{
    // The Windows code page differs from Latin-1 where typed text has its curly apostrophe and
    // the euro sign; "abcdefg" of the sample is rewritten in place with them.
    QTemporaryDir dir;
    QByteArray bytes = readAll(samplePath(QStringLiteral("testV1997.mdb")));
    // The text must occur exactly once, past the file's start, so the rewrite touches only that
    // one field value.
    const qsizetype at = bytes.indexOf("abcdefg");
    ASSERT_GT(at, 0);
    ASSERT_EQ(bytes.indexOf("abcdefg", at + 1), -1);
    // Seven bytes replace seven, so no offset in the file shifts. The explicit length keeps the
    // whole byte sequence.
    bytes.replace(at, 7, QByteArray("l\x92\xe8 \x80\xe0\xf9", 7));
    const QString path = dir.filePath(QStringLiteral("apostrofo.mdb"));
    writeFile(path, bytes);

    const JetFile file = JetFile::open(path);
    QStringList texts;
    file.readRows(QStringLiteral("Table1"), [&](const QVariantList &row) {
        texts << row.at(0).toString();
        return true;
    });
    // The first row of the table is "a"; the second is the rewritten value.
    EXPECT_EQ(texts, QStringList({ QStringLiteral("a"), QStringLiteral("l’è €àù") }));
}

TEST(JetFile, DatesBeforeTheCalendarsStartAndMoneyAtItsLimitsReadExactly)
{
    // The second row of the sample, its date (21 September 1974, day 27293) and its money (3.5000)
    // rewritten in place. Before 30 December 1899 the day counts back while the fraction still
    // counts the time forward from midnight; money is a 64-bit count of ten-thousandths, beyond
    // what a double holds exactly.
    struct Case
    {
        double date;
        qint64 money;
        QDateTime when;
    };
    // Worked example for the first case: -1.25 takes day -1, 29 December 1899, and adds 0.25 of a
    // day forward, giving 06:00. A plain subtraction of 1.25 days would give 18:00 on the 28th.
    // The second case gives 36526 days, 1 January 2000, plus 0.75, giving 18:00.
    const std::vector<Case> cases = {
        { -1.25, std::numeric_limits<qint64>::max(), QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC) },
        { 36526.75, std::numeric_limits<qint64>::min(), QDateTime(QDate(2000, 1, 1), QTime(18, 0), Qt::UTC) },
        { 0.0, -1, QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC) },
    };
    const QByteArray original = sample("testV1997.mdb");
    QByteArray storedDate(8, Qt::Uninitialized);
    // The sample's stored values are found by their 8-byte little-endian form; each case then
    // overwrites those same offsets.
    qToLittleEndian<double>(27293.0, storedDate.data());
    QByteArray storedMoney(8, Qt::Uninitialized);
    qToLittleEndian<qint64>(35000, storedMoney.data());
    const qsizetype dateAt = original.indexOf(storedDate);
    const qsizetype moneyAt = original.indexOf(storedMoney);
    ASSERT_GT(dateAt, 0);
    ASSERT_GT(moneyAt, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("limiti.mdb"));
    for (const Case &limit : cases) {
        SCOPED_TRACE(limit.date);
        QByteArray bytes = original;
        qToLittleEndian<double>(limit.date, bytes.data() + dateAt);
        qToLittleEndian<qint64>(limit.money, bytes.data() + moneyAt);
        writeFile(path, bytes);
        QVariantList second;
        JetFile::open(path).readRows(QStringLiteral("Table1"), [&](const QVariantList &row) {
            second = row;
            // Returns true only while the first field is "a", so reading stops right after the
            // second row, which is kept in second.
            return row.at(0).toString() == QStringLiteral("a");
        });
        // The row has nine fields: field 6 is the date and field 7 the money.
        ASSERT_EQ(second.size(), 9);
        EXPECT_EQ(second.at(6).toDateTime(), limit.when);
        EXPECT_EQ(second.at(7).typeId(), QMetaType::LongLong);
        EXPECT_EQ(second.at(7).toLongLong(), limit.money);
    }
}

TEST(JetFile, ReadsTheSameWhateverLibmdbsEnvironmentAsks)
{
    // These are the variables libmdb consults for text conversion, each set to a wrong charset;
    // the text read must not change. They are unset afterwards so that later tests do not see
    // them.
    qputenv("MDBICONV", "ISO-8859-1");
    qputenv("MDB_JET3_CHARSET", "CP437");
    const QList<QList<QVariantList>> rows
        = readEverything(samplePath(QStringLiteral("testUnicodeCompV2003.mdb")));
    qunsetenv("MDBICONV");
    qunsetenv("MDB_JET3_CHARSET");
    ASSERT_EQ(rows.size(), 1);
    ASSERT_GE(rows.at(0).size(), 3);
    // rows.at(0) is the only table; at(1) and at(2) are its second and third rows, and field 1
    // holds the text.
    EXPECT_EQ(rows.at(0).at(1).at(1).toString(), QStringLiteral("ääkkösiä"));
    EXPECT_EQ(rows.at(0).at(2).at(1).toString(), QStringLiteral("Мир"));
}

/** A file made from a sample, and what the layer must say of it. */
struct BadFile
{
    const char *name;
    JetProblem problem;
    std::function<void(const QString &path)> make;
};

/** A sample with some bytes flipped. */
std::function<void(const QString &)> patched(const char *name, qsizetype at, char mask)
{
    // The XOR mask flips the chosen bits of one byte of the sample and leaves every other byte as
    // it was.
    return [=](const QString &path) {
        QByteArray bytes = sample(name);
        bytes[at] = char(bytes.at(at) ^ mask);
        writeFile(path, bytes);
    };
}

TEST(JetFile, NamesWhatAFileIsWhenItCannotBeRead)
{
    // Each case makes its own file in the temporary directory. The missing case makes nothing, so
    // the path does not exist.
    const std::vector<BadFile> cases = {
        { "missing", JetProblem::Unreadable, [](const QString &) {} },
        { "a folder", JetProblem::Unreadable, [](const QString &path) { QDir().mkpath(path); } },
        { "empty", JetProblem::NotJet, [](const QString &path) { writeFile(path, QByteArray()); } },
        { "random bytes", JetProblem::NotJet,
            [](const QString &path) {
                QByteArray bytes(65536, Qt::Uninitialized);
                QRandomGenerator generator(7);
                for (char &byte : bytes)
                    byte = char(generator.bounded(256));
                writeFile(path, bytes);
            } },
        { "a SQLite database", JetProblem::NotJet,
            [](const QString &path) {
                // A SQLite header string padded with zeros to 4096 bytes.
                writeFile(path, QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'));
            } },
        { "an Access 2007 database", JetProblem::NewerAccess,
            [](const QString &path) {
                QByteArray bytes = sample("test2V2000.mdb");
                // The header's version text is replaced and the byte at 0x14 rewritten, which the
                // layer must report as a newer Access file rather than as not Jet.
                bytes.replace(4, 15, "Standard ACE DB");
                bytes[0x14] = 2;
                writeFile(path, bytes);
            } },
        // The password and the page key sit under the header's fixed mask: flipping a masked
        // byte sets them.
        { "a Jet 3 database with a password", JetProblem::Protected, patched("testV1997.mdb", 0x42, 0x41) },
        { "a Jet 4 database with a password", JetProblem::Protected, patched("test2V2000.mdb", 0x44, 0x61) },
        { "an encrypted Jet 4 database", JetProblem::Protected, patched("test2V2000.mdb", 0x3e, 0x01) },
        { "only the first page of a database", JetProblem::Damaged,
            [](const QString &path) { writeFile(path, sample("test2V2000.mdb").left(1000)); } },
    };
    QTemporaryDir dir;
    for (const BadFile &bad : cases) {
        SCOPED_TRACE(bad.name);
        const QString path = dir.filePath(QString::fromLatin1(bad.name));
        bad.make(path);
        // sniff and open must name the same problem. open must throw a JetError with a message; if
        // it opens, the case fails, and any other exception escapes and fails the test.
        EXPECT_EQ(JetFile::sniff(path), bad.problem);
        try {
            JetFile::open(path);
            ADD_FAILURE() << "opened";
        } catch (const JetError &error) {
            EXPECT_EQ(error.problem(), bad.problem);
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
}

TEST(JetFile, RefusesAPipeWithoutWaitingForIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UTENTE.MDB"));
    QString why;
    // makeSpecialFile's explanation is printed if the pipe cannot be made.
    ASSERT_TRUE(zav::test::makeSpecialFile(zav::test::SpecialFile::Pipe, path, why)) << why.toStdString();
    zav::test::PipeWatch watch(path);
    EXPECT_EQ(JetFile::sniff(path), JetProblem::Unreadable);
    EXPECT_THROW(JetFile::open(path), JetError);
    // Both sniff and open must refuse the pipe; the watch's waited() staying false is this test's
    // evidence that neither call waited on it.
    EXPECT_FALSE(watch.waited());
}

TEST(JetFile, ADatabaseCutShortOrOverwrittenIsDamaged)
{
    // Pages missing at the end, or every page after the header overwritten: rows that libmdb
    // would pass over in silence make the whole file refused.
    const QByteArray whole = sample("test2V2000.mdb");
    QTemporaryDir dir;
    const QString cut = dir.filePath(QStringLiteral("cut.mdb"));
    // Only the first half of the file is kept, so the later pages are gone.
    writeFile(cut, whole.left(whole.size() / 2));
    const QString garbage = dir.filePath(QStringLiteral("garbage.mdb"));
    QByteArray overwritten = whole;
    QRandomGenerator generator(11);
    // Everything from byte 4096 on is random, but the first page is kept, and the fixed seed makes
    // each run write the same bytes.
    for (qsizetype i = 4096; i < overwritten.size(); ++i)
        overwritten[i] = char(generator.bounded(256));
    writeFile(garbage, overwritten);

    for (const QString &path : { cut, garbage }) {
        SCOPED_TRACE(path.toStdString());
        // sniff still passes both files, since their first page is intact; only reading the whole
        // file must find the damage.
        EXPECT_EQ(JetFile::sniff(path), JetProblem::None);
        try {
            readEverything(path);
            ADD_FAILURE() << "read whole";
        } catch (const JetError &error) {
            EXPECT_EQ(error.problem(), JetProblem::Damaged);
        }
    }
}

TEST(JetFile, AnyPageOverwrittenEndsInValuesOrARefusalNeverACrash)
{
    // One page at a time given random bytes: whatever libmdb meets, reading ends, with rows or
    // with the file refused as damaged.
    for (const char *name : { "test2V1997.mdb", "overflowTestV2000.mdb" }) {
        const QByteArray whole = sample(name);
        // Jet 3 pages are 2048 bytes and Jet 4 pages 4096. Page 0 is skipped, and only whole pages
        // are overwritten, one per pass.
        const qsizetype pageSize = QByteArray(name).contains("V1997") ? 2048 : 4096;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.mdb"));
        // One seeded generator runs across every page, so a failing page can be reproduced.
        QRandomGenerator generator(13);
        for (qsizetype page = 1; page < whole.size() / pageSize; ++page) {
            QByteArray bytes = whole;
            for (qsizetype i = page * pageSize; i < (page + 1) * pageSize; ++i)
                bytes[i] = char(generator.bounded(256));
            writeFile(path, bytes);
            SCOPED_TRACE(page);
            // Rows read without an exception and a Damaged JetError both pass; any other exception
            // fails the test.
            try {
                readEverything(path);
            } catch (const JetError &error) {
                EXPECT_EQ(error.problem(), JetProblem::Damaged);
            }
        }
    }
}

TEST(JetFile, NeverWritesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sola lettura.mdb"));
    const QByteArray bytes = sample("test2V2000.mdb");
    writeFile(path, bytes);
    // With the owner able only to read, any attempt to write would fail; the unchanged bytes and
    // modification time then show that nothing was written.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    const QDateTime modified = QFileInfo(path).lastModified();
    readEverything(path);
    EXPECT_EQ(readAll(path), bytes);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
}
