#include "platform/report/exportfiles.h"
#include "platform/report_rtfreader.h"
#include "printingfixture.h"
#include "support/fullfiledisk.h"
#include "support/nofreeentrydisk.h"
#include "support/screenshots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>

#include <memory>

using namespace zav;
using printing::ST_MIL;
using test::RtfDocument;

namespace {

/** The report engine itself, on the project VIALE: what the reports print. */
class PrintedReports : public test::PrintingTest
{
protected:
    RtfDocument exported(const QString &name)
    {
        QFile file(exportPath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no export " << name.toStdString();
            return {};
        }
        const QByteArray rtf = file.readAll();
        const RtfDocument doc = RtfDocument::read(rtf);
        EXPECT_TRUE(doc.balanced) << name.toStdString();
        EXPECT_EQ(doc.rawNonAscii, 0) << name.toStdString();
        return doc;
    }

    static QStringList column(const RtfDocument &doc, int c)
    {
        QStringList texts;
        for (qsizetype r = 1; r < doc.rows.size(); ++r)
            texts.append(doc.rows.at(r).value(c));
        return texts;
    }
};

} // namespace

TEST_F(PrintedReports, EveryTableOfTheFormExportsToAnRtfThatReadsBack)
{
    ST_MIL *f = form();
    f->Option3->click();
    f->Command1->click(); // the six thousandths tables
    f->Check7->setChecked(true);
    f->Label1->setText(QStringLiteral("SCALA B"));
    f->Check9->setChecked(true);
    f->Check8->setChecked(true);
    choose(*f, QStringLiteral("1"), QStringLiteral("A"));
    f->Command2->click();

    // One message lists the exports in the dispatcher's order: the eight tables, then the surfaces.
    ASSERT_EQ(boxes.messages().size(), 1);
    QStringList announced;
    for (const QString &line : boxes.messages().first().split(u'\n'))
        if (line.startsWith(QStringLiteral("- ")))
            announced.append(line.mid(2));
    EXPECT_EQ(announced.mid(0, 8),
        (QStringList { "VIAGBL.RTF", "VIAPAL1.RTF", "VIASCL1A.RTF", "VIAASC1A.RTF", "VIARISC.RTF",
            "VIAPORT.RTF", "VIASCALA B.RTF", "VIAANAGR.RTF" }));
    EXPECT_TRUE(announced.value(8).endsWith(QStringLiteral(".RTF")));

    // General: every unit, by building, stair, floor and unit; the shares and their total.
    RtfDocument doc = exported(QStringLiteral("VIAGBL.RTF"));
    EXPECT_EQ(doc.paragraphs.mid(0, 3),
        (QStringList { "Tabella Millesimi Globali", "Condominio Viale Aurora",
            QStringLiteral("Viale Aurora 12  Forlì") }));
    ASSERT_EQ(doc.rows.size(), 7);
    EXPECT_EQ(doc.rows.at(0),
        (QStringList { "Pal.", "Scala", "Piano", "Int.", "Condomino", "Mq. / Mc.\nvirtuali", "Millesimi" }));
    EXPECT_EQ(doc.rows.at(1), (QStringList { "1", "A", "1S", "3", "ALFA", "80,50", "200,125" }));
    EXPECT_EQ(column(doc, 4),
        (QStringList {
            "ALFA", "D'Amico \"Nino\"", "Bianchi", QStringLiteral("Negozio Perù"), "Rossi", "Totale" }));
    EXPECT_EQ(
        column(doc, 6), (QStringList { "200,125", "250,250", "224,625", "25,000", "300,000", "1000,000" }));
    EXPECT_EQ(doc.rows.last().at(5), QStringLiteral("400,50")); // 80.5 + 100 + 90 + 10 + 120

    // Building 1 only.
    doc = exported(QStringLiteral("VIAPAL1.RTF"));
    EXPECT_TRUE(doc.paragraphs.contains(QStringLiteral("Palazzina 1")));
    EXPECT_EQ(column(doc, 6), (QStringList { "300,500", "350,000", "300,000", "49,500", "1000,000" }));

    // Stair A of building 1, with both halves and the mean; the lift table with its own.
    doc = exported(QStringLiteral("VIASCL1A.RTF"));
    EXPECT_TRUE(doc.paragraphs.contains(QStringLiteral("Palazzina 1 - Scala A")));
    ASSERT_EQ(doc.rows.size(), 4);
    EXPECT_EQ(doc.rows.at(1).mid(4), (QStringList { "ALFA", "80,50", "450,000", "500,000", "475,000" }));
    EXPECT_EQ(doc.rows.at(3).mid(6), (QStringList { "1000,000", "1000,000", "1000,000" }));
    doc = exported(QStringLiteral("VIAASC1A.RTF"));
    EXPECT_EQ(doc.rows.at(2).mid(4),
        (QStringList { "D'Amico \"Nino\"", "100,00", "550,000", "600,000", "575,000" }));

    // Heating (a unit at 0) and porter's lodge.
    doc = exported(QStringLiteral("VIARISC.RTF"));
    EXPECT_EQ(column(doc, 6), (QStringList { "400,000", "600,000", "0,000", "1000,000" }));
    EXPECT_EQ(doc.rows.last().at(5), QStringLiteral("603,75"));
    doc = exported(QStringLiteral("VIAPORT.RTF"));
    EXPECT_EQ(doc.rows.size(), 7);
    EXPECT_EQ(doc.rows.last().at(6), QStringLiteral("1000,000"));

    // The user table through its buffer: its name, the weights (one never typed), its total.
    doc = exported(QStringLiteral("VIASCALA B.RTF"));
    EXPECT_TRUE(doc.paragraphs.contains(QStringLiteral("Tabella SCALA B")));
    EXPECT_EQ(column(doc, 4), (QStringList { "Bianchi", "Verdi", "Neri", "Totale" }));
    EXPECT_EQ(column(doc, 6), (QStringList { "2", "", "1", "" }));
    EXPECT_EQ(column(doc, 7), (QStringList { "500,000", "333,333", "166,667", "1000,000" }));

    // The register of building 1, stair A.
    doc = exported(QStringLiteral("VIAANAGR.RTF"));
    EXPECT_TRUE(doc.paragraphs.contains(QStringLiteral("Palazzina 1 - Scala A")));
    EXPECT_EQ(column(doc, 4), (QStringList { "ALFA", "D'Amico \"Nino\"", "Totale" }));
    EXPECT_EQ(column(doc, 7), (QStringList { "80,50", "100,00", "180,50" }));

    // Each unit's rooms: its own, not those of the owner's other unit or of another building.
    doc = exported(QStringLiteral("VIA1A13.RTF"));
    EXPECT_TRUE(
        doc.paragraphs.contains(QStringLiteral("Condomino ALFA - Palazzina 1 - Scala A - Interno 3")));
    EXPECT_EQ(column(doc, 0), (QStringList { "Soggiorno", "Cucina", "Totale" }));
    EXPECT_EQ(column(doc, 2), (QStringList { "20,50", "12,00", "32,50" }));
    doc = exported(QStringLiteral("VIA1A01.RTF"));
    EXPECT_EQ(column(doc, 0), (QStringList { "Camera", "Totale" }));
    doc = exported(QStringLiteral("VIA1Nessuna03.RTF"));
    EXPECT_EQ(column(doc, 0), (QStringList { "Negozio", "Totale" }));
    EXPECT_TRUE(doc.paragraphs.contains(
        QStringLiteral("Condomino Negozio Perù - Palazzina 1 - Scala Nessuna - Interno 3")));
    doc = exported(QStringLiteral("VIA1B25.RTF"));
    EXPECT_EQ(doc.rows.size(), 2); // a unit with no rooms: the headings and the total
}

TEST_F(PrintedReports, ThePrinterGetsTheGeneralTable)
{
    const QString pdf = folder.file(QStringLiteral("general.pdf"));
    platform::ReportEngine::setPrinterSetup([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    ST_MIL *f = form();
    f->Option2->click();
    f->Check1->setChecked(true);
    f->Command2->click();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    EXPECT_EQ(
        boxes.messages(), QStringList { QStringLiteral("Accendi la Stampante e premi 'Ok' quando pronto") });
}

TEST_F(PrintedReports, TheWindowOpensAPreviewWithTheFormsTitle)
{
    ST_MIL *f = form();
    f->Check1->setChecked(true);
    f->Check5->setChecked(true);
    f->Command2->click();
    const QList<platform::ReportPreview *> previews = platform::ReportPreview::openPreviews();
    ASSERT_EQ(previews.size(), 2);
    for (platform::ReportPreview *preview : previews) {
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("Z.A.V. (Anteprima di Stampa)"));
        EXPECT_EQ(preview->pageCount(), 1);
    }
    EXPECT_EQ(previews.at(0)->content().title, QStringLiteral("Tabella Millesimi Globali"));
    EXPECT_EQ(previews.at(1)->content().title, QStringLiteral("Tabella Millesimi Riscaldamento"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(PrintedReports, AMissingDefinitionIsReported)
{
    ASSERT_TRUE(QFile::remove(definition(QStringLiteral("MIL_RISC.GST"))));
    ST_MIL *f = form();
    f->Check5->setChecked(true);
    f->Check6->setChecked(true);
    f->Command2->click();
    EXPECT_EQ(boxes.messages(),
        QStringList { QStringLiteral("Stampa non eseguita: file di stampa non trovato: %1.")
                          .arg(definition(QStringLiteral("MIL_RISC.GST"))) });
    // The next report of the command still runs.
    ASSERT_EQ(platform::ReportPreview::openPreviews().size(), 1);
    EXPECT_EQ(platform::ReportPreview::openPreviews().at(0)->content().title,
        QStringLiteral("Tabella Millesimi Portierato"));
}

TEST_F(PrintedReports, AnExportThatCannotBeWrittenIsReportedAndNotAnnounced)
{
    ST_MIL *f = form();
    f->Option3->click();
    f->Check1->setChecked(true);
    {
        test::FullFileDisk disk(16);
        f->Command2->click();
    }
    EXPECT_FALSE(QFile::exists(exportPath(QStringLiteral("VIAGBL.RTF"))));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.messages().at(0).startsWith(
        QStringLiteral("Il file VIAGBL.RTF non è stato creato: impossibile scrivere il file ")))
        << boxes.messages().at(0).toStdString();
}

namespace {

/** The seven exports of "Stampa" to "File RTF" with the six tables and the register ticked. */
const QStringList SevenExports { "VIAGBL.RTF", "VIAPAL1.RTF", "VIASCL1A.RTF", "VIAASC1A.RTF", "VIARISC.RTF",
    "VIAPORT.RTF", "VIAANAGR.RTF" };

/** The print form, with the seven exports chosen and this project's earlier export at each name. */
class SevenExportsTest : public PrintedReports
{
protected:
    void SetUp() override
    {
        PrintedReports::SetUp();
        // The project beside the export folder rather than in it: the folder holds the exports alone.
        const QString moved = folder.file(QStringLiteral("VIALE.cdb"));
        ASSERT_TRUE(QFile::rename(archive, moved));
        archive = moved;
        engine::VAR_GBL.progetto_corrente = archive;
        ST_MIL *f = form();
        f->Option3->click();
        for (QCheckBox *check :
            { f->Check1, f->Check2, f->Check3, f->Check4, f->Check5, f->Check6, f->Check9 })
            check->setChecked(true);
        choose(*f, QStringLiteral("1"), QStringLiteral("A"));
        for (const QString &name : SevenExports) {
            QFile earlier(exportPath(name));
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write(earlierExport(name));
        }
    }

    QByteArray earlierExport(const QString &name) const
    {
        return "{\\rtf1" + platform::ExportFiles::ownerMark(archive) + name.toUtf8() + " di prima}";
    }

    /** Every earlier export is there as it was, and nothing else is in the folder. */
    void expectEarlierExportsOnly() const
    {
        for (const QString &name : SevenExports) {
            QFile file(exportPath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == earlierExport(name))
                << name.toStdString();
        }
        QStringList expected = SevenExports;
        expected.sort();
        EXPECT_EQ(
            QDir(folder.file(QStringLiteral("ARCHIVI"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            expected);
    }

    QString archives() const { return QDir::toNativeSeparators(folder.file(QStringLiteral("ARCHIVI"))); }

    static inline const QString NoneWritten = QStringLiteral(
        "Nessun file di questa stampa è stato scritto o cambiato: i file si scrivono tutti o nessuno, e "
        "quelli che c'erano nella directory %1 sono rimasti come erano.\n");
    static inline const QString DiskFull = QStringLiteral(
        "Il disco è pieno: nessun file è stato cambiato. Liberare spazio sul disco e riprovare.");
};

} // namespace

// "Stampa" to "File RTF" writes its files all of them or none: with the disk full as the n-th is
// written, the ones before it do not replace this project's earlier exports either, and one message
// says that no file was written or changed, and which files could not be written and why.
TEST_F(SevenExportsTest, ACommandWhoseExportCannotBeWrittenReplacesNoneOfItsFiles)
{
    ST_MIL *f = form();
    const struct
    {
        int full; ///< the export being written when the disk fills up, from 1
        const char *failed; ///< the files that could not be written, as the message names them
    } cases[] = {
        { 7, "il file VIAANAGR.RTF" },
        { 2, "i file VIAPAL1.RTF, VIASCL1A.RTF, VIAASC1A.RTF, VIARISC.RTF, VIAPORT.RTF e VIAANAGR.RTF" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.full);
        boxes.clear();
        std::unique_ptr<test::FullFileDisk> disk;
        QStringList writing;
        platform::ReportEngine::setDiskStepWatcher(
            [&](platform::ReportEngine::DiskStep step, const QString &path) {
                if (step == platform::ReportEngine::DiskStep::Writing) {
                    writing.append(QFileInfo(path).fileName());
                    if (writing.size() == c.full)
                        disk = std::make_unique<test::FullFileDisk>(16);
                }
            });
        f->Command2->click();
        disk.reset();
        platform::ReportEngine::setDiskStepWatcher({});

        EXPECT_EQ(writing, SevenExports);
        expectEarlierExportsOnly();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).icon, platform::MsgIcon::Critical);
        EXPECT_EQ(boxes.shown().at(0).text,
            NoneWritten.arg(archives())
                + QStringLiteral("Non è stato possibile scrivere %1: %2")
                      .arg(QString::fromUtf8(c.failed), DiskFull));
    }

    // With room on the disk the same command replaces all seven.
    boxes.clear();
    f->Command2->click();
    for (const QString &name : SevenExports) {
        QFile file(exportPath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() != earlierExport(name))
            << name.toStdString();
    }
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(
        boxes.messages().at(0).startsWith(QStringLiteral("Sono stati scritti 7 file nella directory ")))
        << boxes.messages().at(0).toStdString();
}

// A disk with room for bytes but no free entry for a new file is a full disk too: none of the
// seven can be made, and the message says the disk is full.
TEST_F(SevenExportsTest, ADiskWithNoRoomForAnotherFileIsSaidToBeFull)
{
    {
        const test::NoFreeEntryDisk disk(folder.file(QStringLiteral("ARCHIVI")));
        if (!disk.holds())
            GTEST_SKIP() << disk.why().toStdString();
        form()->Command2->click();
        expectEarlierExportsOnly();
    }
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
        NoneWritten.arg(archives())
            + QStringLiteral("Non è stato possibile scrivere i file %1: %2")
                  .arg(QStringLiteral("VIAGBL.RTF, VIAPAL1.RTF, VIASCL1A.RTF, VIAASC1A.RTF, VIARISC.RTF, "
                                      "VIAPORT.RTF e VIAANAGR.RTF"),
                      DiskFull));
}

// Writes pictures of the print form at its opening size and of the general table's preview into the
// folder named by ZAV_SCREENSHOT_DIR.
TEST_F(PrintedReports, Screenshot)
{
    const QString target = qEnvironmentVariable("ZAV_SCREENSHOT_DIR");
    if (target.isEmpty())
        GTEST_SKIP() << "set ZAV_SCREENSHOT_DIR to write the picture";
    ASSERT_TRUE(QDir().mkpath(target));
    ST_MIL *f = form();
    f->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(zav::test::pictureWritten(f->grab(), target, QStringLiteral("print-form.png")));
    f->Check1->setChecked(true);
    f->Command2->click();
    ASSERT_EQ(platform::ReportPreview::openPreviews().size(), 1);
    platform::ReportPreview *preview = platform::ReportPreview::openPreviews().first();
    preview->resize(900, 720);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(target));
    EXPECT_TRUE(zav::test::pictureWritten(preview->grab(), target, QStringLiteral("print-preview.png")));
}

TEST_F(PrintedReports, AnotherProjectsExportOfTheSameNameIsNeverReplaced)
{
    // A project of the same name in another folder exports its general table first.
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("altro"))));
    const QString other = folder.copyOf(QStringLiteral("ARCH_MIL.CLO"), QStringLiteral("altro/VIALE.cdb"));
    const auto printGeneral = [&](const QString &project) {
        engine::VAR_GBL.progetto_corrente = project;
        boxes.clear();
        ST_MIL *f = form();
        f->Option3->click();
        f->Check1->setChecked(true);
        f->Command2->click();
        EXPECT_EQ(boxes.messages().size(), 1);
        return boxes.messages().value(0);
    };
    const auto bytes = [&](const QString &name) {
        QFile file(exportPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString folderText = QDir::toNativeSeparators(folder.file(QStringLiteral("ARCHIVI")));

    EXPECT_EQ(printGeneral(other),
        QStringLiteral("Il file è stato chiamato: VIAGBL.RTF ed è stato inserito nella directory ")
            + folderText);
    const QByteArray othersExport = bytes(QStringLiteral("VIAGBL.RTF"));
    ASSERT_FALSE(othersExport.isEmpty());

    // VIALE's own export is named apart, and says so; the other's file is as it was.
    EXPECT_EQ(printGeneral(archive),
        QStringLiteral("Il file VIAGBL.RTF è l'esportazione di un altro progetto (%1) e non è stato "
                       "sostituito: questa esportazione ha un nome a parte.\n\n"
                       "Il file è stato chiamato: VIAGBL_2.RTF ed è stato inserito nella directory %2")
            .arg(QDir::toNativeSeparators(QFileInfo(other).absoluteFilePath()), folderText));
    EXPECT_EQ(bytes(QStringLiteral("VIAGBL.RTF")), othersExport);
    const RtfDocument own = exported(QStringLiteral("VIAGBL_2.RTF"));
    EXPECT_EQ(own.rows.size(), 7);

    // Each project's next export replaces its own file, and only that.
    QFile::remove(exportPath(QStringLiteral("VIAGBL_2.RTF")));
    printGeneral(archive);
    EXPECT_TRUE(QFile::exists(exportPath(QStringLiteral("VIAGBL_2.RTF"))));
    EXPECT_FALSE(QFile::exists(exportPath(QStringLiteral("VIAGBL_3.RTF"))));
    EXPECT_EQ(bytes(QStringLiteral("VIAGBL.RTF")), othersExport);
    const QByteArray viale = bytes(QStringLiteral("VIAGBL_2.RTF"));
    EXPECT_TRUE(printGeneral(other).startsWith(QStringLiteral("Il file è stato chiamato: VIAGBL.RTF ")));
    EXPECT_EQ(bytes(QStringLiteral("VIAGBL_2.RTF")), viale);

    // Once the other project is gone its file is still not this project's: it stays as it was.
    ASSERT_TRUE(QFile::remove(other));
    EXPECT_TRUE(printGeneral(archive).endsWith(QStringLiteral("Il file è stato chiamato: VIAGBL_2.RTF ed è "
                                                              "stato inserito nella directory ")
        + folderText));
    EXPECT_EQ(bytes(QStringLiteral("VIAGBL.RTF")), othersExport);
}

// A folder in the way of an export is left as it is and said as such.
TEST_F(PrintedReports, AFolderInTheWayOfAnExportIsSaidAsSuch)
{
    ASSERT_TRUE(QDir(folder.file(QStringLiteral("ARCHIVI"))).mkpath(QStringLiteral("VIAGBL.RTF/dentro")));
    ST_MIL *f = form();
    f->Option3->click();
    f->Check1->setChecked(true);
    f->Command2->click();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages().first(),
        QStringLiteral(
            "VIAGBL.RTF è una cartella, non un'esportazione, e non è stata toccata: questa "
            "esportazione ha un nome a parte.\n\nIl file è stato chiamato: VIAGBL_2.RTF ed è stato "
            "inserito nella directory %1")
            .arg(QDir::toNativeSeparators(folder.file(QStringLiteral("ARCHIVI")))));
    EXPECT_TRUE(QFileInfo(exportPath(QStringLiteral("VIAGBL.RTF/dentro"))).isDir());
}

// The export folder holds the user's documents too: the calculation report of a project named
// "VIAGBL", a document of the user's named like an export. Neither is replaced; the exports are
// named apart and the message says which files were written and why.
TEST_F(PrintedReports, AFileTheProgramDidNotWriteForThisProjectIsNeverReplaced)
{
    const auto bytes = [&](const QString &name) {
        QFile file(exportPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    folder.copyOf(QStringLiteral("RELAZION.rtf"), QStringLiteral("ARCHIVI/VIAGBL.RTF"));
    const QByteArray reportBytes = bytes(QStringLiteral("VIAGBL.RTF"));
    ASSERT_FALSE(reportBytes.isEmpty());
    {
        QFile users(exportPath(QStringLiteral("VIAPAL1.RTF")));
        ASSERT_TRUE(users.open(QIODevice::WriteOnly));
        users.write("{\\rtf1 appunti dell'utente\\par}");
    }
    const QByteArray usersBytes = bytes(QStringLiteral("VIAPAL1.RTF"));

    ST_MIL *f = form();
    f->Option3->click();
    f->Check1->setChecked(true);
    f->Check2->setChecked(true);
    choose(*f, QStringLiteral("1"), QStringLiteral("A"));
    f->Command2->click();

    EXPECT_EQ(bytes(QStringLiteral("VIAGBL.RTF")), reportBytes);
    EXPECT_EQ(bytes(QStringLiteral("VIAPAL1.RTF")), usersBytes);
    EXPECT_EQ(exported(QStringLiteral("VIAGBL_2.RTF")).rows.size(), 7);
    EXPECT_TRUE(QFile::exists(exportPath(QStringLiteral("VIAPAL1_2.RTF"))));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages().first(),
        QStringLiteral(
            "Il file VIAGBL.RTF non è un'esportazione di questo progetto e non è stato sostituito: "
            "questa esportazione si chiama VIAGBL_2.RTF.\n"
            "Il file VIAPAL1.RTF non è un'esportazione di questo progetto e non è stato sostituito: "
            "questa esportazione si chiama VIAPAL1_2.RTF.\n\n"
            "Sono stati scritti 2 file nella directory %1:\n- VIAGBL_2.RTF\n- VIAPAL1_2.RTF")
            .arg(QDir::toNativeSeparators(folder.file(QStringLiteral("ARCHIVI")))));

    // The next export replaces its own files, and only those.
    boxes.clear();
    f->Command2->click();
    EXPECT_EQ(bytes(QStringLiteral("VIAGBL.RTF")), reportBytes);
    EXPECT_FALSE(QFile::exists(exportPath(QStringLiteral("VIAGBL_3.RTF"))));
    EXPECT_FALSE(QFile::exists(exportPath(QStringLiteral("VIAPAL1_3.RTF"))));
}
