/*
 * Tests of how a report is aimed, run and announced, and of the names and messages built around
 * its export. Each fixture test starts from a fresh temporary program folder; the recorder of
 * message boxes and the recording report runner are never passed to the calls, and the tests read
 * what they recorded afterwards. `destinationStep` writes the destination and the file flag into
 * the shared `ReportControl`. `reportStep` reads them back, fills the control from a
 * `ReportCall::Report`, runs it, and shows its boxes. `ExportSummary` gathers a whole batch's
 * names and failures into one closing message.
 */
#include "platform/programfolder.h"
#include "platform/report/reportcall.h"
#include "platform/report_recordingrunner.h"
#include "support/scripteddialogs.h"
#include "support/typednamecases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zav::platform;
using zav::test::RecordingReportRunner;
using zav::test::TypedNameCase;
using zav::test::typedNameCases;

namespace {

// Each test gets its own program folder, with the ARCHIVI and STAMPE subfolders and a report
// definition, plus empty recorders for boxes and runs.
class ReportCallTest : public ::testing::Test
{
protected:
    // The definition is created with an upper-case name, while `general()` asks for it in lower
    // case, so every run checks a lookup made without regard to case.
    void SetUp() override
    {
        // ARCHIVI is the folder an export's name is joined to: the expected `PrintFileName` is
        // ARCHIVI/VIAGBL.RTF.
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("ARCHIVI")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("STAMPE")));
        // The definition only has to exist, so it is opened for writing and left empty; it is
        // closed when `definition` goes out of scope.
        QFile definition(folder.filePath(QStringLiteral("STAMPE/MIL_GLOB.GST")));
        ASSERT_TRUE(definition.open(QIODevice::WriteOnly));
        ProgramFolder::setPath(folder.path());
    }
    // The program folder is set back to empty, so no later test resolves names in this folder once
    // the `QTemporaryDir` has removed it.
    void TearDown() override { ProgramFolder::setPath(QString()); }

    // Most tests use this report. It puts the database path into slots 0 and 7, names its export
    // VIAGBL.RTF, and asks to be announced once written.
    ReportCall::Report general() const
    {
        ReportCall::Report report;
        report.fileName = QStringLiteral("mil_glob.gst"); // found without regard to case
        report.dataSlots = { 0, 7 };
        report.database = QStringLiteral("/progetti/VIALE.cdb");
        report.exportName = QStringLiteral("VIAGBL.RTF");
        report.announce = true;
        return report;
    }

    // The folder and the recorders are fields, so they live exactly as long as one test.
    QTemporaryDir folder;
    ScriptedDialogs boxes;
    RecordingReportRunner runner;
    // The steps share this control: `destinationStep` writes Destination and PrintFileType into
    // it, and `reportStep` reads the destination back from it.
    ReportControl control;
};

} // namespace

// The three booleans choose window, printer and file in that order; the last argument receives the
// flag. For example, (false, false, true) gives File, RTF and "ON", and empties data slot 4.
TEST_F(ReportCallTest, DestinationStepSetsTheDestinationAndTheFlag)
{
    QString flag;
    // Slot 4 is filled beforehand, so the file choice can be seen to empty it.
    control.DataFiles.at(4) = QStringLiteral("old");

    ReportCall::destinationStep(control, false, false, true, RtfFileType, flag);
    EXPECT_EQ(control.Destination, ReportDestination::File);
    EXPECT_EQ(control.PrintFileType, RtfFileType);
    EXPECT_EQ(flag, QStringLiteral("ON"));
    EXPECT_TRUE(control.DataFiles.at(4).isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Choosing the printer sets the flag to "OFF", and it is the only choice that shows a box: a
    // warning to switch the printer on.
    ReportCall::destinationStep(control, false, true, false, RtfFileType, flag);
    EXPECT_EQ(control.Destination, ReportDestination::Printer);
    EXPECT_EQ(flag, QStringLiteral("OFF"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Accendi la Stampante e premi 'Ok' quando pronto"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Zav -Stampa Millesimi-"));
    EXPECT_EQ(boxes.shown().at(0).icon, MsgIcon::Exclamation);

    ReportCall::destinationStep(control, true, false, false, RtfFileType, flag);
    EXPECT_EQ(control.Destination, ReportDestination::Window);
    EXPECT_EQ(flag, QStringLiteral("OFF"));

    // No option set: everything stays as it was.
    flag = QStringLiteral("ON");
    // When no option is set, Destination stays Window from the call before, and the flag keeps the
    // "ON" written just above.
    ReportCall::destinationStep(control, false, false, false, RtfFileType, flag);
    EXPECT_EQ(control.Destination, ReportDestination::Window);
    EXPECT_EQ(flag, QStringLiteral("ON"));
    // Aiming never runs a report: the runner has recorded nothing.
    EXPECT_TRUE(runner.runs.isEmpty());
}

// With the flag "ON" and the File destination, the run names its export in ARCHIVI and then shows
// an information box that names the file and its folder.
TEST_F(ReportCallTest, ReportStepSetsTheControlRunsItAndAnnouncesTheExportAfterwards)
{
    control.Destination = ReportDestination::File;
    ASSERT_TRUE(ReportCall::reportStep(control, QStringLiteral("ON"), general()));

    ASSERT_EQ(runner.runs.size(), 1);
    const ReportProperties &run = runner.runs.at(0);
    EXPECT_EQ(run.DataFiles.at(0), QStringLiteral("/progetti/VIALE.cdb"));
    EXPECT_EQ(run.DataFiles.at(7), QStringLiteral("/progetti/VIALE.cdb"));
    // Only the slots listed in dataSlots receive the database; every other slot is empty. This
    // gives exactly 2 filled slots for {0, 7}.
    EXPECT_EQ(std::count_if(
                  run.DataFiles.begin(), run.DataFiles.end(), [](const QString &s) { return !s.isEmpty(); }),
        2);
    // The definition asked for as mil_glob.gst resolves to the file actually on disk,
    // MIL_GLOB.GST.
    EXPECT_EQ(run.ReportFileName, folder.filePath(QStringLiteral("STAMPE/MIL_GLOB.GST")));
    EXPECT_EQ(run.PrintFileName, folder.filePath(QStringLiteral("ARCHIVI/VIAGBL.RTF")));
    // The Report gives no selection formula, so the run's formula is empty.
    EXPECT_EQ(run.SelectionFormula, QString());

    ASSERT_EQ(boxes.shown().size(), 1);
    // The folder appears in native separators, as the user sees it.
    EXPECT_EQ(boxes.shown().at(0).text,
        QStringLiteral("Il file è stato chiamato: VIAGBL.RTF ed è stato inserito nella directory ")
            + QDir::toNativeSeparators(folder.filePath(QStringLiteral("ARCHIVI"))));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Esportazione RTF"));
    EXPECT_EQ(boxes.shown().at(0).icon, MsgIcon::Information);
}

// A failed run makes `reportStep` return false, and no announcement follows. To a file, the
// failure is a critical box that names the export, adds the runner's reason and ends with a full
// stop. To the window, it is a single "Stampa non eseguita" message.
TEST_F(ReportCallTest, AFailedRunIsReportedAndNothingIsAnnounced)
{
    control.Destination = ReportDestination::File;
    runner.failNext(QStringLiteral("impossibile scrivere il file"));
    EXPECT_FALSE(ReportCall::reportStep(control, QStringLiteral("ON"), general()));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
        QStringLiteral("Il file VIAGBL.RTF non è stato creato: impossibile scrivere il file."));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("!!! Attenzione !!!"));
    EXPECT_EQ(boxes.shown().at(0).icon, MsgIcon::Critical);

    // The boxes are cleared so the second case checks only its own message.
    boxes.clear();
    control.Destination = ReportDestination::Window;
    runner.failNext(QStringLiteral("file di stampa non trovato"));
    EXPECT_FALSE(ReportCall::reportStep(control, QStringLiteral("OFF"), general()));
    EXPECT_EQ(
        boxes.messages(), QStringList { QStringLiteral("Stampa non eseguita: file di stampa non trovato.") });
}

// Only the exact text "ON" names an export. "OFF", an empty flag and lower-case "on" each leave
// the PrintFileName set earlier, and none of the three runs shows a box.
TEST_F(ReportCallTest, WithTheFlagOffNoFileIsNamedOrAnnounced)
{
    control.Destination = ReportDestination::Window;
    control.PrintFileName = QStringLiteral("/earlier/VIAGBL.RTF");
    for (const QString &flag : { QStringLiteral("OFF"), QString(), QStringLiteral("on") }) {
        ASSERT_TRUE(ReportCall::reportStep(control, flag, general()));
        EXPECT_EQ(runner.runs.last().PrintFileName, QStringLiteral("/earlier/VIAGBL.RTF"));
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Sort fields fill SortFields from index 0, and the unused places stay empty. A report without
// sort fields leaves the earlier ones on the control, so the second run still sees PALAZ first.
TEST_F(ReportCallTest, SortFieldsAreSetOnlyWhenGiven)
{
    ReportCall::Report report = general();
    report.sortFields
        = { QStringLiteral("+{MILLESIMI_TER.PALAZ}"), QStringLiteral("+{MILLESIMI_TER.SCALA}") };
    ReportCall::reportStep(control, QStringLiteral("OFF"), report);
    EXPECT_EQ(runner.runs.last().SortFields.at(0), QStringLiteral("+{MILLESIMI_TER.PALAZ}"));
    EXPECT_EQ(runner.runs.last().SortFields.at(1), QStringLiteral("+{MILLESIMI_TER.SCALA}"));
    EXPECT_EQ(runner.runs.last().SortFields.at(2), QString());
    ReportCall::reportStep(control, QStringLiteral("OFF"), general());
    EXPECT_EQ(runner.runs.last().SortFields.at(0), QStringLiteral("+{MILLESIMI_TER.PALAZ}"));
}

// Every path separator, every character reserved in Windows file names and every control
// character, such as the tab, becomes "_". Dots, spaces and accented letters stay. For example,
// "../../etc/passwd" becomes ".._.._etc_passwd".
TEST(ReportCallNames, SafeFileNamesKeepNoSeparatorOrReservedCharacter)
{
    const std::pair<const char *, const char *> cases[] = {
        { "SCALA B", "SCALA B" },
        { "1Nessuna03", "1Nessuna03" },
        { "../../etc/passwd", ".._.._etc_passwd" },
        { "a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i" },
        { "tab\there", "tab_here" },
        { "Perù", "Perù" },
    };
    for (const auto &[text, safe] : cases)
        EXPECT_EQ(ReportCall::safeFileName(QString::fromUtf8(text)), QString::fromUtf8(safe)) << text;
}

TEST(ReportCallNames, TheExportPrefixIsTheFirstThreeWholeCharactersOfTheProjectsName)
{
    const std::pair<const char *, const char *> cases[] = {
        { "VIALE", "VIA" },
        { "AB", "AB" },
        { "", "" },
        // Characters outside the basic plane are two code units each.
        { "\U0001D538\U0001D539\U0001D53B\U0001D53C", "\U0001D538\U0001D539\U0001D53B" },
        { "A\U0001D539CD", "A\U0001D539C" },
        // A letter with a combining accent is one character, and the file name is kept composed.
        { "e\u0301e\u0301e\u0301e", "\u00e9\u00e9\u00e9" },
        { "CAFFE\u0300", "CAF" },
        { "E\u0300VA", "\u00c8VA" },
        { "Perù", "Per" },
        { "a/b", "a_b" },
        // Archives named outside the program: what the name rule refuses becomes "_", and counts as
        // one character.
        { "A\u00A0BC", "A_B" },
        { "\u200BVIALE", "_VI" },
        { "\u202EVIALE", "_VI" },
        { "\u0301VIALE", "_VI" },
        { "V\u2065IALE", "V_I" },
    };
    for (const auto &[name, prefix] : cases)
        EXPECT_EQ(ReportCall::exportPrefix(QString::fromUtf8(name)), QString::fromUtf8(prefix)) << name;
}

// A name of the table every typed name follows, as an export's file name: the character the rule
// refuses is not in it, replaced by "_"; a name the rule accepts is kept composed.
TEST(ReportCallNames, ExportNamesTakeTheTypedNamesSafeForm)
{
    // Each case gives a typed name and, when the rule refuses one of its characters, that
    // character's code in hex after a two-character prefix. mid(2) drops the prefix and toUInt(…,
    // 16) reads the hex.
    for (const TypedNameCase &c : typedNameCases()) {
        SCOPED_TRACE(c.what);
        const QString safe = ReportCall::safeFileName(c.typed);
        // An empty refusedCode means the name is accepted, and its safe form is just the name in
        // NFC.
        if (c.refusedCode.isEmpty()) {
            EXPECT_EQ(safe, c.typed.normalized(QString::NormalizationForm_C));
            continue;
        }
        const char32_t refused = c.refusedCode.mid(2).toUInt(nullptr, 16);
        EXPECT_FALSE(safe.toUcs4().contains(refused)) << safe.toStdString();
        EXPECT_TRUE(safe.contains(u'_')) << safe.toStdString();
    }
}

// `messageLines` keeps the first `shown` lines and replaces the rest with one "... e <word>
// <count>" line. For example, three lines with shown 2 give a, b, "... e altri 1". When shown
// covers every line, no count line is added, and an empty list stays empty.
TEST(ReportCallNames, AMessageListNamesItsFirstLinesAndCountsTheRest)
{
    const QStringList three { "a", "b", "c" };
    const struct
    {
        const char *name;
        QStringList lines;
        int shown;
        QString others;
        QStringList expected;
    } cases[] = {
        { "none", {}, 2, QStringLiteral("altri"), {} },
        { "as many as shown", three, 3, QStringLiteral("altri"), three },
        { "one more than shown", three, 2, QStringLiteral("altri"), { "a", "b", "... e altri 1" } },
        { "the word for the rest as given", three, 1, QStringLiteral("altre"), { "a", "... e altre 2" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messageLines(c.lines, c.shown, c.others), c.expected);
    }
    // Files are counted as "altri" unless told otherwise.
    EXPECT_EQ(messageLines(three, 0), QStringList { "... e altri 3" });
}

// Clearing touches only DataFiles, so the selection formula and the print file name survive.
// Action 0 reports ok without running anything, while action 1 runs the report once, and the
// runner made in this test records that run.
TEST(ReportControlTest, ClearingEmptiesEverySlotAndOnlyTheSlots)
{
    ReportControl control;
    for (QString &slot : control.DataFiles)
        slot = QStringLiteral("x");
    control.SelectionFormula = QStringLiteral("{T.F}=1");
    control.PrintFileName = QStringLiteral("f");
    control.clearDataFiles();
    for (const QString &slot : control.DataFiles)
        EXPECT_TRUE(slot.isEmpty());
    EXPECT_EQ(control.SelectionFormula, QStringLiteral("{T.F}=1"));
    EXPECT_EQ(control.PrintFileName, QStringLiteral("f"));

    RecordingReportRunner runner;
    EXPECT_TRUE(control.setAction(0).ok);
    EXPECT_TRUE(runner.runs.isEmpty());
    control.setAction(1);
    EXPECT_EQ(runner.runs.size(), 1);
}

// Each entry pushed to runner.results is handed back by the next run. Here the export went to
// VIAGBL_2.RTF because VIAGBL.RTF was passed over. That is told with announce on or off, in one
// box: the reason, a blank line, then the name taken.
TEST_F(ReportCallTest, AnExportNamedApartIsAlwaysTold)
{
    control.Destination = ReportDestination::File;
    const QString archives = QDir::toNativeSeparators(folder.filePath(QStringLiteral("ARCHIVI")));
    ReportResult apart;
    apart.exportFile = folder.filePath(QStringLiteral("ARCHIVI/VIAGBL_2.RTF"));
    apart.exportPassedOver = folder.filePath(QStringLiteral("ARCHIVI/VIAGBL.RTF"));
    apart.exportOtherOwner = QStringLiteral("/altro/VIALE.cdb");
    const QString told
        = QStringLiteral("Il file VIAGBL.RTF è l'esportazione di un altro progetto (%1) e non è "
                         "stato sostituito: questa esportazione ha un nome a parte.")
              .arg(QDir::toNativeSeparators(QStringLiteral("/altro/VIALE.cdb")));
    const QString named
        = QStringLiteral("Il file è stato chiamato: VIAGBL_2.RTF ed è stato inserito nella directory ")
        + archives;

    for (const bool announce : { true, false }) {
        boxes.clear();
        ReportCall::Report report = general();
        report.announce = announce;
        runner.results.push_back(apart);
        ASSERT_TRUE(ReportCall::reportStep(control, QStringLiteral("ON"), report));
        EXPECT_EQ(boxes.messages(), QStringList { told + QStringLiteral("\n\n") + named }) << announce;
    }

    // Named apart beside a file of the user's, which records no project: told as well.
    ReportResult besideUsers = apart;
    besideUsers.exportOtherOwner.clear();
    for (const bool announce : { true, false }) {
        boxes.clear();
        ReportCall::Report report = general();
        report.announce = announce;
        runner.results.push_back(besideUsers);
        ASSERT_TRUE(ReportCall::reportStep(control, QStringLiteral("ON"), report));
        EXPECT_EQ(boxes.messages(),
            QStringList {
                QStringLiteral("Il file VIAGBL.RTF non è un'esportazione di questo progetto e non è "
                               "stato sostituito: questa esportazione ha un nome a parte.\n\n")
                + named })
            << announce;
    }

    // Written under its own name, an export that does not ask to be announced is not.
    boxes.clear();
    // Written under its own name, an export with announce off shows nothing.
    ReportCall::Report quiet = general();
    quiet.announce = false;
    ReportResult own;
    own.exportFile = folder.filePath(QStringLiteral("ARCHIVI/VIAGBL.RTF"));
    runner.results.push_back(own);
    ASSERT_TRUE(ReportCall::reportStep(control, QStringLiteral("ON"), quiet));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The end of a command's batch settles its message: a file that found its name taken meanwhile says
// what it passed over and the name it took; files that could not take their names are not told as
// written.
TEST_F(ReportCallTest, TheSummarySaysWhatTheBatchLeftOnTheDisk)
{
    // `add` names the files the batch meant to write, and `settle` reads back what the result
    // placed. Here VIAGBL.RTF ended up at VIAGBL_2.RTF past the existing VIAGBL.RTF, while
    // VIAPAL1.RTF took its own name. The text therefore tells the name passed over, then lists
    // both written files and their count of 2.
    const QString archives = folder.filePath(QStringLiteral("ARCHIVI"));
    const QString shown = QDir::toNativeSeparators(archives);
    ExportSummary moved;
    moved.add(QStringLiteral("VIAGBL.RTF"));
    moved.add(QStringLiteral("VIAPAL1.RTF"));
    ReportResult finished;
    finished.placed = {
        { archives + QStringLiteral("/VIAGBL.RTF"), archives + QStringLiteral("/VIAGBL_2.RTF"),
            archives + QStringLiteral("/VIAGBL.RTF"), QString() },
        { archives + QStringLiteral("/VIAPAL1.RTF"), archives + QStringLiteral("/VIAPAL1.RTF"), QString(),
            QString() },
    };
    moved.settle(finished);
    EXPECT_EQ(moved.text(),
        QStringLiteral(
            "Il file VIAGBL.RTF non è un'esportazione di questo progetto e non è stato sostituito: "
            "questa esportazione si chiama VIAGBL_2.RTF.\n\nSono stati scritti 2 file nella "
            "directory %1:\n- VIAGBL_2.RTF\n- VIAPAL1.RTF")
            .arg(shown));

    // When the result is a failure, the summary says that none of the batch was written and that
    // the files already in ARCHIVI are as they were. `tell()` shows it as one critical box.
    ExportSummary notPlaced;
    notPlaced.add(QStringLiteral("VIAGBL.RTF"));
    notPlaced.settle(
        ReportResult::failure(QStringLiteral("impossibile scrivere il file X: errore di lettura o "
                                             "scrittura sul disco")));
    EXPECT_EQ(notPlaced.text(),
        QStringLiteral(
            "I file di questa stampa non sono stati scritti: impossibile scrivere il file X: errore "
            "di lettura o scrittura sul disco.\nI file che c'erano nella directory %1 sono rimasti "
            "come erano.")
            .arg(shown));
    notPlaced.tell();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).icon, MsgIcon::Critical);
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("!!! Attenzione !!!"));
}

// The files of a command that could not be written: those that failed for one reason are named
// together, by the reason without the file's own name, and a long run of them is counted.
TEST_F(ReportCallTest, TheFilesNotWrittenAreNamedTogetherByTheirReason)
{
    // Any failure in a batch of several files opens with the all-or-nothing sentence, even when
    // other files, such as A.RTF here, were added as written.
    const QString shown = QDir::toNativeSeparators(folder.filePath(QStringLiteral("ARCHIVI")));
    const QString noneWritten = QStringLiteral(
        "Nessun file di questa stampa è stato scritto o cambiato: i file si scrivono tutti o nessuno, e "
        "quelli che c'erano nella directory %1 sono rimasti come erano.\n")
                                    .arg(shown);
    // Failures that share a short reason are named together, "B.RTF e D.RTF: disco pieno". A
    // failure given no short reason, such as C.RTF, is named with its full reason.
    ExportSummary mixed;
    mixed.add(QStringLiteral("A.RTF"));
    mixed.addFailure(QStringLiteral("B.RTF"),
        QStringLiteral("impossibile scrivere il file /x/B.RTF: disco pieno"), QStringLiteral("disco pieno"));
    mixed.addFailure(QStringLiteral("C.RTF"), QStringLiteral("file di stampa non trovato: /x/C.GST"));
    mixed.addFailure(QStringLiteral("D.RTF"),
        QStringLiteral("impossibile scrivere il file /x/D.RTF: disco pieno"), QStringLiteral("disco pieno"));
    EXPECT_EQ(mixed.text(),
        noneWritten
            + QStringLiteral(
                "Non è stato possibile scrivere questi file:\n- B.RTF e D.RTF: disco pieno.\n- C.RTF: "
                "file di stampa non trovato: /x/C.GST."));

    // Twelve are named all; from the thirteenth on, the rest are counted.
    const QString firstEleven = QStringLiteral(
        "F1.RTF, F2.RTF, F3.RTF, F4.RTF, F5.RTF, F6.RTF, F7.RTF, F8.RTF, F9.RTF, F10.RTF, F11.RTF");
    // For example, 12 names are listed with " e " before the last; 13 list the first 12 and then
    // count the one left as "altri 1".
    const struct
    {
        int files;
        QString named;
    } runs[] = {
        { 12, firstEleven + QStringLiteral(" e F12.RTF") },
        { 13, firstEleven + QStringLiteral(", F12.RTF e altri 1") },
        { 14, firstEleven + QStringLiteral(", F12.RTF e altri 2") },
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.files);
        ExportSummary many;
        for (int i = 1; i <= run.files; ++i)
            many.addFailure(QStringLiteral("F%1.RTF").arg(i), QStringLiteral("disco pieno"));
        EXPECT_EQ(many.text(),
            noneWritten
                + QStringLiteral("Non è stato possibile scrivere i file %1: disco pieno.").arg(run.named));
    }

    // A command of one file says that file alone, in its run's words.
    ExportSummary one;
    // A batch of one file uses the wording of a single failed run, with the full reason rather
    // than the short one.
    one.addFailure(QStringLiteral("B.RTF"),
        QStringLiteral("impossibile scrivere il file /x/B.RTF: disco pieno"), QStringLiteral("disco pieno"));
    EXPECT_EQ(one.text(),
        QStringLiteral("Il file B.RTF non è stato creato: impossibile scrivere il file /x/B.RTF: "
                       "disco pieno."));
}
