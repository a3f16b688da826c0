// "Crea Tabella" replaces only an expense table that is this project's (or no project's): never a
// file of the user's under the table's name, nor one made under it while the table was being made.

#include "expenses/frm_ripart_spese.h"
#include "expensesfixture.h"
#include "platform/ownedfiles.h"
#include "support/userfiles.h"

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
        platform::OwnedFiles::setAfterRename({});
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

    /** The refusal of a file of the name that is no expense table, saying what it is. */
    QString notATable(const QString &name, const QString &what) const
    {
        return QStringLiteral("Tabella non creata. Il file \"%1\" della cartella \"%2\" non è una tabella "
                              "spese: %3. Il file non è stato cambiato. Scegliere un altro nome per la "
                              "tabella.")
            .arg(name, QDir::toNativeSeparators(archives()), what);
    }

    static QString linkTo(const QString &target)
    {
        return QStringLiteral("è un collegamento a \"%1\", che non viene seguito").arg(target);
    }

    static inline const QString MissingAll
        = QStringLiteral("mancano le tabelle TAB_GENERALE, TAB_SPESE1, TAB_SPESE2, TAB_SPESE3, TAB_SPESE4");
    static inline const QString MissingAllButUnits
        = QStringLiteral("mancano le tabelle TAB_SPESE1, TAB_SPESE2, TAB_SPESE3, TAB_SPESE4");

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
    const QString nothing = outside.filePath(QStringLiteral("NO.TSP"));
    const struct
    {
        const char *what;
        std::function<void()> make;
        QString why; ///< what the message says the file is
    } cases[] = {
        { "the user's text file",
            [&] {
                QFile file(spese);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("spese del condominio: 1200 euro\n");
            },
            QStringLiteral("non è un database") },
        { "an empty file",
            [&] {
                QFile file(spese);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            },
            QStringLiteral("è vuoto") },
        { "the user's database",
            [&] {
                Database recipes = Database::create(spese);
                recipes.exec(QStringLiteral("CREATE TABLE ricette (nome TEXT)"));
            },
            MissingAll },
        // What a database records is no claim when it holds none of the expense tables.
        { "the user's database recording another project",
            [&] {
                makeUsersDatabase(spese);
                Database users = Database::open(spese);
                ExpenseArchive::setOwner(users, other);
            },
            MissingAll },
        // A table of the archive's name alone makes no expense table: all five do.
        { "a database of no project's with a unit table alone",
            [&] {
                Database units = Database::create(spese);
                units.exec(QStringLiteral("CREATE TABLE TAB_GENERALE (nome_condomino TEXT)"));
                units.exec(QStringLiteral("INSERT INTO TAB_GENERALE VALUES ('Rossi')"));
            },
            MissingAllButUnits },
        { "a database of no project's with a unit table beside the user's",
            [&] {
                Database mixed = Database::create(spese);
                mixed.exec(QStringLiteral("CREATE TABLE TAB_GENERALE (nome_condomino TEXT)"));
                mixed.exec(QStringLiteral("CREATE TABLE ricette (nome TEXT)"));
                mixed.exec(QStringLiteral("INSERT INTO ricette VALUES ('Tiramisù')"));
            },
            MissingAllButUnits },
        { "a link to this project's table elsewhere", [&] { ASSERT_TRUE(QFile::link(elsewhere, spese)); },
            linkTo(elsewhere) },
        { "a link to nothing", [&] { ASSERT_TRUE(QFile::link(nothing, spese)); }, linkTo(nothing) },
        { "a folder", [&] { ASSERT_TRUE(QDir().mkpath(spese + QStringLiteral("/dentro"))); },
            QStringLiteral("è una cartella") },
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

        // Refused at the first look at the name, before anything is built.
        EXPECT_THROW(ExpenseArchive::targetFor(QStringLiteral("spese"), project), platform::DbError);
        create(QStringLiteral("spese"));

        EXPECT_EQ(boxes.messages(), QStringList { notATable(QStringLiteral("SPESE.TSP"), c.why) });
        EXPECT_TRUE(form()->archivePath().isEmpty());
        EXPECT_EQ(bytesOf(spese), before);
        EXPECT_EQ(QFileInfo(spese).symLinkTarget(), pointed);
        EXPECT_EQ(bytesOf(elsewhere), kept);
        EXPECT_FALSE(QFileInfo::exists(nothing));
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
    enum class Meanwhile {
        OthersTable, ///< another project's table
        UsersText, ///< the user's text file
        UsersDatabase, ///< the user's database, with no expense table
        UsersDatabaseOfAnother, ///< the user's database, with no expense table, recording another project
        UnitTableAlone, ///< a database of no project's with the unit table alone
        OwnTable, ///< this project's table, from another window
    };
    const struct
    {
        const char *what;
        bool earlier; ///< this project's table is there when "Crea Tabella" starts
        Meanwhile meanwhile;
    } cases[] = {
        { "another project's table on a free name", false, Meanwhile::OthersTable },
        { "the user's file on a free name", false, Meanwhile::UsersText },
        { "the user's database on a free name", false, Meanwhile::UsersDatabase },
        { "the user's database recording another project on a free name", false,
            Meanwhile::UsersDatabaseOfAnother },
        { "another project's table over this project's", true, Meanwhile::OthersTable },
        { "the user's file over this project's", true, Meanwhile::UsersText },
        { "the user's database over this project's", true, Meanwhile::UsersDatabase },
        { "the user's database recording another project over this project's", true,
            Meanwhile::UsersDatabaseOfAnother },
        { "a unit table alone over this project's", true, Meanwhile::UnitTableAlone },
        { "this project's table from another window", true, Meanwhile::OwnTable },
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
        switch (c.meanwhile) {
        case Meanwhile::UsersText: {
            QFile file(made);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("appunti dell'utente\n");
            break;
        }
        case Meanwhile::UsersDatabase:
            makeUsersDatabase(made);
            break;
        case Meanwhile::UsersDatabaseOfAnother: {
            makeUsersDatabase(made);
            Database users = Database::open(made);
            ExpenseArchive::setOwner(users, other);
            break;
        }
        case Meanwhile::UnitTableAlone: {
            Database units = Database::create(made);
            units.exec(QStringLiteral("CREATE TABLE TAB_GENERALE (nome_condomino TEXT)"));
            break;
        }
        case Meanwhile::OthersTable:
        case Meanwhile::OwnTable:
            tableOf(c.meanwhile == Meanwhile::OthersTable ? other : project, made, 77.0);
            break;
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
        if (c.meanwhile == Meanwhile::OwnTable) {
            EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'\n').toStdString();
            EXPECT_EQ(form()->archivePath(), condo1);
            EXPECT_EQ(
                column(condo1, QStringLiteral("TAB_GENERALE"), QStringLiteral("nome_condomino")).size(), 4);
            EXPECT_EQ(
                column(condo1, QStringLiteral("TAB_SPESE1"), QStringLiteral("importo")).value(0), QVariant());
            continue;
        }
        EXPECT_EQ(bytesOf(condo1), written);
        const QString what = c.meanwhile == Meanwhile::UsersText ? QStringLiteral("non è un database")
            : c.meanwhile == Meanwhile::UsersDatabase || c.meanwhile == Meanwhile::UsersDatabaseOfAnother
            ? MissingAll
            : MissingAllButUnits;
        EXPECT_EQ(boxes.messages(),
            QStringList { c.meanwhile == Meanwhile::OthersTable
                    ? othersTable(QStringLiteral("CONDO1.TSP"))
                    : notATable(QStringLiteral("CONDO1.TSP"), what) });
        // The form does not work on what is there now.
        EXPECT_TRUE(form()->archivePath().isEmpty());
        EXPECT_EQ(QDir(archives())
                      .entryList({ QStringLiteral("*.TSP"), QStringLiteral(".zav-spese-*") },
                          QDir::AllEntries | QDir::Hidden),
            QStringList { QStringLiteral("CONDO1.TSP") });
    }
}

// Another program puts its file at the table's name right after the new table took it: the table
// is not said to be made, the other program's file stays as it is, and the form works on neither.
TEST_F(CreaTabellaNames, AFileThatTakesTheNameRightAfterTheTableIsLeftAndTheTableIsNotMade)
{
    const QString condo1 = archives() + QStringLiteral("/CONDO1.TSP");
    const QString made = archives() + QStringLiteral("/fatto altrove");
    for (const bool earlier : { false, true }) {
        SCOPED_TRACE(earlier ? "over this project's table" : "on a free name");
        QFile::remove(condo1);
        if (earlier) {
            tableOf(project, condo1, 1.0);
            form()->projectOpened();
            ASSERT_EQ(form()->archivePath(), condo1);
        }
        {
            QFile file(made);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("il file di un altro programma\n");
        }
        const QByteArray theirs = bytesOf(made);
        bool came = false;
        platform::OwnedFiles::setAfterRename([&](const QString &path) {
            if (path != condo1 || std::exchange(came, true))
                return;
            ASSERT_EQ(
                std::rename(QFile::encodeName(made).constData(), QFile::encodeName(path).constData()), 0);
        });
        boxes.clear();

        create(QStringLiteral("CONDO1"));
        platform::OwnedFiles::setAfterRename({});

        ASSERT_TRUE(came) << "the other program never came";
        EXPECT_EQ(bytesOf(condo1), theirs);
        EXPECT_EQ(boxes.messages(),
            QStringList { QStringLiteral(
                "Tabella non creata. Un altro programma ha messo un suo file con il nome %1 proprio mentre "
                "la nuova tabella lo prendeva, e il file dell'altro programma è rimasto com'è. Controllare "
                "quel file e ripetere \"Crea Tabella\".")
                              .arg(QDir::toNativeSeparators(condo1)) });
        EXPECT_TRUE(form()->archivePath().isEmpty());
        EXPECT_EQ(QDir(archives())
                      .entryList({ QStringLiteral("*.TSP"), QStringLiteral(".zav-spese-*") },
                          QDir::AllEntries | QDir::Hidden),
            QStringList { QStringLiteral("CONDO1.TSP") });
    }
}

} // namespace
} // namespace zav::test
