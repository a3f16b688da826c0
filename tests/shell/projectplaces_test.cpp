// The commands of the project archive dialog wherever users keep their projects: in folders
// reached through links at any level, with the program folder or its ARCHIVI reached through a
// link, on USB sticks (no hard links, no rename flags) and on folders mounted over the network.
// Each place gives what a plain folder gives: the same files, the same archives, the same words.

#include "engine/var_gbl.h"
#include "expenses/expensearchive.h"
#include "platform/db.h"
#include "platform/ownedfiles.h"
#include "platform/programfolder.h"
#include "platform/projectrecord.h"
#include "platform/vb.h"
#include "platform/zipfile.h"
#include "shell/project/archiveoperations.h"
#include "shell/project/backup.h"
#include "shell/project/decimalconversion.h"
#include "shell/project/projectlock.h"
#include "support/fixtures.h"
#include "support/mounteddisks.h"
#include "support/scripteddialogs.h"
#include "support/userfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using zav::engine::VAR_GBL;
using zav::expenses::ExpenseArchive;
using zav::platform::MsgResult;
using zav::platform::OwnedFiles;
using zav::platform::ScriptedDialogs;
namespace operations = zav::shell::archiveoperations;
namespace projectlock = zav::shell::projectlock;

namespace {

/** What the command sequence left and said in one place; paths of the place written as names. */
struct Outcome
{
    QStringList said;
    QStringList projectFolder;
    QStringList archivi;
    QStringList zip;
    QString terracesOwner;
    QString expensesOwner;
    bool operator==(const Outcome &) const = default;
};

void PrintTo(const Outcome &outcome, std::ostream *out)
{
    *out << "said: " << outcome.said.join(u'|').toStdString()
         << "\nproject folder: " << outcome.projectFolder.join(u' ').toStdString()
         << "\nARCHIVI: " << outcome.archivi.join(u' ').toStdString()
         << "\nzip: " << outcome.zip.join(u' ').toStdString()
         << "\nterraces of: " << outcome.terracesOwner.toStdString()
         << "\nexpenses of: " << outcome.expensesOwner.toStdString();
}

class ProjectPlaces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VAR_GBL.reset();
        m_home = qgetenv("HOME");
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("casa")));
        qputenv("HOME", QFile::encodeName(root.filePath(QStringLiteral("casa"))));
    }
    void TearDown() override
    {
        projectlock::release();
        VAR_GBL.reset();
        OwnedFiles::setFileSystemLacks({});
        zav::platform::ProgramFolder::setPath(program.path());
        qputenv("HOME", m_home);
    }

    QString archivi() const { return zav::platform::ProgramFolder::file(QStringLiteral("ARCHIVI")); }

    /** Closes the open project, as the main window does. */
    void close()
    {
        projectlock::release();
        VAR_GBL.reset();
    }

    /**
     * Runs the commands in `folder`: Nuovo, Apri three times, Crea Tabella twice, Conversione Dati,
     * Copia, Duplica, Nuovo over the project, Elimina of the duplicate.
     */
    Outcome commandsIn(const QString &folder)
    {
        dialogs.clear();
        // Nuovo, not in the default folder.
        dialogs.answer(MsgResult::No);
        const std::optional<operations::CreatedProject> made
            = operations::createProject(folder, QStringLiteral("Viale"));
        EXPECT_TRUE(made);
        const QString archive = QDir(folder).filePath(QStringLiteral("VIALE.CDB"));
        close();
        for (int opening = 0; opening < 3; ++opening) {
            EXPECT_TRUE(operations::openProject(folder, QStringLiteral("VIALE.CDB"))) << opening;
            EXPECT_EQ(VAR_GBL.archivio_terrazze, QDir(folder).filePath(QStringLiteral("VIALE.TER")));
        }
        // Crea Tabella, twice; the expense form then finds the archive as this project's.
        for (int creation = 0; creation < 2; ++creation) {
            try {
                const ExpenseArchive::Found target
                    = ExpenseArchive::targetFor(QStringLiteral("Viale"), archive);
                EXPECT_FALSE(target.path.isEmpty()) << target.otherOwner.toStdString();
                ExpenseArchive::create(target.path, archive);
            } catch (const zav::platform::DbError &error) {
                ADD_FAILURE() << "Crea Tabella: " << error.message().toStdString();
            }
        }
        const ExpenseArchive::Found expenses
            = ExpenseArchive::findForProject(QStringLiteral("VIALE"), archive);
        EXPECT_EQ(expenses.claim, ExpenseArchive::Claim::Own) << expenses.notAnArchiveWhy.toStdString();
        close();
        // Conversione Dati, there and back, under its claim of the project.
        {
            const projectlock::Claim claimed = projectlock::claim(archive, projectlock::Purpose::Converting);
            EXPECT_TRUE(claimed);
            using zav::shell::DecimalConversion;
            EXPECT_TRUE(DecimalConversion::convertArchive(archive, DecimalConversion::Direction::CommaToPoint)
                            .complete());
            EXPECT_TRUE(DecimalConversion::convertArchive(archive, DecimalConversion::Direction::PointToComma)
                            .complete());
        }

        Outcome outcome;
        const zav::shell::BackupOutcome backup = zav::shell::backupArchive(archive, home());
        EXPECT_TRUE(backup.succeeded) << backup.error.toStdString();
        if (backup.succeeded)
            outcome.zip = zav::platform::ZipFile::openForReading(backup.zipPath).entries();
        outcome.terracesOwner
            = zav::platform::projectrecord::ownerOf(QDir(folder).filePath(QStringLiteral("VIALE.TER")));
        if (!expenses.path.isEmpty())
            outcome.expensesOwner = zav::platform::projectrecord::ownerOf(expenses.path);

        // Duplica, then Nuovo over the project, then Elimina of the duplicate.
        dialogs.answerText(QStringLiteral("Copia"));
        EXPECT_TRUE(operations::duplicateArchive(folder, QStringLiteral("VIALE.CDB")));
        dialogs.answer(MsgResult::No);
        dialogs.answer(MsgResult::Yes);
        EXPECT_TRUE(operations::createProject(folder, QStringLiteral("Viale")));
        close();
        dialogs.answer(MsgResult::Yes);
        dialogs.answer(MsgResult::No);
        EXPECT_TRUE(operations::deleteProject(folder, QStringLiteral("Copia.cdb")));

        for (const auto &shown : dialogs.shown())
            outcome.said << QString(shown.text)
                                .replace(folder, QStringLiteral("<cartella>"))
                                .replace(home(), QStringLiteral("<casa>"));
        outcome.projectFolder
            = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        outcome.archivi
            = QDir(archivi()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        outcome.terracesOwner.replace(folder, QStringLiteral("<cartella>"));
        outcome.expensesOwner.replace(folder, QStringLiteral("<cartella>"));
        // What one place leaves in ARCHIVI is gone before the next.
        for (const QString &entry : outcome.archivi)
            QFile::remove(QDir(archivi()).filePath(entry));
        return outcome;
    }

    QString home() const { return QString::fromLocal8Bit(qgetenv("HOME")); }

    /** The outcome in a plain folder, the one every place is held to. */
    Outcome plain()
    {
        const QString folder = root.filePath(QStringLiteral("semplice"));
        EXPECT_TRUE(QDir().mkpath(folder));
        return commandsIn(folder);
    }

    /** A new folder of the root, and a link to it. */
    QString linkedFolder(const QString &real, const QString &link)
    {
        EXPECT_TRUE(QDir().mkpath(root.filePath(real)));
        EXPECT_TRUE(QFile::link(root.filePath(real), root.filePath(link)));
        return root.filePath(link);
    }

    zav::platform::vb::DecimalSeparatorScope comma { u',' };
    zav::test::TempProgramFolder program;
    ScriptedDialogs dialogs;
    QTemporaryDir root;

private:
    QByteArray m_home;
};

} // namespace

// Links among the folders above a project are the user's layout: the project's folder itself, a
// folder above it or the home folder reached through a link give what a plain folder gives.
TEST_F(ProjectPlaces, FoldersReachedThroughLinksAtEachLevel)
{
    const Outcome expected = plain();
    ASSERT_TRUE(expected.zip.contains(QStringLiteral("ARCHIVI/VIALE.TSP")));
    const struct
    {
        const char *what;
        std::function<QString()> folder;
    } places[] = {
        { "the folder itself",
            [&] { return linkedFolder(QStringLiteral("vera"), QStringLiteral("collegata")); } },
        { "a folder above",
            [&] {
                linkedFolder(QStringLiteral("dati"), QStringLiteral("su"));
                EXPECT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("su/progetti"))));
                return root.filePath(QStringLiteral("su/progetti"));
            } },
        { "the home folder",
            [&] {
                const QString home = linkedFolder(QStringLiteral("utente"), QStringLiteral("casa-collegata"));
                qputenv("HOME", QFile::encodeName(home));
                EXPECT_TRUE(QDir().mkpath(QDir(home).filePath(QStringLiteral("progetti"))));
                return QDir(home).filePath(QStringLiteral("progetti"));
            } },
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.what);
        EXPECT_EQ(commandsIn(place.folder()), expected);
    }
}

// The program folder, or its ARCHIVI, reached through a link (a program kept in a versioned folder,
// ARCHIVI on another disk): the expense archive is this project's, and the backup holds it.
TEST_F(ProjectPlaces, TheProgramFolderOrItsArchiviReachedThroughALink)
{
    const Outcome expected = plain();
    const struct
    {
        const char *what;
        std::function<void()> make;
    } places[] = {
        { "the program folder",
            [&] {
                ASSERT_TRUE(QFile::link(program.path(), root.filePath(QStringLiteral("programma"))));
                zav::platform::ProgramFolder::setPath(root.filePath(QStringLiteral("programma")));
            } },
        { "ARCHIVI",
            [&] {
                zav::platform::ProgramFolder::setPath(program.path());
                const QString moved = root.filePath(QStringLiteral("altro-disco/ARCHIVI"));
                ASSERT_TRUE(QDir().mkpath(QFileInfo(moved).path()));
                ASSERT_TRUE(QDir().rename(program.file(QStringLiteral("ARCHIVI")), moved));
                ASSERT_TRUE(QFile::link(moved, program.path() + QStringLiteral("/ARCHIVI")));
            } },
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.what);
        place.make();
        const QString folder = root.filePath(QStringLiteral("progetti-") + QLatin1String(place.what));
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_EQ(commandsIn(folder), expected);
    }
}

// A project whose archive is itself a link is refused by every command, with the link's target
// named: nothing is written beside the link nor at its target.
TEST_F(ProjectPlaces, AProjectArchiveThatIsALinkIsRefused)
{
    const QString real = root.filePath(QStringLiteral("vera"));
    ASSERT_TRUE(QDir().mkpath(real));
    dialogs.answer(MsgResult::No);
    ASSERT_TRUE(operations::createProject(real, QStringLiteral("Viale")));
    close();
    const QString folder = root.filePath(QStringLiteral("collegamenti"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = QDir(real).filePath(QStringLiteral("VIALE.CDB"));
    const QString link = QDir(folder).filePath(QStringLiteral("VIALE.CDB"));
    ASSERT_TRUE(QFile::link(target, link));
    const QMap<QString, QByteArray> before = zav::test::folderContents(root.path());
    const QString refusal = QStringLiteral(
        "Il file \"%1\" è un collegamento a \"%2\", che non viene seguito: un progetto si usa dalla "
        "cartella del suo archivio. %3\nUsare il progetto dalla cartella di \"%2\".");
    const struct
    {
        const char *what;
        std::function<bool()> command;
        QString notDone;
    } commands[] = {
        { "Apri", [&] { return operations::openProject(folder, QStringLiteral("VIALE.CDB")); },
            QStringLiteral("Il progetto non è stato aperto.") },
        { "Elimina", [&] { return operations::deleteProject(folder, QStringLiteral("VIALE.CDB")); },
            QStringLiteral("Il progetto non è stato eliminato.") },
        { "Duplica",
            [&] { return operations::duplicateArchive(folder, QStringLiteral("VIALE.CDB")).has_value(); },
            QStringLiteral("L'archivio non è stato duplicato.") },
        { "Copia", [&] { return operations::backup(folder, QStringLiteral("VIALE.CDB")); },
            QStringLiteral("La copia non è stata fatta.") },
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        EXPECT_FALSE(c.command());
        EXPECT_EQ(dialogs.messages(), QStringList { refusal.arg(link, target, c.notDone) });
        EXPECT_FALSE(VAR_GBL.progetto_corrente);
        EXPECT_EQ(zav::test::folderContents(root.path()), before);
    }
}

// A disk that renames with no flags and makes no second name of a file, as USB sticks are: each
// name is taken all the same, never from another program.
TEST_F(ProjectPlaces, ADiskWithoutHardLinksOrRenameFlags)
{
    const Outcome expected = plain();
    const QString folder = root.filePath(QStringLiteral("come-una-chiavetta"));
    ASSERT_TRUE(QDir().mkpath(folder));
    OwnedFiles::setFileSystemLacks({ true, true });
    EXPECT_EQ(commandsIn(folder), expected);
}

// A USB stick formatted exFAT, mounted as desktops mount it (FUSE).
TEST_F(ProjectPlaces, AnExfatStick)
{
    const Outcome expected = plain();
    const QString stickFolder = root.filePath(QStringLiteral("chiavetta"));
    ASSERT_TRUE(QDir().mkpath(stickFolder));
    const zav::test::StickDisk stick(stickFolder, zav::test::StickDisk::Kind::ExfatFuse);
    if (!stick.holds())
        GTEST_SKIP() << stick.why().toStdString();
    // The project and the backups both on the stick.
    const QString folder = QDir(stickFolder).filePath(QStringLiteral("progetti"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(QDir(stickFolder).filePath(QStringLiteral("casa"))));
    qputenv("HOME", QFile::encodeName(QDir(stickFolder).filePath(QStringLiteral("casa"))));
    EXPECT_EQ(commandsIn(folder), expected);
}

// A folder mounted over the network (sshfs), where a file's second name shows another number: the
// files the commands write are known as their own, and the project, reserved on this machine only,
// says so as it opens.
TEST_F(ProjectPlaces, AFolderMountedOverTheNetwork)
{
    const Outcome expected = plain();
    const QString remote = root.filePath(QStringLiteral("server"));
    const QString folder = root.filePath(QStringLiteral("rete"));
    ASSERT_TRUE(QDir().mkpath(remote));
    ASSERT_TRUE(QDir().mkpath(folder));
    const zav::test::NetworkFolder network(remote, folder);
    if (!network.holds())
        GTEST_SKIP() << network.why().toStdString();
    // The backups go to a home folder on the network too.
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath(QStringLiteral("casa"))));
    qputenv("HOME", QFile::encodeName(QDir(folder).filePath(QStringLiteral("casa"))));
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath(QStringLiteral("progetti"))));
    Outcome outcome = commandsIn(QDir(folder).filePath(QStringLiteral("progetti")));
    const QString note = QStringLiteral(
        "Il progetto \"<cartella>/VIALE.CDB\" è in una cartella di rete (sshfs), dove il blocco che lo "
        "riserva vale solo su questo computer: le finestre di Zav di questo computer non lo convertono, "
        "non lo eliminano e non lo sostituiscono mentre è aperto, ma da un altro computer lo stesso "
        "progetto può essere aperto e cambiato nello stesso momento. Usare il progetto da un solo "
        "computer alla volta.");
    EXPECT_TRUE(outcome.said.contains(note));
    outcome.said.removeAll(note);
    EXPECT_EQ(outcome, expected);
}

// The same project reached from another mount point: one disk mounted at two places is this very
// project, whose terrace archive opens without a question; a network folder mounted twice shows
// other files to this machine, and the terrace archive recorded under the other path is asked
// about as what is known of it, never called a copy.
TEST_F(ProjectPlaces, TheSameProjectReachedFromAnotherMountPoint)
{
    const QString real = root.filePath(QStringLiteral("disco"));
    ASSERT_TRUE(QDir().mkpath(real));
    dialogs.answer(MsgResult::No);
    ASSERT_TRUE(operations::createProject(real, QStringLiteral("Viale")));
    const QString archive = QDir(real).filePath(QStringLiteral("VIALE.CDB"));
    ExpenseArchive::create(ExpenseArchive::targetFor(QStringLiteral("Viale"), archive).path, archive);
    close();

    const QString again = root.filePath(QStringLiteral("stesso-disco"));
    ASSERT_TRUE(QDir().mkpath(again));
    {
        const zav::test::BindMount mounted(real, again);
        if (!mounted.holds())
            GTEST_SKIP() << mounted.why().toStdString();
        dialogs.clear();
        ASSERT_TRUE(operations::openProject(again, QStringLiteral("VIALE.CDB")));
        EXPECT_EQ(dialogs.messages(), QStringList());
        EXPECT_EQ(VAR_GBL.archivio_terrazze, QDir(again).filePath(QStringLiteral("VIALE.TER")));
        EXPECT_EQ(ExpenseArchive::findForProject(QStringLiteral("VIALE"), *VAR_GBL.progetto_corrente).claim,
            ExpenseArchive::Claim::Own);
        close();
    }

    const QString first = root.filePath(QStringLiteral("rete-1"));
    const QString second = root.filePath(QStringLiteral("rete-2"));
    ASSERT_TRUE(QDir().mkpath(first));
    ASSERT_TRUE(QDir().mkpath(second));
    const zav::test::NetworkFolder one(real, first);
    if (!one.holds())
        GTEST_SKIP() << one.why().toStdString();
    const zav::test::NetworkFolder other(real, second);
    ASSERT_TRUE(other.holds()) << other.why().toStdString();
    // Opened from the first, the terrace archive is taken for the project seen there.
    dialogs.answer(MsgResult::Yes);
    ASSERT_TRUE(operations::openProject(first, QStringLiteral("VIALE.CDB")));
    close();
    dialogs.clear();
    dialogs.answer(MsgResult::Yes);
    ASSERT_TRUE(operations::openProject(second, QStringLiteral("VIALE.CDB")));
    const QString terraces = QDir(second).filePath(QStringLiteral("VIALE.TER"));
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().at(0),
        QStringLiteral(
            "L'archivio delle terrazze \"%1\" è registrato per il progetto \"%2\", che ha lo stesso nome in "
            "un altro percorso: questo stesso progetto raggiunto da un altro percorso (una chiavetta "
            "collegata altrove, una cartella di rete vista da un altro computer) o un'altra copia del "
            "progetto, ad esempio una copia di sicurezza ripristinata.\nUsarlo come archivio delle terrazze "
            "di questo progetto?\nCon No il progetto si apre senza terrazze e il file resta registrato per "
            "\"%2\".")
            .arg(terraces, QDir(first).filePath(QStringLiteral("VIALE.CDB"))));
    EXPECT_EQ(VAR_GBL.archivio_terrazze, terraces);
    close();
}

// A backup holds the whole project or is not made: what bears the name of the project's terrace or
// expense archive and cannot be copied as one (a link at that name) is said, and no zip is written.
TEST_F(ProjectPlaces, ABackupThatWouldMissAnArchiveOfTheProjectIsNotMade)
{
    const QString folder = root.filePath(QStringLiteral("progetti"));
    ASSERT_TRUE(QDir().mkpath(folder));
    dialogs.answer(MsgResult::No);
    ASSERT_TRUE(operations::createProject(folder, QStringLiteral("Viale")));
    const QString archive = QDir(folder).filePath(QStringLiteral("VIALE.CDB"));
    ExpenseArchive::create(ExpenseArchive::targetFor(QStringLiteral("Viale"), archive).path, archive);
    close();
    const QString aside = root.filePath(QStringLiteral("altrove"));
    ASSERT_TRUE(QDir().mkpath(aside));
    const struct
    {
        const char *what;
        QString path;
        QString kind;
    } cases[] = {
        { "the terrace archive", QDir(folder).filePath(QStringLiteral("VIALE.TER")),
            QStringLiteral("delle terrazze") },
        { "the expense archive", QDir(archivi()).filePath(QStringLiteral("VIALE.TSP")),
            QStringLiteral("spese") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString moved = QDir(aside).filePath(QFileInfo(c.path).fileName());
        ASSERT_TRUE(QFile::rename(c.path, moved));
        ASSERT_TRUE(QFile::link(moved, c.path));
        const zav::shell::BackupOutcome backup = zav::shell::backupArchive(archive, home());
        EXPECT_FALSE(backup.succeeded);
        EXPECT_EQ(backup.error,
            QStringLiteral(
                "Il file \"%1\" porta il nome dell'archivio %2 del progetto ma non può essere copiato: è "
                "un collegamento a \"%3\", che non viene seguito. Se non è l'archivio %2 del progetto, "
                "spostarlo o rinominarlo e ripetere la copia.\nLa copia non è stata fatta: nessuna copia "
                "è stata scritta.")
                .arg(c.path, c.kind, moved));
        EXPECT_EQ(
            QDir(home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        ASSERT_TRUE(QFile::remove(c.path));
        ASSERT_TRUE(QFile::rename(moved, c.path));
    }
}
