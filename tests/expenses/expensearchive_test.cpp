// The expense archive: its template, the names it may take, where it is found, and what a fresh
// archive holds after it has been filled from the project.

#include "expenses/apportionment.h"
#include "expenses/expensearchive.h"
#include "expensesfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zav::test {
namespace {

using expenses::ExpenseArchive;
using platform::Database;
using platform::DbError;

using ExpenseArchiveTest = ExpensesTest;

// The template copied under an archive name must open with none of the archive's tables missing;
// only TAB_SPESE3 comes filled, with the three amount rows, and every other table is empty.
TEST_F(ExpenseArchiveTest, TemplateHoldsFiveTablesAndTheThreeAmountRows)
{
    // copyOf puts a copy of the template in the test folder as T.TSP; the returned path serves
    // both to open the database and for the column() reads.
    const QString path = folder.copyOf(QStringLiteral("rip_spese2.mdb"), QStringLiteral("T.TSP"));
    Database d = Database::open(path);
    EXPECT_TRUE(ExpenseArchive::missingTables(d).isEmpty());
    EXPECT_EQ(column(path, QStringLiteral("TAB_SPESE3"), QStringLiteral("tabella")),
        (QVariantList { "Spese generali", "Spese riscaldamento", "Spese portierato" }));
    // TAB_SPESE3 is skipped because it is the one table the template fills, as checked just above.
    for (const QString &table : ExpenseArchive::tables()) {
        if (table != QLatin1String("TAB_SPESE3")) {
            EXPECT_EQ(d.table(table).recordCount(), 0) << qPrintable(table);
        }
    }
    // Field names are matched without regard to case.
    const platform::Recordset rs = d.table(QStringLiteral("TAB_GENERALE"));
    // Two spellings of one field must give the same index, so code may name fields in any case.
    EXPECT_EQ(
        rs.fieldIndex(QStringLiteral("nome_condomino")), rs.fieldIndex(QStringLiteral("Nome_Condomino")));
}

// nameProblem returns an empty string for a name it accepts and a message otherwise. Refused: path
// separators, a drive colon, "..", a leading dot, control and invisible format characters, and
// over-long names. 61 "x" fails where 60 pass, so 60 characters is the limit. 60 "à" (120 bytes as
// "À") and 60 "€" (180 bytes) fit in bytes too.
TEST_F(ExpenseArchiveTest, NamesArePlainFileNames)
{
    // The length of a project's name, in characters, and in bytes what the archive built aside and its
    // journal need: 60 "ᾷ" upper-case to three characters each that compose no further, 360 bytes.
    for (const QString &bad : { QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
             QStringLiteral("c:x"), QStringLiteral("a..b"), QStringLiteral("tab\tx"), QStringLiteral("."),
             QStringLiteral(".x"), QStringLiteral("a\u202Eb"), QStringLiteral("a\u200Bb"), QString(61, u'x'),
             QString(300, u'x'), QString(120, u'à'), QString(60, QChar(0x1FB7)) }) {
        // Only the first 20 characters go to the failure output, which keeps the 300-character
        // cases readable.
        EXPECT_FALSE(ExpenseArchive::nameProblem(bad).isEmpty()) << qPrintable(bad.left(20));
    }
    for (const QString &good : { QStringLiteral("prova"), QStringLiteral("Perù 2"),
             QStringLiteral("Spese 1.2"), QString(60, u'x'), QString(60, u'à'), QString(60, u'€') })
        EXPECT_TRUE(ExpenseArchive::nameProblem(good).isEmpty()) << qPrintable(good.left(20));
    // Only the name is upper-cased, never the folder's path.
    EXPECT_EQ(ExpenseArchive::pathFor(QStringLiteral("prova")),
        folder.path() + QStringLiteral("/ARCHIVI/PROVA.TSP"));
    // The name is upper-cased with its accents, ù to Ù, and ".TSP" is added.
    EXPECT_EQ(
        ExpenseArchive::pathFor(QStringLiteral("Perù")), folder.path() + QStringLiteral("/ARCHIVI/PERÙ.TSP"));
    // Upper-cased, "ΐ" comes apart in three characters (Ι, the diaeresis, the acute accent): composed
    // again, Ϊ and the acute, 4 bytes, so that 60 of them make a name.
    EXPECT_EQ(ExpenseArchive::pathFor(QStringLiteral("\u0390")),
        folder.path() + QStringLiteral("/ARCHIVI/\u03AA\u0301.TSP"));
    // 60 of these are 240 bytes once upper-cased and composed. Unlike the 360 bytes of 60 "ᾷ",
    // that is accepted.
    EXPECT_TRUE(ExpenseArchive::nameProblem(QString(60, QChar(0x0390))).isEmpty());
}

// findForProject returns a result whose path is empty when the project has no archive.
TEST_F(ExpenseArchiveTest, TheProjectsArchiveIsFoundWithoutRegardToCase)
{
    // The lambda captures this, so each call reads the fixture's project at the moment it runs.
    const auto found
        = [this](const QString &name) { return ExpenseArchive::findForProject(name, project).path; };
    // ARCHIVI holds no archive yet, so the lookup is empty; so is the lookup for an empty name.
    EXPECT_TRUE(found(QStringLiteral("CONDO1")).isEmpty());
    EXPECT_TRUE(found(QString()).isEmpty());
    // A lower-case file is found for the upper-case project name.
    folder.copyOf(QStringLiteral("rip_spese2.mdb"), QStringLiteral("ARCHIVI/condo1.tsp"));
    EXPECT_EQ(found(QStringLiteral("CONDO1")), folder.file(QStringLiteral("ARCHIVI/condo1.tsp")));
    // With both spellings present, the file that matches the upper-cased name exactly is the one
    // returned.
    folder.copyOf(QStringLiteral("rip_spese2.mdb"), QStringLiteral("ARCHIVI/CONDO1.TSP"));
    EXPECT_EQ(found(QStringLiteral("condo1")), folder.file(QStringLiteral("ARCHIVI/CONDO1.TSP")));
    // Another name's archive is not the project's.
    EXPECT_TRUE(found(QStringLiteral("CONDO")).isEmpty());

    // The archives folder itself is found without regard to case.
    ASSERT_TRUE(QDir(folder.path()).rename(QStringLiteral("ARCHIVI"), QStringLiteral("archivi")));
    // Once the folder is renamed, the lookup follows the folder's actual spelling.
    EXPECT_EQ(found(QStringLiteral("CONDO1")), folder.file(QStringLiteral("archivi/CONDO1.TSP")));
    // pathFor also uses the existing "archivi" rather than a new "ARCHIVI" beside it.
    EXPECT_EQ(ExpenseArchive::pathFor(QStringLiteral("x")), folder.file(QStringLiteral("archivi/X.TSP")));
}

// An archive names the project it was made for; a project of that name elsewhere, or differing in
// case, is another project. A claim by a project whose archive is gone lapses.
TEST_F(ExpenseArchiveTest, AnArchiveBelongsToTheProjectItWasMadeFor)
{
    fillProject();
    using Claim = ExpenseArchive::Claim;
    const QString path = ExpenseArchive::pathFor(QStringLiteral("CONDO1"));
    ExpenseArchive::create(path, project);
    // sameFolder is another project whose name differs from CONDO1 only in case, beside the
    // archive.
    const QString sameFolder
        = folder.copyOf(QStringLiteral("ARCH_MIL.CLO"), QStringLiteral("ARCHIVI/condo1.cdb"));
    QTemporaryDir elsewhere;
    const QString otherFolder = elsewhere.filePath(QStringLiteral("CONDO1.cdb"));
    // This is a byte-for-byte copy of the project under the same name. It is still another
    // project, so ownership goes by the file's place, not its content.
    ASSERT_TRUE(QFile::copy(project, otherFolder));

    EXPECT_EQ(ExpenseArchive::ownership(path, project).claim, Claim::Own);
    // The same file under another spelling of its path is the same project.
    EXPECT_EQ(
        ExpenseArchive::ownership(path, folder.file(QStringLiteral("ARCHIVI/../ARCHIVI/CONDO1.cdb"))).claim,
        Claim::Own);
    // Both other projects get the same answer: the claim is Other, and the owner reported is the
    // original project.
    for (const QString &other : { sameFolder, otherFolder }) {
        const ExpenseArchive::Ownership owned = ExpenseArchive::ownership(path, other);
        EXPECT_EQ(owned.claim, Claim::Other) << other.toStdString();
        // QFileInfo comparison makes differences in path spelling irrelevant to the owner check.
        EXPECT_TRUE(QFileInfo(owned.owner) == QFileInfo(project)) << owned.owner.toStdString();
        // Neither finding nor choosing a target hands a claimed archive to another project.
        EXPECT_TRUE(ExpenseArchive::findForProject(QStringLiteral("CONDO1"), other).path.isEmpty());
        EXPECT_TRUE(ExpenseArchive::targetFor(QStringLiteral("condo1"), other).path.isEmpty());
    }
    // With the owning project's file deleted, the claim lapses to Free, and the other project is
    // now given the archive.
    ASSERT_TRUE(QFile::remove(project));
    EXPECT_EQ(ExpenseArchive::ownership(path, otherFolder).claim, Claim::Free);
    EXPECT_EQ(ExpenseArchive::findForProject(QStringLiteral("CONDO1"), otherFolder).path, path);
}

// copyTemplate must replace whatever file is already at the path.
TEST_F(ExpenseArchiveTest, CopyingTheTemplate)
{
    const QString path = ExpenseArchive::pathFor(QStringLiteral("PROVA"));
    // A three-byte placeholder file stands where the archive goes, so the copy has to overwrite
    // it.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ExpenseArchive::copyTemplate(path);
    Database d = Database::open(path);
    // Three TAB_SPESE3 rows prove the template's content replaced the placeholder.
    EXPECT_EQ(d.table(QStringLiteral("TAB_SPESE3")).recordCount(), 3);
    d.close();

    // Without the template nothing is written and the file there stays.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("rip_spese2.mdb"))));
    // The file's bytes before the failing copy, compared at the end.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A try/catch is used rather than EXPECT_THROW so the error's code and message can be checked.
    try {
        ExpenseArchive::copyTemplate(path);
        // Reached only if copyTemplate returned without throwing.
        FAIL() << "no template, no copy";
    } catch (const DbError &error) {
        EXPECT_EQ(error.code(), platform::DbErrorCode::DatabaseNotFound);
        // The message names the missing template file.
        EXPECT_TRUE(error.message().contains(QStringLiteral("rip_spese2.mdb")));
    }
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Identical bytes show a failed copy leaves the existing file untouched.
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(ExpenseArchiveTest, ACopyThatCannotBeWrittenIsAFailure)
{
    // A folder where the file should go cannot be replaced.
    const QString path = ExpenseArchive::pathFor(QStringLiteral("CARTELLA"));
    // A directory is made at the very path the archive would take.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_THROW(ExpenseArchive::copyTemplate(path), DbError);
    // The throw leaves that directory in place.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// makeArchive is the fixture's helper that builds the project's archive. The checks read back what
// the fill copied from the project.
TEST_F(ExpenseArchiveTest, FillingFromTheProject)
{
    fillProject();
    const QString path = makeArchive();
    const QString units = QStringLiteral("TAB_GENERALE");
    // By building, stair, unit number and owner; the building as text.
    EXPECT_EQ(column(path, units, QStringLiteral("nome_condomino")),
        (QVariantList { "Rossi", "Bianchi", "Verdi", "Neri" }));
    // PAL holds the building number as text; the next line checks its type, not just its value.
    EXPECT_EQ(column(path, units, QStringLiteral("PAL")), (QVariantList { "1", "1", "1", "2" }));
    EXPECT_EQ(column(path, units, QStringLiteral("PAL")).at(0).typeId(), QMetaType::QString);
    EXPECT_EQ(column(path, units, QStringLiteral("SCALA")), (QVariantList { "A", "A", "B", "A" }));
    EXPECT_EQ(column(path, units, QStringLiteral("PIANO")), (QVariantList { "T", "1", "2", "1" }));
    EXPECT_EQ(column(path, units, QStringLiteral("INTERNO")), (QVariantList { 1, 2, 3, 4 }));
    EXPECT_EQ(column(path, units, QStringLiteral("DESCRIZIONE")),
        (QVariantList { "Appartamento", "Appartamento", "Box", "Negozio" }));
    // The six thousandths; the heating only for the heated building, no porter's lodge.
    EXPECT_EQ(column(path, units, QStringLiteral("millesimi_generali")),
        (QVariantList { 250.0, 250.0, 300.0, 200.0 }));
    // Each building's thousandths sum to 1000: 300+300+400 for building 1, and Neri alone holds
    // 1000 in building 2.
    EXPECT_EQ(column(path, units, QStringLiteral("millesimi_palazzina")),
        (QVariantList { 300.0, 300.0, 400.0, 1000.0 }));
    // Stair 1 A is split 450 and 550; Verdi (1 B) and Neri (2 A) each hold their stair's 1000.
    EXPECT_EQ(column(path, units, QStringLiteral("millesimi_scala")),
        (QVariantList { 450.0, 550.0, 1000.0, 1000.0 }));
    // Rossi, on floor "T", holds no lift thousandths.
    EXPECT_EQ(column(path, units, QStringLiteral("millesimi_ascensore")),
        (QVariantList { 0.0, 1000.0, 1000.0, 1000.0 }));
    // Neri's building is unheated, so the field stays Null rather than 0.
    EXPECT_EQ(column(path, units, QStringLiteral("millesimi_riscaldamento")),
        (QVariantList { 300.0, 300.0, 400.0, QVariant() }));
    EXPECT_EQ(column(path, units, QStringLiteral("millesimi_portierato")),
        (QVariantList { QVariant(), QVariant(), QVariant(), QVariant() }));
    // totale stays Null until an apportionment runs.
    EXPECT_EQ(column(path, units, QStringLiteral("totale")),
        (QVariantList { QVariant(), QVariant(), QVariant(), QVariant() }));
    // Two buildings, the first with two stairs and the second with one.
    EXPECT_EQ(
        column(path, QStringLiteral("TAB_SPESE1"), QStringLiteral("PALAZZINA")), (QVariantList { 1, 2 }));
    // Each building gets a "Nessuna" row before its stairs, in building then stair order, in both
    // stair tables.
    const QStringList stairs = { "1 Nessuna", "1 A", "1 B", "2 Nessuna", "2 A" };
    EXPECT_EQ(stairRows(path, QStringLiteral("TAB_SPESE2")), stairs);
    EXPECT_EQ(stairRows(path, QStringLiteral("TAB_SPESE4")), stairs);
    EXPECT_EQ(column(path, QStringLiteral("TAB_SPESE2"), QStringLiteral("importo")),
        (QVariantList { QVariant(), QVariant(), QVariant(), QVariant(), QVariant() }));
}

// Damaging the project's source tables must make fill report each failed copy while still running
// the others.
TEST_F(ExpenseArchiveTest, ACopyThatFailsIsSaidAndTheOthersAreCopied)
{
    fillProject();
    {
        Database d = Database::open(project);
        // Dropping TEMPORANEO and a column of TEMPORANEO2 breaks the building copy and the stair
        // copy respectively.
        d.exec(QStringLiteral("DROP TABLE TEMPORANEO"));
        d.exec(QStringLiteral("ALTER TABLE TEMPORANEO2 DROP COLUMN MEDIA_ASC"));
    }
    const QString path = ExpenseArchive::pathFor(QStringLiteral("CONDO1"));
    ExpenseArchive::copyTemplate(path);
    // outcome lives outside the block, so both databases are closed before column() reads the
    // archive file.
    ExpenseArchive::FillOutcome outcome;
    {
        Database archive = Database::open(path);
        Database units = Database::open(project);
        outcome = ExpenseArchive::fill(archive, units);
    }
    // The building copy lacks its table, the stair copy one of its two fields: neither writes.
    EXPECT_EQ(outcome.units, 4);
    EXPECT_EQ(outcome.failures,
        (QStringList {
            "Nell'archivio manca la tabella TEMPORANEO.", "Nell'archivio manca il campo MEDIA_ASC." }));
    const QString units = QStringLiteral("TAB_GENERALE");
    const QVariantList none { QVariant(), QVariant(), QVariant(), QVariant() };
    // The general and heating thousandths come through. The building, stair and lift columns stay
    // Null, because the broken copies write nothing.
    EXPECT_EQ(column(path, units, QStringLiteral("millesimi_generali")),
        (QVariantList { 250.0, 250.0, 300.0, 200.0 }));
    EXPECT_EQ(column(path, units, QStringLiteral("millesimi_palazzina")), none);
    EXPECT_EQ(column(path, units, QStringLiteral("millesimi_scala")), none);
    EXPECT_EQ(column(path, units, QStringLiteral("millesimi_ascensore")), none);
    EXPECT_EQ(column(path, units, QStringLiteral("millesimi_riscaldamento")),
        (QVariantList { 300.0, 300.0, 400.0, QVariant() }));
    EXPECT_EQ(column(path, units, QStringLiteral("millesimi_portierato")), none);
}

// Table-driven test of the building and stair rows fill builds from the building count and each
// building's stair count.
TEST_F(ExpenseArchiveTest, BuildingAndStairRows)
{
    // count is the project's building count, and composition lists building-and-stair-count pairs.
    // buildings and stairs are the expected rows, and notice is the expected notice, nullopt for
    // none.
    struct Case
    {
        const char *what;
        QVariant count;
        QList<QVariantList> composition;
        QVariantList buildings;
        QStringList stairs;
        std::optional<QString> notice;
    };
    const QString noBuildings = QStringLiteral("Non sono ancora state inserite palazzine");
    const QString noStairs = QStringLiteral("Nessuna scala inserita nella palazzina n°: ");
    // Cases, traced. Without any composition, the count alone gives buildings 1 to 3 and the "no
    // buildings" notice. A Null stair count for building 2 stops the stair rows there, naming 2,
    // while 0 stairs (building 6) gives just its "Nessuna" row. Pairs listed out of order still
    // come out sorted. With no count, nothing is written.
    const QList<Case> cases = {
        { "no building composed", 3, {}, { 1, 2, 3 }, {}, noBuildings },
        { "a building without stairs stops", 3, { { 1, 2 }, { 2, QVariant() }, { 3, 1 } }, { 1, 2, 3 },
            { "1 Nessuna", "1 A", "1 B" }, noStairs + QStringLiteral("2") },
        { "a gap filled later", 6, { { 1, 1 }, { 2, 1 }, { 4, 1 }, { 5, 1 }, { 3, 2 }, { 6, 0 } },
            { 1, 2, 3, 4, 5, 6 },
            { "1 Nessuna", "1 A", "2 Nessuna", "2 A", "3 Nessuna", "3 A", "3 B", "4 Nessuna", "4 A",
                "5 Nessuna", "5 A", "6 Nessuna" },
            std::nullopt },
        { "building 12", 12, { { 12, 1 } }, { 12 }, { "12 Nessuna", "12 A" }, std::nullopt },
        { "no building count", QVariant(), { { 1, 1 } }, {}, {}, std::nullopt },
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh copy of the same source, so earlier cases leave nothing
        // behind.
        const QString file = folder.copyOf(QStringLiteral("ARCH_MIL.CLO"), QStringLiteral("CASE.cdb"));
        buildings(c.count, c.composition, file);
        const QString path = ExpenseArchive::pathFor(QStringLiteral("CASE"));
        ExpenseArchive::copyTemplate(path);
        Database archive = Database::open(path);
        Database units = Database::open(file);
        const ExpenseArchive::FillOutcome outcome = ExpenseArchive::fill(archive, units);
        // The archive is closed before column() and stairRows() read the file.
        archive.close();
        EXPECT_EQ(outcome.notice, c.notice) << c.what;
        EXPECT_TRUE(outcome.failures.isEmpty()) << c.what;
        // These projects hold no unit rows, so none is copied.
        EXPECT_EQ(outcome.units, 0) << c.what;
        EXPECT_EQ(column(path, QStringLiteral("TAB_SPESE1"), QStringLiteral("PALAZZINA")), c.buildings)
            << c.what;
        EXPECT_EQ(stairRows(path, QStringLiteral("TAB_SPESE2")), c.stairs) << c.what;
        EXPECT_EQ(stairRows(path, QStringLiteral("TAB_SPESE4")), c.stairs) << c.what;
    }
}

TEST_F(ExpenseArchiveTest, ABuildingNumberHeldAsTextInTheUnitRows)
{
    buildings(12, { { 12, 1 } });
    Database d = Database::open(project);
    insert(d, "CODIF_PIANI", { "NUM_PAL", "SCALA", "SIGLA", "PROPRIETARIO", "INTERNO" },
        { { 12, "A", "1", "Gialli", 1 } });
    d.close();
    const QString path = makeArchive();
    EXPECT_EQ(column(path, QStringLiteral("TAB_GENERALE"), QStringLiteral("PAL")), (QVariantList { "12" }));
    EXPECT_EQ(column(path, QStringLiteral("TAB_SPESE1"), QStringLiteral("PALAZZINA")), (QVariantList { 12 }));
    // ... and they meet in the apportionment.
    Database archive = Database::open(path);
    // The one unit holds all 1000 of its building's thousandths, so the 40 of building 12 goes
    // wholly to it: 40 × 1000 / 1000 = 40.
    archive.exec(QStringLiteral("UPDATE TAB_GENERALE SET millesimi_palazzina = 1000"));
    archive.exec(QStringLiteral("UPDATE TAB_SPESE1 SET importo = 40"));
    expenses::Apportionment::run(archive);
    archive.close();
    EXPECT_EQ(column(path, QStringLiteral("TAB_GENERALE"), QStringLiteral("TAB_B")), (QVariantList { 40.0 }));
}

TEST_F(ExpenseArchiveTest, EmptyingLeavesEveryTableEmpty)
{
    fillProject();
    const QString path = makeArchive();
    Database d = Database::open(path);
    // empty also clears TAB_SPESE3's three template rows; every table is checked.
    ExpenseArchive::empty(d);
    for (const QString &table : ExpenseArchive::tables())
        EXPECT_EQ(d.table(table).recordCount(), 0) << qPrintable(table);
}

TEST_F(ExpenseArchiveTest, ApportioningTheProject)
{
    fillProject();
    const QString path = makeArchive();
    {
        Database d = Database::open(path);
        // rowid 1 and 2 are the general and heating rows, in the template's order; the porter's
        // lodge stays Null.
        d.exec(QStringLiteral("UPDATE TAB_SPESE3 SET importo = 1000 WHERE rowid = 1"));
        d.exec(QStringLiteral("UPDATE TAB_SPESE3 SET importo = 500 WHERE rowid = 2"));
        d.exec(QStringLiteral("UPDATE TAB_SPESE1 SET importo = CASE PALAZZINA WHEN 1 THEN 200 ELSE 50 END"));
        d.exec(QStringLiteral("UPDATE TAB_SPESE2 SET importo = 100 WHERE PALAZZINA = 1 AND SCALA = 'A'"));
        d.exec(QStringLiteral("UPDATE TAB_SPESE2 SET importo = 30 WHERE PALAZZINA = 1 AND SCALA = 'B'"));
        d.exec(QStringLiteral("UPDATE TAB_SPESE2 SET importo = 70 WHERE PALAZZINA = 2 AND SCALA = 'A'"));
        d.exec(QStringLiteral("UPDATE TAB_SPESE4 SET importo = 80 WHERE PALAZZINA = 1 AND SCALA = 'A'"));
        d.exec(QStringLiteral("UPDATE TAB_SPESE4 SET importo = 20 WHERE PALAZZINA = 1 AND SCALA = 'B'"));
    }
    const QString units = QStringLiteral("TAB_GENERALE");
    // Running twice and getting the same figures shows a run replaces the shares rather than
    // adding to them.
    for (int run = 0; run < 2; ++run) {
        Database d = Database::open(path);
        const expenses::Apportionment::Result result = expenses::Apportionment::run(d);
        // Closed before column() reads the file.
        d.close();
        EXPECT_TRUE(result.notes().isEmpty());
        // Rossi, Bianchi (1 A), Verdi (1 B), Neri (2 A, unheated, no lift amount).
        EXPECT_EQ(
            column(path, units, QStringLiteral("TAB_A")), (QVariantList { 250.0, 250.0, 300.0, 200.0 }));
        EXPECT_EQ(
            column(path, units, QStringLiteral("TAB_E")), (QVariantList { 150.0, 150.0, 200.0, QVariant() }));
        EXPECT_EQ(column(path, units, QStringLiteral("TAB_F")),
            (QVariantList { QVariant(), QVariant(), QVariant(), QVariant() }));
        // Building: 200 × 300/1000 = 60 for Rossi and Bianchi, 400 gives 80 for Verdi; building
        // 2's 50 goes whole to Neri.
        EXPECT_EQ(column(path, units, QStringLiteral("TAB_B")), (QVariantList { 60.0, 60.0, 80.0, 50.0 }));
        // Stair 1 A's 100 splits 45/55; 1 B's 30 and 2 A's 70 go whole to their one unit.
        EXPECT_EQ(column(path, units, QStringLiteral("TAB_C")), (QVariantList { 45.0, 55.0, 30.0, 70.0 }));
        EXPECT_EQ(
            column(path, units, QStringLiteral("TAB_D")), (QVariantList { 0.0, 80.0, 20.0, QVariant() }));
        // Rossi 250+150+60+45+0 = 505; Bianchi 250+150+60+55+80 = 595; Verdi 300+200+80+30+20 =
        // 630; Neri 200+50+70 = 320.
        EXPECT_EQ(
            column(path, units, QStringLiteral("totale")), (QVariantList { 505.0, 595.0, 630.0, 320.0 }));
    }
}

} // namespace
} // namespace zav::test
