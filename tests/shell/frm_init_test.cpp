/*
 * Tests the main shell window through the ShellFormsTest fixture. They cover what loading resets,
 * the order of the command bar's bands and tools, how commands are dispatched by key and refused
 * without a project, where child windows sit in the MDI area, how the window's geometry is kept
 * between openings, and keyboard access. MainWindowTest opens the window from FormRegistry and
 * swaps every command for a handler that appends its key to `ran`. It also collects the menu and
 * toolbar items that run commands. Each test then triggers items or calls the bar's click entry
 * points, and compares `ran` with the message boxes recorded in the fixture's `boxes`. Setting
 * VAR_GBL.progetto_corrente to a path counts as an open project for the dispatcher's project
 * check.
 */
#include "shellformsfixture.h"

#include "platform/db.h"
#include "platform/ui/commandbar.h"
#include "platform/ui/commandregistry.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/vb.h"
#include "shell/commands/commandtable.h"
#include "shell/forms/frm_init.h"
#include "shell/forms/inizio.h"
#include "terraces/frm_terrazze.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>
#include <tuple>

namespace zav::test {
namespace {

using engine::VAR_GBL;
using platform::FormRegistry;

// The command keys of the main window and whether each works on the open project.
struct Key
{
    // The key the window's actions carry as objectName and under which setCommandHandler and
    // clickTool address a command.
    const char *key;
    // True when the dispatcher must refuse the command with "Nessun progetto selezionato" while
    // VAR_GBL.progetto_corrente is empty; ProjectCommandsRefuseWithoutAProject checks each row
    // against this flag.
    bool project;
};
// Every key here must accept a handler, or recordCommands fails. Every key not in listOnlyKeys
// must be carried by at least one menu or toolbar item that runs it.
const Key commandKeys[] = {
    { "apri", false },
    { "tApri", false },
    { "nuovo", false },
    { "tNuovo", false },
    { "chiudi", false },
    { "elimina", false },
    { "tElimina", false },
    { "esci", false },
    { "dati_prg", true },
    { "tDatiGen", true },
    { "comp_pal", true },
    { "tCompPal", true },
    { "cod_piani", true },
    { "tCodPiani", true },
    { "tabelle", true },
    { "tTabella", true },
    { "coef1", false },
    { "coef2", false },
    { "coef3", false },
    { "coef4", false },
    { "coef5", false },
    { "coef6", false },
    { "coef7", false },
    { "coef8", false },
    { "tPiano", false },
    { "tOrientamento", false },
    { "tEsposizione", false },
    { "tLuminosita", false },
    { "tUtilizzo", false },
    { "tGlobale", false },
    { "tDestinazione", false },
    { "tLibero", false },
    { "infissi", false },
    { "tInfissi", false },
    { "option", true },
    { "tOpzioni", true },
    { "ins_coeff", true },
    { "tVisualizza", true },
    { "calc_mil", true },
    { "tCalcMil", true },
    { "tCalcolaMil", true },
    { "ricalcolo", true },
    { "tRicalcolo", true },
    { "tab_riepilogativa", true },
    { "spese", true },
    { "RIP_SPESE", true },
    { "terrazze", true },
    { "stampa_mil", true },
    { "tStampa", true },
    { "cod_piani_db", true },
    { "sup_vol", true },
    { "conv_dati", false },
    { "password", false },
    { "utente", false },
    { "about", false },
    { "tInfo", false },
    { "trova", false },
    { "tTrova", false },
    { "ric_tot", false },
    { "tRicalcola", false },
    { "arrotonda", false },
    { "tArrotonda", false },
    { "copia_piano", false },
    { "tCopia", false },
    { "elimina_riga", false },
    { "tEliminariga", false },
    { "seleziona_tabella", false },
    { "tSelTab", false },
    { "calc_mil_tab", false },
    { "tCalcTab", false },
    { "copia_mil", false },
    { "tCopiaMil", false },
    { "azzera", false },
    { "tAzzera", false },
    { "exit_mil", false },
    { "tEsciVis", false },
    { "cadon", false },
    { "tCad", false },
    { "cadoff", false },
    { "imp_st", false },
    { "tSetup", false },
    { "editor", false },
    { "calcolatrice", false },
    { "prompt", false },
    { "notepad", false },
    { "wordpad", false },
    { "control", false },
    { "Web", false },
    { "tHelp", false },
};
// Keys held only in the tool list: no menu or toolbar shows them.
const QStringList listOnlyKeys = { "trova", "ric_tot", "arrotonda", "copia_piano", "elimina_riga",
    "seleziona_tabella", "calc_mil_tab", "copia_mil", "azzera", "exit_mil", "RIP_SPESE" };

// The caption as the user reads it, without the mark of its mnemonic ("&Apri" reads "Apri").
QString caption(const QAction *action)
{
    // Static so the pattern is built once; "&(.)" captures the character after each ampersand, and
    // the replacement keeps only that character, so "&&" reads as a single "&".
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    // replace works on a copy, so the action's own text keeps its mnemonic mark.
    return QString(action->text()).replace(mark, QStringLiteral("\\1"));
}

// Fixture for every test below; `ran` lists command keys in the order their recorded handlers ran.
class MainWindowTest : public ShellFormsTest
{
protected:
    shell::frm_init *openMainWindow()
    {
        // Looks the window up by its registered name; OpensMaximisedThenAsItWasLastClosed unloads
        // it first and then calls this again to get a newly opened window.
        auto *window = FormRegistry::form<shell::frm_init>(QStringLiteral("frm_init"));
        // Shown so that visibility checks, activation and key events reach it.
        window->show();
        return window;
    }

    /** Closes the maximised child behind `frame`, restores `frame` and checks it lies within the area. */
    static void expectRestoredWithinTheArea(shell::frm_init *window, QWidget *behind, QMdiSubWindow *frame)
    {
        // With the maximised child gone the area restores the others; the tests pass the child
        // that stood in front of `frame`.
        behind->close();
        // The closed child has WA_DeleteOnClose, so its deferred deletion must run before it
        // leaves the area's list.
        processDeletes();
        frame->showNormal();
        // A second pass lets geometry work posted during the first one run too, before the frame's
        // place is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Subwindows are placed in the viewport's coordinates, so the viewport's own rect is the
        // area they must fall within.
        const QRect area = window->mdiArea()->viewport()->rect();
        EXPECT_TRUE(area.contains(frame->geometry())) << frame->geometry().x() << "," << frame->geometry().y()
                                                      << " " << frame->width() << "x" << frame->height();
    }

    /** Replaces every command with one that records its key. */
    void recordCommands(shell::frm_init *window)
    {
        for (const Key &k : commandKeys) {
            const QString key = QString::fromLatin1(k.key);
            // The lambda captures `key` by value, so each handler appends its own key. An ASSERT
            // inside this void helper only leaves the helper, so the test goes on after a failed
            // key.
            ASSERT_TRUE(window->setCommandHandler(key, [this, key] { ran.append(key); })) << k.key;
        }
    }

    /** Items of the menu bar, its menus and the toolbars that run a command (not menu openers). */
    static QList<QAction *> commandItems(shell::frm_init *window)
    {
        // Items are collected once per occurrence, so a key shown in both a menu and a toolbar
        // appears twice.
        QList<QAction *> found;
        // Held in a std::function because the lambda calls itself to descend into submenus; an
        // item that opens a menu is never collected, only what lies under it.
        std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
            for (QAction *action : actions) {
                if (QMenu *menu = QMenu::menuInAction(action))
                    walk(menu->actions());
                else if (!action->isSeparator())
                    found.append(action);
            }
        };
        // Menu bar first, then every toolbar found among the window's descendants, hidden ones
        // such as band 11 included.
        walk(window->menuBar()->actions());
        for (QToolBar *toolBar : window->findChildren<QToolBar *>())
            walk(toolBar->actions());
        return found;
    }

    // Returns the first menu bar entry whose caption, mnemonic mark removed, equals `title`, or
    // null when none matches.
    static QAction *menuTitle(shell::frm_init *window, const QString &title)
    {
        for (QAction *action : window->menuBar()->actions()) {
            if (caption(action) == title)
                return action;
        }
        return nullptr;
    }

    // Cleared by each test before the action whose effect it checks.
    QStringList ran;
};

TEST_F(MainWindowTest, LoadStartsWithNoProjectBand11HiddenAndTheCadMenuOff)
{
    // These globals are set before loading so the test can show that opening the main window
    // clears each of them.
    VAR_GBL.progetto_corrente = QStringLiteral("/tmp/x.CDB");
    VAR_GBL.sql_unita_corrente = platform::TableQuery { QStringLiteral("ESPRESSIONI"), {}, {} };
    VAR_GBL.elenco_per_terrazze = true;
    // The login form is loaded and shown so the test can check that the main window unloads and
    // hides it.
    auto *login = FormRegistry::form(QStringLiteral("INIZIO"));
    login->show();

    // Everything after this is what the window's load leaves behind.
    shell::frm_init *window = openMainWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zav Win - 2013 Edition -"));
    EXPECT_FALSE(VAR_GBL.progetto_corrente.has_value());
    EXPECT_FALSE(VAR_GBL.sql_unita_corrente.has_value());
    EXPECT_FALSE(VAR_GBL.elenco_per_terrazze);
    EXPECT_FALSE(FormRegistry::isLoaded(QStringLiteral("INIZIO")));
    EXPECT_FALSE(login->isVisible());
    // programEnds counts requests to end the program; opening the window must not make any.
    EXPECT_EQ(programEnds, 0);

    platform::CommandBar *bar = window->Bar_main1();
    // Band index 11 is the thousandths band named "tBand"; it starts hidden while band 10,
    // "tbDatiGen", shows.
    EXPECT_EQ(bar->bandName(11), QStringLiteral("tBand"));
    EXPECT_FALSE(bar->isBandVisible(11));
    EXPECT_FALSE(window->findChild<QToolBar *>(QStringLiteral("tBand"))->isVisible());
    EXPECT_TRUE(bar->isBandVisible(10));
    EXPECT_TRUE(window->findChild<QToolBar *>(QStringLiteral("tbDatiGen"))->isVisible());

    // The CAD menu title and its tool "tCad2" start disabled, yet the "cadon" item under it stays
    // enabled.
    QAction *cad = menuTitle(window, QStringLiteral("CAD"));
    ASSERT_NE(cad, nullptr);
    EXPECT_FALSE(cad->isEnabled());
    EXPECT_FALSE(bar->isToolEnabled(QStringLiteral("tCad2")));
    EXPECT_TRUE(bar->isToolEnabled(QStringLiteral("cadon")));
    // Status panel 2 starts with an empty text.
    EXPECT_EQ(window->statusPanelText(2), QString());
}

// One band's tools as "caption (key)", "caption > menu" for an item that opens a menu, "|" for a
// separator; with tooltips, "caption (key) [tooltip]".
QStringList describe(const QList<QAction *> &actions, bool withToolTips = false)
{
    // Example: an item captioned "&Apri" with objectName "apri" reads "Apri (apri)"; one opening
    // menu "Mnu_cad" reads "CAD (tCad2) > Mnu_cad".
    QStringList tools;
    for (QAction *action : actions) {
        if (action->isSeparator()) {
            tools << QStringLiteral("|");
            continue;
        }
        QString tool = caption(action);
        // An action with no objectName carries no key and shows only its caption.
        if (!action->objectName().isEmpty())
            tool += QStringLiteral(" (%1)").arg(action->objectName());
        // A submenu's objectName is its band name, which is how the expectations tie a menu item
        // to the band it opens.
        if (QMenu *menu = QMenu::menuInAction(action))
            tool += QStringLiteral(" > ") + menu->objectName();
        // Only band 11's expectations include tooltips, since they hold the shortcut texts.
        if (withToolTips)
            tool += QStringLiteral(" [%1]").arg(action->toolTip());
        tools << tool;
    }
    return tools;
}

TEST_F(MainWindowTest, BandsHoldTheirToolsInOrder)
{
    shell::frm_init *window = openMainWindow();
    platform::CommandBar *bar = window->Bar_main1();
    // Twelve bands, at indexes 0 to 11: index 0 is the menu bar, 1 to 9 are menus, 10 is
    // "tbShortcuts" and 11 is "tBand".
    const QStringList bandNames = { "MnuBand1", "Mnu_progetto", "Mnu_archivi", "Mnu_coeff", "Luminosità",
        "Mnu_calcoli", "Mnu_stampa", "Mnu_cad", "Mnu_utility", "Archivi Database", "tbShortcuts", "tBand" };
    ASSERT_EQ(bar->bandCount(), bandNames.size());
    for (int i = 0; i < bandNames.size(); ++i)
        EXPECT_EQ(bar->bandName(i), bandNames[i]) << "band " << i;

    // The first entry is compared with the menu bar itself; each later entry is looked up through
    // bar->menu by its band name.
    const QList<std::pair<QString, QStringList>> menus = {
        { "MnuBand1",
            { "Progetto (tProgetto) > Mnu_progetto", "Archivi (tArchivi) > Mnu_archivi",
                "Calcoli (tCalcoli) > Mnu_calcoli", "Stampa (tStampa) > Mnu_stampa", "CAD (tCad2) > Mnu_cad",
                "Utility (tUtility) > Mnu_utility", "Help (tHelp)" } },
        { "Mnu_progetto",
            { "Apri (apri)", "Nuovo (nuovo)", "Chiudi (chiudi)", "Elimina (elimina)", "|",
                "Importa archivi Windows… (importa_windows)", "|", "Esci (esci)" } },
        { "Mnu_archivi",
            { "Dati Progetto (dati_prg)", "Composizione palazzine (comp_pal)", "Codifica piani (cod_piani)",
                "Tabella (tabelle)", "Coefficienti > Mnu_coeff" } },
        { "Mnu_coeff",
            { "Piano (coef1)", "Orientamento (coef2)", "Esposizione (coef3)", "Luminosità > Luminosità",
                "Utilizzazione (coef5)", "Globale (coef6)", "Destinazione (coef7)", "Libero (coef8)" } },
        { "Luminosità", { "Infissi (infissi)", "|", "Default (coef4)" } },
        { "Mnu_calcoli",
            { "Opzioni di calcolo (option)", "Visualizza Coefficienti / Millesimi (ins_coeff)", "|",
                "Calcola Millesimi (calc_mil)", "Ricalcolo Globale Sup. Coeff. Vol. (ricalcolo)",
                "Tab. Riepilogativa Millesimi (tab_riepilogativa)", "Ripartizione delle Spese (spese)", "|",
                "Terrazze (terrazze)" } },
        { "Mnu_stampa", { "Stampa Millesimi (stampa_mil)", "|", "Imposta stampante (imp_st)" } },
        { "Mnu_cad", { "Gridal On (cadon)", "Gridal Off (cadoff)" } },
        { "Mnu_utility",
            { "Dati Utente (utente)", "Gestione Database > Archivi Database", "Password (password)",
                "Editor di Testo (editor)", "Conversione Dati (conv_dati)", "|",
                "Calcolatrice (calcolatrice)", "Prompt Dos (prompt)", "Notepad (notepad)",
                "Scrivex (wordpad)", "Pannello di controllo (control)", "Web Brem (Web)", "|",
                "Informazioni (about)" } },
        { "Archivi Database", { "Cod. Piani (cod_piani_db)", "Sup. / Coeff. / Vol. (sup_vol)" } },
    };
    // Checks the menu bar's own items, where "Help" runs a command while the other titles open
    // menus.
    EXPECT_EQ(describe(window->menuBar()->actions()), menus.first().second);
    for (qsizetype i = 1; i < menus.size(); ++i)
        EXPECT_EQ(describe(bar->menu(menus[i].first)->actions()), menus[i].second)
            << menus[i].first.toStdString();

    // Each row holds a toolbar's band name, its window title and its tools in order.
    const QList<std::tuple<QString, QString, QStringList>> toolBars = {
        { "tbDatiGen", "Opzioni Progetto",
            { "Apri Progetto (tApri)", "Nuovo Progetto (tNuovo)", "Elimina Progetto (tElimina)",
                "Stampa Dati (tStampa)", "Setup Stampante (tSetup)", "Informazioni Zav (tInfo)",
                "Esci da Zav (esci)" } },
        { "tbDati", "Dati Progetto",
            { "Dati Progetto (tDatiGen)", "Comp. Palazzina (tCompPal)", "Codifca Piani (tCodPiani)",
                "Crea Tabella (tTabella)" } },
        { "tbCalcoli", "Calcoli",
            { "Opzioni di Calcolo (tOpzioni)", "Calcola Millesimi (tCalcMil)",
                "Ricalcolo Globale (tRicalcolo)", "Vis. Coeff./Millesimi (tVisualizza)" } },
        { "tbCoefficenti", "Coefficenti",
            { "Piano (tPiano)", "Orietamento (tOrientamento)", "Esposizione (tEsposizione)",
                "Infissi (tInfissi)", "Luminosità (tLuminosita)", "Utilizzazione (tUtilizzo)",
                "Globale (tGlobale)", "Destinazione (tDestinazione)", "Libero (tLibero)" } },
    };
    // A missing toolbar stops this test, because the checks that follow would dereference null.
    for (const auto &[name, caption, tools] : toolBars) {
        QToolBar *toolBar = bar->toolBar(name);
        ASSERT_NE(toolBar, nullptr) << name.toStdString();
        EXPECT_EQ(toolBar->windowTitle(), caption);
        EXPECT_EQ(describe(toolBar->actions()), tools) << name.toStdString();
    }

    QToolBar *band11 = bar->toolBar(QStringLiteral("tBand"));
    ASSERT_NE(band11, nullptr);
    EXPECT_EQ(band11->windowTitle(), QStringLiteral("Opzioni Millesimi"));
    // Only the Ctrl+Delete tooltip is built with NativeText, because its key name differs by
    // platform; the other shortcut texts are fixed strings.
    EXPECT_EQ(describe(band11->actions(), true),
        (QStringList { "Trova (tTrova) [Lista Condomini]", "Ricalcola (tRicalcola) [Ricalcola Importi]",
            "Arrotonda (tArrotonda) [Arrotonda (Ctrl+R)]", "Copia (tCopia) [Copia da]", "CAD (tCad) [Gridal]",
            "Calcola Millesimi (tCalcolaMil) [Calcola Millesimi]",
            "Elimina Riga (tEliminariga) [Elimina Riga ("
                + QKeySequence(Qt::CTRL | Qt::Key_Delete).toString(QKeySequence::NativeText) + ")]",
            "Seleziona Tabella (tSelTab) [Seleziona Tabella (Ctrl+T)]",
            "Calcola Tabella (tCalcTab) [Calcola Millesimi della Tabella (Ctrl+L)]",
            "Copia Millesimi da ... (tCopiaMil) [Copia Millesimi da --> (Ctrl+M)]",
            "Azzera colonna tabella (tAzzera) [Azzera la colonna Input]",
            "Chiudi (tEsciVis) [Esce dalla Visualizzazione Coefficienti]" }));
}

// The thousandths band's table commands and "Elimina Riga" have keys of their own, which run them while the
// band is shown and the tool is on, wherever the focus is in the window; a tool switched off ignores its key.
TEST_F(MainWindowTest, TheTableToolsOfTheThousandthsBandRunByTheirKeys)
{
    // The window is opened and its commands recorded before the band is shown.
    shell::frm_init *window = openMainWindow();
    recordCommands(window);
    platform::CommandBar *bar = window->Bar_main1();
    // bandPosition turns the name into index 11; the band must be shown for its keys to work at
    // all.
    bar->setBandVisible(bar->bandPosition(QStringLiteral("tBand")), true);
    // The focus sits in a line edit inside an MDI child, away from the toolbar, so the chords must
    // reach the tools from anywhere in the window.
    auto *child = new QLineEdit;
    window->mdiArea()->addSubWindow(child)->show();
    child->setFocus();
    QApplication::processEvents();
    // Each chord is paired with the tool it must run; Ctrl+Delete belongs to "Elimina Riga".
    const std::pair<QKeyCombination, const char *> keys[] = { { Qt::CTRL | Qt::Key_R, "tArrotonda" },
        { Qt::CTRL | Qt::Key_T, "tSelTab" }, { Qt::CTRL | Qt::Key_L, "tCalcTab" },
        { Qt::CTRL | Qt::Key_M, "tCopiaMil" }, { Qt::CTRL | Qt::Key_Delete, "tEliminariga" } };
    for (const auto &[key, tool] : keys) {
        SCOPED_TRACE(tool);
        // Band 11 tools are switched on and off by the workspace, so each one is enabled here
        // before its chord is pressed.
        bar->setToolEnabled(QString::fromLatin1(tool), true);
        ran.clear();
        QTest::keyClick(child, key.key(), key.keyboardModifiers());
        EXPECT_EQ(ran, QStringList { QString::fromLatin1(tool) });
        // Once switched off, the same chord must run nothing.
        bar->setToolEnabled(QString::fromLatin1(tool), false);
        ran.clear();
        QTest::keyClick(child, key.key(), key.keyboardModifiers());
        EXPECT_TRUE(ran.isEmpty());
    }
    // Closes the line edit's child window before the window is left to the fixture.
    window->mdiArea()->closeAllSubWindows();
}

TEST_F(MainWindowTest, KnowsTheDecimalSeparator)
{
    // A comma separator must leave punto_decimale() false, and a point must make it true.
    for (const auto &[separator, point] : { std::pair { u',', false }, std::pair { u'.', true } }) {
        // The scope sets the separator for this loop pass only. The window is built inside it, so
        // the window reads the separator set here.
        platform::vb::DecimalSeparatorScope scope(separator);
        // Built directly rather than through FormRegistry; constructing it is enough to set
        // VAR_GBL's decimal flag.
        shell::frm_init window;
        EXPECT_EQ(VAR_GBL.punto_decimale(), point) << "separator " << char(separator);
    }
}

TEST_F(MainWindowTest, EveryCommandIsReachableFromItsMenuOrToolbarItem)
{
    shell::frm_init *window = openMainWindow();
    recordCommands(window);
    // With a project open, project commands run instead of showing the refusal box.
    VAR_GBL.progetto_corrente = QStringLiteral("/tmp/PROVA.CDB");
    // Collected once, before any item is triggered.
    const QList<QAction *> items = commandItems(window);

    for (const Key &k : commandKeys) {
        const QString key = QString::fromLatin1(k.key);
        // List-only keys have no item by design; the next test reaches them through clickTool.
        if (listOnlyKeys.contains(key))
            continue;
        // A key may be carried by several items, for example "esci" in both the Progetto menu and
        // the tbDatiGen toolbar, and each of them must run it.
        int shown = 0;
        for (QAction *item : items) {
            if (item->objectName() != key)
                continue;
            ++shown;
            ran.clear();
            item->setEnabled(true); // band 11 tools are switched by the workspace
            item->trigger();
            EXPECT_EQ(ran, QStringList { key }) << "item " << item->text().toStdString();
        }
        EXPECT_GT(shown, 0) << "no item carries " << k.key;
    }
    // No box means no command was refused or failed during the loop.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MainWindowTest, ListOnlyToolsAreDispatchedLikeTheOthers)
{
    shell::frm_init *window = openMainWindow();
    recordCommands(window);
    VAR_GBL.progetto_corrente = QStringLiteral("/tmp/PROVA.CDB");
    for (const QString &key : listOnlyKeys) {
        // First proves that no menu or toolbar item carries the key.
        for (QAction *item : commandItems(window))
            EXPECT_NE(item->objectName(), key) << "a band shows " << key.toStdString();
        ran.clear();
        // clickTool dispatches by key exactly as a visible tool's click would.
        window->Bar_main1()->clickTool(key);
        EXPECT_EQ(ran, QStringList { key });
    }
}

TEST_F(MainWindowTest, ProjectCommandsRefuseWithoutAProject)
{
    shell::frm_init *window = openMainWindow();
    recordCommands(window);
    // No project is set, so each row's project flag decides whether the command runs.
    for (const Key &k : commandKeys) {
        const QString key = QString::fromLatin1(k.key);
        ran.clear();
        boxes.clear();
        // Bar_main1_ToolClick is the dispatcher entry point, called directly with the key.
        window->Bar_main1_ToolClick(key);
        // A project command must not run, and must show exactly one information box with only an
        // OK button.
        if (k.project) {
            EXPECT_TRUE(ran.isEmpty()) << k.key;
            ASSERT_EQ(boxes.shown().size(), 1) << k.key;
            const auto &shown = boxes.shown().first();
            EXPECT_EQ(shown.text, QStringLiteral("Nessun progetto selezionato"));
            EXPECT_EQ(shown.title, QStringLiteral("!!! Zav - Attenzione - !!!"));
            EXPECT_EQ(shown.icon, platform::MsgIcon::Information);
            EXPECT_EQ(shown.buttons, platform::MsgButtons::Ok);
        } else {
            EXPECT_EQ(ran, QStringList { key });
            EXPECT_TRUE(boxes.shown().isEmpty()) << k.key;
        }
    }

    // A project that has been closed again refuses as before.
    VAR_GBL.progetto_corrente = QStringLiteral("/tmp/PROVA.CDB");
    ran.clear();
    window->Bar_main1_ToolClick(QStringLiteral("calc_mil"));
    EXPECT_EQ(ran, QStringList { QStringLiteral("calc_mil") });
    // The project test is made on every dispatch, so clearing the path makes the next click refuse
    // again.
    VAR_GBL.progetto_corrente.reset();
    boxes.clear();
    window->Bar_main1_ToolClick(QStringLiteral("calc_mil"));
    EXPECT_EQ(boxes.messages(), QStringList { QStringLiteral("Nessun progetto selezionato") });
}

TEST_F(MainWindowTest, KeysAreCaseSensitiveAndMenuOpenersRunNothing)
{
    shell::frm_init *window = openMainWindow();
    recordCommands(window);
    VAR_GBL.progetto_corrente = QStringLiteral("/tmp/PROVA.CDB");

    // `rip_spese` is no command; `RIP_SPESE` is.
    EXPECT_FALSE(window->setCommandHandler(QStringLiteral("rip_spese"), [this] { ran.append("rip_spese"); }));
    // An unknown key, whether lowercase or capitalised, dispatches nothing and does not throw.
    window->Bar_main1()->clickTool(QStringLiteral("rip_spese"));
    window->Bar_main1_ToolClick(QStringLiteral("Apri"));
    // "tProgetto" is the key of a menu opener, so dispatching it runs nothing.
    window->Bar_main1_ToolClick(QStringLiteral("tProgetto"));
    EXPECT_TRUE(ran.isEmpty());

    // The menu title "Stampa" carries the key of "Stampa Dati" but only opens its menu.
    QAction *stampa = menuTitle(window, QStringLiteral("Stampa"));
    ASSERT_NE(stampa, nullptr);
    EXPECT_EQ(stampa->objectName(), QStringLiteral("tStampa"));
    // Triggering menu titles only opens their menus, even when a title shares its key with a
    // command.
    stampa->trigger();
    for (const char *title : { "Progetto", "Archivi", "Calcoli", "Utility" })
        menuTitle(window, QString::fromLatin1(title))->trigger();
    EXPECT_TRUE(ran.isEmpty());
    // The same key given to clickTool reaches the "Stampa Dati" command.
    window->Bar_main1()->clickTool(QStringLiteral("tStampa"));
    EXPECT_EQ(ran, QStringList { QStringLiteral("tStampa") });
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MainWindowTest, EsciFromTheMenuOrTheToolbarEndsTheProgram)
{
    // The exit item is tried once from the menu and once from the toolbar.
    for (const char *band : { "Mnu_progetto", "tbDatiGen" }) {
        SCOPED_TRACE(band);
        // Reset for each round, since the count is kept by the fixture across both rounds.
        programEnds = 0;
        shell::frm_init *window = openMainWindow();
        QAction *esci = nullptr;
        // tools() returns every action carrying the key; associatedObjects() names the menus and
        // toolbars holding each one, which picks the item that lives in `band`.
        for (QAction *item : window->Bar_main1()->tools(QStringLiteral("esci"))) {
            for (QObject *holder : item->associatedObjects()) {
                if (holder->objectName() == QLatin1String(band))
                    esci = item;
            }
        }
        ASSERT_NE(esci, nullptr);
        esci->trigger();
        // Exactly one request to end the program, and the window ends hidden and unloaded.
        EXPECT_EQ(programEnds, 1);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(FormRegistry::isLoaded(QStringLiteral("frm_init")));
        // Lets the unloaded window's deferred deletion run before the next round opens a new one.
        processDeletes();
    }
}

TEST_F(MainWindowTest, AFailingCommandDoesNotEscapeTheDispatcher)
{
    shell::frm_init *window = openMainWindow();
    // A handler that throws stands for a command whose form failed to load.
    window->setCommandHandler(QStringLiteral("about"), [] { throw std::runtime_error("form not loaded"); });
    // The dispatcher must catch the exception and show no message box for it.
    EXPECT_NO_THROW(window->Bar_main1()->clickTool(QStringLiteral("about")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MainWindowTest, PopupMenuHoldsItsItemsAndRunsTheirHandlers)
{
    shell::frm_init *window = openMainWindow();
    QStringList captions;
    // The popup's disabled action is its title, so only enabled items are counted as captions.
    for (QAction *action : window->Opzioni()->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            captions.append(caption(action));
    }
    EXPECT_EQ(captions, (QStringList { "Seleziona", "Accorpa", "Copia", "Incolla" }));
    // The subsystems that pop the menu up register the items' handlers under the items' names;
    // the menu's title runs nothing.
    using platform::CommandRegistry;
    // A handler under "menu" is registered only to prove that triggering the title runs nothing.
    CommandRegistry::setHandler(QStringLiteral("menu"), [this] { ran.append("menu"); });
    CommandRegistry::setHandler(QStringLiteral("accorpa"), [this] { ran.append("accorpa"); });
    for (QAction *action : window->Opzioni()->actions())
        action->trigger();
    // Registering an empty function removes each handler, so later tests do not run these lambdas.
    CommandRegistry::setHandler(QStringLiteral("menu"), {});
    CommandRegistry::setHandler(QStringLiteral("accorpa"), {});
    // Of every action in the popup, only "Accorpa" reached a registered handler.
    EXPECT_EQ(ran, QStringList { QStringLiteral("accorpa") });
}

TEST_F(MainWindowTest, ChildFormsLiveInTheMdiAreaOnceAndLeaveWithTheirForm)
{
    shell::frm_init *window = openMainWindow();
    auto *form = new QWidget;
    form->setAttribute(Qt::WA_DeleteOnClose);
    // showChild wraps the form in a subwindow; a second call for the same form returns the same
    // frame and adds none.
    QMdiSubWindow *first = window->showChild(form);
    EXPECT_EQ(window->showChild(form), first);
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(form->isVisible());

    form->close();
    // Two rounds are run because the form's deletion may post the removal of its frame as another
    // deferred event.
    processDeletes();
    processDeletes();
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
}

// A form whose grid area has no size hint of its own (the expense apportionment) opened as a thin
// strip: its child frame now keeps the size the form gave itself, within the main window.
TEST_F(MainWindowTest, ChildFormOpensAtItsOwnSizeNotAsAStrip)
{
    shell::frm_init *window = openMainWindow();
    window->resize(1024, 720);
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Titolo"), form));
    // A stretch widget with no size hint of its own is the case that used to shrink the form to a
    // strip.
    layout->addWidget(new QWidget(form), 1);
    layout->addWidget(new QPushButton(QStringLiteral("Chiudi"), form));
    // The size the form gives itself; its frame must keep at least 600x400.
    form->resize(600, 400);
    window->showChild(form);
    EXPECT_GE(form->height(), 400);
    EXPECT_GE(form->width(), 600);

    // A form larger than the area must get a frame no larger than the viewport.
    auto *big = new QWidget;
    big->resize(1500, 1200);
    QMdiSubWindow *frame = window->showChild(big);
    const QSize area = window->mdiArea()->viewport()->size();
    EXPECT_LE(frame->width(), area.width());
    EXPECT_LE(frame->height(), area.height());
}

// A child window restored (by its own button, or as the maximised window above it closes) lies
// within the area, its frame's buttons and its right side in view, wherever the area had put it
// while another child stood maximised.
TEST_F(MainWindowTest, ARestoredChildWindowLiesWithinTheArea)
{
    shell::frm_init *window = openMainWindow();
    window->showNormal();
    // A known window size, so the area has room for the workspace's 1300-pixel width.
    window->resize(1600, 1000);
    auto *registerForm = new QWidget;
    registerForm->setAttribute(Qt::WA_DeleteOnClose);
    registerForm->resize(900, 600);
    // A maximised child sits behind the frame under test.
    window->showChild(registerForm)->showMaximized();
    auto *workspace = new QWidget;
    workspace->resize(1300, 700);
    QMdiSubWindow *frame = window->showChild(workspace);
    // Where the area puts a child beside a maximised one.
    frame->move(840, 0);
    // The frame is maximised from its off-right position, so restoring it later must pull it back
    // into view.
    frame->showMaximized();
    QCoreApplication::processEvents();

    expectRestoredWithinTheArea(window, registerForm, frame);
    // Brought back within the area without being narrowed below the width of its form.
    EXPECT_GE(frame->width(), 1300);
}

// A child window restored where it lay wholly below or above the area (as the area leaves it when
// the main window was taller) is brought back within it, its title bar in reach.
TEST_F(MainWindowTest, AChildWindowBelowOrAboveTheAreaIsBroughtBack)
{
    shell::frm_init *window = openMainWindow();
    window->showNormal();
    window->resize(1600, 1000);
    // The frame is placed wholly below the area, then wholly above it.
    for (const QPoint place : { QPoint(100, 3000), QPoint(100, -3000) }) {
        SCOPED_TRACE(place.y());
        auto *behind = new QWidget;
        behind->setAttribute(Qt::WA_DeleteOnClose);
        behind->resize(900, 600);
        window->showChild(behind)->showMaximized();
        auto *form = new QWidget;
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->resize(800, 500);
        QMdiSubWindow *frame = window->showChild(form);
        // A y of 3000 or -3000 lies far beyond an area in a 1000-pixel-high window.
        frame->move(place);
        frame->showMaximized();
        QCoreApplication::processEvents();

        expectRestoredWithinTheArea(window, behind, frame);
        // Closes the form, so the next round starts with no children left in the area.
        form->close();
        processDeletes();
    }
}

// The main window becomes active with the focus nowhere (a dialog closed that had taken it from no
// control): the keys go to the child in front, never left with no one.
TEST_F(MainWindowTest, ActivatedWithTheFocusNowhereTheKeysGoToTheChildInFront)
{
    shell::frm_init *window = openMainWindow();
    window->activateWindow();
    // The focus checks below only mean something once the window is really active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QList<QLineEdit *> edits;
    // Two children are opened; the second, opened last, is expected in front.
    for (int i = 0; i < 2; ++i) {
        auto *form = new QWidget;
        form->setAttribute(Qt::WA_DeleteOnClose);
        edits << new QLineEdit(form);
        window->showChild(form);
    }
    QCoreApplication::processEvents();
    QMdiSubWindow *front = window->mdiArea()->activeSubWindow();
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(front->widget(), edits.at(1)->parentWidget());
    // Clears the focus to reproduce a dialog closing with no control focused.
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);

    // The activation change is sent by hand so that the window's own handler runs at once.
    QEvent activation(QEvent::ActivationChange);
    QCoreApplication::sendEvent(window, &activation);
    // Several passes let any focus hand-over posted by the handler run before the check.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();

    // The focus must land in the front child's edit, and the front child must stay the active
    // subwindow.
    EXPECT_EQ(QApplication::focusWidget(), edits.at(1));
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), front);
    for (QLineEdit *edit : edits)
        edit->parentWidget()->close();
    processDeletes();
}

// The main window opens over the whole screen the first time, so that the workspace's tabs and the
// register's columns have room; afterwards as it was when it was closed.
TEST_F(MainWindowTest, OpensMaximisedThenAsItWasLastClosed)
{
    // The available geometry leaves out areas the desktop reserves, which a maximised window also
    // leaves free.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The MDI area's rect in global coordinates, to compare with the screen.
    const auto mdiArea = [](shell::frm_init *window) {
        return QRect(window->mdiArea()->mapToGlobal(QPoint()), window->mdiArea()->size());
    };
    // Unloading and deleting the window first makes the next open read the geometry saved at
    // close.
    const auto reopen = [&] {
        FormRegistry::unload(QStringLiteral("frm_init"));
        processDeletes();
        shell::frm_init *window = openMainWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    };

    shell::frm_init *window = openMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(screen.contains(mdiArea(window)));
    // Maximised, the outer frame fills the available screen exactly.
    EXPECT_EQ(window->frameGeometry().size(), screen.size());

    // Closed at a size of the user's: it opens at that size, in that place.
    window->showNormal();
    // Example: 40 pixels right of and 30 below the screen's corner, at 640x420.
    const QRect chosen(screen.topLeft() + QPoint(40, 30), QSize(640, 420));
    window->setGeometry(chosen);
    // A short wait lets the window system apply the geometry before close() records it.
    QTest::qWait(20);
    window->close();
    window = reopen();
    EXPECT_FALSE(window->isMaximized());
    // Restored at exactly the saved client geometry and not maximised.
    EXPECT_EQ(window->geometry(), chosen);
    EXPECT_TRUE(screen.contains(mdiArea(window)));

    // Closed maximised: it opens maximised.
    window->showMaximized();
    QTest::qWait(20);
    window->close();
    window = reopen();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->frameGeometry().size(), screen.size());
}

// "Terrazze" opens over the main window's workspace and within it, and stays within it when its
// frames open side by side; its room grid scrolls rather than the window growing.
TEST_F(MainWindowTest, TerrazzeOpensWithinTheWorkspaceAndItsGridScrolls)
{
    // copyOf copies a template archive into the test folder under the given relative path and
    // returns the new path.
    const QString archive
        = folder.copyOf(QStringLiteral("ARCH_MIL.CLO"), QStringLiteral("ARCHIVI/PROVA.CDB"));
    const QString terraces
        = folder.copyOf(QStringLiteral("TERRAZZE.CLO"), QStringLiteral("ARCHIVI/PROVA.TER"));
    {
        platform::Database project = platform::Database::open(archive);
        project.insert(QStringLiteral("ANA_CONDO"), { { "NOME", "Condominio" }, { "NUM_PAL", 1 } });
        project.insert(QStringLiteral("COMPOS_PAL"), { { "NUM_PAL", 1 }, { "NUM_SCALE", 1 } });
        platform::Database archiveOfTerraces = platform::Database::open(terraces);
        archiveOfTerraces.insert(
            QStringLiteral("CODICE"), { { "CODICE", "T1" }, { "DESCRIZIONE", "Terrazzi" } });
        // Three owners with long names, giving the grid columns wide enough to need scrolling.
        for (int i = 1; i <= 3; ++i) {
            const QString owner = QStringLiteral("Condomino dal nome piuttosto lungo %1").arg(i);
            project.insert(QStringLiteral("CODIF_PIANI"),
                { { "PROPRIETARIO", owner }, { "NUM_PAL", 1 }, { "SCALA", "A" }, { "SIGLA", "1" },
                    { "INTERNO", i } });
            archiveOfTerraces.insert(QStringLiteral("ELENCO"),
                { { "PROPRIETARIO", owner }, { "NUM_PAL", 1 }, { "SCALA", "A" }, { "SIGLA", "1" },
                    { "INTERNO", i }, { "COD_TERRAZZE", "T1" }, { "DESCRIZIONE_TER", "Terrazzi" } });
            archiveOfTerraces.insert(QStringLiteral("SUP_COEFF_VOL"),
                { { "CODICE", "T1" }, { "NOME_CONDOMINO", owner }, { "PALAZ", 1 }, { "SCALA", "A" },
                    { "INTERNO", i }, { "DESCRIZ_VANO", "Terrazzo" }, { "ESPRESSIONE", "4*5" } });
        }
    }
    shell::frm_init *window = openMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // These globals tell the terraces form which project and terrace archive to open.
    VAR_GBL.progetto_corrente = archive;
    VAR_GBL.nome_progetto = QStringLiteral("PROVA");
    VAR_GBL.archivio_terrazze = terraces;
    // The workspace in global coordinates, so it can be compared with the form's frame.
    const QRect workspace(window->mdiArea()->mapToGlobal(QPoint()), window->mdiArea()->size());
    bool driven = false;
    // The driver is called with the form once it is shown modally, so every check runs while the
    // form is up. `driven` proves that it was called.
    const platform::ModalDriverScope driver([&](QWidget *shown) {
        auto *form = qobject_cast<terraces::frm_terrazze *>(shown);
        // An ASSERT here only leaves the lambda; the later check on `driven` still catches a form
        // that never opened.
        ASSERT_NE(form, nullptr);
        driven = true;
        const auto expectWithin = [&](const char *when) {
            QApplication::processEvents();
            EXPECT_TRUE(workspace.contains(form->frameGeometry()))
                << when << ": " << form->frameGeometry().width() << "x" << form->frameGeometry().height()
                << " in " << workspace.width() << "x" << workspace.height();
        };
        expectWithin("opened");
        form->selectTable(QStringLiteral("T1"), QStringLiteral("Terrazzi"));
        form->Command1_Click(9); // the list-building frame
        form->Command1_Click(2); // the unit list beside it
        expectWithin("both frames open");
        form->Data5->setCurrentRow(0);
        form->Command4_Click(); // "Trova"
        form->TabStrip1->setCurrentIndex(1); // "Coefficienti": many columns
        expectWithin("coefficients shown");
        QApplication::processEvents();
        // A positive maximum means the grid scrolls sideways rather than the form growing past the
        // workspace.
        EXPECT_GT(form->TDBGrid1->horizontalScrollBar()->maximum(), 0);
        // Closing the form ends its modal run, so the dispatch call below returns.
        form->close();
    });
    // Dispatching "terrazze" with the project set opens the form, which the driver then checks.
    window->Bar_main1_ToolClick(QStringLiteral("terrazze"));
    EXPECT_TRUE(driven);
    // Any box shown during the run is joined into the failure text.
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.messages().join(u'|').toStdString();
}

// Keyboard access: every menu title and menu item has a mnemonic, and no two items of one menu
// share theirs.
TEST_F(MainWindowTest, EveryMenuAndMenuItemHasAMnemonicOfItsOwn)
{
    shell::frm_init *window = openMainWindow();
    platform::CommandBar *bar = window->Bar_main1();
    // The menu bar's titles form the first group; bands 1 to 9 are the menus, following the band
    // order checked earlier.
    QList<std::pair<QString, QList<QAction *>>> menus = { { "MnuBand1", window->menuBar()->actions() } };
    for (int band = 1; band <= 9; ++band)
        menus.append({ bar->bandName(band), bar->menu(bar->bandName(band))->actions() });
    QList<QAction *> popupItems = window->Opzioni()->actions();
    popupItems.removeIf([](const QAction *action) { return !action->isEnabled(); }); // its title
    menus.append({ QStringLiteral("Opzioni"), popupItems });

    for (const auto &[menu, actions] : menus) {
        QStringList mnemonics;
        for (const QAction *action : actions) {
            if (action->isSeparator())
                continue;
            // QKeySequence::mnemonic reads the letter after "&" as an Alt chord, and gives an
            // empty sequence when the text has no mark.
            const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
            EXPECT_FALSE(mnemonic.isEmpty()) << menu.toStdString() << ": " << caption(action).toStdString();
            // Mnemonics are compared by their text, and only among the items of one menu.
            EXPECT_FALSE(mnemonics.contains(mnemonic.toString()))
                << menu.toStdString() << ": " << caption(action).toStdString() << " repeats "
                << mnemonic.toString().toStdString();
            mnemonics.append(mnemonic.toString());
        }
    }
}

TEST_F(MainWindowTest, AltAndALetterOpenAMenuAndRunItsItems)
{
    shell::frm_init *window = openMainWindow();
    recordCommands(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // Alt+P, the mnemonic of "Progetto", must open its menu as the active popup.
    QTest::keyClick(window, Qt::Key_P, Qt::AltModifier);
    QMenu *progetto = window->Bar_main1()->menu(QStringLiteral("Mnu_progetto"));
    ASSERT_TRUE(progetto->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), progetto);

    // N is the mnemonic of "Nuovo" within that menu; choosing the item runs "nuovo" and closes the
    // menu.
    QTest::keyClick(progetto, Qt::Key_N); // "Nuovo"
    EXPECT_EQ(ran, QStringList { QStringLiteral("nuovo") });
    EXPECT_FALSE(progetto->isVisible());

    // "Help" is a command of the menu bar itself: its letter runs it.
    QTest::keyClick(window, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(ran, (QStringList { "nuovo", "tHelp" }));
}

// Only the program shows and hides bands: the right-click menu of the toolbar area offers no
// switch for them, so band 11 stays hidden until the workspace shows it.
TEST_F(MainWindowTest, TheToolbarAreaOffersNoSwitchForTheBands)
{
    shell::frm_init *window = openMainWindow();
    platform::CommandBar *bar = window->Bar_main1();
    // QMainWindow hands ownership of this menu to the caller, and it may be null; any action it
    // offers must be hidden.
    const std::unique_ptr<QMenu> offered(window->createPopupMenu());
    if (offered) {
        for (const QAction *action : offered->actions())
            EXPECT_FALSE(action->isVisible()) << caption(action).toStdString();
    }

    // A menu that came up on the right click would be noted and closed at once.
    QStringList shown;
    // A zero-delay timer fires inside a popup's own event loop; if a menu comes up, its captions
    // are noted and it is closed so the test can go on.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            for (const QAction *action : popup->actions())
                shown << caption(action);
            popup->close();
        }
    });
    for (const char *name : { "tbDatiGen", "tbCoefficenti" }) {
        QToolBar *toolBar = bar->toolBar(QString::fromLatin1(name));
        // Restarted for each toolbar, because it is single-shot.
        closer.start(0);
        // A mouse context-menu event at the toolbar's (2, 2) point, in both local and global
        // coordinates.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), toolBar->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(toolBar, &click);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral(", ")).toStdString();
    // Band 11, ThousandthsBand, is still hidden after the right clicks, and band 10 still shows.
    EXPECT_FALSE(bar->isBandVisible(shell::frm_init::ThousandthsBand));
    EXPECT_FALSE(bar->toolBar(QStringLiteral("tBand"))->isVisible());
    EXPECT_TRUE(bar->isBandVisible(10));
}

// The rows whose recipes belong to the folders below the shell (the unit workspace, the default
// coefficient tables) run what those folders register under one of the row's keys; the project
// test still comes first. A row with the shell's own recipe keeps it.
TEST_F(MainWindowTest, FoldersBelowTheShellServeTheirRowsByKey)
{
    using platform::CommandRegistry;
    shell::frm_init *window = openMainWindow();
    // These rows carry no handler of their own, so what runs for them comes from CommandRegistry.
    for (const char *key : { "trova", "tTrova", "exit_mil", "coef1", "tLuminosita", "ins_coeff" })
        EXPECT_FALSE(shell::CommandTable::find(QString::fromLatin1(key))->handler) << key;
    // These rows keep the shell's own handler.
    for (const char *key : { "apri", "calc_mil", "tCalcolaMil", "about", "infissi", "spese" })
        EXPECT_TRUE(shell::CommandTable::find(QString::fromLatin1(key))->handler) << key;

    // Stand-ins in place of whatever the folders registered at start-up.
    for (const char *key : { "trova", "tTrova", "ins_coeff", "tVisualizza" })
        CommandRegistry::setHandler(QString::fromLatin1(key), {});
    // Registered under "trova" only, yet the row also holds "tTrova", so both keys must run it.
    CommandRegistry::setHandler(QStringLiteral("trova"), [this] { ran.append("trova"); });
    CommandRegistry::setHandler(QStringLiteral("tVisualizza"), [this] { ran.append("tVisualizza"); });
    // "about" has the shell's own handler, so this registration must be ignored.
    CommandRegistry::setHandler(QStringLiteral("about"), [this] { ran.append("about"); });
    window->Bar_main1()->clickTool(QStringLiteral("tTrova"));
    window->Bar_main1()->clickTool(QStringLiteral("trova"));
    // Without a project, "ins_coeff" is refused before the registry is consulted, which is the
    // only box expected.
    window->Bar_main1_ToolClick(QStringLiteral("ins_coeff"));
    EXPECT_EQ(ran, (QStringList { "trova", "trova" }));
    EXPECT_EQ(boxes.messages(), QStringList { QStringLiteral("Nessun progetto selezionato") });

    VAR_GBL.progetto_corrente = QStringLiteral("/tmp/PROVA.CDB");
    // Now "ins_coeff" runs the handler registered under "tVisualizza", the other key of its row.
    window->Bar_main1_ToolClick(QStringLiteral("ins_coeff"));
    window->Bar_main1_ToolClick(QStringLiteral("about"));
    // Clears the three handlers before the checks, so that a failure leaves nothing registered.
    for (const char *key : { "trova", "tVisualizza", "about" })
        CommandRegistry::setHandler(QString::fromLatin1(key), {});
    // "about" is missing from `ran`, because its own handler opened the about form instead.
    EXPECT_EQ(ran, (QStringList { "trova", "trova", "tVisualizza" }));
    ASSERT_NE(window->utilityCommands().about(), nullptr);
    // Closes the form that the shell's "about" handler opened.
    window->utilityCommands().about()->close();
}

} // namespace
} // namespace zav::test
