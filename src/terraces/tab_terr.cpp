/*
 * Shows the terrace archive's table of codes in an editable grid, where a table is created by
 * typing a code and description on the last row, chosen with "Seleziona" or deleted with
 * "Elimina". Edits pass two checks before they reach the archive: the before-update hook refuses
 * any change to a stored code and any new code that TerraceOperations::refusedCode rejects, and
 * the add-new hook stores the code trimmed. Selection and deletion both act on the data source's
 * current row and tell the terrace form, when it is loaded, what happened.
 */
#include "terraces/tab_terr.h"

#include "engine/databasefailure.h"
#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/waitcursor.h"
#include "terraces/frm_terrazze.h"
#include "terraces/terracearchive.h"
#include "terraces/terraceoperations.h"
#include "terraces/terracesforms.h"

#include <QPushButton>

namespace zav::terraces {

using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

// Shows a refusal as an information box with only Ok; the callers then return the value that turns
// the edit or the new row down.
void refuse(const QString &text)
{
    dialogs().msgBox(text, MsgButtons::Ok, MsgIcon::Information, engine::MessageTitle::ZavWarning);
}

} // namespace

TAB_TERR::TAB_TERR(QWidget *parent)
    : GridForm(
        {
            .objectName = TerraceTablesName,
            .title = QStringLiteral("Tabelle Terrazze - Crea / Seleziona -"),
            .binding = { .database = [] { return engine::VAR_GBL.archivio_terrazze; },
                .recordSource = { terracearchive::CODICE, {}, {} },
                .reportFailure =
                    [](const QString &text) {
                        dialogs().msgBox(
                            text, MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
                    } },
            .columns = { { QStringLiteral("CODICE"), QStringLiteral("Cod."), 80 },
                { QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 300 } },
            .buttons
            = { { QStringLiteral("Command2"), QStringLiteral("Seleziona"), [this] { Command2_Click(); } },
                { QStringLiteral("Command3"), QStringLiteral("Elimina"), [this] { Command3_Click(); } } },
            .closeButton
            = { QStringLiteral("Command1"), QStringLiteral("Esci"), [this] { Command1_Click(); } },
            .size = { 460, 360 },
        },
        parent)
    , Data1(dataSource())
    , TDBGrid1(grid())
    , Command2(button(QStringLiteral("Command2")))
    , Command3(button(QStringLiteral("Command3")))
    , Command1(button(QStringLiteral("Command1")))
{
    TDBGrid1->setToolTip(QStringLiteral(
        "Per creare una nuova tabella posizionarsi sull'ulltima riga e digitare codice e descrizione."));
    TDBGrid1->setAllowAddNew(true);
    platform::DataGridModel *model = TDBGrid1->dataModel();
    // A true result from refusesCode turns the edit of that column down.
    model->setBeforeColUpdate([this](int column, const QVariant &oldValue, const QVariant &newValue) {
        return refusesCode(column, oldValue, newValue);
    });
    // A new row starts from its code, stored without the blanks around it: one started from its
    // description has none.
    model->setOnAddNew([](platform::DataGridModel::Values &values) {
        // Only the first CODICE field with a non-blank trimmed value decides; for example "  T1 "
        // is stored as "T1", while a code of only spaces is refused and false keeps the row from
        // being added.
        for (auto &[field, value] : values) {
            if (field.compare(QStringLiteral("CODICE"), Qt::CaseInsensitive) == 0
                && !TerraceOperations::tableCode(value.toString()).isEmpty()) {
                value = TerraceOperations::tableCode(value.toString());
                return true;
            }
        }
        refuse(
            QStringLiteral("Il codice della tabella è vuoto: scrivere un codice prima della descrizione."));
        return false;
    });
    platform::giveMnemonics(this);
    Form_Load();
}

TAB_TERR::~TAB_TERR() = default;

// Returns true to refuse the edit, after telling the user why; edits of any column other than the
// code pass unchecked.
bool TAB_TERR::refusesCode(int column, const QVariant &oldValue, const QVariant &newValue)
{
    if (TDBGrid1->column(column).dataField.compare(QStringLiteral("CODICE"), Qt::CaseInsensitive) != 0)
        return false;
    // A code already holding text belongs to a stored table, so any edit of it is refused; an
    // empty old value means the code is being given for the first time and goes on to the full
    // check.
    if (!oldValue.isNull() && !oldValue.toString().isEmpty()) {
        refuse(QStringLiteral(
            "Il codice di una tabella registrata non si può cambiare: le sue unità e i suoi vani "
            "lo portano. Se ne può cambiare la descrizione."));
        return true;
    }
    std::optional<QString> refused;
    // A check that fails to run (attempt returning false) refuses the edit too, so a code is not
    // accepted unchecked. Example: typing " a1 " when "A1" is stored gives the duplicate message
    // and true.
    if (!attempt(
            [&] { refused = TerraceOperations::refusedCode(Data1->databaseName(), newValue.toString()); }))
        return true;
    if (refused) {
        refuse(*refused);
        return true;
    }
    return false;
}

frm_terrazze *TAB_TERR::terraceForm()
{
    // Null when the terrace form is not loaded; both callers then skip telling it anything.
    return platform::FormRegistry::loaded<frm_terrazze>(TerraceFormName);
}

void TAB_TERR::Command1_Click()
{
    close();
}

void TAB_TERR::Command2_Click()
{
    // Without a current row there is no table to select, so nothing happens.
    if (Data1->noCurrentRow())
        return;
    const int row = Data1->currentRow();
    frm_terrazze *form = terraceForm();
    if (!form)
        return;
    form->selectTable(Data1->value(row, QStringLiteral("CODICE")).toString(),
        Data1->value(row, QStringLiteral("DESCRIZIONE")).toString());
}

void TAB_TERR::Command3_Click()
{
    if (Data1->noCurrentRow())
        return;
    const int row = Data1->currentRow();
    const QString code = Data1->value(row, QStringLiteral("CODICE")).toString();
    // Deletion needs Yes to two questions, each defaulting to the second button, since the table's
    // list entries and rooms go with it.
    if (dialogs().msgBox(QStringLiteral("Vuoi eliminare la tabella %1 e tutti i suoi dati ?").arg(code),
            MsgButtons::YesNo, MsgIcon::Critical, engine::MessageTitle::Warning, platform::MsgDefault::Second)
        != MsgResult::Yes)
        return;
    if (dialogs().msgBox(QStringLiteral("Sei sicuro ?"), MsgButtons::YesNo, MsgIcon::Critical,
            engine::MessageTitle::Warning, platform::MsgDefault::Second)
        != MsgResult::Yes)
        return;
    {
        // The hourglass lasts only for the deletion and the refresh: the enclosing block ends it
        // before the final message box.
        platform::WaitCursor hourglass;
        // The rowid is read before the delete, while the row is still current; it names the code
        // row to remove.
        const qint64 rowid = Data1->rowid(row);
        // If the deletion fails, nothing is refreshed, the terrace form is not told and no success
        // message shows.
        if (!attempt([&] { TerraceOperations::deleteTable(Data1->databaseName(), rowid, code); }))
            return;
        // The grid is reread first, then the terrace form is told that the code is gone.
        showRows();
        if (frm_terrazze *form = terraceForm())
            form->tableDeleted(code);
    }
    dialogs().msgBox(QStringLiteral("Tabella eliminata"), MsgButtons::Ok, MsgIcon::Information,
        engine::MessageTitle::DeleteTable);
}

} // namespace zav::terraces
