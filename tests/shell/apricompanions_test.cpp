// What "Apri" and "Nuovo" do with the companion files beside a project: a terrace archive that
// Apri refuses leaves the project as it was, older format and all, and neither command writes
// through a link or a second name of another file.

#include "engine/var_gbl.h"
#include "platform/db.h"
#include "platform/ownedfiles.h"
#include "platform/projectrecord.h"
#include "platform/vb.h"
#include "shell/project/archiveoperations.h"
#include "shell/project/projectlock.h"
#include "support/fixtures.h"
#include "support/scripteddialogs.h"
#include "support/userfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <utility>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using zav::engine::VAR_GBL;
using zav::platform::Database;
using zav::platform::MsgResult;
using zav::platform::ScriptedDialogs;
namespace operations = zav::shell::archiveoperations;

namespace {

class ApriCompanions : public ::testing::Test
{
protected:
    void SetUp() override { VAR_GBL.reset(); }

    void TearDown() override
    {
        zav::shell::projectlock::release();
        VAR_GBL.reset();
    }

    QString archivi() const { return program.file(QStringLiteral("ARCHIVI")); }
    QString templateFile(const char *name) const { return program.file(QLatin1String(name)); }

    /** A project archive from the template. */
    QString projectAt(const QString &path) const
    {
        EXPECT_TRUE(QFile::copy(templateFile("ARCH_MIL.CLO"), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    /** A project archive of the earlier format, which an opening brings up to date: ANA_CONDO
     * without its last field. */
    QString olderProjectAt(const QString &path) const
    {
        Database::open(projectAt(path)).exec(QStringLiteral("ALTER TABLE ANA_CONDO DROP COLUMN RISC_50"));
        return path;
    }

    /** A terrace archive from the template, recording `project`. */
    QString terracesAt(const QString &path, const QString &project) const
    {
        EXPECT_TRUE(QFile::copy(templateFile("TERRAZZE.CLO"), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        Database db = Database::open(path);
        zav::platform::projectrecord::write(db, project);
        return path;
    }

    /** The templates' own separator. */
    zav::platform::vb::DecimalSeparatorScope comma { u',' };
    zav::test::TempProgramFolder program;
    ScriptedDialogs dialogs;
};

/** What another program does while a project archive is brought up to date: run once, as the first
 * change of a table's form is prepared on any connection of this process. */
std::function<void()> &whileUpgrading()
{
    static std::function<void()> work;
    return work;
}

int watchAlterations(void *, int action, const char *, const char *, const char *, const char *)
{
    if (action == SQLITE_ALTER_TABLE && whileUpgrading())
        std::exchange(whileUpgrading(), {})();
    return SQLITE_OK;
}

int watchConnection(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_set_authorizer(db, &watchAlterations, nullptr);
    return SQLITE_OK;
}

QString refusedAsNoTerraces(const QString &terraces, const QString &why)
{
    return QStringLiteral(
        "Il file \"%1\" non è un archivio delle terrazze di Zav: %2. Il file non è stato cambiato. Il "
        "progetto non è stato aperto.\nSpostare o rinominare il file \"%1\": all'apertura il progetto ne "
        "creerà uno nuovo, senza terrazze.")
        .arg(terraces, why);
}

} // namespace

// A project of the earlier format beside a terrace archive that Apri refuses is not upgraded: every
// companion is checked before the project archive is written, so the refusal leaves the project,
// what stands at the terrace archive's name and whatever that leads to as they were. A file that
// is also another project's terrace archive under a second name is refused as a link is, never
// offered as a copy of that project.
TEST_F(ApriCompanions, ARefusedTerraceArchiveLeavesAnOlderProjectAsItWas)
{
    const QString project = olderProjectAt(archivi() + QStringLiteral("/AURORA.CDB"));
    const QString terraces = archivi() + QStringLiteral("/AURORA.TER");
    QTemporaryDir outside;
    // A project still in its own folder, of another name and of the same name.
    const QString viale = projectAt(outside.filePath(QStringLiteral("VIALE.CDB")));
    const QString vialeTerraces = terracesAt(outside.filePath(QStringLiteral("VIALE.TER")), viale);
    const QString namesake = projectAt(outside.filePath(QStringLiteral("AURORA.CDB")));
    const QString namesakeTerraces = terracesAt(outside.filePath(QStringLiteral("AURORA.TER")), namesake);
    // This project's own terrace archive, kept outside.
    const QString ownOutside = terracesAt(outside.filePath(QStringLiteral("MIE.TER")), project);

    QList<zav::test::InTheWay> cases = zav::test::notArchivesAt(terraces, outside.path(),
        terracesAt(outside.filePath(QStringLiteral("ALTRO.TER")), QString()),
        QStringLiteral("mancano le tabelle CODICE, ELENCO, SUP_COEFF_VOL, MILLESIMI"));
    for (auto &c : cases)
        c.why = refusedAsNoTerraces(terraces, c.why);
    const QString hardLink
        = QStringLiteral("è un collegamento fisso (lo stesso file ha anche un altro nome) e non viene usato");
    cases += QList<zav::test::InTheWay> {
        { "a named pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(terraces).constData(), 0600), 0); },
            refusedAsNoTerraces(terraces, QStringLiteral("non è un file")) },
        { "a link to this project's own terrace archive",
            [&] { ASSERT_TRUE(QFile::link(ownOutside, terraces)); },
            refusedAsNoTerraces(terraces,
                QStringLiteral("è un collegamento a \"%1\", che non viene seguito").arg(ownOutside)) },
        { "a copy of another project's terrace archive",
            [&] { ASSERT_TRUE(QFile::copy(vialeTerraces, terraces)); },
            QStringLiteral(
                "L'archivio delle terrazze \"%1\" è del progetto \"%2\" e non viene usato per questo "
                "progetto. "
                "Il progetto non è stato aperto.\nSpostare o rinominare il file \"%1\": all'apertura il "
                "progetto ne creerà uno nuovo, senza terrazze, e il file resterà del progetto \"%2\".")
                .arg(terraces, viale) },
        { "a second name of another project's terrace archive",
            [&] {
                ASSERT_EQ(::link(QFile::encodeName(vialeTerraces).constData(),
                              QFile::encodeName(terraces).constData()),
                    0);
            },
            refusedAsNoTerraces(terraces, hardLink) },
        { "a second name of the terrace archive of a project of this name elsewhere",
            [&] {
                ASSERT_EQ(::link(QFile::encodeName(namesakeTerraces).constData(),
                              QFile::encodeName(terraces).constData()),
                    0);
            },
            refusedAsNoTerraces(terraces, hardLink) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(terraces);
        QDir().rmdir(terraces);
        c.make();
        const QMap<QString, QByteArray> inside = zav::test::folderContents(archivi());
        const QMap<QString, QByteArray> beyond = zav::test::folderContents(outside.path());
        VAR_GBL.reset();
        dialogs.clear();

        EXPECT_FALSE(operations::openProject(archivi(), QStringLiteral("AURORA.CDB")));
        // Refused with no question asked.
        EXPECT_EQ(dialogs.messages(), QStringList { c.why });
        EXPECT_FALSE(VAR_GBL.progetto_corrente);
        EXPECT_EQ(VAR_GBL.archivio_terrazze, QString());
        EXPECT_EQ(zav::test::folderContents(archivi()), inside);
        EXPECT_EQ(zav::test::folderContents(outside.path()), beyond);
        EXPECT_FALSE(
            Database::open(project).fields(QStringLiteral("ANA_CONDO")).contains(QStringLiteral("RISC_50")));
    }

    // Moved away, the project opens: upgraded, with a terrace archive of its own.
    QFile::remove(terraces);
    dialogs.clear();
    VAR_GBL.reset();
    ASSERT_TRUE(operations::openProject(archivi(), QStringLiteral("AURORA.CDB")));
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(Database::open(project).fields(QStringLiteral("ANA_CONDO")).last(), QStringLiteral("RISC_50"));
    EXPECT_EQ(VAR_GBL.archivio_terrazze, terraces);
    EXPECT_EQ(zav::platform::projectrecord::ownerOf(terraces), project);
    EXPECT_EQ(zav::platform::projectrecord::ownerOf(vialeTerraces), viale);
    EXPECT_EQ(zav::platform::projectrecord::ownerOf(namesakeTerraces), namesake);
}

// This project's own terrace archive reached by a second name too (a snapshot made with "cp -al"):
// with the user's yes it becomes a file of its own, a copy of what it holds, and the project opens
// with it; the snapshot keeps the file as it was. With no, nothing changes and the project does
// not open.
TEST_F(ApriCompanions, ThisProjectsTerraceArchiveWithASecondNameBecomesAFileOfItsOwnWhenAsked)
{
    const QString project = projectAt(archivi() + QStringLiteral("/AURORA.CDB"));
    const QString terraces = terracesAt(archivi() + QStringLiteral("/AURORA.TER"), project);
    Database::open(terraces).insert(
        QStringLiteral("ELENCO"), { { QStringLiteral("PROPRIETARIO"), QStringLiteral("Rossi") } });
    const int rows = Database::open(terraces).table(QStringLiteral("ELENCO")).recordCount();
    QTemporaryDir snapshot;
    const QString second = snapshot.filePath(QStringLiteral("AURORA.TER"));
    ASSERT_EQ(::link(QFile::encodeName(terraces).constData(), QFile::encodeName(second).constData()), 0);
    const QString question = QStringLiteral(
        "L'archivio delle terrazze \"%1\" di questo progetto è anche un altro file: lo stesso file ha un "
        "altro "
        "nome (un collegamento fisso, come ne fanno \"cp -al\" e alcuni programmi di copia di sicurezza), e "
        "ciò "
        "che si scrivesse nell'uno cambierebbe anche l'altro.\nFarne un file a sé, con lo stesso contenuto? "
        "L'altro nome terrà il file com'è ora.\nCon No nulla viene cambiato e il progetto non viene aperto.")
                                 .arg(terraces);
    const QMap<QString, QByteArray> inside = zav::test::folderContents(archivi());
    const QMap<QString, QByteArray> kept = zav::test::folderContents(snapshot.path());

    dialogs.answer(MsgResult::No);
    EXPECT_FALSE(operations::openProject(archivi(), QStringLiteral("AURORA.CDB")));
    EXPECT_EQ(dialogs.messages(), QStringList { question });
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    EXPECT_EQ(zav::test::folderContents(archivi()), inside);

    dialogs.clear();
    dialogs.answer(MsgResult::Yes);
    ASSERT_TRUE(operations::openProject(archivi(), QStringLiteral("AURORA.CDB")));
    EXPECT_EQ(dialogs.messages(), QStringList { question });
    EXPECT_EQ(VAR_GBL.archivio_terrazze, terraces);
    struct stat own = {};
    struct stat other = {};
    ASSERT_EQ(::stat(QFile::encodeName(terraces).constData(), &own), 0);
    ASSERT_EQ(::stat(QFile::encodeName(second).constData(), &other), 0);
    EXPECT_EQ(own.st_nlink, 1u);
    EXPECT_EQ(other.st_nlink, 1u);
    EXPECT_NE(own.st_ino, other.st_ino);
    // What the archive held is in the file of its own; the snapshot is as it was.
    EXPECT_EQ(Database::open(terraces).table(QStringLiteral("ELENCO")).recordCount(), rows);
    EXPECT_EQ(zav::platform::projectrecord::ownerOf(terraces), project);
    EXPECT_EQ(zav::test::folderContents(snapshot.path()), kept);
    EXPECT_EQ(QDir(archivi()).entryList({ QStringLiteral(".zav-*") }, QDir::AllEntries | QDir::Hidden),
        QStringList());
}

// "Nuovo" over a project replaces the files of the new project's names, in whatever case: one of
// them that is a link to nothing goes as a link, and nothing is made where it pointed.
TEST_F(ApriCompanions, NuovoRemovesADanglingLinkOfTheProjectsNameItDoesNotRewrite)
{
    projectAt(archivi() + QStringLiteral("/AURORA.CDB"));
    QTemporaryDir outside;
    const QString stale = archivi() + QStringLiteral("/aurora.ter");
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("nulla")), stale));
    dialogs.answer(MsgResult::Yes); // the default folder
    dialogs.answer(MsgResult::Yes); // replace the files there

    const auto made = operations::createProject(outside.path(), QStringLiteral("Aurora"));
    ASSERT_TRUE(made);
    EXPECT_EQ(dialogs.messages(),
        QStringList(
            { "Vuoi utilizzare la cartella di default?", "Il file è già esistente. Si vuole eliminarlo ?" }));
    EXPECT_FALSE(QFileInfo(stale).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_EQ(
        QDir(outside.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
    EXPECT_EQ(QDir(archivi()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
        QStringList({ "AURORA.CDB", "AURORA.RTF", "AURORA.TER" }));
    EXPECT_EQ(zav::platform::projectrecord::ownerOf(made->terraces), made->archive);
}

// A terrace archive that Apri finds missing takes its name only while the name is still free: a
// file another program puts there meanwhile stays as it is, and the project, still of the earlier
// format, is not opened. "Nuovo" takes a name nobody had in the same way.
TEST_F(ApriCompanions, ANameTakenMeanwhileIsNeverReplacedByTheFilesMadeForTheProject)
{
    const QString project = olderProjectAt(archivi() + QStringLiteral("/AURORA.CDB"));
    const QString terraces = archivi() + QStringLiteral("/AURORA.TER");
    const QByteArray theirs("il file di un altro programma\n");
    auto putTheirs = [&](const QString &at) {
        QFile file(at);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.write(theirs);
    };
    const QByteArray projectBytes = zav::test::folderContents(archivi()).value(QStringLiteral("AURORA.CDB"));
    zav::platform::OwnedFiles::setBeforeRename([&](const QString &path) {
        if (QFileInfo(path).fileName() == QLatin1String("AURORA.TER"))
            putTheirs(path);
    });

    EXPECT_FALSE(operations::openProject(archivi(), QStringLiteral("AURORA.CDB")));
    zav::platform::OwnedFiles::setBeforeRename({});
    const QString takenText
        = QStringLiteral("Impossibile scrivere il file \"%1\": un altro programma ha creato "
                         "un file con questo nome mentre veniva scritto; quel file non è "
                         "stato cambiato. Riprovare, o spostare quel file.")
              .arg(terraces);
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().first(), takenText);
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    QMap<QString, QByteArray> left = zav::test::folderContents(archivi());
    EXPECT_EQ(left.value(QStringLiteral("AURORA.TER")), theirs);
    EXPECT_EQ(left.value(QStringLiteral("AURORA.CDB")), projectBytes);
    EXPECT_EQ(QStringList(left.keys()), QStringList({ "AURORA.CDB", "AURORA.TER" }));

    // Nuovo of a project nobody has: each of its names is taken only while free.
    QTemporaryDir outside;
    const QString viale = outside.filePath(QStringLiteral("VIALE.RTF"));
    zav::platform::OwnedFiles::setBeforeRename([&](const QString &path) {
        if (path == viale)
            putTheirs(path);
    });
    dialogs.clear();
    dialogs.answer(MsgResult::No); // not the default folder
    EXPECT_FALSE(operations::createProject(outside.path(), QStringLiteral("VIALE")));
    zav::platform::OwnedFiles::setBeforeRename({});
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().last(), QString(takenText).replace(terraces, viale));
    left = zav::test::folderContents(outside.path());
    // What this run had already placed is withdrawn: the other program's file alone is left.
    EXPECT_EQ(QStringList(left.keys()), QStringList({ "VIALE.RTF" }));
    EXPECT_EQ(left.value(QStringLiteral("VIALE.RTF")), theirs);
}

// Apri makes the missing terrace archive, then refuses the project: its upgrade could not add a
// field. The terrace archive it made goes, but only while it is that file: one that another program
// put at its name meanwhile stays byte for byte.
TEST_F(ApriCompanions, ARefusedApriWithdrawsTheTerraceArchiveItMadeOnlyWhileItIsThatFile)
{
    const QString terraces = archivi() + QStringLiteral("/AURORA.TER");
    const QByteArray theirs("il file di un altro programma\n");
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchConnection));
    for (const bool replaced : { false, true }) {
        SCOPED_TRACE(replaced ? "replaced by another program" : "left as made");
        QDir(archivi()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(archivi()));
        // MILLESIMI lacks its RIGA and refuses it: a strict table knows no DOUBLE.
        const QString project = projectAt(archivi() + QStringLiteral("/AURORA.CDB"));
        {
            Database db = Database::open(project);
            db.exec(QStringLiteral("ALTER TABLE MILLESIMI DROP COLUMN RIGA"));
            QStringList fields;
            for (const QString &field : db.fields(QStringLiteral("MILLESIMI")))
                fields << field + QStringLiteral(" ANY");
            db.dropTable(QStringLiteral("MILLESIMI"));
            db.exec(
                QStringLiteral("CREATE TABLE MILLESIMI (%1) STRICT").arg(fields.join(QStringLiteral(", "))));
        }
        const QByteArray projectBytes
            = zav::test::folderContents(archivi()).value(QStringLiteral("AURORA.CDB"));
        bool came = false;
        if (replaced) {
            whileUpgrading() = [&] {
                came = QFileInfo::exists(terraces);
                const QString aside = archivi() + QStringLiteral("/.altro-programma");
                QFile file(aside);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(theirs);
                file.close();
                ASSERT_EQ(
                    ::rename(QFile::encodeName(aside).constData(), QFile::encodeName(terraces).constData()),
                    0);
            };
        }
        dialogs.clear();

        EXPECT_FALSE(operations::openProject(archivi(), QStringLiteral("AURORA.CDB")));
        whileUpgrading() = {};

        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages().first().split(u'\n').contains(
            QStringLiteral("- nella tabella MILLESIMI manca il campo RIGA")))
            << dialogs.messages().first().toStdString();
        EXPECT_FALSE(VAR_GBL.progetto_corrente);
        const QMap<QString, QByteArray> left = zav::test::folderContents(archivi());
        EXPECT_EQ(left.value(QStringLiteral("AURORA.CDB")), projectBytes);
        if (replaced) {
            EXPECT_TRUE(came) << "the other program came before the terrace archive was made";
            EXPECT_EQ(QStringList(left.keys()), QStringList({ "AURORA.CDB", "AURORA.TER" }));
            EXPECT_EQ(left.value(QStringLiteral("AURORA.TER")), theirs);
        } else {
            EXPECT_EQ(QStringList(left.keys()), QStringList({ "AURORA.CDB" }));
        }
    }
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&watchConnection));
}
