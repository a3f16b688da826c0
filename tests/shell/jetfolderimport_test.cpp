#include "shell/project/jetfolderimport.h"

#include "commandrunner.h"
#include "jetsamples.h"
#include "platform/archivefile.h"
#include "platform/db.h"
#include "platform/recordset.h"
#include "platform/ui/formregistry.h"
#include "shell/commands/commandtable.h"
#include "shell/forms/jetfolderimportwindow.h"
#include "shell/project/jetimport.h"
#include "support/fixtures.h"
#include "support/modaluser.h"
#include "support/scripteddialogs.h"
#include "support/userfiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

namespace zav::test {
namespace {

using shell::jetfolder::FileRole;
using shell::jetfolder::FileState;
using shell::jetfolder::FolderImport;
using shell::jetfolder::Outcome;

/** The samples of the Windows version's archives kept with the tests. */
bool isZavArchive(const QString &path)
{
    return platform::ArchiveFile::inspect(path).kind() == platform::ArchiveFile::Kind::Database;
}

class JetFolderTest : public ::testing::Test
{
protected:
    /** Copies a sample into the folder copied from Windows, under a path of that folder. */
    QString put(const QString &sampleName, const QString &path)
    {
        const QString target = source.filePath(path);
        QDir().mkpath(QFileInfo(target).path());
        EXPECT_TRUE(QFile::copy(jetSample(sampleName), target)) << path.toStdString();
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    QString write(const QString &path, const QByteArray &bytes)
    {
        const QString target = source.filePath(path);
        QDir().mkpath(QFileInfo(target).path());
        QFile file(target);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return target;
    }

    /** The outcome of each file, by its name under the folder. */
    static std::map<QString, Outcome> outcomes(const FolderImport &import)
    {
        std::map<QString, Outcome> found;
        for (const auto &result : import.results())
            found[QDir(import.folder()).relativeFilePath(result.file.path)] = result.outcome;
        return found;
    }

    static QString noteOf(const FolderImport &import, const QString &name)
    {
        for (const auto &result : import.results()) {
            if (QDir(import.folder()).relativeFilePath(result.file.path) == name)
                return result.note;
        }
        return QStringLiteral("(not listed)");
    }

    static void runAll(FolderImport &import)
    {
        while (import.runNext()) { }
        import.stop();
    }

    QString archives(const QString &name) const
    {
        return QDir(folder.file(QStringLiteral("ARCHIVI"))).filePath(name);
    }

    TempProgramFolder folder;
    platform::ScriptedDialogs boxes;
    QTemporaryDir sourceDir;
    QDir source { sourceDir.path() };
};

// What the scan takes each file for: names in any case, a project's terrace archive and report
// with it, hidden folders and kept originals left out, a terrace archive without its project and
// a .CDB that is no database and another Access database named as the user data refused with the
// reason.
TEST_F(JetFolderTest, TheScanTellsWhatEachFileIs)
{
    put(QStringLiteral("VIA ROMA.CDB"), QStringLiteral("VIA ROMA.CDB"));
    put(QStringLiteral("VIA ROMA.TER"), QStringLiteral("via roma.ter"));
    write(QStringLiteral("Via Roma.rtf"), "{\\rtf1 relazione}");
    put(QStringLiteral("VIA ROMA.TSP"), QStringLiteral("ARCHIVI/via roma.tsp"));
    put(QStringLiteral("VIA ROMA.TER"), QStringLiteral("ARCHIVI/SOLE.TER"));
    write(QStringLiteral("ARCHIVI/TESTO.CDB"), "non sono un archivio");
    put(QStringLiteral("VIA ROMA.TSP"), QStringLiteral("ARCHIVI/UTENTE.MDB"));
    put(QStringLiteral("VIA ROMA.CDB"), QStringLiteral(".nascosta/X.CDB"));
    put(QStringLiteral("VIA ROMA.CDB"), QStringLiteral("Originali Windows/Y.CDB"));
    write(QStringLiteral("leggimi.txt"), "altro");
    QFile::copy(folder.file(QStringLiteral("ARCH_MIL.CLO")), source.filePath(QStringLiteral("GIA.CDB")));

    const QList<shell::jetfolder::FolderFile> files = shell::jetfolder::scanFolder(source.path());
    struct Expected
    {
        QString name;
        FileRole role;
        FileState state;
        QString project;
    };
    const QList<Expected> expected = {
        { "GIA.CDB", FileRole::Project, FileState::Zav, "" },
        { "VIA ROMA.CDB", FileRole::Project, FileState::Jet, "" },
        { "via roma.ter", FileRole::Terraces, FileState::Jet, "VIA ROMA.CDB" },
        { "Via Roma.rtf", FileRole::Report, FileState::Other, "VIA ROMA.CDB" },
        { "ARCHIVI/TESTO.CDB", FileRole::Project, FileState::Refused, "" },
        { "ARCHIVI/SOLE.TER", FileRole::Terraces, FileState::Refused, "" },
        { "ARCHIVI/UTENTE.MDB", FileRole::UserData, FileState::Refused, "" },
        { "ARCHIVI/via roma.tsp", FileRole::Expenses, FileState::Jet, "" },
    };
    ASSERT_EQ(files.size(), expected.size());
    for (int i = 0; i < files.size(); ++i) {
        const QString name = source.relativeFilePath(files[i].path);
        EXPECT_EQ(name, expected[i].name) << i;
        EXPECT_EQ(files[i].role, expected[i].role) << name.toStdString();
        EXPECT_EQ(files[i].state, expected[i].state) << name.toStdString();
        const QString project
            = files[i].project < 0 ? QString() : source.relativeFilePath(files[files[i].project].path);
        EXPECT_EQ(project, expected[i].project) << name.toStdString();
    }
    EXPECT_TRUE(files[4].problem.contains(QStringLiteral("TESTO.CDB"))) << files[4].problem.toStdString();
    EXPECT_TRUE(files[5].problem.contains(QStringLiteral("SOLE.CDB"))) << files[5].problem.toStdString();
    EXPECT_TRUE(files[6].problem.contains(QStringLiteral("DATI"))) << files[6].problem.toStdString();
}

// A folder as copied from Windows: each project converted where it lies with its terrace archive,
// the expense archive into the program's ARCHIVI; every original kept byte for byte.
TEST_F(JetFolderTest, ConvertsEveryArchiveAndKeepsTheOriginals)
{
    const QString project = put(QStringLiteral("VIA ROMA.CDB"), QStringLiteral("VIA ROMA.CDB"));
    const QString terraces = put(QStringLiteral("VIA ROMA.TER"), QStringLiteral("VIA ROMA.TER"));
    const QString report = write(QStringLiteral("VIA ROMA.RTF"), "{\\rtf1 relazione}");
    const QString expenses = put(QStringLiteral("VIA ROMA.TSP"), QStringLiteral("ARCHIVI/via roma.tsp"));
    write(QStringLiteral("ROTTO.CDB"), "non sono un archivio");
    // A project whose terrace archive cannot be read is not converted without it.
    const QString withoutTerraces = put(QStringLiteral("VIA ROMA.CDB"), QStringLiteral("ALTRO.CDB"));
    write(QStringLiteral("ALTRO.TER"), "non sono un archivio");
    // A second expense archive bound for the same name is not converted over the first.
    put(QStringLiteral("VIA ROMA.TSP"), QStringLiteral("copia/VIA ROMA.TSP"));

    FolderImport import(source.path());
    EXPECT_TRUE(import.replacements().isEmpty());
    EXPECT_EQ(import.stepCount(), 2);
    runAll(import);

    const std::map<QString, Outcome> expected = {
        { "ALTRO.CDB", Outcome::Refused },
        { "ALTRO.TER", Outcome::Refused },
        { "VIA ROMA.CDB", Outcome::Converted },
        { "VIA ROMA.TER", Outcome::Converted },
        { "VIA ROMA.RTF", Outcome::AlreadyInZav },
        { "ROTTO.CDB", Outcome::Refused },
        { "ARCHIVI/via roma.tsp", Outcome::Converted },
        { "copia/VIA ROMA.TSP", Outcome::Refused },
    };
    EXPECT_EQ(outcomes(import), expected);
    EXPECT_EQ(bytesOf(withoutTerraces), bytesOf(jetSample(QStringLiteral("VIA ROMA.CDB"))));
    EXPECT_TRUE(noteOf(import, QStringLiteral("ALTRO.CDB")).contains(QStringLiteral("ALTRO.TER")));
    EXPECT_TRUE(
        noteOf(import, QStringLiteral("copia/VIA ROMA.TSP")).contains(QStringLiteral("via roma.tsp")));

    // The project where it was, now of this program; the originals kept beside it as they were.
    EXPECT_TRUE(isZavArchive(project));
    EXPECT_TRUE(isZavArchive(terraces));
    EXPECT_EQ(bytesOf(report), QByteArray("{\\rtf1 relazione}"));
    const QString kept = source.filePath(QStringLiteral("Originali Windows/"));
    EXPECT_EQ(bytesOf(kept + shell::jetimport::originalName(QStringLiteral("VIA ROMA.CDB"))),
        bytesOf(jetSample(QStringLiteral("VIA ROMA.CDB"))));
    EXPECT_EQ(bytesOf(kept + shell::jetimport::originalName(QStringLiteral("VIA ROMA.TER"))),
        bytesOf(jetSample(QStringLiteral("VIA ROMA.TER"))));
    EXPECT_TRUE(noteOf(import, QStringLiteral("VIA ROMA.CDB")).contains(QStringLiteral("Originali Windows")));
    EXPECT_TRUE(noteOf(import, QStringLiteral("ROTTO.CDB")).contains(QStringLiteral("ROTTO.CDB")));

    // The expense archive under the name the expense form looks for; the file of the folder untouched.
    const QString converted = archives(QStringLiteral("VIA ROMA.TSP"));
    EXPECT_TRUE(isZavArchive(converted));
    EXPECT_EQ(bytesOf(expenses), bytesOf(jetSample(QStringLiteral("VIA ROMA.TSP"))));
    EXPECT_EQ(bytesOf(archives(QStringLiteral("Originali Windows/"))
                  + shell::jetimport::originalName(QStringLiteral("VIA ROMA.TSP"))),
        bytesOf(jetSample(QStringLiteral("VIA ROMA.TSP"))));
    {
        // The kept original is a copy of its own: the user's file written over in place later
        // leaves it as it was.
        QFile changed(expenses);
        ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
        ASSERT_EQ(changed.write("cambiato"), 8);
    }
    EXPECT_EQ(bytesOf(archives(QStringLiteral("Originali Windows/"))
                  + shell::jetimport::originalName(QStringLiteral("VIA ROMA.TSP"))),
        bytesOf(jetSample(QStringLiteral("VIA ROMA.TSP"))));
    EXPECT_TRUE(
        noteOf(import, QStringLiteral("ARCHIVI/via roma.tsp")).contains(QDir::toNativeSeparators(converted)));
    {
        platform::Database db = platform::Database::open(converted);
        EXPECT_FALSE(db.table(QStringLiteral("TAB_GENERALE")).isEmpty());
    }
    // No work folder is left behind.
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("ARCHIVI")))
                    .entryList({ QStringLiteral(".zav-*") }, QDir::AllEntries | QDir::Hidden)
                    .isEmpty());
}

// Run again over the same folder, with a project added: only that one is converted, nothing else
// is written, and nothing is asked.
TEST_F(JetFolderTest, ASecondRunConvertsOnlyWhatIsNew)
{
    put(QStringLiteral("VIA ROMA.CDB"), QStringLiteral("VIA ROMA.CDB"));
    put(QStringLiteral("VIA ROMA.TSP"), QStringLiteral("VIA ROMA.TSP"));
    {
        FolderImport first(source.path());
        runAll(first);
    }
    const QMap<QString, QByteArray> before = folderContents(source.path());
    const QMap<QString, QByteArray> programBefore = folderContents(folder.file(QStringLiteral("ARCHIVI")));
    const QString added = put(QStringLiteral("VECCHIO.CDB"), QStringLiteral("NUOVO.CDB"));
    // The terrace archive of a project already converted, copied later: brought over alone.
    const QString terraces = put(QStringLiteral("VIA ROMA.TER"), QStringLiteral("VIA ROMA.TER"));

    FolderImport again(source.path());
    EXPECT_TRUE(again.replacements().isEmpty());
    EXPECT_EQ(again.stepCount(), 2);
    runAll(again);
    const std::map<QString, Outcome> expected = {
        { "NUOVO.CDB", Outcome::Converted },
        { "VIA ROMA.CDB", Outcome::AlreadyInZav },
        { "VIA ROMA.TER", Outcome::Converted },
        { "VIA ROMA.TSP", Outcome::AlreadyInZav },
    };
    EXPECT_EQ(outcomes(again), expected);
    EXPECT_TRUE(isZavArchive(added));
    EXPECT_TRUE(isZavArchive(terraces));
    QMap<QString, QByteArray> after = folderContents(source.path());
    for (const QString &name : { QStringLiteral("NUOVO.CDB"), QStringLiteral("VIA ROMA.TER") }) {
        after.remove(name);
        after.remove(QStringLiteral("Originali Windows/") + shell::jetimport::originalName(name));
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(folderContents(folder.file(QStringLiteral("ARCHIVI"))), programBefore);
}

// An archive of this program where a conversion would go is replaced only when the user says so;
// left, it stays byte for byte and the list says why.
TEST_F(JetFolderTest, AnArchiveOfZavIsReplacedOnlyWhenAsked)
{
    for (const bool replace : { false, true }) {
        SCOPED_TRACE(replace ? "replaced" : "left");
        QDir(folder.file(QStringLiteral("ARCHIVI"))).removeRecursively();
        QDir().mkpath(folder.file(QStringLiteral("ARCHIVI")));
        const QString ours = archives(QStringLiteral("VIA ROMA.TSP"));
        ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("rip_spese2.mdb")), ours));
        QFile::setPermissions(ours, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray oursBefore = bytesOf(ours);
        put(QStringLiteral("VIA ROMA.TSP"), QStringLiteral("VIA ROMA.TSP"));

        FolderImport import(source.path());
        ASSERT_EQ(import.replacements().size(), 1);
        EXPECT_EQ(import.replacements().first().target, ours);
        import.setReplace(replace);
        runAll(import);

        const Outcome outcome = outcomes(import)[QStringLiteral("VIA ROMA.TSP")];
        if (replace) {
            EXPECT_EQ(outcome, Outcome::Converted);
            EXPECT_NE(bytesOf(ours), oursBefore);
            platform::Database db = platform::Database::open(ours);
            EXPECT_FALSE(db.table(QStringLiteral("TAB_GENERALE")).isEmpty());
        } else {
            EXPECT_EQ(outcome, Outcome::Refused);
            EXPECT_EQ(bytesOf(ours), oursBefore);
            EXPECT_TRUE(noteOf(import, QStringLiteral("VIA ROMA.TSP")).contains(QStringLiteral("lasciato")));
        }
        QFile::remove(source.filePath(QStringLiteral("VIA ROMA.TSP")));
    }
}

// The user data and the start-up password of an old program folder replace the program's own only
// after the question, and arrive as they were: accented letters, the password switched on. Run
// again, they are known as converted and nothing is asked.
TEST_F(JetFolderTest, UserDataAndPasswordComeOverAfterAsking)
{
    put(QStringLiteral("UTENTE.MDB"), QStringLiteral("utente.mdb"));
    put(QStringLiteral("vga.drv"), QStringLiteral("VGA.DRV"));
    const QString userData = folder.file(QStringLiteral("UTENTE.MDB"));
    const QString settings = folder.file(QStringLiteral("vga.drv"));

    FolderImport import(source.path());
    QStringList targets;
    for (const auto &replacement : import.replacements())
        targets << replacement.target;
    targets.sort();
    EXPECT_EQ(targets, (QStringList { userData, settings }));
    import.setReplace(true);
    runAll(import);
    const std::map<QString, Outcome> expected = {
        { "utente.mdb", Outcome::Converted },
        { "VGA.DRV", Outcome::Converted },
    };
    EXPECT_EQ(outcomes(import), expected);
    {
        platform::Database db = platform::Database::open(userData);
        const platform::Recordset rs = db.table(QStringLiteral("DATI"));
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.value(0, 0).toString(), QStringLiteral("Studio Tecnico Geom. Bertè"));
        EXPECT_EQ(rs.value(0, 1).toString(), QStringLiteral("Via dell'Orto 3"));
        EXPECT_EQ(rs.value(0, 3).toString(), QStringLiteral("Forlì"));
    }
    {
        platform::Database db = platform::Database::open(settings);
        const platform::Recordset rs = db.table(QStringLiteral("GEPA"));
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.value(0, 0).toString(), QStringLiteral("càsa"));
        EXPECT_EQ(rs.value(0, rs.fieldIndex(QStringLiteral("ATTIVA"))).toInt(), 1);
    }

    FolderImport again(source.path());
    EXPECT_TRUE(again.replacements().isEmpty());
    EXPECT_EQ(again.stepCount(), 0);
    const std::map<QString, Outcome> known = {
        { "utente.mdb", Outcome::AlreadyInZav },
        { "VGA.DRV", Outcome::AlreadyInZav },
    };
    EXPECT_EQ(outcomes(again), known);
}

// The program folder itself chosen, with files of the Windows version copied over the program's
// own: each is converted where it lies, without a question, its original kept as it was.
TEST_F(JetFolderTest, FilesOfTheProgramFolderAreConvertedWhereTheyLie)
{
    const QString userData = folder.file(QStringLiteral("UTENTE.MDB"));
    const QString expenses = archives(QStringLiteral("VIA ROMA.TSP"));
    QDir().mkpath(QFileInfo(expenses).path());
    for (const auto &[name, path] : { std::pair { QStringLiteral("UTENTE.MDB"), userData },
             std::pair { QStringLiteral("VIA ROMA.TSP"), expenses } }) {
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(jetSample(name), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    FolderImport import(folder.path());
    EXPECT_TRUE(import.replacements().isEmpty());
    runAll(import);
    EXPECT_EQ(outcomes(import)[QStringLiteral("UTENTE.MDB")], Outcome::Converted);
    EXPECT_EQ(outcomes(import)[QStringLiteral("ARCHIVI/VIA ROMA.TSP")], Outcome::Converted);
    EXPECT_EQ(outcomes(import)[QStringLiteral("vga.drv")], Outcome::AlreadyInZav);
    EXPECT_TRUE(isZavArchive(userData));
    EXPECT_TRUE(isZavArchive(expenses));
    EXPECT_EQ(bytesOf(folder.file(QStringLiteral("Originali Windows/UTENTE.MDB.mdb"))),
        bytesOf(jetSample(QStringLiteral("UTENTE.MDB"))));
    EXPECT_EQ(bytesOf(archives(QStringLiteral("Originali Windows/VIA ROMA.TSP.mdb"))),
        bytesOf(jetSample(QStringLiteral("VIA ROMA.TSP"))));
}

// A stop keeps each step finished whole, and leaves nothing of the step at work or of those after
// it: their files stay as they were and the list says they were not converted.
TEST_F(JetFolderTest, AStopKeepsWhatWasFinished)
{
    const QString first = put(QStringLiteral("VIA ROMA.CDB"), QStringLiteral("A.CDB"));
    const QString second = put(QStringLiteral("VIA ROMA.CDB"), QStringLiteral("B.CDB"));
    const QString third = put(QStringLiteral("VECCHIO.CDB"), QStringLiteral("C.CDB"));

    FolderImport import(source.path());
    ASSERT_EQ(import.stepCount(), 3);
    ASSERT_TRUE(import.runNext());
    // Stopped while the second converts: asked once the conversion has begun.
    int asked = 0;
    ASSERT_TRUE(import.runNext([&asked](const shell::jetimport::Progress &) { return ++asked < 2; }));
    EXPECT_GT(asked, 1);
    import.stop();

    EXPECT_TRUE(isZavArchive(first));
    EXPECT_EQ(bytesOf(second), bytesOf(jetSample(QStringLiteral("VIA ROMA.CDB"))));
    EXPECT_EQ(bytesOf(third), bytesOf(jetSample(QStringLiteral("VECCHIO.CDB"))));
    const std::map<QString, Outcome> expected = {
        { "A.CDB", Outcome::Converted },
        { "B.CDB", Outcome::Refused },
        { "C.CDB", Outcome::Refused },
    };
    EXPECT_EQ(outcomes(import), expected);
    EXPECT_TRUE(noteOf(import, QStringLiteral("B.CDB")).contains(QStringLiteral("interrotta")));
    EXPECT_TRUE(noteOf(import, QStringLiteral("C.CDB")).contains(QStringLiteral("interrotta")));
    EXPECT_EQ(QDir(source.filePath(QStringLiteral("Originali Windows"))).entryList(QDir::Files),
        QStringList { shell::jetimport::originalName(QStringLiteral("A.CDB")) });
    EXPECT_TRUE(source.entryList({ QStringLiteral(".zav-*") }, QDir::AllEntries | QDir::Hidden).isEmpty());
}

/** The window of the command, shown modal: `drive` works it, then it is left to close. */
class JetFolderWindowTest : public JetFolderTest
{
protected:
    /** Runs the command with the folder chosen and the answer given to a question, if one is asked;
     * `drive` gets the window, when one is shown. */
    bool runCommand(const std::function<void(shell::JetFolderImportWindow &)> &drive,
        std::optional<platform::MsgResult> answer = std::nullopt)
    {
        bool shown = false;
        const platform::ModalDriverScope driver([&](QWidget *form) {
            auto *window = qobject_cast<shell::JetFolderImportWindow *>(form);
            ASSERT_NE(window, nullptr);
            shown = true;
            drive(*window);
        });
        boxes.answerText(source.path());
        if (answer)
            boxes.answer(*answer);
        shell::JetFolderImportWindow::importa();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown;
    }
};

TEST_F(JetFolderWindowTest, TheCommandRunsTheImportAndListsEveryFile)
{
    ASSERT_NE(shell::CommandTable::find(QStringLiteral("importa_windows")), nullptr);
    put(QStringLiteral("VIA ROMA.CDB"), QStringLiteral("VIA ROMA.CDB"));
    write(QStringLiteral("ROTTO.CDB"), "non sono un archivio");

    QPointer<shell::JetFolderImportWindow> left;
    EXPECT_TRUE(runCommand([&](shell::JetFolderImportWindow &window) {
        left = &window;
        window.start();
        EXPECT_TRUE(window.isFinished());
        ASSERT_EQ(window.list->topLevelItemCount(), 2);
        EXPECT_EQ(window.list->topLevelItem(0)->text(0), QStringLiteral("ROTTO.CDB"));
        EXPECT_EQ(window.list->topLevelItem(0)->text(1), QStringLiteral("Non convertito"));
        EXPECT_FALSE(window.list->topLevelItem(0)->text(2).isEmpty());
        EXPECT_EQ(window.list->topLevelItem(1)->text(0), QStringLiteral("VIA ROMA.CDB"));
        EXPECT_EQ(window.list->topLevelItem(1)->text(1), QStringLiteral("Convertito"));
        EXPECT_EQ(window.bar->value(), window.bar->maximum());
        EXPECT_FALSE(window.stopButton->isEnabled());
        EXPECT_TRUE(window.closeButton->isEnabled());
        // The list takes the keys and cannot be edited; Esc closes the window.
        EXPECT_EQ(window.focusWidget(), window.list);
        EXPECT_EQ(window.list->editTriggers(), QAbstractItemView::NoEditTriggers);
        QTest::keyClick(window.list, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    }));
    EXPECT_TRUE(left.isNull());
    EXPECT_TRUE(isZavArchive(source.filePath(QStringLiteral("VIA ROMA.CDB"))));
    EXPECT_TRUE(boxes.messages().isEmpty());
}

// Shown for real, the window starts the work by itself once on screen, and when it is done Esc on
// its list closes it and the command returns.
TEST_F(JetFolderWindowTest, OnScreenTheWorkStartsByItselfAndEscCloses)
{
    const QString project = put(QStringLiteral("VIA ROMA.CDB"), QStringLiteral("VIA ROMA.CDB"));
    ModalUser user;
    user.then(
        [](QWidget *active) {
            const auto *window = qobject_cast<shell::JetFolderImportWindow *>(active);
            return window && window->isFinished() && QApplication::focusWidget() == window->list;
        },
        [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    // A window that never finishes must not hold the test for ever.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &giveUp, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->hide();
    });
    giveUp.start(60000);
    boxes.answerText(source.path());
    shell::JetFolderImportWindow::importa();
    EXPECT_TRUE(user.done());
    EXPECT_TRUE(isZavArchive(project));
}

// "Interrompi" and Esc while the run works stop it: what was not finished is listed, not written,
// and the window stays up until closed.
TEST_F(JetFolderWindowTest, InterrompiAndEscStopTheRun)
{
    const QString project = put(QStringLiteral("VIA ROMA.CDB"), QStringLiteral("VIA ROMA.CDB"));
    for (const bool byEsc : { false, true }) {
        SCOPED_TRACE(byEsc ? "Esc" : "Interrompi");
        EXPECT_TRUE(runCommand([&](shell::JetFolderImportWindow &window) {
            QTimer::singleShot(0, &window, [&window, byEsc] {
                if (byEsc)
                    QTest::keyClick(&window, Qt::Key_Escape);
                else
                    window.stopButton->click();
            });
            window.start();
            EXPECT_TRUE(window.isFinished());
            EXPECT_TRUE(window.isVisible());
            ASSERT_EQ(window.list->topLevelItemCount(), 1);
            EXPECT_EQ(window.list->topLevelItem(0)->text(1), QStringLiteral("Non convertito"));
            EXPECT_TRUE(window.list->topLevelItem(0)->text(2).contains(QStringLiteral("interrotta")));
            window.closeButton->click();
        }));
        EXPECT_EQ(bytesOf(project), bytesOf(jetSample(QStringLiteral("VIA ROMA.CDB"))));
    }
}

// No window when there is nothing to do: the folder chooser cancelled, a folder without archives of
// the Windows version (said), or "Annulla" to the question before an archive of Zav is replaced.
TEST_F(JetFolderWindowTest, NothingIsDoneWithoutAFolderOrAfterAnnulla)
{
    bool shown = false;
    {
        const platform::ModalDriverScope driver([&](QWidget *) { shown = true; });
        boxes.answerText(QString());
        shell::JetFolderImportWindow::importa();
    }
    EXPECT_FALSE(shown);
    EXPECT_TRUE(boxes.messages().isEmpty());

    write(QStringLiteral("leggimi.txt"), "altro");
    EXPECT_FALSE(runCommand([](shell::JetFolderImportWindow &) {}));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.messages().first().contains(QDir::toNativeSeparators(source.path())));
    boxes.clear();

    const QString ours = archives(QStringLiteral("VIA ROMA.TSP"));
    QDir().mkpath(QFileInfo(ours).path());
    ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("rip_spese2.mdb")), ours));
    const QString project = put(QStringLiteral("VIA ROMA.CDB"), QStringLiteral("VIA ROMA.CDB"));
    put(QStringLiteral("VIA ROMA.TSP"), QStringLiteral("VIA ROMA.TSP"));
    const QMap<QString, QByteArray> before = folderContents(source.path());
    const QByteArray oursBefore = bytesOf(ours);
    EXPECT_FALSE(runCommand([](shell::JetFolderImportWindow &) {}, platform::MsgResult::Cancel));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.messages().first().contains(QDir::toNativeSeparators(ours)));
    EXPECT_EQ(boxes.shown().last().defaultButton, platform::MsgDefault::Second);
    EXPECT_EQ(folderContents(source.path()), before);
    EXPECT_EQ(bytesOf(ours), oursBefore);
    EXPECT_EQ(bytesOf(project), bytesOf(jetSample(QStringLiteral("VIA ROMA.CDB"))));
}

} // namespace
} // namespace zav::test
