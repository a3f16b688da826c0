// The last steps of a backup and of Duplica: the zip or the copy written beside its name, then taking
// it. What is said to be made is the file made, at that name; another program working on the name at
// the same moment keeps its files as it left them; a disk with no room is said to be full.

#include "platform/db.h"
#include "platform/ownedfiles.h"
#include "platform/zipfile.h"
#include "shell/project/archiveoperations.h"
#include "shell/project/backup.h"
#include "support/nofreeentrydisk.h"
#include "support/readonlymount.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <utility>

using zav::platform::Database;
using zav::platform::MsgIcon;
using zav::platform::MsgResult;
using zav::platform::OwnedFiles;
using zav::platform::ZipFile;
namespace archiveoperations = zav::shell::archiveoperations;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(nessun file)");
}

/** A project archive "VIALE.CDB" in a folder "Condominio", and the user's home, where backups go. */
class BackupLastStep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Condominio")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("home")));
        archive = root.filePath(QStringLiteral("Condominio/VIALE.CDB"));
        Database db = Database::create(archive);
        db.exec(QStringLiteral("CREATE TABLE ANA_CONDO (NOME TEXT)"));
        m_home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home()));
    }
    void TearDown() override
    {
        OwnedFiles::setBeforeRename({});
        OwnedFiles::setAfterRename({});
        qputenv("HOME", m_home);
    }

    QString home() const { return root.filePath(QStringLiteral("home")); }
    QString zip() const { return home() + QStringLiteral("/VIALE.zip"); }
    QStringList everythingIn(const QString &folder) const
    {
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    /** Backup from the archive dialog, answering its prompt: what it returns. */
    bool backUp()
    {
        dialogs.clear();
        dialogs.answer(MsgResult::Ok);
        return archiveoperations::backup(QFileInfo(archive).path(), QStringLiteral("VIALE.CDB"));
    }

    /** Another program puts `bytes` at `path` as careful programs do: written aside, then renamed. */
    void anotherProgramWrites(const QString &path, const QByteArray &bytes) const
    {
        const QString aside = root.filePath(QStringLiteral("altro-programma.tmp"));
        QFile file(aside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        ASSERT_EQ(std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()), 0);
    }

    /** The bytes of a zip holding one entry, with the comment given. */
    QByteArray zipBytes(const QString &comment) const
    {
        const QString entry = root.filePath(QStringLiteral("voce.txt"));
        const QString made = root.filePath(QStringLiteral("fatto.zip"));
        QFile::remove(made);
        {
            QFile file(entry);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("voce");
        }
        ZipFile built = ZipFile::create(made);
        built.addFile(QStringLiteral("ALTRO.CDB"), entry);
        built.setComment(comment);
        built.commit();
        return bytesOf(made);
    }

    QTemporaryDir root;
    QString archive;
    zav::platform::ScriptedDialogs dialogs;

private:
    QByteArray m_home;
};

} // namespace

// Another program puts its own file at the zip's name just as the backup's zip takes it: twice over
// (before the exchange with this project's earlier zip, and again before the exchange back), or once
// right after the zip took the name. The zip went with that program's replace: the backup says it
// was not made and why, that program's last file is at the name byte for byte, and nothing of the
// backup is left.
TEST_F(BackupLastStep, AnotherProgramTakingTheZipsNameAsTheBackupTakesItKeepsItsFile)
{
    const QByteArray first = "zip dell'altro programma, prima versione";
    const QByteArray second = "zip dell'altro programma, seconda versione";
    const struct
    {
        const char *what;
        bool earlier; ///< this project's earlier backup is at the name
        bool after; ///< the other program comes right after the rename, once, rather than twice before
    } cases[] = {
        { "twice over this project's earlier zip", true, false },
        { "right after the zip took a free name", false, true },
        { "right after the zip replaced the earlier one", true, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(zip());
        if (c.earlier) {
            ASSERT_TRUE(zav::shell::backupArchive(archive, home()).succeeded);
        }
        int came = 0;
        const OwnedFiles::BeforeRename otherProgram = [&](const QString &path) {
            if (path != zip())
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
        const bool made = backUp();
        OwnedFiles::setBeforeRename({});
        OwnedFiles::setAfterRename({});

        EXPECT_GE(came, c.after ? 1 : 2);
        EXPECT_FALSE(made);
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown().at(1).text,
            QStringLiteral(
                "Copia dell'archivio non riuscita:\n%1\nUn altro programma ha messo un suo file con il "
                "nome VIALE.zip proprio mentre la copia lo prendeva, e il file dell'altro programma è "
                "rimasto com'è.\nLa copia non è stata fatta: controllare quel file e ripetere la copia.")
                .arg(zip()));
        EXPECT_EQ(dialogs.shown().at(1).icon, MsgIcon::Critical);
        EXPECT_EQ(bytesOf(zip()), second);
        EXPECT_EQ(everythingIn(home()), QStringList { QStringLiteral("VIALE.zip") });
    }
}

// A backup of this very project from another window takes the zip's name right after this one's zip
// took it: two backups by this program of one project, both whole. Each says it was made, the name
// holds a whole backup of the project, and nothing else of either is left.
TEST_F(BackupLastStep, AnotherWindowsBackupOfThisProjectTakingTheNameRightAfterIsNoOtherProgram)
{
    const QString elsewhere = root.filePath(QStringLiteral("altra finestra"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    for (const bool earlier : { false, true }) {
        SCOPED_TRACE(earlier ? "over this project's earlier zip" : "on a free name");
        QFile::remove(zip());
        if (earlier) {
            ASSERT_TRUE(zav::shell::backupArchive(archive, home()).succeeded);
        }
        // The other window's zip, whole, ready to take the name.
        const zav::shell::BackupOutcome other = zav::shell::backupArchive(archive, elsewhere);
        ASSERT_TRUE(other.succeeded);
        const QByteArray others = bytesOf(other.zipPath);
        bool came = false;
        OwnedFiles::setAfterRename([&](const QString &path) {
            if (path != zip() || std::exchange(came, true))
                return;
            ASSERT_EQ(std::rename(
                          QFile::encodeName(other.zipPath).constData(), QFile::encodeName(path).constData()),
                0);
        });
        const bool made = backUp();
        OwnedFiles::setAfterRename({});

        ASSERT_TRUE(came) << "the other window never came";
        EXPECT_TRUE(made);
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown().at(1).text, QStringLiteral("Copia dell'archivio eseguita:\n%1").arg(zip()));
        EXPECT_EQ(bytesOf(zip()), others);
        EXPECT_EQ(zav::shell::backupOwnerOf(zip()), QFileInfo(archive).absoluteFilePath());
        EXPECT_EQ(ZipFile::openForReading(zip()).entries(), QStringList { QStringLiteral("VIALE.CDB") });
        EXPECT_EQ(everythingIn(home()), QStringList { QStringLiteral("VIALE.zip") });
    }
}

// The zip written whole cannot take its name: its folder was removed, or made read-only, in that
// moment. The backup says it failed and why, never that it was made; an earlier zip stays.
TEST_F(BackupLastStep, AZipThatCannotTakeItsNameIsAFailureWithItsReason)
{
    // The folder removed, with the work folder in it.
    OwnedFiles::setBeforeRename([&](const QString &path) {
        if (path == zip())
            QDir(home()).removeRecursively();
    });
    EXPECT_FALSE(backUp());
    OwnedFiles::setBeforeRename({});
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(1).text,
        QStringLiteral(
            "Copia dell'archivio non riuscita:\n%1\n%1: file o cartella inesistente\nLa copia non è "
            "stata fatta: nessuna copia è stata scritta.")
            .arg(zip()));
    EXPECT_EQ(dialogs.shown().at(1).icon, MsgIcon::Critical);

    // The folder made read-only, over this project's earlier zip.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("home")));
    ASSERT_TRUE(zav::shell::backupArchive(archive, home()).succeeded);
    const QByteArray earlier = bytesOf(zip());
    std::optional<zav::test::ReadOnlyMount> readOnly;
    OwnedFiles::setBeforeRename([&](const QString &path) {
        if (path == zip() && !readOnly)
            readOnly.emplace(home());
    });
    const bool made = backUp();
    OwnedFiles::setBeforeRename({});
    ASSERT_TRUE(readOnly);
    if (!readOnly->holds())
        GTEST_SKIP() << readOnly->why().toStdString();
    readOnly.reset();
    EXPECT_FALSE(made);
    ASSERT_EQ(dialogs.shown().size(), 2);
    const QString said = dialogs.shown().at(1).text;
    const QString expected
        = QStringLiteral("Copia dell'archivio non riuscita:\n%1\n%1: %2\nLa copia non è stata "
                         "fatta: la copia precedente %1 non è stata modificata.");
    // As root the folder is a read-only disk; as a user, a folder without the right to write.
    EXPECT_TRUE(said == expected.arg(zip(), QStringLiteral("il disco è di sola lettura"))
        || said
            == expected.arg(
                zip(), QStringLiteral("permesso negato: la cartella o il file non sono scrivibili")))
        << said.toStdString();
    EXPECT_EQ(bytesOf(zip()), earlier);
}

// This project's earlier zip rewritten in place by another program (the same file, new content)
// between the backup's last look at the name and its rename: what it is now decides. No longer
// this project's backup, it stays and the backup is named apart; still this project's, it is
// replaced.
TEST_F(BackupLastStep, AnEarlierZipRewrittenInPlaceMeanwhileIsReplacedOnlyWhileItIsThisProjectsOwn)
{
    const QString other = root.filePath(QStringLiteral("Altro/VIALE.CDB"));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Altro")));
    Database::create(other).exec(QStringLiteral("CREATE TABLE ANA_CONDO (NOME TEXT)"));
    const struct
    {
        const char *what;
        QByteArray rewritten;
        bool replaced;
    } cases[] = {
        { "the user's zip", zipBytes(QString()), false },
        { "another project's backup", zipBytes(QStringLiteral("Zav progetto: ") + other), false },
        { "not a zip at all", "appunti dell'utente", false },
        { "this project's backup again", zipBytes(QStringLiteral("Zav progetto: ") + archive), true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home()).removeRecursively();
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("home")));
        ASSERT_TRUE(zav::shell::backupArchive(archive, home()).succeeded);
        bool came = false;
        OwnedFiles::setBeforeRename([&](const QString &path) {
            if (path != zip() || std::exchange(came, true))
                return;
            QFile same(path);
            ASSERT_TRUE(same.open(QIODevice::WriteOnly | QIODevice::Truncate));
            same.write(c.rewritten);
        });
        const zav::shell::BackupOutcome outcome = zav::shell::backupArchive(archive, home());
        OwnedFiles::setBeforeRename({});

        ASSERT_TRUE(came);
        ASSERT_TRUE(outcome.succeeded) << outcome.error.toStdString();
        if (c.replaced) {
            EXPECT_EQ(outcome.zipPath, zip());
            EXPECT_TRUE(outcome.passedOverZip.isEmpty());
            EXPECT_EQ(ZipFile::openForReading(zip()).entries(), QStringList { QStringLiteral("VIALE.CDB") });
            EXPECT_EQ(everythingIn(home()), QStringList { QStringLiteral("VIALE.zip") });
            continue;
        }
        EXPECT_EQ(outcome.zipPath, home() + QStringLiteral("/VIALE_2.zip"));
        EXPECT_EQ(outcome.passedOverZip, zip());
        EXPECT_EQ(bytesOf(zip()), c.rewritten);
        EXPECT_EQ(
            ZipFile::openForReading(outcome.zipPath).entries(), QStringList { QStringLiteral("VIALE.CDB") });
        EXPECT_EQ(everythingIn(home()), QStringList({ "VIALE.zip", "VIALE_2.zip" }));
    }
}

// Duplica's copy took its free name, and another program put its own file there right after: the
// copy is not said to be made, and that program's file stays as it left it.
TEST_F(BackupLastStep, DuplicaSaysSoWhenAnotherProgramTakesTheCopysNameRightAfterIt)
{
    const QString folder = QFileInfo(archive).path();
    const QString target = folder + QStringLiteral("/Copia.cdb");
    const QByteArray users = "documento dell'altro programma";
    OwnedFiles::setAfterRename([&](const QString &path) {
        if (path == target)
            anotherProgramWrites(path, users);
    });
    dialogs.answerText(QStringLiteral("Copia"));
    const std::optional<QString> made
        = archiveoperations::duplicateArchive(folder, QStringLiteral("VIALE.CDB"));
    OwnedFiles::setAfterRename({});

    EXPECT_FALSE(made);
    EXPECT_EQ(dialogs.messages(),
        QStringList {
            QStringLiteral("Impossibile duplicare l'archivio \"%1\" in \"Copia.cdb\":\nun altro programma ha "
                           "messo un suo file con "
                           "lo stesso nome proprio mentre questo prendeva il suo posto: il file dell'altro "
                           "programma è rimasto "
                           "com'è. Controllare quel file e riprovare\nL'archivio non è stato duplicato.")
                .arg(archive) });
    EXPECT_EQ(bytesOf(target), users);
    EXPECT_EQ(everythingIn(folder), QStringList({ "Copia.cdb", "VIALE.CDB" }));
}

// A disk with room for bytes but none for another file is a full disk: the backup says so, whether
// its own work folder cannot be made or, made, the copy of the archive in it; the earlier zip stays.
TEST_F(BackupLastStep, ADiskWithNoRoomForAnotherFileIsSaidToBeFull)
{
    ASSERT_TRUE(zav::shell::backupArchive(archive, home()).succeeded);
    const QByteArray earlier = bytesOf(zip());
    // No room at all; room for the work folder and its lock alone.
    for (const int spare : { 0, 2 }) {
        SCOPED_TRACE(spare);
        bool made = true;
        {
            const zav::test::NoFreeEntryDisk disk(home(), spare);
            if (!disk.holds())
                GTEST_SKIP() << disk.why().toStdString();
            made = backUp();
            EXPECT_EQ(bytesOf(zip()), earlier);
        }
        EXPECT_FALSE(made);
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown().at(1).text,
            QStringLiteral(
                "Copia dell'archivio non riuscita:\n%1\nIl disco è pieno: la copia precedente %1 non è "
                "stata modificata. Liberare spazio sul disco e riprovare.")
                .arg(zip()));
    }
}
