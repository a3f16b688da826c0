// The two terrace reports run by the report engine on a terrace archive of hand-made rows, exported
// to RTF and read back.

#include "platform/report/reportengine.h"
#include "platform/report_rtfreader.h"
#include "support/fullfiledisk.h"
#include "support/screenshots.h"
#include "terraceprintsfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zav;
using test::RtfDocument;
using test::TerracePrintsTest;

namespace {

// Runs the two terrace reports through the report engine on an archive that SetUp fills with
// hand-made thousandths and room rows, and lets the form export them as RTF into "ARCHIVI". The
// files are read back with RtfDocument to check headings, table rows, number formats and totals.
// Other tests check the boxes the form shows: one message for a single export, one listing every
// file for "Tutti", and one critical message when a file fails, in which case no file of that
// command is written. The last test puts another project's exports under the names this project
// would use and checks they are kept while new names are taken. Every test starts from the rows of
// SetUp, so changing them changes the expected rows and file names.
class TerraceReports : public TerracePrintsTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first, since the inserts go into the terraces archive it provides.
        TerracePrintsTest::SetUp();
        // The thousandths of TER1 as the last calculation left them; a row of another table too,
        // and one thousandths value held as text with the comma, as the calculation writes it.
        thousandths("Rossi Mario", 1, "A", "2", 40.5, 300.125, "TER1", 5);
        // Held as the text "450,5" and shown as 450,500, so the report reads the comma as the
        // decimal separator.
        thousandths("D'Amico \"Nino\"", 1, "A", "T", 60.0, QStringLiteral("450,5"), "TER1", 3);
        // Building 2 and floor "1S" put this row last in the building, stair and unit order.
        thousandths("Negozio Perù", 2, "A", "1S", 30.0, 249.375, "TER1", 5);
        // A TER3 row, which the TER1 report must leave out.
        thousandths("Verdi", 1, "B", "3", 99.0, 1000.0, "TER3", 1);

        // Rooms of Rossi Mario's unit 5 in building 1, and of his unit 5 in building 2, and of
        // the first in another table.
        room("TER1", "Rossi Mario", 1, "A", 5, "Terrazzo più ampio", "4.6*4", "18,4", "0,9", "16,56", "2,7",
            "49,68", "2");
        // An empty height and a volume of "0" show as an empty cell and 0,00.
        room("TER1", "Rossi Mario", 1, "A", 5, "Lastrico", "6.55*5", "32,75", "0,25", "8,1875", "", "0", "2");
        // Same owner, stair and unit 5 as the first rooms, but building 2: it must not join
        // building 1's report and gets its own "Tutti" file.
        room("TER1", "Rossi Mario", 2, "A", 5, "Terrazzo pal. 2", "2*2", "4", "1", "4", "3", "12", "1S");
        // The same unit as the first rooms but in table TER2, so it appears in no TER1 report.
        room("TER2", "Rossi Mario", 1, "A", 5, "Altra tabella", "1", "1", "1", "1", "3", "3", "2");
        // Two owners share building 1, stair B, unit 7 and the first nine characters of their
        // names, so "Tutti" writes Bianchi A1B7.RTF and Bianchi A1B7_2.RTF.
        room(
            "TER1", "Bianchi Anna Maria", 1, "B", 7, "Terrazza Maria", "3*3", "9", "1", "9", "3", "27", "S1");
        room(
            "TER1", "Bianchi Anna Luisa", 1, "B", 7, "Terrazza Luisa", "2*3", "6", "1", "6", "3", "18", "S1");
        // Floor "T" and an owner with both quote kinds.
        room("TER1", "D'Amico \"Nino\"", 1, "A", 3, "Solaio", "1*1", "1", "1", "1", "3", "3", "T");
    }

    // Inserts one MILLESIMI row; value is a QVariant so a number or a comma text is stored as
    // given.
    void thousandths(const char *owner, int building, const char *stair, const char *floor, double mq,
        const QVariant &value, const char *code, int interno)
    {
        insert(terraces, QStringLiteral("MILLESIMI"),
            { { "NOME_CONDOMINO", QString::fromUtf8(owner) }, { "PALAZ", building }, { "SCALA", stair },
                { "PIANO", floor }, { "MQ", mq }, { "MILLESIMI", value }, { "CODICE", code },
                { "INTERNO", interno }, { "DESCRIZIONE", "Lastrico solare" } });
    }

    /** A room: its surface, floor coefficient, weighted surface, height and volume as text; the
     * other coefficients empty but the exposure, "1". */
    void room(const char *code, const char *owner, int building, const char *stair, int interno,
        const char *description, const char *expression, const char *mq, const char *floorCoefficient,
        const char *weighted, const char *height, const char *volume, const char *floor)
    {
        // All measures are stored as text, and the report formats them.
        insert(terraces, QStringLiteral("SUP_COEFF_VOL"),
            { { "CODICE", code }, { "NOME_CONDOMINO", QString::fromUtf8(owner) }, { "PALAZ", building },
                { "SCALA", stair }, { "INTERNO", interno },
                { "DESCRIZ_VANO", QString::fromUtf8(description) }, { "ESPRESSIONE", expression },
                { "MQ", mq }, { "COEFF_PIANO", floorCoefficient }, { "COEFF_ESPOS", "1" },
                { "SUP_CONVENZIONALE", weighted }, { "H_PIANO", height }, { "VOLUME", volume },
                { "PIANO", floor } });
    }

    // Reads an export back; a missing file fails the test and yields an empty document, and every
    // file read must come out balanced with no raw non-ASCII bytes, so letters such as "ù" must
    // reach the file escaped.
    RtfDocument exported(const QString &name)
    {
        QFile file(exportPath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no export " << name.toStdString();
            return {};
        }
        const RtfDocument doc = RtfDocument::read(file.readAll());
        EXPECT_TRUE(doc.balanced) << name.toStdString();
        EXPECT_EQ(doc.rawNonAscii, 0) << name.toStdString();
        return doc;
    }

    /** The message that tells the one file an export wrote. */
    QString writtenMessage(const QString &name) const
    {
        return QStringLiteral("Il file è stato chiamato: %1 ed è stato inserito nella directory %2")
            .arg(name, QDir::toNativeSeparators(folder.file(QStringLiteral("ARCHIVI"))));
    }

    /** The RTF exports in "ARCHIVI". */
    QStringList exports() const
    {
        // Sorted by name, unlike the messages, which list files in the order written.
        return QDir(folder.file(QStringLiteral("ARCHIVI")))
            .entryList({ QStringLiteral("*.RTF") }, QDir::Files, QDir::Name);
    }
};

// The heading row of the rooms report, fourteen columns, in the order each room row fills them.
const QStringList RoomHeadings = { "Descrizione vano", "Espressione", "Mq.", "Coeff.\npiano",
    "Coeff.\norient.", "Coeff.\nespos.", "Coeff.\nlumin.", "Coeff.\nutiliz.", "Coeff.\nglobale",
    "Coeff.\ndestin.", "Coeff.\nlibero", "Superficie\nconvenzionale", "Altezza", "Volume" };

} // namespace

TEST_F(TerraceReports, ThousandthsOfTheTableByBuildingStairAndUnitWithTheirTotal)
{
    terraces::frm_terrazze *form = openFrame();
    print(form, Destination::File, true, false, false);
    EXPECT_EQ(boxes.messages(), QStringList { writtenMessage(QStringLiteral("CONMILTER.RTF")) });

    const RtfDocument doc = exported(QStringLiteral("CONMILTER.RTF"));
    EXPECT_EQ(doc.paragraphs.mid(0, 2),
        (QStringList { "Tabella Millesimi Terrazze", "Tabella TER1 - Lastrico solare" }));
    // The heading, the three TER1 rows and the total; the TER3 row is left out.
    ASSERT_EQ(doc.rows.size(), 5);
    EXPECT_EQ(doc.rows.at(0),
        (QStringList { "Condomino", "Pal.", "Scala", "Piano", "Int.", "Mq/Mc", "Millesimi" }));
    // Sorted by building, stair and unit: D'Amico's unit 3 comes before Rossi's unit 5 in building
    // 1, and building 2 comes last, whatever order SetUp inserted them in.
    EXPECT_EQ(doc.rows.at(1), (QStringList { "D'Amico \"Nino\"", "1", "A", "T", "3", "60,000", "450,500" }));
    EXPECT_EQ(doc.rows.at(2), (QStringList { "Rossi Mario", "1", "A", "2", "5", "40,500", "300,125" }));
    EXPECT_EQ(doc.rows.at(3),
        (QStringList { QStringLiteral("Negozio Perù"), "2", "A", "1S", "5", "30,000", "249,375" }));
    // 40.5 + 60 + 30 and 300.125 + 450.5 + 249.375.
    EXPECT_EQ(doc.rows.at(4), (QStringList { "Totale", "", "", "", "", "130,500", "1000,000" }));
}

TEST_F(TerraceReports, ThousandthsOfATableNotComputedLastHaveNoRows)
{
    // A table whose code holds both a single and a double quote, with one thousandths row.
    table(QStringLiteral("T'2 \"b\""), QStringLiteral("Con virgolette"));
    thousandths("Quote", 1, "A", "1", 5.0, 1000.0, "T'2 \"b\"", 1);
    // TER2 has no thousandths rows, so the report holds only the heading and a zero total.
    terraces::frm_terrazze *form = openFrame(QStringLiteral("TER2"), QStringLiteral("Terrazzi scala B"));
    print(form, Destination::File, true, false, false);
    EXPECT_EQ(boxes.messages(), QStringList { writtenMessage(QStringLiteral("CONMILTER.RTF")) });
    RtfDocument doc = exported(QStringLiteral("CONMILTER.RTF"));
    ASSERT_EQ(doc.rows.size(), 2);
    EXPECT_EQ(doc.rows.at(1), (QStringList { "Totale", "", "", "", "", "0,000", "0,000" }));

    // A code holding both quotes selects its own row.
    form->Command5->click();
    form->selectTable(QStringLiteral("T'2 \"b\""), QStringLiteral("Con virgolette"));
    form->Command1[5]->click();
    boxes.clear();
    // The same name is used again and the file replaced, since it is this project's own export.
    print(form, Destination::File, true, false, false);
    EXPECT_EQ(boxes.messages(), QStringList { writtenMessage(QStringLiteral("CONMILTER.RTF")) });
    doc = exported(QStringLiteral("CONMILTER.RTF"));
    // Heading, the one row of the quoted code, and the total.
    ASSERT_EQ(doc.rows.size(), 3);
    EXPECT_EQ(doc.rows.at(1).at(0), QStringLiteral("Quote"));
}

TEST_F(TerraceReports, RoomsOfOneUnitOnlyItsBuildingAndTable)
{
    terraces::frm_terrazze *form = openFrame();
    print(form, Destination::File, false, true, false);
    EXPECT_EQ(boxes.messages(), QStringList { writtenMessage(QStringLiteral("CON1A25.RTF")) });

    const RtfDocument doc = exported(QStringLiteral("CON1A25.RTF"));
    EXPECT_EQ(doc.paragraphs.mid(0, 2),
        (QStringList { "Tabella Superfici Terrazze",
            "Tabella TER1 - Condomino Rossi Mario - Palazzina 1 - Scala A - Piano 2 - Interno 5" }));
    // Heading, the two rooms of building 1's unit 5 in TER1, and the total; the building 2 room
    // and the TER2 room are left out.
    ASSERT_EQ(doc.rows.size(), 4);
    EXPECT_EQ(doc.rows.at(0), RoomHeadings);
    // Surfaces and heights get two decimals (18,40 and 2,70), the floor coefficient keeps its
    // stored text "0,9", and the unset coefficients stay empty.
    EXPECT_EQ(doc.rows.at(1),
        (QStringList { QStringLiteral("Terrazzo più ampio"), "4.6*4", "18,40", "0,9", "", "1", "", "", "", "",
            "", "16,56", "2,70", "49,68" }));
    // 8,1875 rounds to 8,19 and the volume "0" shows as 0,00.
    EXPECT_EQ(doc.rows.at(2),
        (QStringList {
            "Lastrico", "6.55*5", "32,75", "0,25", "", "1", "", "", "", "", "", "8,19", "", "0,00" }));
    // 18.4 + 32.75; 16.56 + 8.1875; 49.68 + 0.
    EXPECT_EQ(doc.rows.at(3),
        (QStringList { "Totale", "", "51,15", "", "", "", "", "", "", "", "", "24,75", "", "49,68" }));
}

TEST_F(TerraceReports, ASingleExportSaysOnceWhichFileItWrote)
{
    const struct
    {
        const char *name;
        bool thousandths;
        bool rooms;
        const char *file;
    } cases[] = {
        { "the thousandths", true, false, "CONMILTER.RTF" },
        { "the rooms of the list's current unit", false, true, "CON1A25.RTF" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Each case opens the form again with boxes cleared, so it counts only its own message.
        terraces::frm_terrazze *form = openFrame();
        print(form, Destination::File, c.thousandths, c.rooms, false);
        // Exactly one box; when there are more, the joined messages are printed with the failure.
        ASSERT_EQ(boxes.shown().size(), 1) << boxes.messages().join(u'\n').toStdString();
        EXPECT_EQ(boxes.shown().at(0).text, writtenMessage(QString::fromLatin1(c.file)));
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Esportazione RTF"));
        EXPECT_EQ(boxes.shown().at(0).icon, platform::MsgIcon::Information);
        EXPECT_TRUE(QFileInfo::exists(exportPath(QString::fromLatin1(c.file))));
    }
}

TEST_F(TerraceReports, TuttiWritesAFileForEachUnitWithItsOwnRooms)
{
    terraces::frm_terrazze *form = openFrame();
    print(form, Destination::File, false, true, true);
    // One message lists the files, in the order written.
    EXPECT_EQ(boxes.messages(),
        QStringList { QStringLiteral("Sono stati scritti 7 file nella directory %1:\n- Rossi Mar1A5.RTF\n"
                                     "- D'Amico _1A3.RTF\n- Rossi Mar2A5.RTF\n- Bianchi A1B7.RTF\n"
                                     "- Bianchi A1B7_2.RTF\n- SNC A_B2Nessuna2.RTF\n- X_Y1C9.RTF")
                          .arg(QDir::toNativeSeparators(folder.file(QStringLiteral("ARCHIVI")))) });
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Esportazione RTF"));

    // Exactly the seven exports and no other file in ARCHIVI.
    EXPECT_EQ(exports(),
        (QStringList { "Bianchi A1B7.RTF", "Bianchi A1B7_2.RTF", "D'Amico _1A3.RTF", "Rossi Mar1A5.RTF",
            "Rossi Mar2A5.RTF", "SNC A_B2Nessuna2.RTF", "X_Y1C9.RTF" }));
    // SNC A/B has no rooms in SetUp, so its file holds no room row; X_Y1C9.RTF is not read back
    // here.
    const struct
    {
        const char *file;
        const char *owner;
        QStringList rooms;
    } expected[] = {
        { "Bianchi A1B7.RTF", "Bianchi Anna Maria", { "Terrazza Maria" } },
        { "Bianchi A1B7_2.RTF", "Bianchi Anna Luisa", { "Terrazza Luisa" } },
        { "Rossi Mar1A5.RTF", "Rossi Mario", { QStringLiteral("Terrazzo più ampio"), "Lastrico" } },
        { "Rossi Mar2A5.RTF", "Rossi Mario", { "Terrazzo pal. 2" } },
        { "D'Amico _1A3.RTF", "D'Amico \"Nino\"", { "Solaio" } },
        { "SNC A_B2Nessuna2.RTF", "SNC A/B", {} },
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.file);
        const RtfDocument doc = exported(QString::fromUtf8(e.file));
        ASSERT_GE(doc.paragraphs.size(), 2);
        EXPECT_TRUE(
            doc.paragraphs.at(1).contains(QStringLiteral("Condomino %1").arg(QString::fromUtf8(e.owner))))
            << doc.paragraphs.at(1).toStdString();
        QStringList rooms;
        // Only the rows between the heading and the total, so the first cell of each is a room
        // description.
        for (qsizetype r = 1; r + 1 < doc.rows.size(); ++r)
            rooms.append(doc.rows.at(r).at(0));
        EXPECT_EQ(rooms, e.rooms);
    }
}

TEST_F(TerraceReports, AMissingDefinitionIsSaidOnceForTutti)
{
    // Removing the rooms definition makes every rooms run fail.
    ASSERT_TRUE(QFile::remove(definition(QStringLiteral("T_SUP_TER.GST"))));
    terraces::frm_terrazze *form = openFrame();
    print(form, Destination::File, true, true, true);
    // The seven units fail for the same reason, in one message; the thousandths, written aside, do
    // not take their name either: a command's files are written all of them or none.
    EXPECT_EQ(exports(), QStringList());
    // One box naming all seven files and the missing definition's path.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
        QStringLiteral(
            "Nessun file di questa stampa è stato scritto o cambiato: i file si scrivono tutti o "
            "nessuno, e quelli che c'erano nella directory %1 sono rimasti come erano.\nNon è stato "
            "possibile scrivere i file Rossi Mar1A5.RTF, D'Amico _1A3.RTF, Rossi Mar2A5.RTF, Bianchi "
            "A1B7.RTF, Bianchi A1B7_2.RTF, SNC A_B2Nessuna2.RTF e X_Y1C9.RTF: file di stampa non "
            "trovato: %2.")
            .arg(QDir::toNativeSeparators(folder.file(QStringLiteral("ARCHIVI"))),
                definition(QStringLiteral("T_SUP_TER.GST"))));
}

TEST_F(TerraceReports, AnExportThatCannotBeWrittenIsReported)
{
    terraces::frm_terrazze *form = openFrame();
    {
        // The FullFileDisk lives only for the print inside the braces.
        test::FullFileDisk disk(16);
        print(form, Destination::File, true, false, false);
    }
    ASSERT_EQ(boxes.messages().size(), 1);
    // Only the start of the message is compared; the rest is not fixed by this test.
    EXPECT_TRUE(boxes.messages().at(0).startsWith(
        QStringLiteral("Il file CONMILTER.RTF non è stato creato: impossibile scrivere il file ")))
        << boxes.messages().at(0).toStdString();
}

TEST_F(TerraceReports, WithoutAnArchiveFolderTuttiSaysSoOnce)
{
    // The project's archives moved beside the program, and "ARCHIVI" gone.
    for (QString *path : { &project, &terraces }) {
        // The file keeps its name and moves into the folder itself.
        const QString moved = folder.file(QFileInfo(*path).fileName());
        // Each move updates the fixture's path through the pointer, so project and terraces name
        // the moved files.
        ASSERT_TRUE(QFile::rename(*path, moved));
        *path = moved;
    }
    // The engine's globals are set to the moved files so the form opens them rather than the old
    // paths.
    engine::VAR_GBL.progetto_corrente = project;
    engine::VAR_GBL.archivio_terrazze = terraces;
    ASSERT_TRUE(QDir(folder.file(QStringLiteral("ARCHIVI"))).removeRecursively());

    terraces::frm_terrazze *form = openFrame();
    print(form, Destination::File, false, true, true);
    ASSERT_EQ(boxes.shown().size(), 1);
    // One message: each of the seven files fails for the missing folder, and nothing is written.
    EXPECT_EQ(boxes.shown().at(0).text,
        QStringLiteral(
            "Nessun file di questa stampa è stato scritto o cambiato: i file si scrivono tutti o "
            "nessuno, e quelli che c'erano nella directory %1 sono rimasti come erano.\nNon è stato "
            "possibile scrivere i file Rossi Mar1A5.RTF, D'Amico _1A3.RTF, Rossi Mar2A5.RTF, Bianchi "
            "A1B7.RTF, Bianchi A1B7_2.RTF, SNC A_B2Nessuna2.RTF e X_Y1C9.RTF: file o cartella "
            "inesistente.")
            .arg(QDir::toNativeSeparators(folder.file(QStringLiteral("ARCHIVI")))));
}

TEST_F(TerraceReports, TheWindowOpensAPreviewWithTheTerraceTitle)
{
    terraces::frm_terrazze *form = openFrame();
    print(form, Destination::Video, true, true, false);
    // One preview per run: thousandths first, then the current unit's rooms.
    const QList<platform::ReportPreview *> previews = platform::ReportPreview::openPreviews();
    ASSERT_EQ(previews.size(), 2);
    for (platform::ReportPreview *preview : previews)
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("Z.A.V. - Anteprima di Stampa - Terrazze"));
    EXPECT_EQ(previews.at(0)->content().title, QStringLiteral("Tabella Millesimi Terrazze"));
    EXPECT_EQ(previews.at(1)->content().title, QStringLiteral("Tabella Superfici Terrazze"));
    EXPECT_EQ(previews.at(1)->content().rows.size(), 2);
}

// Writes a picture of the terrace thousandths' preview into the folder named by ZAV_SCREENSHOT_DIR.
TEST_F(TerraceReports, Screenshot)
{
    const QString target = qEnvironmentVariable("ZAV_SCREENSHOT_DIR");
    // Without the variable the test is skipped, so normal runs write no picture.
    if (target.isEmpty())
        GTEST_SKIP() << "set ZAV_SCREENSHOT_DIR to write the picture";
    terraces::frm_terrazze *form = openFrame();
    print(form, Destination::Video, true, false, false);
    ASSERT_EQ(platform::ReportPreview::openPreviews().size(), 1);
    platform::ReportPreview *preview = platform::ReportPreview::openPreviews().first();
    // A fixed size for the picture; processEvents lets the resize take effect before grab.
    preview->resize(900, 720);
    QCoreApplication::processEvents();
    // mkpath creates the folder and any missing parents.
    ASSERT_TRUE(QDir().mkpath(target));
    EXPECT_TRUE(
        zav::test::pictureWritten(preview->grab(), target, QStringLiteral("terraces-print-preview.png")));
}

TEST_F(TerraceReports, AnotherProjectsExportsAreNeverReplacedByTutti)
{
    // Another project, of a name that starts alike, exported first.
    const QString other = folder.file(QStringLiteral("CONTRADA.cdb"));
    {
        // The archive is created empty; its path is what the exports below name as their project.
        QFile archive(other);
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    }
    // Each export holds an RTF user property ZavProgetto with the other archive's path; the
    // expected message names that path as the owner, which marks these files as another project's.
    const QByteArray othersExport = "{\\rtf1{\\*\\userprops {\\propname ZavProgetto}\\proptype30{\\staticval "
        + other.toUtf8() + "}}Altro progetto\\par}";
    // Three names this run would otherwise use: the thousandths file and both Bianchi files.
    for (const char *name : { "CONMILTER.RTF", "Bianchi A1B7.RTF", "Bianchi A1B7_2.RTF" }) {
        QFile file(exportPath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(othersExport);
    }

    terraces::frm_terrazze *form = openFrame();
    print(form, Destination::File, true, true, true);

    const QString archives = QDir::toNativeSeparators(folder.file(QStringLiteral("ARCHIVI")));
    const QString owner = QDir::toNativeSeparators(other);
    // One message: the files named apart, then every file written, in the order written.
    const QString apart
        = QStringLiteral("Il file %1 è l'esportazione di un altro progetto (%2) e non è stato "
                         "sostituito: questa esportazione si chiama %3.");
    // Worked names: CONMILTER.RTF is taken, so CONMILTER_2.RTF; for the first Bianchi unit,
    // Bianchi A1B7.RTF and _2 are taken, so _3; the second Bianchi unit then finds _3 used by this
    // run and takes _4; the 8 written are the thousandths and the seven units.
    EXPECT_EQ(boxes.messages(),
        QStringList { apart.arg(QStringLiteral("CONMILTER.RTF"), owner, QStringLiteral("CONMILTER_2.RTF"))
            + u'\n'
            + apart.arg(QStringLiteral("Bianchi A1B7.RTF"), owner, QStringLiteral("Bianchi A1B7_3.RTF"))
            + u'\n'
            + apart.arg(QStringLiteral("Bianchi A1B7.RTF"), owner, QStringLiteral("Bianchi A1B7_4.RTF"))
            + QStringLiteral(
                "\n\nSono stati scritti 8 file nella directory %1:\n- CONMILTER_2.RTF\n"
                "- Rossi Mar1A5.RTF\n- D'Amico _1A3.RTF\n- Rossi Mar2A5.RTF\n- Bianchi A1B7_3.RTF\n"
                "- Bianchi A1B7_4.RTF\n- SNC A_B2Nessuna2.RTF\n- X_Y1C9.RTF")
                  .arg(archives) });

    // The other project's files keep their bytes.
    for (const char *name : { "CONMILTER.RTF", "Bianchi A1B7.RTF", "Bianchi A1B7_2.RTF" }) {
        QFile file(exportPath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), othersExport) << name;
    }
    // _3 holds Anna Maria's rooms and _4 Anna Luisa's, in the list's order.
    EXPECT_TRUE(exported(QStringLiteral("Bianchi A1B7_3.RTF"))
                    .paragraphs.value(1)
                    .contains(QStringLiteral("Bianchi Anna Maria")));
    EXPECT_TRUE(exported(QStringLiteral("Bianchi A1B7_4.RTF"))
                    .paragraphs.value(1)
                    .contains(QStringLiteral("Bianchi Anna Luisa")));
    // 3 foreign files, 1 thousandths export and 7 unit exports make 11.
    EXPECT_EQ(exports().size(), 3 + 1 + 7);
}
