// A data source whose archive may not be written now (the rule installed says so) writes nothing,
// through any of its ways of writing or its grid's, and says why; the rule is asked when the source
// binds to its archive, not at each write.

#include "datagrid_fixture.h"

#include "platform/archivewrites.h"
#include "platform/ui/datagridmodel.h"

#include <QFile>
#include <QLineEdit>

#include <functional>

namespace zav::test {
namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** The rule's refusal as a DbError's text; empty when the call threw nothing. */
QString refusal(const std::function<void()> &call)
{
    try {
        call();
    } catch (const DbError &error) {
        return error.message();
    }
    return QString();
}

class ArchiveWritesTest : public DataGridTest
{
protected:
    void SetUp() override
    {
        // A fake rule: the archive may be written while `writable` says so; it records each path asked.
        archivewrites::setRule([this](const QString &path) -> archivewrites::Check {
            asked << path;
            return [this] { return writable; };
        });
        DataGridTest::SetUp();
        source.setDatabaseName(m_path);
        source.refresh();
        asked.clear();
    }

    void TearDown() override { archivewrites::setRule({}); }

    bool writable = true;
    QStringList asked;
};

TEST_F(ArchiveWritesTest, EveryWriteOfTheSourceIsRefusedAndStoresNothing)
{
    writable = false;
    const QByteArray before = bytesOf(m_path);
    QLineEdit box;
    source.bind(&box, QStringLiteral("PROPRIETARIO"));
    const QList<std::pair<const char *, std::function<void()>>> writes {
        { "a cell", [&] { source.setValue(0, 3, QStringLiteral("Neri")); } },
        { "a row",
            [&] {
                source.setValues(1, { { QStringLiteral("SCALA"), QStringLiteral("B") } });
            } },
        { "a new row",
            [&] {
                source.insertRow({ { QStringLiteral("PROPRIETARIO"), QStringLiteral("X") } });
            } },
        { "a deletion", [&] { source.deleteCurrent(); } },
        { "a new record",
            [&] {
                source.addNew();
                box.setText(QStringLiteral("Nuovo"));
                source.update();
            } },
        { "a whole record", [&] { source.updateRecord(); } },
        { "a box left for another row",
            [&] {
                box.setText(QStringLiteral("Cambiato"));
                source.setCurrentRow(1);
            } },
        { "a box stored as its form closes",
            [&] {
                box.setText(QStringLiteral("Cambiato"));
                source.storePending();
            } },
    };
    for (const auto &[what, write] : writes) {
        SCOPED_TRACE(what);
        source.setCurrentRow(0);
        EXPECT_EQ(refusal(write), archivewrites::refusedText());
        EXPECT_EQ(bytesOf(m_path), before);
        EXPECT_EQ(source.recordCount(), 3);
        // What was typed is dropped, so the window is not held on the record: the box shows it as stored.
        EXPECT_EQ(source.editMode(), DataSource::EditMode::None);
        EXPECT_FALSE(source.dataChanged());
        EXPECT_EQ(box.text(), QStringLiteral("Rossi"));
    }
    EXPECT_EQ(source.value(0, 3).toString(), QStringLiteral("Rossi"));
    source.setCurrentRow(2);
    EXPECT_EQ(source.currentRow(), 2);

    // Once the archive may be written again, the same source writes; the rule was asked no more.
    writable = true;
    source.setValue(0, 3, QStringLiteral("Neri"));
    source.deleteCurrent();
    EXPECT_EQ(stored(0, QStringLiteral("PROPRIETARIO")).toString(), QStringLiteral("Neri"));
    EXPECT_EQ(Database::open(m_path).table(QStringLiteral("CODIF_PIANI")).recordCount(), 2);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ArchiveWritesTest, TheGridSaysTheRefusalAndRunsNoneOfTheFormsOwnSteps)
{
    writable = false;
    const QByteArray before = bytesOf(m_path);
    grid.setAllowAddNew(true);
    grid.setAllowDelete(true);
    DataGridModel *model = grid.dataModel();
    QStringList steps;
    model->setOnAddNew([&](DataGridModel::Values &) {
        steps << QStringLiteral("add");
        return true;
    });
    model->setBeforeUpdate([&](int, DataGridModel::Values &) { steps << QStringLiteral("before"); });
    grid.setDeleteRows([&](const QList<qint64> &) { steps << QStringLiteral("delete"); });

    EXPECT_FALSE(model->setData(model->index(0, 1), QStringLiteral("B")));
    EXPECT_FALSE(model->setData(model->index(3, 1), QStringLiteral("D")));
    EXPECT_FALSE(grid.setColumnValue(1, QStringLiteral("B")));
    grid.selectRow(1);
    QTest::keyClick(&grid, Qt::Key_Delete);

    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(boxes.messages(), QStringList(4, archivewrites::refusedText()));
    EXPECT_EQ(bytesOf(m_path), before);
    EXPECT_EQ(model->rowCount(), 4); // three rows and the new-row line

    writable = true;
    EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("B")));
    EXPECT_EQ(stored(0, QStringLiteral("SCALA")).toString(), QStringLiteral("B"));
}

TEST_F(ArchiveWritesTest, TheRuleIsAskedWhenTheSourceBindsToItsArchive)
{
    const QString other = m_dir.filePath(QStringLiteral("ALTRO.CDB"));
    source.setDatabaseName(other);
    EXPECT_EQ(asked, QStringList { other });
    source.setDatabaseName(m_path);
    source.refresh();
    EXPECT_EQ(asked, (QStringList { other, m_path, m_path }));

    // Without a rule every archive may be written.
    archivewrites::setRule({});
    writable = false;
    source.setDatabaseName(m_path);
    source.setValue(0, 3, QStringLiteral("Neri"));
    EXPECT_EQ(stored(0, QStringLiteral("PROPRIETARIO")).toString(), QStringLiteral("Neri"));
}

} // namespace
} // namespace zav::test
