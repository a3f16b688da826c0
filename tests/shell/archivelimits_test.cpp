// What the archive commands say at the limits of the disk and of paths: a path longer than an
// archive may have, a path too long for the project's lock or for a new file, a folder that cannot
// take the archive's journal, a disk with no room for one more file. Each is said as what it is,
// never as a folder without rights or a project open elsewhere.

#include "shell/forms/frm_virgola.h"

#include "engine/var_gbl.h"
#include "platform/db.h"
#include "platform/vb.h"
#include "shell/project/archiveoperations.h"
#include "shell/project/projectlock.h"
#include "support/fixtures.h"
#include "support/nofreeentrydisk.h"
#include "support/readonlymount.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace zav::test {
namespace {

using platform::Database;
using platform::MsgResult;
using platform::ScriptedDialogs;
namespace operations = shell::archiveoperations;

class ArchiveLimits : public ::testing::Test
{
protected:
    void SetUp() override { engine::VAR_GBL.reset(); }
    void TearDown() override
    {
        shell::projectlock::release();
        engine::VAR_GBL.reset();
    }

    /** A folder inside the program folder whose absolute path has exactly `length` bytes (ASCII). */
    QString folderOfLength(int length) const
    {
        QString path = QDir(program.path()).absolutePath();
        while (path.size() < length) {
            const int room = length - int(path.size()) - 1;
            EXPECT_GT(room, 0);
            const int part = room <= 200 ? room : (room - 200 >= 2 ? 200 : 150);
            path += u'/' + QString(part, u'd');
        }
        EXPECT_TRUE(QDir().mkpath(path)) << path.size();
        return path;
    }

    /** A project archive from the template at `path`. */
    QString projectAt(const QString &path) const
    {
        EXPECT_TRUE(QFile::copy(program.file(QStringLiteral("ARCH_MIL.CLO")), path)) << path.size();
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    /** "Conversione Dati" of the archive `fileName` of `folder`, comma to point; the messages. */
    QStringList convert(const QString &folder, const QString &fileName)
    {
        // The form lists the program folder: a file of that name there is picked, then looked for in
        // the folder shown.
        if (!QFileInfo::exists(program.file(fileName)))
            projectAt(program.file(fileName));
        shell::frm_virgola form;
        const QList<QListWidgetItem *> found = form.File1->findItems(fileName, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (found.isEmpty())
            return {};
        form.File1->setCurrentItem(found.first());
        form.Command2_Click();
        form.Option1->setChecked(true);
        form.Dir1->setPath(folder);
        dialogs.clear();
        form.Command1_Click();
        return dialogs.messages();
    }

    /** The first-floor coefficient as stored: "1,00" until a conversion to the point writes it. */
    static QString firstCoefficient(const QString &archive)
    {
        return Database::open(archive).table(QStringLiteral("TAB_COEF")).value(0, 1).toString();
    }

    platform::vb::DecimalSeparatorScope comma { u',' };
    TempProgramFolder program;
    ScriptedDialogs dialogs;
};

// SQLite takes a path of at most 512 bytes with its journal's "-journal": an archive's path has at
// most 504. At 504 the project opens; one byte more and every command says by how much it is over.
TEST_F(ArchiveLimits, AnArchivePathLongerThanTheArchiveTakesIsSaidTooLongByHowMuch)
{
    const QString fits = projectAt(folderOfLength(504 - 10) + QStringLiteral("/LUNGO.CDB"));
    ASSERT_EQ(fits.size(), 504);
    EXPECT_TRUE(operations::openProject(QFileInfo(fits).path(), QStringLiteral("LUNGO.CDB")))
        << dialogs.messages().join(u'\n').toStdString();
    shell::projectlock::release();
    engine::VAR_GBL.reset();

    const QString folder = folderOfLength(505 - 10);
    const QString archive = projectAt(folder + QStringLiteral("/LUNGO.CDB"));
    const QString tooLong
        = QStringLiteral("Il percorso dell'archivio \"%1\" è troppo lungo: ha 505 byte, 1 più dei 504 che un "
                         "archivio può avere. Spostare il progetto in una cartella dal percorso più corto, o "
                         "dargli un nome più breve.");

    dialogs.clear();
    EXPECT_FALSE(operations::openProject(folder, QStringLiteral("LUNGO.CDB")));
    EXPECT_EQ(dialogs.messages(),
        QStringList {
            QStringLiteral("Impossibile aprire \"%1\". Il progetto non è stato aperto.\n").arg(archive)
            + tooLong.arg(archive) });
    EXPECT_FALSE(engine::VAR_GBL.progetto_corrente);

    EXPECT_EQ(convert(folder, QStringLiteral("LUNGO.CDB")),
        QStringList { QStringLiteral("Archivio non convertito. ") + tooLong.arg(archive) });

    // Nuovo and Duplica make no archive that could not be opened.
    const QString other = folder + QStringLiteral("/LUNGA.CDB");
    dialogs.clear();
    dialogs.answer(MsgResult::No); // not the default folder
    EXPECT_FALSE(operations::createProject(folder, QStringLiteral("LUNGA")));
    EXPECT_EQ(dialogs.messages().mid(1),
        QStringList { tooLong.arg(other) + QStringLiteral(" Il progetto non è stato creato.") });
    dialogs.clear();
    dialogs.answerText(QStringLiteral("LUNGHE"));
    EXPECT_FALSE(operations::duplicateArchive(folder, QStringLiteral("LUNGO.CDB")));
    const QString copy = folder + QStringLiteral("/LUNGHE.cdb");
    EXPECT_EQ(dialogs.messages(),
        QStringList {
            QStringLiteral("Il percorso dell'archivio \"%1\" è troppo lungo: ha 506 byte, 2 più dei 504 "
                           "che un archivio può avere. Spostare il progetto in una cartella dal "
                           "percorso più corto, o dargli un nome più breve. L'archivio non è stato "
                           "duplicato.")
                .arg(copy) });
    EXPECT_EQ(
        QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("LUNGO.CDB") });
    EXPECT_EQ(firstCoefficient(program.file(QStringLiteral("LUNGO.CDB"))), QStringLiteral("1,00"));
}

// Near the system's limit of a path (4095 bytes) the project's lock (".NAME.CDB.zav-aperto", 12
// bytes more) cannot be named, nor a copy that could be opened: said as such, never as a project
// open in another window or a folder without rights.
TEST_F(ArchiveLimits, APathTooLongForTheLockOrForANewFileIsSaidSo)
{
    // 3 900 bytes of folder, an archive of 4 090: the lock would have 4 102.
    const QString folder = folderOfLength(3900);
    const QString name = QString(185, u'P') + QStringLiteral(".CDB");
    const QString archive = projectAt(folder + u'/' + name);
    ASSERT_EQ(archive.size(), 4090);
    const QString unreserved
        = QStringLiteral("Il progetto \"%1\" non può essere riservato a questa finestra di Zav: il percorso "
                         "dell'archivio è troppo lungo per il file di blocco che lo riserva (4090 byte, al "
                         "massimo 4083). %2 Spostare il progetto in una cartella dal percorso più corto, o "
                         "rinominare l'archivio con un nome più corto, e ripetere l'operazione.")
              .arg(archive);

    EXPECT_FALSE(operations::deleteProject(folder, name));
    EXPECT_EQ(dialogs.messages(), QStringList { unreserved.arg(QStringLiteral("Non viene eliminato.")) });
    EXPECT_TRUE(QFileInfo::exists(archive));

    ASSERT_TRUE(QFile::copy(program.file(QStringLiteral("ARCH_MIL.CLO")), program.file(name)));
    EXPECT_EQ(convert(folder, name),
        QStringList { unreserved.arg(QStringLiteral("L'archivio non viene convertito.")) });
    EXPECT_EQ(firstCoefficient(program.file(name)), QStringLiteral("1,00"));

    // A folder of 4 085 bytes holds "A.CDB" (4 091), and Duplica's copy "B.cdb" would have as many.
    const QString deep = folderOfLength(4085);
    projectAt(deep + QStringLiteral("/A.CDB"));
    dialogs.clear();
    dialogs.answerText(QStringLiteral("B"));
    EXPECT_FALSE(operations::duplicateArchive(deep, QStringLiteral("A.CDB")));
    EXPECT_EQ(dialogs.messages(),
        QStringList {
            QStringLiteral("Il percorso dell'archivio \"%1/B.cdb\" è troppo lungo: ha 4091 byte, 3587 più "
                           "dei 504 che un archivio può avere. Spostare il progetto in una cartella dal "
                           "percorso più corto, o dargli un nome più breve. L'archivio non è stato "
                           "duplicato.")
                .arg(deep) });
    EXPECT_EQ(QDir(deep).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("A.CDB") });
}

// A folder that cannot be written, holding an archive that can: the archive's journal cannot go
// beside it, and that is what is said, not that the archive is read-only.
TEST_F(ArchiveLimits, AFolderThatCannotTakeTheJournalIsNamedAsTheCause)
{
    const QString folder = program.file(QStringLiteral("SOLA"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString archive = projectAt(folder + QStringLiteral("/PROVA.CDB"));
    // The archive itself stays writable: a writable copy of it is bound over it.
    const QString writable = projectAt(program.file(QStringLiteral("SCRIVIBILE.CDB")));
    const ReadOnlyMount readOnly(folder);
    if (!readOnly.holds())
        GTEST_SKIP() << readOnly.why().toStdString();
    if (::mount(QFile::encodeName(writable).constData(), QFile::encodeName(archive).constData(), nullptr,
            MS_BIND, nullptr)
        != 0)
        GTEST_SKIP() << "mount --bind: " << std::strerror(errno);

    EXPECT_EQ(convert(folder, QStringLiteral("PROVA.CDB")),
        QStringList {
            QStringLiteral("Archivio non convertito. Le modifiche non possono essere salvate: la "
                           "cartella \"%1\" è su un disco di sola lettura, e l'archivio deve scrivervi "
                           "accanto a sé il suo registro delle modifiche (\"PROVA.CDB-journal\"). "
                           "Rendere scrivibile la cartella, o copiare il progetto in una cartella "
                           "scrivibile.")
                .arg(folder) });
    ::umount2(QFile::encodeName(archive).constData(), MNT_DETACH);
    EXPECT_EQ(firstCoefficient(writable), QStringLiteral("1,00"));
}

// A disk with room for bytes but none for one more file is a full disk for every command.
TEST_F(ArchiveLimits, ADiskWithNoRoomForAnotherFileIsSaidToBeFull)
{
    const QString folder = program.file(QStringLiteral("PIENO"));
    ASSERT_TRUE(QDir().mkpath(folder));
    projectAt(folder + QStringLiteral("/PROVA.CDB"));
    projectAt(program.file(QStringLiteral("PROVA.CDB")));
    const QString full
        = QStringLiteral("Impossibile scrivere nella cartella \"%1\". Il disco è pieno: nessun file "
                         "è stato cambiato. Liberare spazio sul disco e riprovare. %2")
              .arg(folder);
    const NoFreeEntryDisk disk(folder);
    if (!disk.holds())
        GTEST_SKIP() << disk.why().toStdString();

    EXPECT_FALSE(operations::openProject(folder, QStringLiteral("PROVA.CDB")));
    EXPECT_FALSE(operations::deleteProject(folder, QStringLiteral("PROVA.CDB")));
    dialogs.answer(MsgResult::No); // not the default folder
    EXPECT_FALSE(operations::createProject(folder, QStringLiteral("NUOVO")));
    dialogs.answerText(QStringLiteral("COPIA"));
    EXPECT_FALSE(operations::duplicateArchive(folder, QStringLiteral("PROVA.CDB")));
    EXPECT_EQ(dialogs.messages(),
        (QStringList { full.arg(QStringLiteral("Il progetto non è stato aperto.")),
            full.arg(QStringLiteral("Il progetto non è stato eliminato.")),
            QStringLiteral("Vuoi utilizzare la cartella di default?"),
            full.arg(QStringLiteral("Il progetto non è stato creato.")),
            full.arg(QStringLiteral("L'archivio non è stato duplicato.")) }));

    EXPECT_EQ(convert(folder, QStringLiteral("PROVA.CDB")),
        QStringList {
            QStringLiteral("Archivio non convertito. Il disco è pieno: nessun valore è stato cambiato. "
                           "Liberare spazio sul disco e riprovare.") });
    EXPECT_EQ(
        QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("PROVA.CDB") });
    EXPECT_EQ(firstCoefficient(folder + QStringLiteral("/PROVA.CDB")), QStringLiteral("1,00"));
}

} // namespace
} // namespace zav::test
