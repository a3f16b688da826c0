// The print frame of the terrace form through a recording report runner: what the form's report
// control holds at each run, for each destination and each set of ticks.

#include "platform/report/reportcall.h"
#include "platform/report/selectionformula.h"
#include "platform/report_recordingrunner.h"
#include "terraceprintsfixture.h"

using namespace zav;
using platform::FormulaTerm;
using platform::ReportProperties;
using terraces::TerracePrints;
using test::TerracePrintsTest;

namespace {

// Drives the terrace form's print frame through a test::RecordingReportRunner. The runner's runs
// list keeps the ReportProperties of each report the form starts, and failNext makes a later run
// fail with a given reason. Each test opens the frame with openFrame and calls print with a
// destination and the three ticks (thousandths, rooms, "Tutti"). It then compares the recorded
// runs with expectRun and the boxes the form showed with boxes. The last two tests call
// TerracePrints' formula and file-name builders directly, with no form, and index i of
// RoomFormulas, EveryUnitFiles and the expected runs is always the same unit of TER1.
const QString PrinterMessage = QStringLiteral("Accendi la Stampante e premi 'Ok' quando pronto");
// The thousandths report selects on the table code alone; here the code sits in double quotes,
// while the rooms' formulas below put it in single quotes.
const QString ThousandthsFormula = QStringLiteral("{MILLESIMI_TER.CODICE}=\"TER1\"");

/** The rooms' selection of each listed unit of TER1, worked out by hand. */
const QStringList RoomFormulas = {
    QStringLiteral("{SUP_COEFF_VOL.CODICE}='TER1' and {SUP_COEFF_VOL.NOME_CONDOMINO}=\"Rossi Mario\" and "
                   "{SUP_COEFF_VOL.PALAZ}=1 and {SUP_COEFF_VOL.SCALA}='A' and {SUP_COEFF_VOL.INTERNO}=5"),
    QStringLiteral(
        "{SUP_COEFF_VOL.CODICE}='TER1' and {SUP_COEFF_VOL.NOME_CONDOMINO}=\"D'Amico \"\"Nino\"\"\" "
        "and {SUP_COEFF_VOL.PALAZ}=1 and {SUP_COEFF_VOL.SCALA}='A' and {SUP_COEFF_VOL.INTERNO}=3"),
    QStringLiteral("{SUP_COEFF_VOL.CODICE}='TER1' and {SUP_COEFF_VOL.NOME_CONDOMINO}=\"Rossi Mario\" and "
                   "{SUP_COEFF_VOL.PALAZ}=2 and {SUP_COEFF_VOL.SCALA}='A' and {SUP_COEFF_VOL.INTERNO}=5"),
    QStringLiteral("{SUP_COEFF_VOL.CODICE}='TER1' and {SUP_COEFF_VOL.NOME_CONDOMINO}=\"Bianchi Anna Maria\" "
                   "and {SUP_COEFF_VOL.PALAZ}=1 and {SUP_COEFF_VOL.SCALA}='B' and {SUP_COEFF_VOL.INTERNO}=7"),
    QStringLiteral("{SUP_COEFF_VOL.CODICE}='TER1' and {SUP_COEFF_VOL.NOME_CONDOMINO}=\"Bianchi Anna Luisa\" "
                   "and {SUP_COEFF_VOL.PALAZ}=1 and {SUP_COEFF_VOL.SCALA}='B' and {SUP_COEFF_VOL.INTERNO}=7"),
    QStringLiteral(
        "{SUP_COEFF_VOL.CODICE}='TER1' and {SUP_COEFF_VOL.NOME_CONDOMINO}=\"SNC A/B\" and "
        "{SUP_COEFF_VOL.PALAZ}=2 and {SUP_COEFF_VOL.SCALA}='Nessuna' and {SUP_COEFF_VOL.INTERNO}=2"),
    QStringLiteral("{SUP_COEFF_VOL.CODICE}='TER1' and {SUP_COEFF_VOL.NOME_CONDOMINO}=\"X:Y\" and "
                   "{SUP_COEFF_VOL.PALAZ}=1 and {SUP_COEFF_VOL.SCALA}='C' and {SUP_COEFF_VOL.INTERNO}=9"),
};

/** The names of the "Tutti" exports of the seven units, in the list's order. */
const QStringList EveryUnitFiles = { QStringLiteral("Rossi Mar1A5.RTF"), QStringLiteral("D'Amico _1A3.RTF"),
    QStringLiteral("Rossi Mar2A5.RTF"), QStringLiteral("Bianchi A1B7.RTF"),
    QStringLiteral("Bianchi A1B7_2.RTF"), QStringLiteral("SNC A_B2Nessuna2.RTF"),
    QStringLiteral("X_Y1C9.RTF") };

/** One run as a case expects it. */
struct ExpectedRun
{
    // Chooses both the definition expectRun compares ReportFileName with and the sort fields it
    // demands, so a rooms run that kept the thousandths' sorts fails.
    bool thousandths; ///< "MIL_TER.GST" with its three sort fields, else "T_SUP_TER.GST" with none
    QString formula;
    // When empty, expectRun leaves PrintFileType and PrintFileName unchecked, since a window or
    // printer run may still carry the control's last file.
    QString file; ///< export name; empty when the run writes no file
};

// One row of the DestinationsAndTicks table: name becomes the SCOPED_TRACE label, the destination
// and the three ticks go to print in field order, runs must match the recorded runs one for one
// and in order, and messages must equal boxes.messages() as a whole list.
struct FrameCase
{
    const char *name;
    TerracePrintsTest::Destination destination;
    bool thousandths;
    bool rooms;
    bool all;
    QList<ExpectedRun> runs;
    QStringList messages;
};

class PrintFrame : public TerracePrintsTest
{
protected:
    // Compares one recorded run with its expectation; destination is the number the control holds
    // (0 window, 1 printer, 2 file, as the caller maps it), and where labels the failures with the
    // run's index.
    void expectRun(const ReportProperties &run, const ExpectedRun &expected, int destination,
        const std::string &where) const
    {
        SCOPED_TRACE(where);
        EXPECT_EQ(run.ReportFileName,
            definition(expected.thousandths ? TerracePrints::ThousandthsDefinition
                                            : TerracePrints::RoomsDefinition));
        // Only slot 5 names a data file, the terraces archive; every other of the SlotCount slots
        // must be empty, so a file left in another slot fails.
        for (int slot = 0; slot < ReportProperties::SlotCount; ++slot)
            EXPECT_EQ(run.DataFiles.at(slot), slot == 5 ? terraces : QString()) << "slot " << slot;
        // The rooms report must have three empty sort fields, not just different ones from the
        // thousandths'.
        const std::array<QString, 3> sorts = expected.thousandths
            ? std::array<QString, 3> { "+{MILLESIMI_TER.PALAZ}", "+{MILLESIMI_TER.SCALA}",
                  "+{MILLESIMI_TER.INTERNO}" }
            : std::array<QString, 3> {};
        EXPECT_EQ(run.SortFields, sorts);
        EXPECT_EQ(run.SelectionFormula, expected.formula);
        EXPECT_EQ(run.Destination, destination);
        // File runs must export as type 15 to the path exportPath builds from the expected name.
        if (!expected.file.isEmpty()) {
            EXPECT_EQ(run.PrintFileType, 15);
            EXPECT_EQ(run.PrintFileName, exportPath(expected.file));
        }
        // Every run carries the terrace preview title, whatever its destination.
        EXPECT_EQ(run.previewTitle, QStringLiteral("Z.A.V. - Anteprima di Stampa - Terrazze"));
    }
};

} // namespace

TEST_F(PrintFrame, DestinationsAndTicks)
{
    using D = Destination;
    // The seven runs of "Tutti" to a file: for unit i the rooms definition, RoomFormulas[i] and
    // EveryUnitFiles[i], so the list's order is the order of the runs.
    QList<ExpectedRun> everyUnit;
    for (int i = 0; i < 7; ++i)
        everyUnit.append({ false, RoomFormulas.at(i), EveryUnitFiles.at(i) });

    // Worked case: "file, thousandths then the list's current unit" gives two runs, CONMILTER.RTF
    // then CON1A25.RTF, and a single message counting 2 files; "Tutti" with rooms unticked runs
    // nothing, as the cases here only use it to widen the rooms report to every unit.
    const QList<FrameCase> cases = {
        { "window, thousandths", D::Video, true, false, false, { { true, ThousandthsFormula, {} } }, {} },
        { "printer, nothing ticked: the message and nothing else", D::Printer, false, false, false, {},
            { PrinterMessage } },
        { "Tutti without Tab. Superfici: nothing", D::Video, false, false, true, {}, {} },
        { "file, thousandths then the list's current unit; one message names both files", D::File, true, true,
            false,
            { { true, ThousandthsFormula, "CONMILTER.RTF" }, { false, RoomFormulas.at(0), "CON1A25.RTF" } },
            { QStringLiteral("Sono stati scritti 2 file nella directory %1:\n- CONMILTER.RTF\n- CON1A25.RTF")
                    .arg(QDir::toNativeSeparators(folder.file(QStringLiteral("ARCHIVI")))) } },
        { "printer, the current unit", D::Printer, false, true, false, { { false, RoomFormulas.at(0), {} } },
            { PrinterMessage } },
        { "file, every unit in the list's order, the one-unit report not run; one message lists the files",
            D::File, false, true, true, everyUnit,
            { QStringLiteral("Sono stati scritti 7 file nella directory %1:\n- %2")
                    .arg(QDir::toNativeSeparators(folder.file(QStringLiteral("ARCHIVI"))),
                        EveryUnitFiles.join(QStringLiteral("\n- "))) } },
        { "window, every unit: one run each", D::Video, false, true, true,
            [] {
                // The same seven units as everyUnit, but with no file, since the window writes
                // none.
                QList<ExpectedRun> runs;
                for (int i = 0; i < 7; ++i)
                    runs.append({ false, RoomFormulas.at(i), {} });
                return runs;
            }(),
            {} },
        { "no destination chosen: the control's own, the window", D::None, true, false, false,
            { { true, ThousandthsFormula, {} } }, {} },
    };

    for (const FrameCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A form of its own for each case: the control starts from the design's values.
        platform::FormRegistry::unload(terraces::TerraceFormName);
        // No event loop runs between cases, so the posted deferred deletions are delivered here
        // before openFrame opens the next form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Cleared so each case compares only the boxes of its own print.
        boxes.clear();
        // A new runner per case, so runs starts empty and its indices count this case's runs only.
        test::RecordingReportRunner runner;
        terraces::frm_terrazze *form = openFrame();
        print(form, c.destination, c.thousandths, c.rooms, c.all);

        // Printer maps to 1, File to 2, and both Video and None to 0, which is why the None case
        // expects the window's number.
        const int destination = c.destination == D::Printer ? 1 : (c.destination == D::File ? 2 : 0);
        // ASSERT rather than EXPECT, so a short list stops the case before at() reads past its
        // end.
        ASSERT_EQ(runner.runs.size(), c.runs.size());
        for (qsizetype i = 0; i < c.runs.size(); ++i)
            expectRun(runner.runs.at(i), c.runs.at(i), destination, "run " + std::to_string(i));
        EXPECT_EQ(boxes.messages(), c.messages);
        EXPECT_TRUE(form->Frame1->isVisibleTo(form)); // the frame stays open
    }
}

// Prints three times on one form without reopening it, so the report control's state carries over
// from click to click.
TEST_F(PrintFrame, TheControlKeepsItsDestinationFileTypeAndLastFileBetweenClicks)
{
    test::RecordingReportRunner runner;
    terraces::frm_terrazze *form = openFrame();
    EXPECT_TRUE(form->prints().esporta_rtf.isEmpty());

    // esporta_rtf starts empty, turns "ON" after a file print and "OFF" after a window print.
    print(form, Destination::File, true, false, false);
    EXPECT_EQ(form->prints().esporta_rtf, QStringLiteral("ON"));
    print(form, Destination::Video, true, false, false);
    EXPECT_EQ(form->prints().esporta_rtf, QStringLiteral("OFF"));

    ASSERT_EQ(runner.runs.size(), 2);
    const ReportProperties &second = runner.runs.at(1);
    // The window run still carries type 15 and CONMILTER.RTF from the first click: the control
    // keeps its last file even when it writes none.
    EXPECT_EQ(second.Destination, 0);
    EXPECT_EQ(second.PrintFileType, 15);
    EXPECT_EQ(second.PrintFileName, exportPath(QStringLiteral("CONMILTER.RTF")));

    // The thousandths' sort fields are not left to the rooms' report that follows.
    print(form, Destination::Printer, true, true, false);
    // Two earlier runs plus the thousandths and the current unit's rooms make 4; run 3 is the
    // rooms report.
    ASSERT_EQ(runner.runs.size(), 4);
    EXPECT_EQ(runner.runs.at(2).SortFields.at(0), QStringLiteral("+{MILLESIMI_TER.PALAZ}"));
    EXPECT_EQ(runner.runs.at(3).SortFields, (std::array<QString, 3> {}));
    EXPECT_EQ(runner.runs.at(3).Destination, 1);
}

TEST_F(PrintFrame, AfterTuttiTheOneUnitReportAsksForAUnitUntilOneIsChosen)
{
    test::RecordingReportRunner runner;
    terraces::frm_terrazze *form = openFrame();
    // After "Tutti" the unit list is left with no current row.
    print(form, Destination::File, false, true, true);
    ASSERT_EQ(runner.runs.size(), 7);
    EXPECT_TRUE(form->Data5->noCurrentRow());
    boxes.clear(); // the files written

    print(form, Destination::File, false, true, false);
    // Still 7: without a current unit the one-unit rooms report does not run and a warning box is
    // shown instead.
    EXPECT_EQ(runner.runs.size(), 7);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("!!! Zav - Attenzione - !!!"));

    // A unit chosen in the list: the same owner's unit 5, but in building 2.
    form->Data5->setCurrentRow(2);
    // Row 2 is the third unit of the list, so its formula is RoomFormulas[2] and its run is the
    // eighth, index 7.
    print(form, Destination::File, false, true, false);
    ASSERT_EQ(runner.runs.size(), 8);
    EXPECT_EQ(runner.runs.at(7).SelectionFormula, RoomFormulas.at(2));
    EXPECT_EQ(runner.runs.at(7).PrintFileName, exportPath(QStringLiteral("CON2A15.RTF")));

    // "Esci" puts the list back on its first unit.
    print(form, Destination::File, false, true, true);
    // Command5 hides the frame, as the next line checks, and Command1[5] opens it again.
    form->Command5->click();
    EXPECT_FALSE(form->Frame1->isVisibleTo(form));
    form->Command1[5]->click();
    print(form, Destination::File, false, true, false);
    // 8 runs before, 7 from this "Tutti" and 1 for the single unit make 16; run 15 uses the first
    // unit's formula.
    ASSERT_EQ(runner.runs.size(), 16);
    EXPECT_EQ(runner.runs.at(15).SelectionFormula, RoomFormulas.at(0));
}

TEST_F(PrintFrame, FailuresAreReported)
{
    test::RecordingReportRunner runner;
    terraces::frm_terrazze *form = openFrame();

    // One failNext per failing run; the window failure and the file failure give different texts,
    // the second naming the export that was not created.
    runner.failNext(QStringLiteral("archivio non trovato"));
    print(form, Destination::Video, true, false, false);
    runner.failNext(QStringLiteral("disco pieno"));
    print(form, Destination::File, true, false, false);
    EXPECT_EQ(boxes.messages(),
        (QStringList { QStringLiteral("Stampa non eseguita: archivio non trovato."),
            QStringLiteral("Il file CONMILTER.RTF non è stato creato: disco pieno.") }));

    // "Tutti" goes on past a failure and names every failure in one message at its end; the other
    // five files, written aside, are not written either.
    boxes.clear();
    // Two queued failures make the first two of the seven "Tutti" runs fail, and those are the two
    // files the message names.
    runner.failNext(QStringLiteral("disco pieno"));
    runner.failNext(QStringLiteral("disco pieno"));
    print(form, Destination::File, false, true, true);
    // The two earlier runs plus all seven "Tutti" runs: the runs after a failure still take place.
    EXPECT_EQ(runner.runs.size(), 2 + 7);
    ASSERT_EQ(boxes.shown().size(), 1);
    // A single critical box: nothing was written, and the failed files are named together with the
    // one reason they share.
    EXPECT_EQ(boxes.shown().at(0).text,
        QStringLiteral(
            "Nessun file di questa stampa è stato scritto o cambiato: i file si scrivono tutti o "
            "nessuno, e quelli che c'erano nella directory %1 sono rimasti come erano.\nNon è stato "
            "possibile scrivere i file Rossi Mar1A5.RTF e D'Amico _1A3.RTF: disco pieno.")
            .arg(QDir::toNativeSeparators(folder.file(QStringLiteral("ARCHIVI")))));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("!!! Attenzione !!!"));
    EXPECT_EQ(boxes.shown().at(0).icon, platform::MsgIcon::Critical);

    // To the window the units are named.
    boxes.clear();
    // One failure out of the seven window runs; the unit is named by owner, building, stair, floor
    // and unit number rather than by a file.
    runner.failNext(QStringLiteral("stampante assente"));
    print(form, Destination::Video, false, true, true);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
        QStringLiteral("Tabelle delle superfici non stampate: 1 su 7.\n"
                       "- Rossi Mario Pal. 1 Scala A Piano 2 Int. 5: stampante assente"));
}

TEST_F(PrintFrame, WithoutATableNothingRuns)
{
    test::RecordingReportRunner runner;
    // TER9 is opened with a description though no such table is registered.
    terraces::frm_terrazze *form = openFrame(QStringLiteral("TER9"), QStringLiteral("non registrata"));
    print(form, Destination::Printer, true, true, false);
    EXPECT_TRUE(runner.runs.isEmpty());
    // The printer message comes first, then the missing-table message, and no report runs.
    EXPECT_EQ(boxes.messages(), (QStringList { PrinterMessage, "Nessuna Tabella terrazze selezionata." }));
}

TEST(TerracePrintFormulas, QuotesInCodesAndOwnersStayValues)
{
    // Owner, building, stair, floor and unit number; the owner holds both quote kinds and text
    // shaped like another term.
    const terraces::TerraceUnit unit { QStringLiteral("D'Amico \"Nino\" and {X.Y}=1"), 12,
        QStringLiteral("B'"), QStringLiteral("T"), 3 };
    // Parsing the built formula back must give exactly five terms, with the owner and the quoted
    // code as whole values, so no quote ends a value early or adds a term; the floor has no term.
    EXPECT_EQ(platform::SelectionFormula::parse(TerracePrints::roomsFormula(QStringLiteral("T'1\""), unit)),
        (QList<FormulaTerm> { { "SUP_COEFF_VOL", "CODICE", QStringLiteral("T'1\"") },
            { "SUP_COEFF_VOL", "NOME_CONDOMINO", unit.owner }, { "SUP_COEFF_VOL", "PALAZ", 12LL },
            { "SUP_COEFF_VOL", "SCALA", QStringLiteral("B'") }, { "SUP_COEFF_VOL", "INTERNO", 3LL } }));
    // The thousandths formula gives one term, its code with both quote kinds intact.
    EXPECT_EQ(platform::SelectionFormula::parse(TerracePrints::thousandthsFormula(QStringLiteral("A\"B' C"))),
        (QList<FormulaTerm> { { "MILLESIMI_TER", "CODICE", QStringLiteral("A\"B' C") } }));
}

TEST(TerracePrintFileNames, NumbersAndNames)
{
    // The number a building, floor code or unit number starts with, without decimals.
    const struct
    {
        QVariant value;
        const char *expected;
    } numbers[] = {
        { QStringLiteral("T"), "0" },
        { QStringLiteral("1S"), "1" },
        { QStringLiteral("S1"), "0" },
        { QStringLiteral("12"), "12" },
        { QStringLiteral("-1"), "-1" },
        { QStringLiteral(""), "0" },
        { QVariant(), "0" },
        { 3, "3" },
        { 2.0, "2" },
    };
    // Worked values: "1S" gives "1", "S1" gives "0" since it does not start with a digit, "-1"
    // keeps its sign, an empty or null value gives "0", and 2.0 loses its decimals.
    for (const auto &n : numbers)
        EXPECT_EQ(TerracePrints::numberInName(n.value), QString::fromLatin1(n.expected))
            << n.value.toString().toStdString();

    const terraces::TerraceUnit unit { QStringLiteral("Rossi Mario"), 1, QStringLiteral("A"),
        QStringLiteral("2"), 5 };
    // The first three characters of the project name, then "MILTER": "CONDOMINIO" gives CON; "AB",
    // shorter than three, is used whole.
    EXPECT_EQ(
        TerracePrints::thousandthsFileName(QStringLiteral("CONDOMINIO")), QStringLiteral("CONMILTER.RTF"));
    EXPECT_EQ(TerracePrints::thousandthsFileName(QStringLiteral("AB")), QStringLiteral("ABMILTER.RTF"));
    // CON, building 1, stair A, floor "2", unit 5 make CON1A25.RTF.
    EXPECT_EQ(TerracePrints::unitFileName(QStringLiteral("CONDOMINIO"), unit), QStringLiteral("CON1A25.RTF"));
    // "/" and "\\" become "_", and floor "T" gives 0: "A_B" + 1 + "A_B" + 0 + 5.
    EXPECT_EQ(TerracePrints::unitFileName(QStringLiteral("A/B"), { "X", 1, "A\\B", "T", 5 }),
        QStringLiteral("A_B1A_B05.RTF"));
    // The first nine characters of the owner, with the tab made "_", then building, stair and unit
    // but no floor: "Società_L" + 1 + A + 4; the same rule gives "Rossi Mar1A5.RTF" and "D'Amico
    // _1A3.RTF" above.
    EXPECT_EQ(TerracePrints::everyUnitFileName({ QStringLiteral("Società\tLà"), 1, "A", "1", 4 }),
        QStringLiteral("Società_L1A4.RTF"));
}
