// "Crea Tabella" replaces only an expense table that is this project's (or no project's): never a
// file of the user's under the table's name, nor one made under it while the table was being made.

#include "expenses/frm_ripart_spese.h"
#include "expensesfixture.h"
#include "platform/ownedfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <utility>

namespace zav::test {
namespace {

using expenses::ExpenseArchive;
using expenses::frm_ripart_spese;
using platform::Database;

class CreaTabellaNames : public ExpensesTest
{
protected:
    void SetUp() override
    {
        ExpensesTest::SetUp();
        fillProject();
        // Another project, whose expense tables this project never replaces.
        other = folder.file(QStringLiteral("ALTRO.cdb"));
        ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("ARCH_MIL.CLO")), other));
    }
    void TearDown() override
    {
        platform::OwnedFiles::setBeforeRename({});
        ExpensesTest::TearDown();
    }

    frm_ripart_spese *form() { return qobject_cast<frm_ripart_spese *>(expenses::spese()); }

    void create(const QString &name)
    {
        boxes.answerText(name);
        form()->Command1_Click();
    }

    QString archives() const { return folder.file(QStringLiteral("ARCHIVI")); }

    /** An expense table made for `owner`, at `path`, with an amount that tells it apart. */
    void tableOf(const QString &owner, const QString &path, double amount) const
    {
        ExpenseArchive::copyTemplate(path);
        Database archive = Database::open(path);
        ExpenseArchive::setOwner(archive, owner);
        archive.exec(QStringLiteral("INSERT INTO TAB_SPESE1 (PALAZZINA, importo) VALUES (1, ?)"), { amount });
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString notATable(const QString &name) const
    {
        return QStringLiteral(
            "Tabella non creata. Il file \"%1\" della cartella \"%2\" non è una tabella spese "
            "(è un file dell'utente, un collegamento o una cartella) e non viene sostituito. "
            "Scegliere un altro nome per la tabella.")
            .arg(name, QDir::toNativeSeparators(archives()));
    }

    QString othersTable(const QString &name) const
    {
        return QStringLiteral(
            "Tabella non creata. La tabella \"%1\" è l'archivio spese del progetto \"%2\" e non "
            "viene sostituita. Scegliere un altro nome.")
            .arg(name, QDir::toNativeSeparators(other));
    }

    QString other;
};

// A file of the table's name that is no expense table stays byte for byte, and the table is not made.
TEST_F(CreaTabellaNames, AFileOfTheNameThatIsNoExpenseTableIsNeverReplaced)
{
    QTemporaryDir outside;
    const QString elsewhere = outside.filePath(QStringLiteral("SPESE.TSP"));
    tableOf(project, elsewhere, 5.0); // this project's own table, kept in another folder
    const QString spese = archives() + QStringLiteral("/SPESE.TSP");
    const struct
    {
        const char *what;
        std::function<void()> make;
    } cases[] = {
        { "the user's text file",
            [&] {
                QFile file(spese);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("spese del condominio: 1200 euro\n");
            } },
        { "an empty file",
            [&] {
                QFile file(spese);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            } },
        { "the user's database",
            [&] {
                Database recipes = Database::create(spese);
                recipes.exec(QStringLiteral("CREATE TABLE ricette (nome TEXT)"));
            } },
        { "a link to this project's table elsewhere", [&] { ASSERT_TRUE(QFile::link(elsewhere, spese)); } },
        { "a link to nothing",
            [&] { ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("NO.TSP")), spese)); } },
        { "a folder", [&] { ASSERT_TRUE(QDir().mkpath(spese + QStringLiteral("/dentro"))); } },
    };
    const QByteArray kept = bytesOf(elsewhere);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(spese);
        QDir(spese).removeRecursively();
        c.make();
        const QByteArray before = bytesOf(spese);
        const QString pointed = QFileInfo(spese).symLinkTarget();
        boxes.clear();

        create(QStringLiteral("spese"));

        EXPECT_EQ(boxes.messages(), QStringList { notATable(QStringLiteral("SPESE.TSP")) });
        EXPECT_TRUE(form()->archivePath().isEmpty());
        EXPECT_EQ(bytesOf(spese), before);
        EXPECT_EQ(QFileInfo(spese).symLinkTarget(), pointed);
        EXPECT_EQ(bytesOf(elsewhere), kept);
        EXPECT_FALSE(QFileInfo::exists(outside.filePath(QStringLiteral("NO.TSP"))));
        EXPECT_EQ(
            QDir(archives()).entryList({ QStringLiteral(".zav-spese-*") }, QDir::AllEntries | QDir::Hidden),
            QStringList());
    }
}

// A second writer takes the table's name while the table is made: between the last look at the name
// and the rename. What it put there is never replaced unless it is this project's own table.
TEST_F(CreaTabellaNames, AFileMadeUnderTheNameMeanwhileIsReplacedOnlyWhenItIsThisProjectsTable)
{
    const QString condo1 = archives() + QStringLiteral("/CONDO1.TSP");
    const QString made = archives() + QStringLiteral("/fatto altrove");
    const struct
    {
        const char *what;
        bool earlier; ///< this project's table is there when "Crea Tabella" starts
        int meanwhile; ///< 0: another project's table; 1: the user's text file; 2: this project's table
    } cases[] = {
        { "another project's table on a free name", false, 0 },
        { "the user's file on a free name", false, 1 },
        { "another project's table over this project's", true, 0 },
        { "the user's file over this project's", true, 1 },
        { "this project's table from another window", true, 2 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(condo1);
        if (c.earlier) {
            tableOf(project, condo1, 1.0);
            form()->projectOpened();
            ASSERT_EQ(form()->archivePath(), condo1);
        }
        QFile::remove(made);
        if (c.meanwhile == 1) {
            QFile file(made);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("appunti dell'utente\n");
        } else {
            tableOf(c.meanwhile == 0 ? other : project, made, 77.0);
        }
        const QByteArray written = bytesOf(made);
        bool came = false;
        platform::OwnedFiles::setBeforeRename([&](const QString &path) {
            if (path != condo1 || std::exchange(came, true))
                return;
            ASSERT_EQ(
                std::rename(QFile::encodeName(made).constData(), QFile::encodeName(path).constData()), 0);
        });
        boxes.clear();

        create(QStringLiteral("CONDO1"));
        platform::OwnedFiles::setBeforeRename({});

        ASSERT_TRUE(came) << "the second writer never came";
        if (c.meanwhile == 2) {
            EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'\n').toStdString();
            EXPECT_EQ(form()->archivePath(), condo1);
            EXPECT_EQ(
                column(condo1, QStringLiteral("TAB_GENERALE"), QStringLiteral("nome_condomino")).size(), 4);
            EXPECT_EQ(
                column(condo1, QStringLiteral("TAB_SPESE1"), QStringLiteral("importo")).value(0), QVariant());
            continue;
        }
        EXPECT_EQ(bytesOf(condo1), written);
        EXPECT_EQ(boxes.messages(),
            QStringList { c.meanwhile == 0 ? othersTable(QStringLiteral("CONDO1.TSP"))
                                           : notATable(QStringLiteral("CONDO1.TSP")) });
        // The form does not work on what is there now.
        EXPECT_TRUE(form()->archivePath().isEmpty());
        EXPECT_EQ(QDir(archives())
                      .entryList({ QStringLiteral("*.TSP"), QStringLiteral(".zav-spese-*") },
                          QDir::AllEntries | QDir::Hidden),
            QStringList { QStringLiteral("CONDO1.TSP") });
    }
}

} // namespace
} // namespace zav::test
