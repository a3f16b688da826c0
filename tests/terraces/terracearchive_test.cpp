// The terrace archive: the template's format, and what keeps an archive from being worked, said
// before the terrace form opens.

#include "support/readonlymount.h"
#include "terraces/terracearchive.h"
#include "terracesfixture.h"

#include <QFile>

using zav::platform::Database;
using zav::platform::MsgIcon;
using zav::terraces::terracearchive::format;
using zav::terraces::terracearchive::problems;

namespace {

// The terraces fixture as it stands, grouped under the archive tests.
class TerraceArchive : public zav::test::TerracesTest
{
};

TEST_F(TerraceArchive, TemplateHasTheFourTablesInOrderAndNoRows)
{
    Database db = Database::open(terraces);
    // Four tables. Each one is checked by name, by field list in order in format(), by the fields
    // the file really has, and as empty.
    ASSERT_EQ(format().size(), 4);
    const QStringList expected[] = {
        { "CODICE", "DESCRIZIONE" },
        { "PROPRIETARIO", "NUM_PAL", "SCALA", "SIGLA", "INTERNO", "COD_TERRAZZE", "DESCRIZIONE_TER" },
        { "CODICE", "NOME_CONDOMINO", "PALAZ", "SCALA", "INTERNO", "DESCRIZ_VANO", "ESPRESSIONE", "MQ",
            "COEFF_PIANO", "COEFF_ORIENT", "COEFF_ESPOS", "COEFF_LUMIN", "COEFF_UTILIZ", "COEFF_GLOB",
            "COEFF_LIB1", "COEFF_LIB2", "SUP_CONVENZIONALE", "H_PIANO", "VOLUME", "PIANO" },
        { "NOME_CONDOMINO", "PALAZ", "SCALA", "PIANO", "MQ", "MILLESIMI", "CODICE", "INTERNO",
            "DESCRIZIONE" },
    };
    const char *names[] = { "CODICE", "ELENCO", "SUP_COEFF_VOL", "MILLESIMI" };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(format().at(i).name, QString::fromLatin1(names[i]));
        EXPECT_EQ(format().at(i).fields, expected[i]);
        EXPECT_EQ(db.fields(format().at(i).name), expected[i]);
        EXPECT_EQ(db.table(format().at(i).name).recordCount(), 0);
    }
    // The untouched template has no problems at all.
    EXPECT_TRUE(problems(terraces).isEmpty());
}

TEST_F(TerraceArchive, EachFaultIsNamed)
{
    const struct
    {
        const char *name;
        const char *sql; // applied to a copy of the template; empty: the file is removed
        const char *expected;
    } cases[] = {
        { "missing file", "", "il file non esiste" },
        { "missing table", "DROP TABLE ELENCO", "manca la tabella ELENCO" },
        { "missing field",
            "CREATE TABLE X AS SELECT CODICE FROM CODICE; DROP TABLE CODICE; ALTER TABLE X RENAME TO CODICE",
            "nella tabella CODICE manca il campo DESCRIZIONE" },
        { "misplaced field", "DROP TABLE CODICE; CREATE TABLE CODICE (DESCRIZIONE TEXT, CODICE TEXT)",
            "nella tabella CODICE il campo CODICE non è al suo posto (dovrebbe essere il 1°)" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so one case's change reaches neither the next case nor the
        // fixture's archive.
        const QString path = folder.copyOf(QStringLiteral("TERRAZZE.CLO"), QStringLiteral("CASO.TER"));
        if (QByteArray(c.sql).isEmpty()) {
            QFile::remove(path);
        } else {
            Database db = Database::open(path);
            // Statements run one at a time, split on ';'. For the missing field, CODICE is rebuilt
            // with only its CODICE column and renamed back.
            for (const QString &statement : QString::fromUtf8(c.sql).split(u';'))
                db.exec(statement);
        }
        // The list must hold this exact entry. On failure all entries are printed, joined by '|'.
        EXPECT_TRUE(problems(path).contains(QString::fromUtf8(c.expected)))
            << problems(path).join(u'|').toStdString();
        // Removed, so the next copyOf starts from the template again.
        QFile::remove(path);
    }
}

TEST_F(TerraceArchive, ExtraFieldsAndCaseOfNamesAreAllowed)
{
    Database db = Database::open(terraces);
    db.exec(QStringLiteral("ALTER TABLE ELENCO ADD COLUMN NOTE TEXT"));
    db.exec(QStringLiteral("DROP TABLE CODICE"));
    // Lower- and mixed-case names and a trailing extra field NOTE give no problem, nor does NOTE
    // added to ELENCO.
    db.exec(QStringLiteral("CREATE TABLE codice (codice TEXT, Descrizione TEXT, NOTE TEXT)"));
    EXPECT_TRUE(problems(terraces).isEmpty());
}

TEST_F(TerraceArchive, ReadOnlyArchiveKeepsTheFormClosedAndSaysWhy)
{
    const zav::test::ReadOnlyMount readOnly(terraces);
    // Skipped where the archive cannot be made read-only, instead of failing.
    if (!readOnly.holds())
        GTEST_SKIP() << "the archive cannot be made read-only here: " << readOnly.why().toStdString();
    // openForm returns null, with one critical box, and the form is not loaded.
    EXPECT_EQ(openForm(), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().icon, MsgIcon::Critical);
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("!!! Zav - Attenzione - !!!"));
    EXPECT_TRUE(boxes.shown().first().text.contains(QStringLiteral("il file è di sola lettura")));
    EXPECT_FALSE(zav::platform::FormRegistry::isLoaded(zav::terraces::TerraceFormName));
}

TEST_F(TerraceArchive, ArchiveLackingATableKeepsTheFormClosed)
{
    {
        // The connection closes at the brace, before the form checks the archive.
        Database db = Database::open(terraces);
        db.exec(QStringLiteral("DROP TABLE SUP_COEFF_VOL"));
    }
    EXPECT_EQ(openForm(), nullptr);
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.messages().first().contains(QStringLiteral("manca la tabella SUP_COEFF_VOL")));
}

// A project opened without its terrace archive (the copy beside it refused at the opening): the
// terrace form stays closed and says how to have one.
TEST_F(TerraceArchive, AProjectOpenWithoutTerracesKeepsTheFormClosedAndSaysWhy)
{
    // With the project's terrace archive cleared, the form refuses to open with one information
    // box.
    zav::engine::VAR_GBL.archivio_terrazze.clear();
    EXPECT_EQ(openForm(), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text,
        QStringLiteral(
            "Il progetto è aperto senza archivio delle terrazze. Riaprire il progetto e accettare "
            "l'archivio delle terrazze che gli sta accanto. La finestra delle terrazze non è stata "
            "aperta."));
    EXPECT_EQ(boxes.shown().first().icon, MsgIcon::Information);
    EXPECT_FALSE(zav::platform::FormRegistry::isLoaded(zav::terraces::TerraceFormName));
}

} // namespace
