/*
 * Gives the main window's menu and toolbar keys their handlers and registers the workspace forms
 * under their names so they can be looked up again later. Each handler finds the workspace form
 * through the registry by name, so the band commands act only while that form is loaded. Opening
 * reads the project path from VAR_GBL.progetto_corrente and sets VAR_GBL.sql_unita_corrente.
 * Leaving a unit, by exit_mil or trova, stores its totals before the workspace closes or the unit
 * list opens. Deleting rows asks first, then removes them all in one transaction and reloads the
 * grid.
 */
#include "workspace/workspacecommands.h"

#include "engine/archive.h"
#include "engine/databasefailure.h"
#include "engine/messageboxes.h"
#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/steps.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formregistry.h"
#include "workspace/frm_elenco.h"
#include "workspace/frm_ins_coeff.h"
#include "workspace/mainwindowlink.h"

namespace zav::workspace {

using engine::VAR_GBL;
using platform::FormRegistry;
using platform::tryStep;

namespace {

// Yields null when the workspace form is not loaded; every caller checks for that and then does
// nothing.
frm_ins_coeff *openWorkspace()
{
    return FormRegistry::loaded<frm_ins_coeff>(QString::fromLatin1(frm_ins_coeff::FormName));
}

void closeWorkspace()
{
    FormRegistry::unload(QString::fromLatin1(frm_ins_coeff::FormName));
}

} // namespace

void registerForms()
{
    FormRegistry::setFactory(QString::fromLatin1(frm_ins_coeff::FormName), [] { return new frm_ins_coeff; });
    FormRegistry::setFactory(QString::fromLatin1(frm_elenco::FormName), [] { return new frm_elenco; });
}

// Each handler sits under two keys: a menu key and a toolbar key starting with "t". Both run the
// same function.
QList<WorkspaceCommands::Command> WorkspaceCommands::commands()
{
    return {
        { QStringLiteral("ins_coeff"), [] { ins_coeff(); } },
        { QStringLiteral("tVisualizza"), [] { ins_coeff(); } },
        { QStringLiteral("ric_tot"), [] { ric_tot(); } },
        { QStringLiteral("tRicalcola"), [] { ric_tot(); } },
        { QStringLiteral("exit_mil"), [] { exit_mil(); } },
        { QStringLiteral("tEsciVis"), [] { exit_mil(); } },
        { QStringLiteral("elimina_riga"), [] { elimina_riga(); } },
        { QStringLiteral("tEliminariga"), [] { elimina_riga(); } },
        { QStringLiteral("trova"), [] { trova(); } },
        { QStringLiteral("tTrova"), [] { trova(); } },
        { QStringLiteral("copia_piano"), [] { copia_piano(); } },
        { QStringLiteral("tCopia"), [] { copia_piano(); } },
    };
}

void WorkspaceCommands::ins_coeff()
{
    // The first unit of the project, in stored order; a project without units opens nothing.
    std::optional<Unit> first;
    try {
        // With no current project the path is an empty string. The connection is closed before any
        // message is shown.
        platform::Database db = platform::Database::open(VAR_GBL.progetto_corrente.value_or(QString()));
        const platform::Recordset units = db.table(engine::archive::CODIF_PIANI);
        db.close();
        if (units.isEmpty())
            return;
        // Row 0 is the first unit in stored order. A project with no units returns at the check
        // above without any message.
        first = Unit::fromCodifPiani(units, 0);
    } catch (const platform::DbError &error) {
        platform::dialogs().msgBox(engine::databaseFailureText(error), platform::MsgButtons::Ok,
            platform::MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return;
    }
    // This is set before the floor and unit-number checks, so a refused unit still becomes the
    // current unit's rooms query.
    VAR_GBL.sql_unita_corrente = first->key.rooms();

    // A unit without floor code or unit number cannot be opened; a workspace open on another unit
    // closes, as it would after showing this one.
    const auto refuse = [](const QString &text) {
        platform::dialogs().msgBox(
            text, platform::MsgButtons::Ok, platform::MsgIcon::None, platform::programTitle());
        // Closing here means a workspace left open on an earlier unit does not stay on screen
        // after the refusal.
        tryStep(closeWorkspace);
    };
    if (first->key.floorCode.isEmpty()) {
        refuse(QStringLiteral("Non è stato inserito il piano nel condomino ") + first->key.owner);
        return;
    }
    if (first->key.interno.isEmpty()) {
        refuse(QStringLiteral("Non è stato inserito l'interno nel condomino ") + first->key.owner);
        return;
    }
    frm_ins_coeff::open(*first);
}

void WorkspaceCommands::ric_tot()
{
    if (frm_ins_coeff *workspace = openWorkspace())
        workspace->TOT_MQ_VOL();
}

void WorkspaceCommands::exit_mil()
{
    // The totals are stored first, while the workspace and its unit are still loaded. The tool and
    // the band are switched off before the form unloads.
    tryStep(storeOpenUnitTotals);
    tryStep([] { MainWindowLink::setToolEnabled(QStringLiteral("tCad2"), false); });
    tryStep([] { MainWindowLink::setThousandthsBandVisible(false); });
    tryStep(closeWorkspace);
}

void WorkspaceCommands::elimina_riga()
{
    frm_ins_coeff *workspace = openWorkspace();
    if (!workspace)
        return;
    // The rows picked by their row selectors, else the current one.
    QList<qint64> rows = workspace->TDBGrid1->pickedBookmarks();
    // The current row is used only when the data source has one. Otherwise the list stays empty
    // and deleteRows returns.
    if (rows.isEmpty() && !workspace->Data1->noCurrentRow())
        rows.append(workspace->Data1->rowid(workspace->Data1->currentRow()));
    deleteRows(*workspace, rows);
}

void WorkspaceCommands::deleteRows(frm_ins_coeff &workspace, const QList<qint64> &rowids)
{
    platform::DataSource *rows = workspace.Data1;
    if (rowids.isEmpty())
        return;
    // Rows are deleted only where the view allows it: a unit's rooms and a user table.
    const bool userTable = workspace.view() == WorkspaceView::UserTable && !workspace.TDBGrid1->isHidden();
    if (!workspace.isUnitViewShown() && !userTable)
        return;
    QStringList texts;
    for (const qint64 rowid : rowids) {
        // A negative row means the rowid is not among the loaded rows.
        const int row = rows->rowOf(rowid);
        if (row >= 0)
            texts << workspace.TDBGrid1->model()->index(row, 1).data().toString();
    }
    // If any rowid is missing, nothing is deleted and nothing is said. For example, with 3 rowids
    // and 1 not found, only 2 texts are collected and the method returns.
    if (texts.size() != rowids.size())
        return;
    const QString question = texts.size() == 1
        ? QStringLiteral("Vuoi eliminare la riga: ") + texts.constFirst() + QStringLiteral(" ?")
        : QStringLiteral("Vuoi eliminare le righe: ") + texts.join(QStringLiteral(", "))
            + QStringLiteral(" ?");
    // The second button, No, is the default. Any answer but Yes leaves the rows alone.
    if (platform::dialogs().msgBox(question, platform::MsgButtons::YesNo, platform::MsgIcon::Critical,
            engine::MessageTitle::Warning, platform::MsgDefault::Second)
        != platform::MsgResult::Yes)
        return;
    try {
        platform::Database db = platform::Database::open(rows->databaseName());
        platform::Transaction transaction = db.transaction();
        for (const qint64 rowid : rowids)
            db.remove(rows->recordSource().table, rowid);
        // The commit is reached only when every removal succeeded. A DbError jumps to the report
        // instead.
        transaction.commit();
    } catch (const platform::DbError &error) {
        engine::reportFailure(
            QStringLiteral("Nessuna riga è stata eliminata.\n") + engine::databaseFailureText(error));
        return;
    }
    // The data source is re-read only after a successful commit, so it drops the deleted rows.
    tryStep([rows] { rows->refresh(); });
}

void WorkspaceCommands::trova()
{
    // The unit about to be left keeps its totals.
    tryStep(storeOpenUnitTotals);
    // When no list form has this caption, nothing is shown. The totals have been stored anyway.
    if (frm_elenco *list = frm_elenco::withCaption(frm_elenco::FindCaption))
        FormRegistry::showModal(list);
}

void WorkspaceCommands::copia_piano()
{
    if (frm_elenco *list = frm_elenco::withCaption(frm_elenco::CopyCaption))
        FormRegistry::showModal(list);
}

void WorkspaceCommands::storeOpenUnitTotals()
{
    frm_ins_coeff *workspace = openWorkspace();
    if (workspace && workspace->isUnitViewShown())
        workspace->TOT_MQ_VOL();
}

} // namespace zav::workspace
