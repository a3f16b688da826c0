// The names a command's exports take when another program works on them at the same moment, and
// when two exports of one command ask for one name; what is said when the names are taken but the
// disk does not keep them, or cannot give them; what a stopped export leaves for the next.

#include "platform/db.h"
#include "platform/ownedfiles.h"
#include "platform/programfolder.h"
#include "platform/report/exportfiles.h"
#include "platform/report/reportcall.h"
#include "platform/report/reportengine.h"
#include "support/killedchild.h"
#include "support/mounteddisks.h"
#include "support/readonlymount.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <utility>

#include <unistd.h>

using namespace zav::platform;

namespace {

/** A program folder whose "STAMPE" holds a report of the owners of a table, and a project archive. */
class ExportRace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("ARCHIVI")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("STAMPE")));
        ProgramFolder::setPath(folder.path());
        {
            QFile definition(folder.filePath(QStringLiteral("STAMPE/PROPR.GST")));
            ASSERT_TRUE(definition.open(QIODevice::WriteOnly));
            definition.write(R"({ "title": "Proprietari", "detail": { "slot": 5, "table": "AMOUNTS" },
                "columns": [ { "field": "OWNER", "heading": "Condomino", "width": 30 } ] })");
        }
        project = folder.filePath(QStringLiteral("VIALE.cdb"));
        Database db = Database::create(project);
        db.createTable(QStringLiteral("AMOUNTS"), { { QStringLiteral("BLD") }, { QStringLiteral("OWNER") } });
        for (const auto &[building, owner] : { std::pair { "1", "Rossi" }, std::pair { "2", "Bianchi" } })
            db.insert(QStringLiteral("AMOUNTS"),
                { { QStringLiteral("BLD"), QString::fromUtf8(building) },
                    { QStringLiteral("OWNER"), QString::fromUtf8(owner) } });
        control.Destination = ReportDestination::File;
        control.ExportOwner = project;
    }

    void TearDown() override
    {
        ReportEngine::setFolderSync({});
        ReportEngine::setDiskStepWatcher({});
        OwnedFiles::setBeforeRename({});
        OwnedFiles::setAfterRename({});
        OwnedFiles::setFileSystemLacks({});
        ProgramFolder::setPath(QString());
    }

    /** The owners of one building exported as `name`, as a report of a command does. */
    void exportOwners(const char *building, const QString &name, ExportSummary &summary)
    {
        ReportCall::Report report;
        report.fileName = QStringLiteral("PROPR.GST");
        report.dataSlots = { 5 };
        report.database = project;
        report.formula = QStringLiteral("{AMOUNTS.BLD}='%1'").arg(QLatin1String(building));
        report.exportName = name;
        report.summary = &summary;
        ReportCall::reportStep(control, ReportCall::ExportOn, report);
    }

    QString exportPath(const QString &name) const
    {
        return folder.filePath(QStringLiteral("ARCHIVI/") + name);
    }
    QString archives() const { return QDir::toNativeSeparators(folder.filePath(QStringLiteral("ARCHIVI"))); }
    QStringList everythingIn() const
    {
        return QDir(folder.filePath(QStringLiteral("ARCHIVI")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(nessun file)");
    }

    /** Another program puts `bytes` at `path` as careful programs do: written aside, then renamed. */
    void anotherProgramWrites(const QString &path, const QByteArray &bytes) const
    {
        const QString aside = folder.filePath(QStringLiteral("altro-programma.tmp"));
        QFile file(aside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        ASSERT_EQ(std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()), 0);
    }

    QByteArray earlierExport() const { return "{\\rtf1" + ExportFiles::ownerMark(project) + "di prima}"; }

    /** The owners exported twice under one name, as the user repeats a print: the later replaces the
     * earlier, this project's own, and nothing else is left where the exports go. */
    void exportTwiceKeepsOneFile()
    {
        for (const char *building : { "1", "2" }) {
            SCOPED_TRACE(building);
            ExportSummary summary;
            {
                ReportBatch batch;
                exportOwners(building, QStringLiteral("PROPR.RTF"), summary);
                summary.settle(batch.finish());
            }
            EXPECT_EQ(everythingIn(), QStringList { "PROPR.RTF" }) << summary.text().toStdString();
            EXPECT_EQ(bytesOf(exportPath(QStringLiteral("PROPR.RTF"))).contains("Bianchi"), *building == '2');
        }
    }

    QTemporaryDir folder;
    QString project;
    ScriptedDialogs boxes;
    ReportControl control;
};

} // namespace

// Two exports of one command that ask for one name: the later is named apart, each run is told its
// own name and the message names both.
TEST_F(ExportRace, TwoExportsOfOneCommandAskingForOneNameAreEachToldTheirOwn)
{
    ExportSummary summary;
    {
        ReportBatch batch;
        exportOwners("1", QStringLiteral("PROPR.RTF"), summary);
        exportOwners("2", QStringLiteral("PROPR.RTF"), summary);
        summary.settle(batch.finish());
    }
    EXPECT_EQ(summary.text(),
        QStringLiteral("Sono stati scritti 2 file nella directory %1:\n- PROPR.RTF\n- PROPR_2.RTF")
            .arg(archives()));
    EXPECT_TRUE(bytesOf(exportPath(QStringLiteral("PROPR.RTF"))).contains("Rossi"));
    EXPECT_FALSE(bytesOf(exportPath(QStringLiteral("PROPR.RTF"))).contains("Bianchi"));
    EXPECT_TRUE(bytesOf(exportPath(QStringLiteral("PROPR_2.RTF"))).contains("Bianchi"));
    EXPECT_FALSE(bytesOf(exportPath(QStringLiteral("PROPR_2.RTF"))).contains("Rossi"));
    EXPECT_EQ(everythingIn(), QStringList({ "PROPR.RTF", "PROPR_2.RTF" }));
}

// Another program puts its own file at an export's name just as the export takes it: twice over
// (before the export's exchange with this project's earlier export, and again before the exchange
// back), or once right after the export took the name. The export is gone with that program's
// replace: nothing is said to be written, that program's last file is at the name byte for byte,
// and nothing else of the command is left.
TEST_F(ExportRace, AnotherProgramTakingAnExportsNameAsItIsTakenKeepsItsFile)
{
    const QByteArray first = "{\\rtf1 appunti dell'utente, prima versione}";
    const QByteArray second = "{\\rtf1 appunti dell'utente, seconda versione}";
    const struct
    {
        const char *what;
        bool earlier; ///< this project's earlier export is at the name
        bool after; ///< the other program comes right after the rename, once, rather than twice before
    } cases[] = {
        { "twice over this project's earlier export", true, false },
        { "right after the export took a free name", false, true },
        { "right after the export replaced the earlier one", true, true },
    };
    const QString name = exportPath(QStringLiteral("PROPR.RTF"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder.filePath(QStringLiteral("ARCHIVI"))).removeRecursively();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("ARCHIVI")));
        if (c.earlier) {
            QFile earlier(name);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write(earlierExport());
        }
        int came = 0;
        const OwnedFiles::BeforeRename otherProgram = [&](const QString &path) {
            if (path != name)
                return;
            ++came;
            if (c.after && came == 1)
                anotherProgramWrites(path, second);
            else if (!c.after && came <= 2)
                anotherProgramWrites(path, came == 1 ? first : second);
        };
        if (c.after)
            OwnedFiles::setAfterRename(otherProgram);
        else
            OwnedFiles::setBeforeRename(otherProgram);

        // A second export of the command, which takes its name first and gives it back.
        ExportSummary summary;
        {
            ReportBatch batch;
            exportOwners("2", QStringLiteral("ALTRO.RTF"), summary);
            exportOwners("1", QStringLiteral("PROPR.RTF"), summary);
            summary.settle(batch.finish());
        }
        OwnedFiles::setBeforeRename({});
        OwnedFiles::setAfterRename({});

        EXPECT_GE(came, c.after ? 1 : 2);
        EXPECT_EQ(bytesOf(name), second);
        EXPECT_EQ(everythingIn(), QStringList { QStringLiteral("PROPR.RTF") });
        EXPECT_EQ(summary.text(),
            QStringLiteral(
                "I file di questa stampa non sono stati scritti: un altro programma ha messo un suo "
                "file con il nome %1 proprio mentre questa stampa lo prendeva, e il file dell'altro "
                "programma è rimasto com'è: controllare quel file e ripetere la stampa.\nI file che "
                "c'erano nella directory %2 sono rimasti come erano.")
                .arg(name, archives()));
    }
}

// This project's earlier export rewritten in place by another program (the same file, new
// content) between the export's last look at the name and its rename: what it is now decides.
// No longer this project's export, it stays and the export is named apart; still this project's,
// it is replaced.
TEST_F(ExportRace, AnEarlierExportRewrittenInPlaceMeanwhileIsReplacedOnlyWhileItIsThisProjectsOwn)
{
    const QString other = folder.filePath(QStringLiteral("altro/VIALE.cdb"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(other).path()));
    {
        QFile archive(other);
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    }
    const struct
    {
        const char *what;
        QByteArray rewritten;
        bool replaced;
    } cases[] = {
        { "the user's text", "{\\rtf1 appunti dell'utente}", false },
        { "another project's export", "{\\rtf1" + ExportFiles::ownerMark(other) + "altro}", false },
        { "this project's export again", "{\\rtf1" + ExportFiles::ownerMark(project) + "di nuovo}", true },
    };
    const QString name = exportPath(QStringLiteral("PROPR.RTF"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder.filePath(QStringLiteral("ARCHIVI"))).removeRecursively();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("ARCHIVI")));
        {
            QFile earlier(name);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write(earlierExport());
        }
        bool came = false;
        OwnedFiles::setBeforeRename([&](const QString &path) {
            if (path != name || std::exchange(came, true))
                return;
            QFile same(path);
            ASSERT_TRUE(same.open(QIODevice::WriteOnly | QIODevice::Truncate));
            same.write(c.rewritten);
        });
        ExportSummary summary;
        {
            ReportBatch batch;
            exportOwners("1", QStringLiteral("PROPR.RTF"), summary);
            summary.settle(batch.finish());
        }
        OwnedFiles::setBeforeRename({});

        ASSERT_TRUE(came);
        if (c.replaced) {
            EXPECT_TRUE(bytesOf(name).contains("Rossi"));
            EXPECT_EQ(everythingIn(), QStringList { QStringLiteral("PROPR.RTF") });
            EXPECT_TRUE(summary.text().startsWith(QStringLiteral("Il file è stato chiamato: PROPR.RTF ")))
                << summary.text().toStdString();
            continue;
        }
        EXPECT_EQ(bytesOf(name), c.rewritten);
        EXPECT_TRUE(bytesOf(exportPath(QStringLiteral("PROPR_2.RTF"))).contains("Rossi"));
        EXPECT_EQ(everythingIn(), QStringList({ "PROPR.RTF", "PROPR_2.RTF" }));
        EXPECT_TRUE(summary.text().contains(
            QStringLiteral("e non è stato sostituito: questa esportazione ha un "
                           "nome a parte.\n\nIl file è stato chiamato: PROPR_2.RTF ")))
            << summary.text().toStdString();
    }
}

// Where the exports go is a disk with no hard links and no rename flags (a USB stick), or a folder
// mounted over the network whose files show another number under each name: a repeated export
// still replaces the earlier one, and leaves no other file.
TEST_F(ExportRace, ARepeatedExportReplacesTheEarlierOnADiskWithoutHardLinksOrRenameFlags)
{
    OwnedFiles::setFileSystemLacks({ true, true });
    exportTwiceKeepsOneFile();
}

TEST_F(ExportRace, ARepeatedExportReplacesTheEarlierOnAnExfatStick)
{
    const zav::test::StickDisk stick(
        folder.filePath(QStringLiteral("ARCHIVI")), zav::test::StickDisk::Kind::ExfatFuse);
    if (!stick.holds())
        GTEST_SKIP() << stick.why().toStdString();
    exportTwiceKeepsOneFile();
}

TEST_F(ExportRace, ARepeatedExportReplacesTheEarlierOnAFolderMountedOverTheNetwork)
{
    QTemporaryDir server;
    const zav::test::NetworkFolder network(server.path(), folder.filePath(QStringLiteral("ARCHIVI")));
    if (!network.holds())
        GTEST_SKIP() << network.why().toStdString();
    exportTwiceKeepsOneFile();
}

// The exports took their names but the folder could not keep them on the disk (a disk error on its
// sync): the files are there, and the message says both that they were written and that the disk
// did not confirm them.
TEST_F(ExportRace, AFolderThatDoesNotKeepTheNewNamesIsTold)
{
    ReportEngine::setFolderSync([](int, bool fileSystem) { return fileSystem ? 0 : EIO; });
    ExportSummary summary;
    {
        ReportBatch batch;
        exportOwners("1", QStringLiteral("PROPR.RTF"), summary);
        exportOwners("2", QStringLiteral("ALTRO.RTF"), summary);
        summary.settle(batch.finish());
    }
    EXPECT_EQ(everythingIn(), QStringList({ "ALTRO.RTF", "PROPR.RTF" }));
    summary.tell();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).icon, MsgIcon::Critical);
    EXPECT_EQ(boxes.shown().at(0).text,
        QStringLiteral(
            "Sono stati scritti 2 file nella directory %1:\n- PROPR.RTF\n- ALTRO.RTF\n\nAttenzione: la "
            "directory %1 non ha potuto registrare sul disco i nomi dei file nuovi: errore di lettura "
            "o scrittura sul disco. I file sono stati scritti, ma un'interruzione di corrente o un "
            "guasto del disco potrebbe farli perdere: controllare il disco e ripetere la stampa.")
            .arg(archives()));

    // An export alone says it as well, though it would say nothing of a file written.
    boxes.clear();
    ReportCall::Report report;
    report.fileName = QStringLiteral("PROPR.GST");
    report.dataSlots = { 5 };
    report.database = project;
    report.exportName = QStringLiteral("SOLO.RTF");
    EXPECT_TRUE(ReportCall::reportStep(control, ReportCall::ExportOn, report));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.messages().at(0).contains(QStringLiteral("non ha potuto registrare sul disco")))
        << boxes.messages().at(0).toStdString();
}

// A rename that fails over this project's earlier export failed to replace it, not to create it;
// the earlier export stays.
TEST_F(ExportRace, ARenameThatFailsOverTheEarlierExportSaysItCouldNotReplaceIt)
{
    const QString name = exportPath(QStringLiteral("PROPR.RTF"));
    {
        QFile earlier(name);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(earlierExport());
    }
    std::unique_ptr<zav::test::ReadOnlyMount> readOnly;
    OwnedFiles::setBeforeRename([&](const QString &path) {
        if (path == name && !readOnly)
            readOnly = std::make_unique<zav::test::ReadOnlyMount>(folder.filePath(QStringLiteral("ARCHIVI")));
    });
    ExportSummary summary;
    {
        ReportBatch batch;
        exportOwners("1", QStringLiteral("PROPR.RTF"), summary);
        summary.settle(batch.finish());
    }
    OwnedFiles::setBeforeRename({});
    ASSERT_TRUE(readOnly);
    if (!readOnly->holds())
        GTEST_SKIP() << readOnly->why().toStdString();
    EXPECT_EQ(summary.text(),
        QStringLiteral(
            "I file di questa stampa non sono stati scritti: impossibile sostituire il file %1: il "
            "disco è di sola lettura.\nI file che c'erano nella directory %2 sono rimasti come "
            "erano.")
            .arg(name, archives()));
    EXPECT_EQ(bytesOf(name), earlierExport());
}

// The system's errors a rename or a write meets are said in words, never as a bare number.
TEST(SystemFailureText, EveryErrorAFileMeetsIsSaidInWords)
{
    for (const int error : { EINVAL, ENOTSUP, EXDEV, ENAMETOOLONG, ELOOP, ENOTDIR, EFBIG, EMFILE, ENOSPC,
             EROFS, EACCES, ENOENT, EIO, EBUSY, EISDIR }) {
        SCOPED_TRACE(error);
        EXPECT_FALSE(systemFailureText(error).contains(QStringLiteral("errore di sistema")))
            << systemFailureText(error).toStdString();
    }
}

// Half of a command's exports written, then the program killed: what it left lies hidden in the
// export folder. The next run of an export clears it, and only it: a user's file whose name
// begins the same way, and a link of a run's exact name, stay with what they point to.
TEST_F(ExportRace, ExportKilledMidwayChild)
{
    const QString parent = qEnvironmentVariable("ZAV_EXPORT_FOLDER");
    if (parent.isEmpty())
        GTEST_SKIP() << "run by ExportRace.WhatAKilledExportLeftGoesWithTheNextExport";
    ProgramFolder::setPath(parent);
    project = parent + QStringLiteral("/VIALE.cdb");
    control.ExportOwner = project;
    int writing = 0;
    ReportEngine::setDiskStepWatcher([&](ReportEngine::DiskStep step, const QString &) {
        if (step == ReportEngine::DiskStep::Writing && ++writing == 2) {
            std::printf("pronto\n");
            std::fflush(stdout);
            for (;;)
                ::pause();
        }
    });
    ExportSummary summary;
    ReportBatch batch;
    exportOwners("1", QStringLiteral("PROPR.RTF"), summary);
    exportOwners("2", QStringLiteral("ALTRO.RTF"), summary);
    std::printf("fatto\n");
}

TEST_F(ExportRace, WhatAKilledExportLeftGoesWithTheNextExport)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZAV_EXPORT_FOLDER"), folder.path());
    const auto [finished, ran]
        = zav::test::runChildTest(QStringLiteral("ExportRace.ExportKilledMidwayChild"), environment, 0);
    ASSERT_FALSE(finished);
    const QStringList left = everythingIn();
    ASSERT_FALSE(left.isEmpty()) << "the killed export left nothing to clear";

    // A user's file of a look-alike name, and a link of a run's exact form to a folder of the user's.
    const QString users = folder.filePath(QStringLiteral("ARCHIVI/.zav-stampa-appunti"));
    {
        QFile file(users);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("appunti");
    }
    const QString kept = folder.filePath(QStringLiteral("tenuti"));
    ASSERT_TRUE(QDir().mkpath(kept));
    {
        QFile file(kept + QStringLiteral("/lettera.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("lettera");
    }
    ASSERT_TRUE(QFile::link(kept, folder.filePath(QStringLiteral("ARCHIVI/.zav-stampa-0123456789ab"))));

    ExportSummary summary;
    {
        ReportBatch batch;
        exportOwners("1", QStringLiteral("PROPR.RTF"), summary);
        summary.settle(batch.finish());
    }
    EXPECT_EQ(everythingIn(), QStringList({ ".zav-stampa-0123456789ab", ".zav-stampa-appunti", "PROPR.RTF" }))
        << "left by the killed export: " << left.join(u' ').toStdString();
    EXPECT_EQ(bytesOf(users), QByteArray("appunti"));
    EXPECT_EQ(bytesOf(kept + QStringLiteral("/lettera.txt")), QByteArray("lettera"));
}
