// Archives of the Windows version brought over: the samples come back value for value, "Apri" asks
// and keeps the originals, and every refusal leaves the folder as it was.

#include "engine/var_gbl.h"
#include "expenses/expensearchive.h"
#include "jetsamples.h"
#include "platform/db.h"
#include "platform/projectrecord.h"
#include "platform/vb.h"
#include "shell/project/archiveformat.h"
#include "shell/project/archiveoperations.h"
#include "shell/project/jetimport.h"
#include "shell/project/projectlock.h"
#include "shell/project/windowsarchives.h"
#include "support/fixtures.h"
#include "support/fullfiledisk.h"
#include "support/scripteddialogs.h"
#include "support/userfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using zav::engine::VAR_GBL;
using zav::platform::Database;
using zav::platform::JetKind;
using zav::platform::JetProblem;
using zav::platform::MsgIcon;
using zav::platform::MsgResult;
using zav::platform::ScriptedDialogs;
namespace jetimport = zav::shell::jetimport;
namespace windowsarchives = zav::shell::windowsarchives;
namespace operations = zav::shell::archiveoperations;
using jetimport::ArchiveKind;
using jetimport::FieldKind;
using jetimport::Outcome;
using zav::test::bytesOf;
using zav::test::folderContents;
using zav::test::jetSample;

namespace {

// A failed ASSERT here returns only from this helper, not from the test that called it, so the
// caller carries on after a failed open or a short write. Truncate empties any file already at the
// path before the new bytes go in.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Writes the named sample's bytes into the folder under `as`, or under the sample's own name when
// `as` is empty. For example, copySample("VIA ROMA.CDB", dir) gives dir/VIA ROMA.CDB.
QString copySample(const QString &name, const QString &folder, const QString &as = QString())
{
    const QString target = QDir(folder).filePath(as.isEmpty() ? name : as);
    writeFile(target, bytesOf(jetSample(name)));
    return target;
}

QStringList columnsOf(Database &db, const QString &schema, const QString &table)
{
    QStringList names;
    const zav::platform::Recordset info
        = db.query(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), { table, schema });
    for (int row = 0; row < info.recordCount(); ++row)
        names << info.value(row, 0).toString();
    return names;
}

// The schema is spliced into the SQL text because a schema name cannot be a bound parameter; only
// the type is bound. SQLite's own entries are left out, and sorting by name lets the two schemas'
// lists compare whatever order the tables were created in.
QStringList namesOf(Database &db, const QString &schema, const QString &type)
{
    QStringList names;
    const zav::platform::Recordset rows = db.query(
        QStringLiteral(
            "SELECT name FROM %1.sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%' ORDER BY name")
            .arg(schema),
        { type });
    for (int row = 0; row < rows.recordCount(); ++row)
        names << rows.value(row, 0).toString();
    return names;
}

/**
 * Compares the archive at `converted` with the one at `expected`, in SQL with both open: the same
 * tables and indexes, and in each table the expected fields first, in their order, then only fields
 * that `appended` allows, left empty (or no, for a yes/no field); the same rows in stored order, each value
 * the same and held the same way (an integer is not a real, a text "1" is not the number 1, case counts).
 */
void expectSameArchive(const QString &converted, const QString &expected, const QStringList &appended = {})
{
    // The converted archive is `main` and the expected one is attached as `expected`, so a single
    // query can join rows of both.
    Database db = Database::open(converted);
    db.exec(QStringLiteral("ATTACH DATABASE ? AS expected"), { expected });
    EXPECT_EQ(namesOf(db, QStringLiteral("main"), QStringLiteral("table")),
        namesOf(db, QStringLiteral("expected"), QStringLiteral("table")));
    EXPECT_EQ(namesOf(db, QStringLiteral("main"), QStringLiteral("index")),
        namesOf(db, QStringLiteral("expected"), QStringLiteral("index")));
    for (const QString &table : namesOf(db, QStringLiteral("expected"), QStringLiteral("table"))) {
        SCOPED_TRACE(table.toStdString());
        const QStringList fields = columnsOf(db, QStringLiteral("expected"), table);
        const QStringList got = columnsOf(db, QStringLiteral("main"), table);
        // Every later check depends on the expected fields leading in order. A mismatch here
        // leaves the whole function, so the remaining tables are not compared either.
        ASSERT_EQ(got.mid(0, fields.size()), fields);
        // Each extra field must be named as "TABLE.FIELD" in `appended`, for example
        // "TEMPORANEO.RIGA". It must also hold nothing but NULL or 0 in every row.
        for (const QString &extra : got.mid(fields.size())) {
            EXPECT_TRUE(appended.contains(table + u'.' + extra)) << extra.toStdString();
            EXPECT_EQ(
                db.query(QStringLiteral(
                             "SELECT count(*) FROM main.\"%1\" WHERE \"%2\" IS NOT NULL AND \"%2\" <> 0")
                             .arg(table, extra))
                    .value(0, 0)
                    .toInt(),
                0);
        }
        // Row counts are compared on their own because the join below pairs rows only by position,
        // so surplus rows on either side would never show there.
        const QString count = QStringLiteral("SELECT count(*) FROM %1.\"%2\"");
        EXPECT_EQ(db.query(count.arg(QStringLiteral("main"), table)).value(0, 0).toInt(),
            db.query(count.arg(QStringLiteral("expected"), table)).value(0, 0).toInt());
        // Access keeps no empty yes/no: an empty one, which counts as no, comes back as no.
        const zav::platform::Recordset yesNo = db.query(
            QStringLiteral("SELECT name FROM pragma_table_info(?, 'expected') WHERE type = 'BOOLEAN'"),
            { table });
        QStringList yesNoFields;
        for (int row = 0; row < yesNo.recordCount(); ++row)
            yesNoFields << yesNo.value(row, 0).toString();
        // Per field, IS treats two NULLs as equal, and typeof tells integer 1 from real 1.0 and
        // text '1'. COLLATE BINARY makes text compare case by case. For a yes/no field, an
        // expected NULL also matches a converted 0. Here `a` is the converted side and `b` the
        // expected one.
        QStringList same;
        for (const QString &field : fields)
            same << QStringLiteral(
                "((a.\"%1\" IS b.\"%1\" COLLATE BINARY AND typeof(a.\"%1\") = typeof(b.\"%1\"))%2)")
                        .arg(field,
                            yesNoFields.contains(field)
                                ? QStringLiteral(" OR (b.\"%1\" IS NULL AND a.\"%1\" IS 0)").arg(field)
                                : QString());
        // row_number over rowid numbers each table's rows 1..n in stored order. Rows are therefore
        // paired by position, not by any key.
        const QString numbered
            = QStringLiteral("(SELECT *, row_number() OVER (ORDER BY rowid) AS zav_n FROM %1.\"%2\")");
        // Returns the position of every row in which at least one expected field differs. All
        // per-field tests are joined with AND and negated.
        const zav::platform::Recordset differing = db.query(
            QStringLiteral("SELECT a.zav_n FROM %1 a JOIN %2 b ON a.zav_n = b.zav_n WHERE NOT (%3)")
                .arg(numbered.arg(QStringLiteral("main"), table),
                    numbered.arg(QStringLiteral("expected"), table), same.join(QStringLiteral(" AND "))));
        QString shownRows;
        // Only the first differing row is printed, from both sides, to keep the failure message
        // short.
        if (!differing.isEmpty()) {
            for (const QString &schema : { QStringLiteral("main"), QStringLiteral("expected") }) {
                const zav::platform::Recordset row = db.query(
                    QStringLiteral("SELECT * FROM %1 WHERE zav_n = ?").arg(numbered.arg(schema, table)),
                    { differing.value(0, 0) });
                QStringList values;
                // Only the expected fields are shown. In `main` the appended fields come after
                // them, and zav_n comes last on both sides.
                for (int field = 0; field < fields.size(); ++field)
                    values << row.value(0, field).toString();
                shownRows += u'\n' + schema + QStringLiteral(": ") + values.join(u'|');
            }
        }
        EXPECT_EQ(differing.recordCount(), 0) << "first row that differs: " << shownRows.toStdString();
    }
}

// Each test starts and ends with VAR_GBL reset. TearDown also releases the project lock, since
// openProject and deleteProject run against it.
class JetImport : public ::testing::Test
{
protected:
    void SetUp() override { VAR_GBL.reset(); }
    void TearDown() override
    {
        zav::shell::projectlock::release();
        VAR_GBL.reset();
    }

    // Keeps a comma as the decimal separator for every test. Texts such as "2,5" and "-123,45"
    // below rely on it.
    zav::platform::vb::DecimalSeparatorScope comma { u',' };
    zav::test::TempProgramFolder program;
    // Dialog answers are queued ahead of each call and taken in order; what was shown is read back
    // afterwards.
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
};

TEST_F(JetImport, TheSamplesComeBackValueForValue)
{
    // The fields the upgrade appends to an archive of the older format, left empty.
    const QStringList upgraded { "ANA_CONDO.NOTE", "ANA_CONDO.RISC_50", "TEMPORANEO.RIGA", "TEMPORANEO2.RIGA",
        "MIL_RISC.RIGA", "MIL_PORTIERATO.RIGA", "MILLESIMI.RIGA", "TEMP_VARIE.RIGA" };
    // Each sample pairs with the kind of archive it is converted as, and with the fields the
    // conversion may add to it.
    const struct
    {
        const char *file;
        ArchiveKind kind;
        QStringList appended;
    } cases[] = {
        { "VIA ROMA.CDB", ArchiveKind::Project, {} },
        { "VIA ROMA.TER", ArchiveKind::Terraces, {} },
        { "VIA ROMA.TSP", ArchiveKind::Expenses, {} },
        { "VECCHIO.CDB", ArchiveKind::Project, upgraded },
    };
    for (const auto &item : cases) {
        const QString name = QString::fromUtf8(item.file);
        SCOPED_TRACE(item.file);
        const QString original = copySample(name, dir.path());
        const QByteArray before = bytesOf(original);
        // Each case writes into its own folder, named by its index. The third case, for example,
        // uses out-2, so the listing at the end sees only that case's file.
        const QString target = dir.filePath(QStringLiteral("out-%1/").arg(int(&item - cases)) + name);
        QDir().mkpath(QFileInfo(target).path());
        const Outcome outcome = jetimport::convertFile(original, item.kind, target);
        ASSERT_TRUE(outcome.converted()) << outcome.text.toStdString();
        // Converting must leave the source file byte for byte as it was.
        EXPECT_EQ(bytesOf(original), before);
        // The expected contents are the sample with ".sqlite" added to its name.
        expectSameArchive(target, jetSample(name + QStringLiteral(".sqlite")), item.appended);
        if (item.kind == ArchiveKind::Project) {
            // An empty string from layoutProblems means the project's layout passed; only projects
            // are checked this way.
            EXPECT_EQ(operations::layoutProblems(target), QString());
        }
        // Nothing of the work is left beside the archive.
        EXPECT_EQ(
            QDir(QFileInfo(target).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { name });
    }
}

TEST_F(JetImport, ValuesAreStoredAsTheProgramKeepsThem)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case gives the value as read, its kind in the source archive, the kind of field it goes
    // to and the value that must be stored.
    const struct
    {
        const char *what;
        QVariant value;
        JetKind jet;
        FieldKind field;
        QVariant stored;
    } cases[] = {
        { "empty stays empty", QVariant(), JetKind::Double, FieldKind::Number, QVariant() },
        { "empty text stays empty", QVariant(), JetKind::Text, FieldKind::Text, QVariant() },
        { "text as it is", QStringLiteral("D'Amico\nè"), JetKind::Text, FieldKind::Text,
            QStringLiteral("D'Amico\nè") },
        { "a single is the number typed", 0.100000001490116, JetKind::Single, FieldKind::Number, 0.1 },
        { "a single held as text", 2.5, JetKind::Single, FieldKind::Text, QStringLiteral("2,5") },
        { "a double held as text, comma", 1234.125, JetKind::Double, FieldKind::Text,
            QStringLiteral("1234,125") },
        { "a whole double held as text", 12.0, JetKind::Double, FieldKind::Text, QStringLiteral("12") },
        { "a double as it is", 83.333, JetKind::Double, FieldKind::Number, 83.333 },
        { "currency exactly", qint64(123456), JetKind::Currency, FieldKind::Number, 12.3456 },
        { "negative currency", qint64(-5000), JetKind::Currency, FieldKind::Number, -0.5 },
        { "currency held as text", qint64(-1234500), JetKind::Currency, FieldKind::Text,
            QStringLiteral("-123,45") },
        { "yes", true, JetKind::YesNo, FieldKind::YesNo, qint64(1) },
        { "no", false, JetKind::YesNo, FieldKind::YesNo, qint64(0) },
        { "a byte", qint64(255), JetKind::Byte, FieldKind::Integer, qint64(255) },
        { "a long in a text field", qint64(12), JetKind::Long, FieldKind::Text, qint64(12) },
        { "date and time", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58), Qt::UTC), JetKind::DateTime,
            FieldKind::Text, QStringLiteral("1999-12-31T23:59:58") },
        { "binary", QByteArray("\x00\x01\xff", 3), JetKind::Binary, FieldKind::Blob,
            QByteArray("\x00\x01\xff", 3) },
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.what);
        const std::optional<QVariant> stored = jetimport::storedValue(item.value, item.jet, item.field);
        ASSERT_TRUE(stored.has_value());
        // Null-ness and type id are checked apart from the value, so a value of the right size but
        // the wrong kind fails.
        EXPECT_EQ(stored->isNull(), item.stored.isNull());
        EXPECT_EQ(stored->typeId(), item.stored.typeId());
        EXPECT_EQ(*stored, item.stored);
    }
    // A number that is not one cannot be stored.
    EXPECT_FALSE(jetimport::storedValue(nan, JetKind::Double, FieldKind::Number));
    EXPECT_FALSE(
        jetimport::storedValue(std::numeric_limits<double>::infinity(), JetKind::Single, FieldKind::Text));
}

TEST_F(JetImport, AStopLeavesNothing)
{
    const QString original = copySample(QStringLiteral("VIA ROMA.CDB"), dir.path());
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    const QString target = dir.filePath(QStringLiteral("out/VIA ROMA.CDB"));
    int reports = 0;
    // The callback continues while tableIndex is below 3. With one report per table counted from
    // 0, tables 0 to 2 go on and index 3 stops, giving the 4 reports checked below.
    const Outcome outcome = jetimport::convertFile(
        original, ArchiveKind::Project, target, [&](const jetimport::Progress &where) {
            ++reports;
            return where.tableIndex < 3;
        });
    EXPECT_EQ(outcome.status, Outcome::Status::Stopped);
    EXPECT_EQ(reports, 4);
    // After the stop, neither a partial target nor any hidden work file is left in the output
    // folder.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("out")))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());

    // Nor is a file made meanwhile at the name replaced.
    writeFile(target, "the user's");
    // With a file already at the target name, the conversion must fail rather than overwrite it,
    // and that file's bytes stay as the user left them.
    const Outcome taken = jetimport::convertFile(original, ArchiveKind::Project, target);
    EXPECT_EQ(taken.status, Outcome::Status::Failed);
    EXPECT_EQ(bytesOf(target), QByteArray("the user's"));
}

TEST_F(JetImport, ApriConvertsTheProjectWithItsTerracesAndKeepsTheOriginals)
{
    const QString folder = dir.path();
    const QString archive = copySample(QStringLiteral("VIA ROMA.CDB"), folder);
    const QString terraces = copySample(QStringLiteral("VIA ROMA.TER"), folder);
    const QString originals = QDir(folder).filePath(QStringLiteral("Originali Windows"));
    const QString keptArchive = QDir(originals).filePath(QStringLiteral("VIA ROMA.CDB.mdb"));
    const QString keptTerraces = QDir(originals).filePath(QStringLiteral("VIA ROMA.TER.mdb"));

    // One Yes answers the conversion question that openProject asks.
    dialogs.answer(MsgResult::Yes);
    ASSERT_TRUE(operations::openProject(folder, QStringLiteral("VIA ROMA.CDB")))
        << dialogs.messages().join(u'\n').toStdString();
    ASSERT_FALSE(dialogs.shown().isEmpty());
    const QString question = dialogs.shown().first().text;
    // The question must name both places the originals go, written with native separators.
    EXPECT_TRUE(question.contains(QDir::toNativeSeparators(keptArchive))) << question.toStdString();
    EXPECT_TRUE(question.contains(QDir::toNativeSeparators(keptTerraces))) << question.toStdString();
    EXPECT_EQ(dialogs.shown().first().buttons, zav::platform::MsgButtons::YesNo);

    // The originals, byte for byte, where the question said.
    EXPECT_EQ(bytesOf(keptArchive), bytesOf(jetSample(QStringLiteral("VIA ROMA.CDB"))));
    EXPECT_EQ(bytesOf(keptTerraces), bytesOf(jetSample(QStringLiteral("VIA ROMA.TER"))));
    // The project opened is the converted one, with its terrace archive its own.
    EXPECT_EQ(VAR_GBL.progetto_corrente.value_or(QString()), archive);
    EXPECT_EQ(VAR_GBL.archivio_terrazze, terraces);
    expectSameArchive(archive, jetSample(QStringLiteral("VIA ROMA.CDB.sqlite")));
    // The terrace archive must be recorded as belonging to the converted project.
    EXPECT_EQ(zav::platform::projectrecord::ownerOf(terraces), archive);
    // No file of the originals folder is listed as a project.
    EXPECT_TRUE(QDir(originals).entryList({ QStringLiteral("*.cdb") }, QDir::Files).isEmpty());
    // Nor is anything of the work left in the project's folder.
    EXPECT_TRUE(QDir(folder)
                    .entryList({ QStringLiteral(".zav-windows-*") }, QDir::AllEntries | QDir::Hidden)
                    .isEmpty());

    // Deleting the converted project leaves the originals.
    zav::shell::projectlock::release();
    VAR_GBL.reset();
    dialogs.clear();
    dialogs.answer(MsgResult::Yes);
    dialogs.answer(MsgResult::Yes);
    EXPECT_TRUE(operations::deleteProject(folder, QStringLiteral("VIA ROMA.CDB")));
    // The originals folder must survive deletion with its bytes unchanged.
    EXPECT_EQ(bytesOf(keptArchive), bytesOf(jetSample(QStringLiteral("VIA ROMA.CDB"))));
    EXPECT_EQ(bytesOf(keptTerraces), bytesOf(jetSample(QStringLiteral("VIA ROMA.TER"))));
}

TEST_F(JetImport, ApriAnsweredNoChangesNothing)
{
    copySample(QStringLiteral("VIA ROMA.CDB"), dir.path());
    copySample(QStringLiteral("VIA ROMA.TER"), dir.path());
    const QMap<QString, QByteArray> before = folderContents(dir.path());
    dialogs.answer(MsgResult::No);
    // Answering No must refuse the opening after exactly one dialog, with no project open and both
    // the archive and its terraces untouched.
    EXPECT_FALSE(operations::openProject(dir.path(), QStringLiteral("VIA ROMA.CDB")));
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    EXPECT_EQ(folderContents(dir.path()), before);
}

TEST_F(JetImport, UnderThePointTheCommasOfTheWindowsVersionAreOfferedForConversion)
{
    // This nested scope switches the separator to a point until the test ends, overriding the
    // fixture's comma.
    const zav::platform::vb::DecimalSeparatorScope point { u'.' };
    copySample(QStringLiteral("VIA ROMA.CDB"), dir.path());
    dialogs.answer(MsgResult::Yes);
    // The first Yes accepts the conversion; the second accepts the offer about the decimal
    // separator.
    dialogs.answer(MsgResult::Yes);
    ASSERT_TRUE(operations::openProject(dir.path(), QStringLiteral("VIA ROMA.CDB")));
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.shown().at(1).text.contains(QStringLiteral("separatore decimale")));
    const zav::platform::Recordset room
        = Database::open(dir.filePath(QStringLiteral("VIA ROMA.CDB")))
              .query(QStringLiteral("SELECT MQ, COEF1 FROM ESPRESSIONI ORDER BY rowid"));
    // After both Yes answers, the first row's MQ and COEF1 are texts written with a point.
    EXPECT_EQ(room.value(0, 0), QVariant(QStringLiteral("14.0")));
    EXPECT_EQ(room.value(0, 1), QVariant(QStringLiteral("1.00")));
}

TEST_F(JetImport, AFullDiskLeavesTheProjectAsItWas)
{
    copySample(QStringLiteral("VIA ROMA.CDB"), dir.path());
    copySample(QStringLiteral("VIA ROMA.TER"), dir.path());
    const QMap<QString, QByteArray> before = folderContents(dir.path());
    dialogs.answer(MsgResult::Yes);
    {
        // The limit lasts only while `full` is alive, so only openProject runs under it; the
        // checks that follow run without it.
        const zav::test::FullFileDisk full(32 * 1024);
        EXPECT_FALSE(operations::openProject(dir.path(), QStringLiteral("VIA ROMA.CDB")));
    }
    // Two dialogs are expected: the conversion question, then the failure, which must name the
    // archive.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.shown().last().text.contains(QStringLiteral("VIA ROMA.CDB")))
        << dialogs.shown().last().text.toStdString();
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    // Nothing may be left or changed in the folder, including the terrace archive.
    EXPECT_EQ(folderContents(dir.path()), before);
}

TEST_F(JetImport, AnOlderProjectOpensInTheCurrentFormatAndRecalculatesTheSameThousandths)
{
    copySample(QStringLiteral("VECCHIO.CDB"), dir.path());
    dialogs.answer(MsgResult::Yes);
    ASSERT_TRUE(operations::openProject(dir.path(), QStringLiteral("VECCHIO.CDB")));
    const QString archive = dir.filePath(QStringLiteral("VECCHIO.CDB"));
    EXPECT_EQ(operations::layoutProblems(archive), QString());

    // The thousandths the Windows version computed are computed again from the rooms, to the
    // thousandth.
    const QStringList tables { "MILLESIMI", "TEMPORANEO", "TEMPORANEO2", "MIL_RISC", "MIL_PORTIERATO" };
    // Each row becomes "TABLE|value|..." in a fixed order. RIGA is skipped, and doubles are
    // printed with 3 decimals, so 83.3334 and 83.3331 both read "83.333".
    const auto thousandths = [&] {
        QStringList rows;
        Database db = Database::open(archive);
        for (const QString &table : tables) {
            const zav::platform::Recordset all = db.query(
                QStringLiteral("SELECT * FROM %1 ORDER BY PALAZ, SCALA, INTERNO, CONDOMINO").arg(table));
            for (int row = 0; row < all.recordCount(); ++row) {
                QStringList values { table };
                for (int field = 0; field < all.fieldCount(); ++field) {
                    if (all.fieldName(field) == QLatin1String("RIGA"))
                        continue;
                    const QVariant value = all.value(row, field);
                    values << (value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'f', 3)
                                                                   : value.toString());
                }
                rows << values.join(u'|');
            }
        }
        return rows;
    };
    const QStringList before = thousandths();
    ASSERT_FALSE(before.isEmpty());
    // Dialogs are cleared so the recalculation runs with no queued answers.
    dialogs.clear();
    // The thousandths are recomputed from the rooms, and every table must come out the same.
    VAR_GBL.calcolo_millesimi();
    EXPECT_EQ(thousandths(), before);
}

TEST_F(JetImport, RefusalsNameTheFileAndWriteNothing)
{
    const QByteArray project = bytesOf(jetSample(QStringLiteral("VIA ROMA.CDB")));
    const QByteArray terraces = bytesOf(jetSample(QStringLiteral("VIA ROMA.TER")));
    // Flips the bits of one byte at `offset` in a copy of the archive.
    const auto patched = [](QByteArray bytes, int offset, char flip) {
        bytes[offset] = char(bytes[offset] ^ flip);
        return bytes;
    };
    QByteArray newer = project;
    // Overwrites 15 bytes from offset 4 with that text and sets the byte at 0x14 to 2; the refusal
    // must then say "Access 2007".
    newer.replace(4, 15, "Standard ACE DB");
    newer[0x14] = 2;
    // The tables' definitions whole, the rows of a page of rooms not (page 40 of 4096 bytes, past
    // its header): refused only as the rows are read.
    QByteArray overwritten = project;
    // Covers offsets 163854 to 167935, the rest of page 40 after its first 14 bytes.
    for (qsizetype i = 40 * 4096 + 14; i < 41 * 4096; ++i)
        overwritten[i] = char((i * 31 + 7) % 253);
    // 65536 bytes in a repeating arithmetic pattern with no database header, so the file is
    // refused as not a database.
    QByteArray garbage(65536, Qt::Uninitialized);
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);
    // A case may place a terrace archive beside the project; an empty `terraces` writes none.
    const struct
    {
        const char *what;
        QByteArray archive;
        QByteArray terraces; ///< none when empty
        const char *says; ///< words the message must hold
        bool asked; ///< refused only once the rows are read, after the question
    } cases[] = {
        { "a project cut short", project.left(project.size() / 2), {}, "danneggiato", false },
        { "a project with a database password", patched(project, 0x44, 0x61), {}, "password", false },
        { "an Access 2007 database", newer, {}, "Access 2007", false },
        { "another program's database",
            bytesOf(QStringLiteral(ZAV_TEST_SOURCE_DIR "/platform/data/jet/testV1997.mdb")), {},
            "altro programma", false },
        { "neither Access nor Zav", garbage, {}, "non è un database", false },
        { "a project whose terrace archive is cut short", project, terraces.left(4096 * 3), "terrazze",
            false },
        { "a project with a page of rooms overwritten", overwritten, {}, "danneggiato", true },
        { "a project whose terrace archive is another program's", project,
            bytesOf(QStringLiteral(ZAV_TEST_SOURCE_DIR "/platform/data/jet/testV1997.mdb")), "terrazze",
            false },
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.what);
        // Every case gets its own folder, so the before and after snapshots cover only that case's
        // files.
        QTemporaryDir folder;
        const QString archive = folder.filePath(QStringLiteral("VIA ROMA.CDB"));
        writeFile(archive, item.archive);
        if (!item.terraces.isEmpty())
            writeFile(folder.filePath(QStringLiteral("VIA ROMA.TER")), item.terraces);
        const QMap<QString, QByteArray> before = folderContents(folder.path());
        dialogs.clear();
        // A Yes is queued only when the refusal comes after the question. Then two dialogs are
        // expected, otherwise the refusal alone.
        if (item.asked)
            dialogs.answer(MsgResult::Yes);
        EXPECT_FALSE(operations::openProject(folder.path(), QStringLiteral("VIA ROMA.CDB")));
        ASSERT_FALSE(dialogs.shown().isEmpty());
        const auto &refusal = dialogs.shown().last();
        EXPECT_EQ(refusal.icon, MsgIcon::Critical);
        // "VIA ROMA." matches either file's name, whichever one the refusal is about.
        EXPECT_TRUE(refusal.text.contains(QStringLiteral("VIA ROMA."))) << refusal.text.toStdString();
        EXPECT_TRUE(refusal.text.contains(QString::fromUtf8(item.says))) << refusal.text.toStdString();
        EXPECT_EQ(dialogs.shown().size(), item.asked ? 2 : 1);
        // No queued answer may be left over: the Yes was taken by the question, and no case asks a
        // question it did not expect.
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        EXPECT_FALSE(VAR_GBL.progetto_corrente);
        EXPECT_EQ(folderContents(folder.path()), before);
    }
}

TEST_F(JetImport, TheExpenseFormOffersAnExpenseArchiveOfTheWindowsVersion)
{
    // Installs the offer that the expense form calls; it is undone at the end of the test.
    windowsarchives::installExpenseOffer();
    const QString archivi = zav::expenses::ExpenseArchive::archivesFolder();
    QDir().mkpath(archivi);
    const QString path = copySample(QStringLiteral("VIA ROMA.TSP"), archivi);
    using Offer = zav::expenses::ExpenseArchive::WindowsOffer;

    // No: the file stays as it was.
    const QMap<QString, QByteArray> before = folderContents(archivi);
    dialogs.answer(MsgResult::No);
    EXPECT_EQ(
        zav::expenses::ExpenseArchive::offerWindowsArchive(QStringLiteral("via roma")), Offer::NotConverted);
    EXPECT_EQ(folderContents(archivi), before);

    // Yes: converted in place, the original kept beside.
    dialogs.clear();
    dialogs.answer(MsgResult::Yes);
    QString offered;
    // The third argument receives the path of the archive that was offered, which must be the
    // copied sample.
    EXPECT_EQ(
        zav::expenses::ExpenseArchive::offerWindowsArchive(QStringLiteral("VIA ROMA"), QString(), &offered),
        Offer::Converted);
    EXPECT_EQ(offered, path);
    EXPECT_TRUE(dialogs.shown().first().text.contains(QStringLiteral("Originali Windows")));
    expectSameArchive(path, jetSample(QStringLiteral("VIA ROMA.TSP.sqlite")));
    // The original is kept as "VIA ROMA.TSP.mdb" under "Originali Windows" beside the converted
    // file.
    EXPECT_EQ(bytesOf(QDir(archivi).filePath(QStringLiteral("Originali Windows/VIA ROMA.TSP.mdb"))),
        bytesOf(jetSample(QStringLiteral("VIA ROMA.TSP"))));
    // The expense form's list of archives does not show the original.
    EXPECT_TRUE(QDir(QDir(archivi).filePath(QStringLiteral("Originali Windows")))
                    .entryList({ QStringLiteral("*.tsp") }, QDir::Files)
                    .isEmpty());

    // Converted, it is offered no more.
    dialogs.clear();
    // Once converted, the archive is no longer reported as a Windows one, and no dialog is shown.
    EXPECT_EQ(
        zav::expenses::ExpenseArchive::offerWindowsArchive(QStringLiteral("VIA ROMA")), Offer::NotWindows);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Setting an empty offer undoes installExpenseOffer for whatever runs after this test.
    zav::expenses::ExpenseArchive::setWindowsArchiveOffer({});
}

} // namespace
