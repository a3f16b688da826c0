/*
 * Tests the decimal-separator conversion form. Dir1 starts at the program folder, File1 lists its
 * archives, and List1 names the ten tables that get converted. "Seleziona" (Command2) copies the
 * selected file name into Label1. "Converti" (Command1) needs both a direction option and a taken
 * name before it does anything. It converts the file of that name in the folder Dir1 shows at that
 * moment and steps ProgressBar1 once per table. The tests read TAB_COEF back to see which
 * separator the archive now holds, and check the scripted message boxes.
 */
#include "shell/forms/frm_virgola.h"

#include "platform/db.h"
#include "platform/ui/keyboard.h"
#include "support/child.h"
#include "support/fixtures.h"
#include "support/keyboard.h"
#include "support/scripteddialogs.h"
#include "tables/fulldisk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zav::test {
namespace {

using platform::Database;

// Two copies of the same sample are made, PROVA.CDB at the root and under ARCHIVI, so a test can
// tell which one a conversion touched.
class VirgolaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = folder.copyOf(QStringLiteral("ARCH_MIL.CLO"), QStringLiteral("PROVA.CDB"));
        QDir(folder.path()).mkpath(QStringLiteral("ARCHIVI"));
        other = folder.copyOf(QStringLiteral("ARCH_MIL.CLO"), QStringLiteral("ARCHIVI/PROVA.CDB"));
    }

    // Reads the first row, column 1, of TAB_COEF as text. "1,00" versus "1.00" shows which
    // separator the archive now holds.
    static QString firstFloorCoefficient(const QString &archive)
    {
        Database db = Database::open(archive);
        return db.table(QStringLiteral("TAB_COEF")).value(0, 1).toString();
    }

    // A failed ASSERT here returns only from this helper, not from the calling test.
    static void pick(shell::frm_virgola &form, const QString &file)
    {
        const QList<QListWidgetItem *> found = form.File1->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << file.toStdString();
        form.File1->setCurrentItem(found.first());
        child<QPushButton>(form, QStringLiteral("Command2"))->click();
    }

    TempProgramFolder folder;
    QString path;
    QString other;
    platform::ScriptedDialogs boxes;
};

TEST_F(VirgolaTest, ListsTheArchivesOfTheProgramFolderAndTheTenTables)
{
    shell::frm_virgola form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Conversione Dati - Separatore decimale -"));
    EXPECT_EQ(QDir(form.Dir1->Path()), QDir(folder.path()));
    QStringList files;
    for (int i = 0; i < form.File1->count(); ++i)
        files << form.File1->item(i)->text();
    // The archives' extensions in any case, and nothing else of the program folder.
    EXPECT_TRUE(files.contains(QStringLiteral("ARCH_MIL.CLO")));
    EXPECT_TRUE(files.contains(QStringLiteral("PROVA.CDB")));
    EXPECT_FALSE(files.contains(QStringLiteral("vga.drv")));
    EXPECT_FALSE(files.contains(QStringLiteral("UTENTE.MDB")));
    // Suffixes are lowercased before comparing, so archives in any case pass.
    for (const QString &file : files) {
        const QString suffix = QFileInfo(file).suffix().toLower();
        EXPECT_TRUE(suffix == u"gep" || suffix == u"clo" || suffix == u"cdb") << file.toStdString();
    }
    QStringList tables;
    for (int i = 0; i < form.List1->count(); ++i)
        tables << form.List1->item(i)->text();
    // The order is compared too, not just the set of names.
    EXPECT_EQ(tables,
        (QStringList { "TAB_COEF", "TAB_COEF2", "TAB_COEF3", "TAB_COEF4", "TAB_COEF5", "TAB_COEF6",
            "TAB_COEF7", "TAB_COEF8", "TAB_WINDOW", "ESPRESSIONI" }));
    EXPECT_TRUE(form.Label1->text().isEmpty());
}

TEST_F(VirgolaTest, SelezionaTakesOnlyAFileTheUserSelected)
{
    shell::frm_virgola form;
    form.show();
    // Tabbing into the file list puts its cursor on the first file without selecting it.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(form.File1, &focusIn);
    // With a current item but no selection, "Seleziona" must leave Label1 empty.
    child<QPushButton>(form, QStringLiteral("Command2"))->click();
    EXPECT_TRUE(form.Label1->text().isEmpty());

    pick(form, QStringLiteral("PROVA.CDB"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("PROVA.CDB"));
}

TEST_F(VirgolaTest, ConvertiNeedsADirectionThenAFile)
{
    shell::frm_virgola form;
    auto *converti = child<QPushButton>(form, QStringLiteral("Command1"));
    // Without a direction, "Converti" shows no message at all.
    converti->click();
    EXPECT_TRUE(boxes.shown().isEmpty());

    // With a direction but no file taken, exactly one information message is shown.
    form.Option1->setChecked(true);
    converti->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Nessun archivio selezionato"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("!!! Zav - Attenzione - !!!"));
    EXPECT_EQ(boxes.shown().at(0).icon, platform::MsgIcon::Information);

    // A file taken, then no direction: still nothing.
    boxes.clear();
    pick(form, QStringLiteral("PROVA.CDB"));
    // An auto-exclusive radio button cannot be unchecked with setChecked(false), so exclusivity is
    // turned off first.
    form.Option1->setAutoExclusive(false);
    form.Option1->setChecked(false);
    converti->click();
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The archive was left untouched, so it still holds commas.
    EXPECT_EQ(firstFloorCoefficient(path), QStringLiteral("1,00"));
}

TEST_F(VirgolaTest, ConvertsTheChosenArchiveWithOneProgressStepPerTable)
{
    shell::frm_virgola form;
    pick(form, QStringLiteral("PROVA.CDB"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("PROVA.CDB"));
    form.Option1->setChecked(true);

    QList<int> values;
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, [&](int value) { values << value; });
    int valueAtMessage = -1;
    // The message box is the scripted one, so the bar's value at that moment is what it showed.
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, [&] {
        if (boxes.shown().isEmpty())
            valueAtMessage = form.ProgressBar1->value();
    });
    form.Command1_Click();

    // Option1 turns commas into points. Only the root copy changes, because Dir1 still shows the
    // program folder.
    EXPECT_EQ(firstFloorCoefficient(path), QStringLiteral("1.00"));
    EXPECT_EQ(firstFloorCoefficient(other), QStringLiteral("1,00"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Progetto aggiornato"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("!!! Informazioni !!!"));
    EXPECT_EQ(form.ProgressBar1->maximum(), 10);
    EXPECT_EQ(valueAtMessage, 10);
    // The bar steps 1 to 10, one per table in List1. It is then reset to 1 after the message.
    EXPECT_EQ(values, (QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1 }));

    // And back.
    form.Option2->setChecked(true);
    // Option2 converts points back to commas.
    form.Command1_Click();
    EXPECT_EQ(firstFloorCoefficient(path), QStringLiteral("1,00"));
}

TEST_F(VirgolaTest, OnAFullDiskNothingIsConvertedAndTheMessageSaysSo)
{
    shell::frm_virgola form;
    pick(form, QStringLiteral("PROVA.CDB"));
    form.Option1->setChecked(true);
    {
        // The full-disk condition lasts only for this block, so the checks that follow read the
        // archive normally.
        FullDiskScope disk;
        form.Command1_Click();
    }
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
        QStringLiteral("Archivio non convertito. Il disco è pieno: nessun valore è stato cambiato. Liberare "
                       "spazio sul disco e riprovare."));
    EXPECT_EQ(boxes.shown().at(0).icon, platform::MsgIcon::Critical);
    EXPECT_EQ(firstFloorCoefficient(path), QStringLiteral("1,00"));
    // On failure the bar is reset to 1 as well.
    EXPECT_EQ(form.ProgressBar1->value(), 1);
}

TEST_F(VirgolaTest, TheNameTakenIsLookedForInTheFolderShownWhenConverting)
{
    shell::frm_virgola form;
    pick(form, QStringLiteral("PROVA.CDB"));
    form.Option1->setChecked(true);
    // Dir1 is changed after PROVA.CDB was taken. The same name is then looked up in ARCHIVI, so
    // only the copy there is converted.
    form.Dir1->setPath(folder.file(QStringLiteral("ARCHIVI")));
    form.Command1_Click();
    EXPECT_EQ(firstFloorCoefficient(other), QStringLiteral("1.00"));
    EXPECT_EQ(firstFloorCoefficient(path), QStringLiteral("1,00"));

    // A folder without that name: the failure is told and no update is announced.
    boxes.clear();
    QDir(folder.path()).mkpath(QStringLiteral("VUOTA"));
    form.Dir1->setPath(folder.file(QStringLiteral("VUOTA")));
    form.Command1_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_NE(boxes.shown().at(0).text, QStringLiteral("Progetto aggiornato"));
    EXPECT_EQ(boxes.shown().at(0).icon, platform::MsgIcon::Critical);
    EXPECT_EQ(form.ProgressBar1->value(), 1);
}

// The window's buttons and options each answer a letter of their own; a letter does what a click
// does; Esc closes the window from wherever the focus is, a list's included.
TEST_F(VirgolaTest, EveryButtonHasALetterOfItsOwnAndEscCloses)
{
    // Esc is tried with the focus on each kind of widget: a list, an option and a button.
    for (const char *start : { "File1", "List1", "Option2", "Command1" }) {
        SCOPED_TRACE(start);
        shell::frm_virgola form;
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_TRUE(mnemonicsUnique(&form, true));
        for (const QAbstractButton *button : form.findChildren<QAbstractButton *>())
            EXPECT_FALSE(platform::mnemonicOf(button->text()).isNull()) << button->text().toStdString();

        const QChar pointToComma = platform::mnemonicOf(form.Option2->text());
        ASSERT_FALSE(pointToComma.isNull());
        // Alt plus Option2's letter must check it, as a click would. qWaitFor polls until it does
        // or times out.
        QTest::keyClick(&form, pointToComma.toLatin1(), Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&form] { return form.Option2->isChecked(); }));

        form.findChild<QWidget *>(QString::fromLatin1(start))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        // Closing with Esc shows no message.
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

} // namespace
} // namespace zav::test
