// "Arrotonda" is one transaction: the stair view's three columns, killed at any point of the
// command, are in the archive all as they were or all brought to 1000; a full disk changes nothing
// and says so.
#include "fulldisk.h"
#include "tables/rounding.h"

#include "platform/db.h"
#include "platform/ui/datasource.h"
#include "platform/vb.h"
#include "support/killruns.h"
#include "workspace/labelledcolumn.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace zav::test {
namespace {

using platform::Database;
using platform::DataSource;
using platform::FieldType;
using tables::Decimal;
using tables::Rounding;
using tables::RoundingOutcome;
using tables::RoundingStep;
using End = RoundingOutcome::End;
namespace vb = platform::vb;

constexpr const char *ChildArchive = "ZAV_ROUNDING_CHILD_ARCHIVE";

// The stair view's columns: both halves, then the mean, each with its own label.
const QList<RoundingStep> kStairSteps {
    { QStringLiteral("MILLESIMI"), 16, RoundingStep::Zero::Changed, RoundingStep::Errors::Continue },
    { QStringLiteral("MIL_B"), 18, RoundingStep::Zero::LeftUnchanged, RoundingStep::Errors::Continue },
    { QStringLiteral("MEDIA"), 20, RoundingStep::Zero::Changed, RoundingStep::Errors::Continue },
};

// A stair table of this many rows with these halves and mean in every row.
void makeStairTable(const QString &path, int rows, double first, double second, double mean)
{
    Database db = Database::create(path);
    db.createTable(QStringLiteral("TEMPORANEO2"),
        { { QStringLiteral("CONDOMINO"), FieldType::Text, 50 },
            { QStringLiteral("MILLESIMI"), FieldType::Double, 0 },
            { QStringLiteral("MIL_B"), FieldType::Double, 0 },
            { QStringLiteral("MEDIA"), FieldType::Double, 0 } });
    platform::Transaction transaction = db.transaction();
    platform::Statement insert = db.prepare(QStringLiteral("INSERT INTO TEMPORANEO2 VALUES (?, ?, ?, ?)"));
    for (int row = 0; row < rows; ++row)
        insert.exec({ QStringLiteral("U%1").arg(row), first, second, mean });
    transaction.commit();
}

// A thousandths table of Rossi, Bianchi, Verdi and Neri, each with 250.001, read by this source.
void openFourOwnersView(const QString &path, DataSource &source)
{
    {
        Database db = Database::create(path);
        db.createTable(QStringLiteral("MILLESIMI"),
            { { QStringLiteral("CONDOMINO"), FieldType::Text, 50 },
                { QStringLiteral("MILLESIMI"), FieldType::Double, 0 } });
        for (const char *owner : { "Rossi", "Bianchi", "Verdi", "Neri" })
            db.insert(QStringLiteral("MILLESIMI"),
                { { QStringLiteral("CONDOMINO"), QString::fromLatin1(owner) },
                    { QStringLiteral("MILLESIMI"), 250.001 } });
    }
    source.setDatabaseName(path);
    source.setRecordSource(QStringLiteral("MILLESIMI"));
    source.refresh();
}

// Brings the stair table at this path to 1000 as the stair view's "Arrotonda" does.
QList<RoundingOutcome> bringStairTable(const QString &path)
{
    DataSource source;
    source.setDatabaseName(path);
    source.setRecordSource(QStringLiteral("TEMPORANEO2"));
    source.refresh();
    QLabel first;
    QLabel second;
    QLabel mean;
    // Each label starts from no number: its column's own total.
    QList<std::pair<QLabel *, RoundingStep>> steps;
    for (QLabel *label : { &first, &second, &mean })
        steps.append({ label, kStairSteps.at(steps.size()) });
    return Rounding::bringTogether(source, steps, { 1000, 0 });
}

// The smallest and largest value of each column, and the integrity check's answer.
struct State
{
    QList<double> bounds;
    QString integrity;
};

State stateOf(const QString &path)
{
    Database db = Database::open(path);
    State state;
    state.integrity = db.query(QStringLiteral("PRAGMA integrity_check")).value(0, 0).toString();
    const platform::Recordset rs
        = db.query(QStringLiteral("SELECT MIN(MILLESIMI), MAX(MILLESIMI), MIN(MIL_B), MAX(MIL_B), "
                                  "MIN(MEDIA), MAX(MEDIA) FROM TEMPORANEO2"));
    for (int field = 0; field < rs.fieldCount(); ++field)
        state.bounds << rs.value(0, field).toDouble();
    return state;
}

// 10,000 rows of 0.099, 0.098 and 0.101 add up to 990, 980 and 1010: brought to 1000, every row
// holds 0.1 in each column.
const QList<double> kOld { 0.099, 0.099, 0.098, 0.098, 0.101, 0.101 };
const QList<double> kNew { 0.1, 0.1, 0.1, 0.1, 0.1, 0.1 };

// The child run by the kill test: brings the archive its parent names, and says when it starts.
TEST(RoundingChild, BringsTheArchiveItIsGiven)
{
    const QString path = qEnvironmentVariable(ChildArchive);
    if (path.isEmpty())
        GTEST_SKIP() << "run by RoundingKill with an archive to bring to 1000";
    sayCommandStarts();
    const QList<RoundingOutcome> outcomes = bringStairTable(path);
    for (const RoundingOutcome &outcome : outcomes)
        EXPECT_EQ(outcome.end, End::Reached);
}

// 30 runs of the command, each killed at a random point from its start to a little past its end.
TEST(RoundingKill, AKilledCommandLeavesTheColumnsAllOldOrAllNew)
{
    QTemporaryDir dir;
    const QString fixture = dir.filePath(QStringLiteral("fixture.cdb"));
    makeStairTable(fixture, 10000, 0.099, 0.098, 0.101);
    killAtRandomPoints(QStringLiteral("RoundingChild.BringsTheArchiveItIsGiven"), ChildArchive, fixture,
        dir.filePath(QStringLiteral("run.cdb")), [](const QString &path) {
            const QList<double> bounds = stateOf(path).bounds;
            return bounds == kOld ? Left::AsItWas : bounds == kNew ? Left::Done : Left::Neither;
        });
}

// A full disk when the command writes: nothing changes, and the failure says the disk is full.
TEST(RoundingFullDisk, NothingChangesAndTheDiskIsSaidToBeFull)
{
    const vb::DecimalSeparatorScope separator(u',');
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stair.cdb"));
    makeStairTable(path, 3, 333.333, 333.332, 333.334);
    QList<RoundingOutcome> outcomes;
    {
        const FullDiskScope full;
        outcomes = bringStairTable(path);
    }
    ASSERT_EQ(outcomes.size(), 3);
    for (const RoundingOutcome &outcome : outcomes) {
        EXPECT_EQ(outcome.end, End::NotWritten);
        EXPECT_TRUE(outcome.failure.startsWith(QStringLiteral("Il disco è pieno")))
            << outcome.failure.toStdString();
        EXPECT_EQ(outcome.passes, 0);
    }
    // The labels show the totals as they stand: 999,999, 999,996 and 1000,002.
    EXPECT_EQ(outcomes.at(0).total, QStringLiteral("999,999"));
    EXPECT_EQ(outcomes.at(1).total, QStringLiteral("999,996"));
    EXPECT_EQ(outcomes.at(2).total, QStringLiteral("1000,002"));
    const State state = stateOf(path);
    EXPECT_EQ(state.integrity, QStringLiteral("ok"));
    EXPECT_EQ(state.bounds, (QList<double> { 333.333, 333.333, 333.332, 333.332, 333.334, 333.334 }));

    // With room on the disk again the same command brings the three columns.
    for (const RoundingOutcome &outcome : bringStairTable(path))
        EXPECT_EQ(outcome.end, End::Reached);
}

// The stair view's mean cannot reach 1000 (its values have four decimals), while both halves could:
// the command writes nothing, not even the halves, and every column says it ended short.
TEST(RoundingTogether, AColumnThatCannotReachItsTotalLeavesEveryColumnAsItWas)
{
    const vb::DecimalSeparatorScope separator(u'.');
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stair.cdb"));
    makeStairTable(path, 3, 333.333, 333.333, 333.3335);
    const QList<RoundingOutcome> outcomes = bringStairTable(path);
    ASSERT_EQ(outcomes.size(), 3);
    for (const RoundingOutcome &outcome : outcomes)
        EXPECT_EQ(outcome.end, End::NoProgress);
    EXPECT_EQ(outcomes.at(0).total, QStringLiteral("999.999"));
    EXPECT_EQ(outcomes.at(2).total, QStringLiteral("1000.0005"));
    EXPECT_EQ(
        stateOf(path).bounds, (QList<double> { 333.333, 333.333, 333.333, 333.333, 333.3335, 333.3335 }));
}

// Another instance of the program stores 400 in the first row after the view read its rows, all
// 250.001, and its label their total, 1000.004. The command brings what is stored when it runs: the
// label's 4 thousandths in excess take 0.001 from each row (399.999, 250 ×3: 1149.999), then the
// 149.999 in excess take 37.499 from every row and one more thousandth from the first three (by
// hand: 362.499, 212.5, 212.5, 212.501). The 400 is brought down, never overwritten with 250.
TEST(RoundingStoredMeanwhile, AValueAnotherInstanceStoredSinceTheViewWasReadIsNotLost)
{
    const vb::DecimalSeparatorScope separator(u'.');
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("view.cdb"));
    DataSource source;
    openFourOwnersView(path, source);
    QLabel label(QStringLiteral("1000.004"));

    Database::open(path).exec(
        QStringLiteral("UPDATE MILLESIMI SET MILLESIMI = 400 WHERE CONDOMINO = 'Rossi'"));
    const RoundingOutcome outcome = Rounding::bring(source, label,
        { QStringLiteral("MILLESIMI"), 20, RoundingStep::Zero::Changed, RoundingStep::Errors::Stop },
        { 1000, 0 });

    EXPECT_EQ(outcome.end, End::Reached);
    EXPECT_EQ(outcome.total, QStringLiteral("1000"));
    const platform::Recordset rows
        = Database::open(path).query(QStringLiteral("SELECT MILLESIMI FROM MILLESIMI ORDER BY rowid"));
    ASSERT_EQ(rows.recordCount(), 4);
    const double expected[] = { 362.499, 212.5, 212.5, 212.501 };
    for (int row = 0; row < 4; ++row)
        EXPECT_DOUBLE_EQ(rows.value(row, 0).toDouble(), expected[row]) << row;
}

// The stair view read four rows of 250.001, 249.999 and 250; another instance then stored 249.995
// in the third row's second half. Every column is brought from what is stored: the first half
// loses 0.001 in each row (1000), the mean is at 1000 already, and the second half, 999.992, gains
// two thousandths in every row, the third one included (by hand: 250.001, 250.001, 249.997,
// 250.001). The 249.995 is brought up, never overwritten with the view's 249.999.
TEST(RoundingStoredMeanwhile, AValueOfAnotherColumnOfTheCommandIsNotLost)
{
    const vb::DecimalSeparatorScope separator(u'.');
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stair.cdb"));
    makeStairTable(path, 4, 250.001, 249.999, 250);
    DataSource source;
    source.setDatabaseName(path);
    source.setRecordSource(QStringLiteral("TEMPORANEO2"));
    source.refresh();
    QLabel first(QStringLiteral("1000.004"));
    QLabel second(QStringLiteral("999.996"));
    QLabel mean(QStringLiteral("1000"));

    Database::open(path).exec(QStringLiteral("UPDATE TEMPORANEO2 SET MIL_B = 249.995 WHERE rowid = 3"));
    const QList<RoundingOutcome> outcomes = Rounding::bringTogether(source,
        { { &first, kStairSteps.at(0) }, { &second, kStairSteps.at(1) }, { &mean, kStairSteps.at(2) } },
        { 1000, 0 });

    ASSERT_EQ(outcomes.size(), 3);
    for (const RoundingOutcome &outcome : outcomes) {
        EXPECT_EQ(outcome.end, End::Reached);
        EXPECT_EQ(outcome.total, QStringLiteral("1000"));
    }
    const platform::Recordset rows = Database::open(path).query(
        QStringLiteral("SELECT MILLESIMI, MIL_B, MEDIA FROM TEMPORANEO2 ORDER BY rowid"));
    ASSERT_EQ(rows.recordCount(), 4);
    const double secondHalf[] = { 250.001, 250.001, 249.997, 250.001 };
    for (int row = 0; row < 4; ++row) {
        EXPECT_DOUBLE_EQ(rows.value(row, 0).toDouble(), 250.0) << row;
        EXPECT_DOUBLE_EQ(rows.value(row, 1).toDouble(), secondHalf[row]) << row;
        EXPECT_DOUBLE_EQ(rows.value(row, 2).toDouble(), 250.0) << row;
    }
}

// A column on view whose first reread is followed at once by this step: what another instance
// does between the command's reading the rows again and its writing them.
class ColumnWrittenAfterItsReread : public workspace::LabelledColumn
{
public:
    ColumnWrittenAfterItsReread(DataSource &source, QLabel &label, std::function<void()> meanwhile)
        : LabelledColumn(source, label, QStringLiteral("MILLESIMI"))
        , m_meanwhile(std::move(meanwhile))
    {
    }

    void reread() override
    {
        LabelledColumn::reread();
        if (m_meanwhile)
            std::exchange(m_meanwhile, {})();
    }

private:
    std::function<void()> m_meanwhile;
};

// Another instance stores 400 in the first row right after the command read its rows again, all
// 250.001 (1000.004): the command, which brings each row down by 0.001 (250 each), holds the
// archive for writing before it reads, so the other instance's store waits for it and lands after:
// 400, 250, 250, 250. It is never overwritten with the 250 worked out from the earlier row.
TEST(RoundingStoredMeanwhile, AValueStoredRightAfterTheRowsAreReadAgainIsNotLost)
{
    const vb::DecimalSeparatorScope separator(u'.');
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("view.cdb"));
    DataSource source;
    openFourOwnersView(path, source);
    QLabel label(QStringLiteral("1000.004"));

    // The other instance stores on its own thread, waiting as long as any writer does; the command
    // goes on once it has stored or after a moment, whichever comes first.
    std::thread other;
    std::future<QString> stored;
    ColumnWrittenAfterItsReread column(source, label, [&] {
        std::packaged_task<QString()> store([&path] {
            try {
                Database::open(path).exec(
                    QStringLiteral("UPDATE MILLESIMI SET MILLESIMI = 400 WHERE CONDOMINO = 'Rossi'"));
                return QString();
            } catch (const platform::DbError &error) {
                return error.message();
            }
        });
        stored = store.get_future();
        other = std::thread(std::move(store));
        stored.wait_for(std::chrono::milliseconds(300));
    });
    const engine::BalanceOutcome outcome = engine::balanceTogether(
        { { &column, { engine::BalanceRule::Zero::Changed, engine::BalanceRule::Errors::Stop },
            Decimal { 1000, 0 } } }).first();
    ASSERT_TRUE(other.joinable());
    other.join();

    EXPECT_EQ(outcome.end, engine::BalanceOutcome::End::Reached) << outcome.failure.toStdString();
    EXPECT_EQ(stored.get(), QString());
    const platform::Recordset rows
        = Database::open(path).query(QStringLiteral("SELECT MILLESIMI FROM MILLESIMI ORDER BY rowid"));
    ASSERT_EQ(rows.recordCount(), 4);
    const double expected[] = { 400, 250, 250, 250 };
    for (int row = 0; row < 4; ++row)
        EXPECT_DOUBLE_EQ(rows.value(row, 0).toDouble(), expected[row]) << row;
}

} // namespace
} // namespace zav::test
