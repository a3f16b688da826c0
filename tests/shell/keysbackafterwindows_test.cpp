// The keys after a window over the main window closes: they go back to the window under it, at its
// current cell, pressed as the user presses them on whatever has the focus.
#include "shellformsfixture.h"

#include "engine/var_gbl.h"
#include "platform/db.h"
#include "platform/ui/commandbar.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/qtdialogs.h"
#include "shell/forms/frm_init.h"
#include "support/modaluser.h"
#include "support/userinput.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace zav::test {
namespace {

using platform::FormRegistry;
using userinput::press;

// "Copia Millesimi" from the keys while a weight is being typed: Ctrl+M, "Copia" (the general
// thousandths), Enter on its message, Esc ("Esci"); the weight typed next goes into the user table's
// row the grid was on. The boxes are the real ones.
TEST_F(ShellFormsTest, AfterCopiaMillesimiTheWeightTypedGoesIntoTheTable)
{
    auto *window = FormRegistry::form<shell::frm_init>(QStringLiteral("frm_init"));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const QString project
        = folder.copyOf(QStringLiteral("ARCH_MIL.CLO"), QStringLiteral("ARCHIVI/PROVA.CDB"));
    engine::VAR_GBL.progetto_corrente = project;
    engine::VAR_GBL.nome_progetto = QStringLiteral("PROVA");
    {
        platform::Database db = platform::Database::open(project);
        db.insert(QStringLiteral("ANA_CONDO"), { { QStringLiteral("NUM_PAL"), 1 } });
        db.insert(QStringLiteral("CODIF_PIANI"),
            { { QStringLiteral("NUM_PAL"), 1 }, { QStringLiteral("SCALA"), QStringLiteral("A") },
                { QStringLiteral("SIGLA"), QStringLiteral("1") },
                { QStringLiteral("PROPRIETARIO"), QStringLiteral("Rossi") },
                { QStringLiteral("INTERNO"), 4 } });
        db.exec(
            QStringLiteral("CREATE TABLE [GARAGE] (CONDOMINO TEXT, PALAZ TEXT, SCALA TEXT, MQ DOUBLE, "
                           "MILLESIMI DOUBLE, PIANO TEXT, NOME_CONDO TEXT, INPUT DOUBLE, INTERNO INTEGER, "
                           "RIGA DOUBLE)"));
        db.insert(QStringLiteral("GARAGE"), { { QStringLiteral("CONDOMINO"), QStringLiteral("Bianchi") } });
        db.insert(
            QStringLiteral("NEW_TAB"), { { QStringLiteral("NOME_TABELLA"), QStringLiteral("GARAGE") } });
        db.insert(QStringLiteral("MILLESIMI"),
            { { QStringLiteral("CONDOMINO"), QStringLiteral("Rossi") },
                { QStringLiteral("MILLESIMI"), 1000.0 } });
    }
    window->Bar_main1()->clickTool(QStringLiteral("tVisualizza"));
    engine::VAR_GBL.tabella_selezionata = QStringLiteral("GARAGE");
    QWidget *workspace = FormRegistry::loaded(QStringLiteral("frm_ins_coeff"));
    ASSERT_NE(workspace, nullptr);
    auto *grid = workspace->findChild<platform::DataGrid *>(QStringLiteral("TDBGrid1"));
    grid->setFocus();
    press(Qt::Key_PageUp, Qt::ControlModifier); // the user table, the last view
    ASSERT_EQ(grid->caption(), QStringLiteral("GARAGE"));
    grid->setCurrentIndex(grid->model()->index(0, 6)); // Bianchi's "Input"
    press(Qt::Key_7);

    platform::QtDialogs real;
    platform::setDialogs(&real);
    ModalUser user;
    user.then(ModalUser::named(QStringLiteral("frm_copia_mil")), [] {
        QWidget *form = QApplication::activeWindow();
        form->findChild<QRadioButton *>(QStringLiteral("Option1"))->setChecked(true);
        form->findChild<QPushButton *>(QStringLiteral("Command1_0"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    user.then([](QWidget *active) { return qobject_cast<QMessageBox *>(active) != nullptr; },
        [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
    user.then(ModalUser::named(QStringLiteral("frm_copia_mil")),
        [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    press(Qt::Key_M, Qt::ControlModifier);
    // The command may come to run only after the key's own events (a loaded machine): the user's
    // steps are waited for, not assumed done once the key is.
    const bool done = QTest::qWaitFor([&user] { return user.done(); }, 10000);
    platform::setDialogs(&boxes);
    ASSERT_TRUE(done);
    ASSERT_FALSE(FormRegistry::isLoaded(QStringLiteral("frm_copia_mil")));
    ASSERT_EQ(grid->dataSource()->recordCount(), 2);

    ASSERT_EQ(QApplication::focusWidget(), grid);
    press(Qt::Key_5);
    press(Qt::Key_Return);
    EXPECT_EQ(platform::Database::open(project).query(QStringLiteral("SELECT INPUT FROM GARAGE")).value(0, 0),
        QVariant(5.0));
    window->Bar_main1()->clickTool(QStringLiteral("chiudi"));
}

} // namespace
} // namespace zav::test
