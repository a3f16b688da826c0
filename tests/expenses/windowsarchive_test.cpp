// An expense archive of the Windows version met by the form or by "Crea Tabella" is offered to be
// brought over: converted, it opens as it is, amounts and all; left as it is, nothing changes and
// no new table replaces it.

#include "expenses/frm_ripart_spese.h"
#include "expensesfixture.h"

#include <QFile>

namespace zav::test {
namespace {

using expenses::ExpenseArchive;
using expenses::frm_ripart_spese;
using platform::Database;
using Offer = ExpenseArchive::WindowsOffer;

class WindowsExpenseArchive : public ExpensesTest
{
protected:
    void SetUp() override
    {
        ExpensesTest::SetUp();
        fillProject();
        windows = folder.file(QStringLiteral("ARCHIVI")) + QStringLiteral("/CONDO1.TSP");
        QFile file(windows);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("Standard Jet DB stands here"));
    }
    void TearDown() override
    {
        ExpenseArchive::setWindowsArchiveOffer({});
        ExpensesTest::TearDown();
    }

    /** Installs an offer that answers `answer` for the Windows archive, converting it on Converted
     * into an archive with one amount; it records what it was offered. */
    void offer(Offer answer)
    {
        ExpenseArchive::setWindowsArchiveOffer([this, answer](const QString &path, const QString &note) {
            offered << path;
            notes << note;
            if (path != windows)
                return Offer::NotWindows;
            if (answer == Offer::Converted) {
                QFile::remove(path);
                ExpenseArchive::copyTemplate(path);
                Database archive = Database::open(path);
                archive.exec(QStringLiteral("INSERT INTO TAB_SPESE1 (PALAZZINA, importo) VALUES (1, 250.5)"));
            }
            return answer;
        });
    }

    frm_ripart_spese *form() { return qobject_cast<frm_ripart_spese *>(expenses::spese()); }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QVariant amountOfBuilding1() const
    {
        return Database::open(windows)
            .query(QStringLiteral("SELECT importo FROM TAB_SPESE1 WHERE PALAZZINA = 1"))
            .value(0, 0);
    }

    QString windows;
    QStringList offered;
    QStringList notes;
};

TEST_F(WindowsExpenseArchive, TheFormOpensTheArchiveBroughtOverAndNoneLeftAsItIs)
{
    offer(Offer::NotConverted);
    frm_ripart_spese *f = form();
    EXPECT_EQ(offered, QStringList { windows });
    EXPECT_TRUE(f->archivePath().isEmpty());
    EXPECT_EQ(bytesOf(windows), QByteArray("Standard Jet DB stands here"));
    // Only the offer spoke: no second message about a file that is no expense archive.
    EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'\n').toStdString();

    offer(Offer::Converted);
    f->projectOpened();
    EXPECT_EQ(f->archivePath(), windows);
    EXPECT_EQ(amountOfBuilding1(), QVariant(250.5));
    EXPECT_EQ(ExpenseArchive::ownership(windows, project).claim, ExpenseArchive::Claim::Own);
}

TEST_F(WindowsExpenseArchive, CreaTabellaBringsItOverInsteadOfReplacingIt)
{
    offer(Offer::NotWindows);
    frm_ripart_spese *f = form();
    offered.clear();

    // Left as it is: no table is made under its name.
    offer(Offer::NotConverted);
    boxes.answerText(QStringLiteral("condo1"));
    f->Command1_Click();
    EXPECT_EQ(offered, QStringList { windows });
    EXPECT_TRUE(notes.last().contains(QStringLiteral("Crea Tabella")));
    EXPECT_EQ(bytesOf(windows), QByteArray("Standard Jet DB stands here"));
    EXPECT_TRUE(f->archivePath().isEmpty());

    // Brought over: opened as it is, its amount kept, this project's now.
    offer(Offer::Converted);
    boxes.answerText(QStringLiteral("CONDO1"));
    f->Command1_Click();
    EXPECT_EQ(f->archivePath(), windows);
    EXPECT_EQ(amountOfBuilding1(), QVariant(250.5));
    EXPECT_EQ(ExpenseArchive::ownership(windows, project).claim, ExpenseArchive::Claim::Own);
}

} // namespace
} // namespace zav::test
