/*
 * Checks the offer made at start to convert the program folder's Windows databases, UTENTE.MDB and
 * vga.drv. Each test copies a Windows sample over the folder's file, scripts the answers of the
 * boxes and calls offerConversions. It then checks what was asked or said and what lies on disk.
 * After a Yes, a converted file must match its SQLite sample value for value, with the original
 * kept byte for byte; after a No, or on a file that cannot be read, nothing on disk changes.
 * contentsOf turns a database into text lines so two files can be compared with one EXPECT_EQ.
 */
#include "shellformsfixture.h"

#include "jetsamples.h"
#include "platform/db.h"
#include "shell/forms/frm_dati_utente.h"
#include "shell/forms/inizio.h"
#include "shell/project/passwordsettings.h"
#include "shell/project/startupfiles.h"
#include "support/userfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zav::test {
namespace {

using platform::FormRegistry;
using platform::MsgResult;

/** The program folder's databases as the Windows version kept them, each beside what it must give. */
/**
 * A SQLite database's tables as stored: each field's name and declared type in order, and every
 * row in stored order with each value as SQLite keeps it (its kind shows: 'text', 1, 1.5, NULL).
 */
QStringList contentsOf(const QString &path)
{
    QStringList contents;
    platform::Database db = platform::Database::open(path);
    // Tables come in the order they were made (rowid of sqlite_master), so two files built alike
    // give their lines in the same order.
    const platform::Recordset tables
        = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    for (int t = 0; t < tables.recordCount(); ++t) {
        const QString table = tables.value(t, 0).toString();
        QStringList quoted;
        QStringList fields;
        const platform::Recordset info
            = db.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), { table });
        for (int f = 0; f < info.recordCount(); ++f) {
            fields << info.value(f, 0).toString() + u' ' + info.value(f, 1).toString();
            // quote() turns each value into an SQL literal, so the text '1', the integer 1 and
            // NULL come out as different strings and a change of type fails the comparison.
            quoted << QStringLiteral("quote(%1)")
                          .arg(platform::Database::quoteName(info.value(f, 0).toString()));
        }
        // One heading line per table, such as "T: A INTEGER, B TEXT", then one line per row.
        contents << table + QStringLiteral(": ") + fields.join(QStringLiteral(", "));
        const platform::Recordset rows
            = db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                           .arg(quoted.join(QStringLiteral(", ")), platform::Database::quoteName(table)));
        for (int r = 0; r < rows.recordCount(); ++r) {
            QStringList values;
            for (int f = 0; f < fields.size(); ++f)
                values << rows.value(r, f).toString();
            // A row with values 'x', 1 and NULL gives "'x' | 1 | NULL".
            contents << values.join(QStringLiteral(" | "));
        }
    }
    return contents;
}

class StartupFilesTest : public ShellFormsTest
{
protected:
    /** Puts the Windows version's database in the program folder in place of this program's. */
    QString putWindowsFile(const QString &name)
    {
        const QString path = folder.file(name);
        // QFile::copy does not overwrite, so the folder's own database is removed first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(jetSample(name), path));
        // The copy keeps the sample's permissions, which may be read-only; the owner must be able
        // to write for the conversion to replace the file.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
};

TEST_F(StartupFilesTest, SayYesAndEachDatabaseComesBackValueForValueWithItsOriginalKept)
{
    for (const QString &name : { QStringLiteral("UTENTE.MDB"), QStringLiteral("vga.drv") }) {
        SCOPED_TRACE(name.toStdString());
        boxes.clear();
        const QString path = putWindowsFile(name);
        // The original is expected under "Originali Windows" with ".mdb" added after its full
        // name, so vga.drv becomes vga.drv.mdb.
        const QString kept
            = QDir(folder.path())
                  .filePath(QStringLiteral("Originali Windows/") + name + QStringLiteral(".mdb"));
        // One Yes is queued for the single question; a second box would find no answer and fail
        // the size check below.
        boxes.answer(MsgResult::Yes);

        shell::startupfiles::offerConversions();

        ASSERT_EQ(boxes.shown().size(), 1);
        const QString question = boxes.shown().at(0).text;
        EXPECT_TRUE(question.contains(QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path))));
        EXPECT_TRUE(question.contains(QStringLiteral("resta com'è")));
        EXPECT_TRUE(question.contains(QDir::toNativeSeparators(kept)));
        EXPECT_EQ(boxes.shown().at(0).buttons, platform::MsgButtons::YesNo);
        // The question must name the file, say the original stays as it is and say where it is
        // kept.
        EXPECT_EQ(contentsOf(path), contentsOf(jetSample(name + QStringLiteral(".sqlite"))));
        EXPECT_EQ(bytesOf(kept), bytesOf(jetSample(name)));
        // Nothing of the work is left in the program folder.
        EXPECT_TRUE(QDir(folder.path())
                        .entryList({ QStringLiteral(".zav-windows-*") }, QDir::AllEntries | QDir::Hidden)
                        .isEmpty());

        // The next start finds this program's database: nothing more is asked.
        boxes.clear();
        // The file is now this program's own format, so a second start must find nothing to offer.
        shell::startupfiles::offerConversions();
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

TEST_F(StartupFilesTest, APasswordThatWasOnIsAskedAfterwardsWhateverTheAnswer)
{
    // The password must be asked after a No as well as after a Yes, so the setting is read from
    // either format.
    for (const MsgResult answer : { MsgResult::No, MsgResult::Yes }) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "converted" : "left as it was");
        boxes.clear();
        putWindowsFile(QStringLiteral("vga.drv"));
        boxes.answer(answer);
        shell::startupfiles::offerConversions();

        auto *login = FormRegistry::form<shell::INIZIO>(QStringLiteral("INIZIO"));
        login->show();
        QTest::mouseClick(login->Command1, Qt::LeftButton);
        // Pressing Command1 shows the password box instead of loading frm_init at once.
        EXPECT_TRUE(login->Text16->isVisible());
        EXPECT_FALSE(FormRegistry::isLoaded(QStringLiteral("frm_init")));
        login->Text16->setText(QStringLiteral("càsa")); // typed text that QTest cannot spell key by key
        QTest::keyClick(login->Text16, Qt::Key_Return);
        EXPECT_TRUE(FormRegistry::isLoaded(QStringLiteral("frm_init")));
        // Both forms are unloaded and their deferred deletes run, so the next pass gets a new
        // INIZIO.
        FormRegistry::unload(QStringLiteral("frm_init"));
        FormRegistry::unload(QStringLiteral("INIZIO"));
        processDeletes();
    }
}

TEST_F(StartupFilesTest, SayNoAndNothingChanges)
{
    putWindowsFile(QStringLiteral("vga.drv"));
    putWindowsFile(QStringLiteral("UTENTE.MDB"));
    const QMap<QString, QByteArray> before = folderContents(folder.path());
    // One No for each of the two files, since each gets its own question.
    boxes.answer(MsgResult::No);
    boxes.answer(MsgResult::No);

    shell::startupfiles::offerConversions();

    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(folderContents(folder.path()), before);
    // Refusing both must not even create the originals folder.
    EXPECT_FALSE(QFileInfo::exists(shell::startupfiles::originalsFolder()));
}

TEST_F(StartupFilesTest, UserDataLeftInTheWindowsFormatAreShownButNotChanged)
{
    const QString path = putWindowsFile(QStringLiteral("UTENTE.MDB"));
    const QByteArray before = bytesOf(path);
    boxes.answer(MsgResult::No);
    shell::startupfiles::offerConversions();
    // The question of the offer is cleared, so only what the form says is counted.
    boxes.clear();

    {
        // The form lives in its own scope and is destroyed before the file's bytes are compared.
        shell::frm_dati_utente form;
        EXPECT_EQ(form.Text1->text(), QStringLiteral("Studio Tecnico Geom. Bertè"));
        EXPECT_EQ(form.Text2->text(), QStringLiteral("Via dell'Orto 3"));
        EXPECT_EQ(form.Text4->text(), QStringLiteral("Forlì"));
        // Data left in the Windows format is shown read-only.
        EXPECT_TRUE(form.Text1->isReadOnly());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown().at(0).text.contains(QStringLiteral("versione per Windows")));
        EXPECT_TRUE(boxes.shown().at(0).text.contains(QStringLiteral("riavviare il programma")));
        form.Command1_Click();
    }
    // Neither showing the form nor clicking Command1 wrote into the file.
    EXPECT_EQ(bytesOf(path), before);
}

TEST_F(StartupFilesTest, AFileThatCannotBeReadIsNamedWithItsProblemAndLeftAsItIs)
{
    struct Case
    {
        const char *what;
        std::function<QByteArray(QByteArray)> spoil;
        QString said;
    };
    const std::vector<Case> cases = {
        { "cut short", [](QByteArray bytes) { return bytes.left(bytes.size() / 2); },
            QStringLiteral("danneggiato") },
        { "with a database password",
            [](QByteArray bytes) {
                bytes[0x44] = char(bytes.at(0x44) ^ 0x5a);
                return bytes;
            },
            QStringLiteral("protetto da una password") },
        { "of another program", [](QByteArray) { return bytesOf(jetSample(QStringLiteral("vga.drv"))); },
            QStringLiteral("non contiene la tabella DATI") },
    };
    for (const Case &bad : cases) {
        SCOPED_TRACE(bad.what);
        boxes.clear();
        const QString path = folder.file(QStringLiteral("UTENTE.MDB"));
        // The file is removed so the spoilt bytes replace it completely.
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray spoilt = bad.spoil(bytesOf(jetSample(QStringLiteral("UTENTE.MDB"))));
        file.write(spoilt);
        file.close();

        shell::startupfiles::offerConversions();

        ASSERT_EQ(boxes.shown().size(), 1); // no question, the refusal
        const QString said = boxes.shown().at(0).text;
        EXPECT_TRUE(said.contains(QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path))))
            << said.toStdString();
        EXPECT_TRUE(said.contains(bad.said)) << said.toStdString();
        // The file is left byte for byte as it was written, and no original is kept.
        EXPECT_EQ(bytesOf(path), spoilt);
        EXPECT_FALSE(QFileInfo::exists(shell::startupfiles::originalsFolder()));
    }
}

} // namespace
} // namespace zav::test
