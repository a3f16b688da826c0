// The workspace's keys and what they run: the form sees every key first and runs its command once
// the key has reached the control that has the focus; the help, the unit list, the thousandths, the
// grid layout commands; the view switch and the selectors of the thousandths views.
#include "workspace/frm_ins_coeff.h"

#include "engine/databasefailure.h"
#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/steps.h"
#include "platform/system.h"
#include "platform/ui/commandbar.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/formregistry.h"
#include "platform/windowspaths.h"
#include "workspace/frm_elenco.h"
#include "workspace/mainwindowlink.h"
#include "workspace/thousandthsviews.h"
#include "workspace/unitviews.h"
#include "workspace/viewswitch.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>

namespace zav::workspace {

using engine::VAR_GBL;
using engine::MessageTitle::ZavWarning;
using platform::FormRegistry;
using platform::tryStep;

namespace {

const QString kUserLayout = QStringLiteral("Layout_utente");
const QString kDefaultLayout = QStringLiteral("Layout_default");

} // namespace

// --- Keys ---------------------------------------------------------------------------------------

bool frm_ins_coeff::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The hidden text box's keys (the form sees every key) go to its handler.
    if (watched == txtole && type == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty()) {
            int KeyAscii = text.at(0).unicode();
            txtole_KeyPress(KeyAscii);
        }
    }
    // Esc closes the workspace, and what is being typed in a cell goes in first: the cell's editor
    // does not hear it (it would give the text up).
    if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && TDBGrid1->hasPendingEdit()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && TDBGrid1->isAncestorOf(widget)) {
            queueKey(Qt::Key_Escape);
            return true;
        }
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == this || isAncestorOf(widget))) {
            if (type == QEvent::KeyRelease) {
                m_keySeen = nullptr;
            } else if (event != m_keySeen) {
                // A key that no control takes travels up to the form: it is acted on once.
                m_keySeen = event;
                queueKey(static_cast<QKeyEvent *>(event)->key());
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool frm_ins_coeff::isFormKey(int keyCode)
{
    switch (keyCode) {
    case Qt::Key_F1:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F10:
    case Qt::Key_F12:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

void frm_ins_coeff::queueKey(int keyCode)
{
    // The command runs after the key has reached the control that has the focus: a command that
    // reads the rooms again (or asks a question, whose box takes the focus) would otherwise take the
    // cell's editor away while it is still receiving the key.
    if (!isFormKey(keyCode) || m_keyQueued)
        return;
    m_keyQueued = true;
    QMetaObject::invokeMethod(
        this, [this, keyCode] { runKey(keyCode); }, Qt::QueuedConnection);
}

void frm_ins_coeff::runKey(int keyCode)
{
    // What is being typed goes into its room first; text the cell refuses keeps the workspace as it is.
    if (!TDBGrid1->commitPendingEdit()) {
        m_keyQueued = false;
        return;
    }
    Form_KeyDown(keyCode);
    m_keyQueued = false;
    // The unit list of F3 keeps the focus it took; a closed workspace takes none.
    if (keyCode != Qt::Key_Escape && keyCode != Qt::Key_F3 && isVisible())
        focusGrid();
}

void frm_ins_coeff::focusGrid()
{
    // On a cell: the current one, else the first row's (the new-row line of a unit without rooms),
    // so that what is typed next goes into the grid.
    if (TDBGrid1->isVisible())
        TDBGrid1->focusFirstCell();
    else
        setFocus();
}

void frm_ins_coeff::takeKeys()
{
    if (!isVisible())
        return;
    if (auto *child = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (QMdiArea *area = child->mdiArea())
            area->setActiveSubWindow(child);
    }
    window()->activateWindow();
    focusGrid();
}

void frm_ins_coeff::Form_KeyDown(int keyCode)
{
    switch (keyCode) {
    case Qt::Key_F1:
        help();
        break;
    case Qt::Key_F3:
        findUnit();
        break;
    case Qt::Key_F4:
        thousandths();
        break;
    case Qt::Key_F8:
        saveLayout();
        break;
    case Qt::Key_F9:
        reloadLayout();
        break;
    case Qt::Key_F10:
        factoryLayout();
        break;
    case Qt::Key_F12:
        VAR_GBL.ricalcolo_globale();
        roomsRecomputed();
        break;
    case Qt::Key_Escape:
        storeShownUnitTotals();
        close();
        break;
    default:
        break;
    }
}

// --- What the keys run --------------------------------------------------------------------------

void frm_ins_coeff::help()
{
    // The main window's "Help" opens the manual and says where it is when no program opens it.
    if (platform::CommandBar *bar = MainWindowLink::commandBar();
        bar && !bar->tools(QStringLiteral("tHelp")).isEmpty()) {
        bar->clickTool(QStringLiteral("tHelp"));
        return;
    }
    // The help document "zav.hlp" is the program's manual (WindowsPaths::document()).
    const QString manual = platform::WindowsPaths::document(QStringLiteral("zav.hlp"));
    if (manual.isEmpty() || !QFileInfo::exists(manual)) {
        platform::dialogs().msgBox(QStringLiteral("Manuale non trovato: ") + manual, platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation, ZavWarning);
        return;
    }
    if (!platform::system().openDocument(manual))
        platform::dialogs().msgBox(QStringLiteral("Impossibile aprire il manuale ") + manual,
            platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, ZavWarning);
}

void frm_ins_coeff::findUnit()
{
    // The unit list finds a unit for the views of its rooms alone.
    if (!isUnitViewShown())
        return;
    storeShownUnitTotals();
    QWidget *list = FormRegistry::form(QStringLiteral("frm_elenco"));
    if (!list)
        return;
    if (auto *button = list->findChild<QAbstractButton *>(QStringLiteral("Command1")))
        button->setText(frm_elenco::lettered(frm_elenco::FindCaption));
    FormRegistry::showModeless(QStringLiteral("frm_elenco"));
}

void frm_ins_coeff::thousandths()
{
    // The calculation reads the stored totals: those of the unit shown are stored first.
    storeShownUnitTotals();
    setCursor(Qt::WaitCursor);
    tryStep([] { VAR_GBL.calcolo_millesimi(); });
    unsetCursor();
}

// --- Grid layouts -------------------------------------------------------------------------------

QString frm_ins_coeff::userLayoutFile()
{
    return platform::ProgramFolder::file(kUserLayout);
}

QString frm_ins_coeff::defaultLayoutFile()
{
    return platform::ProgramFolder::file(kDefaultLayout);
}

void frm_ins_coeff::saveLayout()
{
    const UnitView *view = UnitViews::byTab(int(m_view));
    if (!view || TDBGrid1->isHidden())
        return;
    // Widths as the user left them on the screen, not as they were last set.
    QList<platform::DataGridColumn> columns = TDBGrid1->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (!TDBGrid1->isColumnHidden(i))
            columns[i].width = TDBGrid1->columnWidth(i);
    }
    TDBGrid1->setColumns(columns);
    if (!TDBGrid1->saveLayout(userLayoutFile(), view->layoutName))
        platform::dialogs().msgBox(
            QStringLiteral("Impossibile salvare la disposizione delle colonne in ") + userLayoutFile(),
            platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, ZavWarning);
}

void frm_ins_coeff::reloadLayout()
{
    const UnitView *view = UnitViews::byTab(int(m_view));
    if (!view || TDBGrid1->isHidden())
        return;
    TDBGrid1->loadLayout(userLayoutFile(), view->layoutName);
}

void frm_ins_coeff::factoryLayout()
{
    const UnitView *view = UnitViews::byTab(int(m_view));
    if (!view || TDBGrid1->isHidden())
        return;
    if (TDBGrid1->loadLayout(defaultLayoutFile(), view->layoutName))
        TDBGrid1->saveLayout(userLayoutFile(), view->layoutName);
}

// --- View switch and selectors ------------------------------------------------------------------

void frm_ins_coeff::TabStrip1_Click()
{
    // What is being typed in a cell belongs to the view left; a view that cannot be built is
    // told, and the workspace stays open on what was built of it.
    TDBGrid1->commitPendingEdit();
    try {
        ViewSwitch::run(*this, selectedTab());
    } catch (const platform::DbError &error) {
        engine::reportDatabaseError(error);
    }
    // The keys go to the grid of the view chosen, not to the tab that was clicked; a tab bar that
    // the user is going along with its arrows keeps them.
    if (!TabStrip1->tabBar()->hasFocus())
        focusGrid();
}

int frm_ins_coeff::selectedTab() const
{
    return TabStrip1->currentIndex() + 1;
}

void frm_ins_coeff::Combo1_Click()
{
    ThousandthsViews::buildingChosen(*this);
}

void frm_ins_coeff::Combo2_Click()
{
    ThousandthsViews::stairChosen(*this);
}

} // namespace zav::workspace
