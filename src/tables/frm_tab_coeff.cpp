/*
 * Shows one coefficient table in a grid, loaded either from the template archive or from the open
 * project's archive, and lets the user mark a column as the one in use, switch archives, print,
 * and, when opened as a picker, transfer the chosen cell into a room grid. Callers run
 * prepareDefault or preparePicker before showing the form. Both load the rows, set the title
 * labels, lock or unlock the text columns and refresh the grid caption through Form_Activate. The
 * shared state is m_caller: only preparePicker sets it, prepareDefault clears it, and
 * Command2_Click writes into it. Header clicks and F6 both end in TDBGrid1_HeadClick, which stores
 * the mark and rereads the rows.
 */
#include "tables/frm_tab_coeff.h"

#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/keyboard.h"
#include "platform/vb.h"
#include "tables/celltarget.h"
#include "tables/columninuse.h"
#include "tables/tablecommands.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace zav::tables {

namespace {

// Builds the grid columns from the coefficient column list: numbered columns get width 64, the
// DESCRIZIONE column 220 and any other text column 90.
QList<platform::DataGridColumn> coefficientColumns()
{
    QList<platform::DataGridColumn> columns;
    for (const TableColumn &column : CoefficientTables::columns())
        columns.append(gridColumn(column, column.number ? 64 : (column.field == u"DESCRIZIONE" ? 220 : 90)));
    return columns;
}

// Warning box with a single Ok button, used for every refusal of the transfer.
void tell(const QString &text)
{
    platform::dialogs().msgBox(
        text, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, engine::MessageTitle::ZavWarning);
}

} // namespace

// The record source starts on the first table of CoefficientTables::all() in the template archive
// until a prepare call replaces it; the member pointers are read from the base after it has built
// the grid and buttons.
frm_tab_coeff::frm_tab_coeff(QWidget *parent)
    : TableForm(
        {
            .objectName = QStringLiteral("frm_tab_coeff"),
            .title = QStringLiteral("Tabella Coefficienti"),
            .binding = { .database = [] { return TableArchive::templatePath(); },
                .recordSource = platform::TableQuery { CoefficientTables::all().first().table, {}, {} },
                .reportFailure = TableArchive::report },
            .columns = coefficientColumns(),
            .buttons
            = { { QStringLiteral("Command2"), QStringLiteral("T&rasferisci"), [this] { Command2_Click(); } },
                { QStringLiteral("Command3"), QStringLiteral("&Tab. Default"), [this] { Command3_Click(); } },
                { QStringLiteral("Command4"), QStringLiteral("Tab. Pr&ogetto"),
                    [this] { Command4_Click(); } },
                { QStringLiteral("Command5"), QStringLiteral("Sta&mpa"), [this] { Command5_Click(); } } },
            .closeButton
            = { QStringLiteral("Command1"), QStringLiteral("&Esci"), [this] { Command1_Click(); } },
            .size = { 820, 520 },
        },
        CoefficientTables::columns(), parent)
    , Label1(new QLabel(QStringLiteral("Tabella Piano"), this))
    , Label2(new QLabel(this))
    , Data1(dataSource())
    , TDBGrid1(grid())
    , Command1(button(QStringLiteral("Command1")))
    , Command2(button(QStringLiteral("Command2")))
    , Command3(button(QStringLiteral("Command3")))
    , Command4(button(QStringLiteral("Command4")))
    , Command5(button(QStringLiteral("Command5")))
{
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    Label1->setFont(titleFont);
    auto *titles = new QHBoxLayout;
    titles->addWidget(Label1);
    titles->addStretch();
    titles->addWidget(Label2);
    // Index 0 puts the title row above everything the base form laid out.
    formLayout()->insertLayout(0, titles);

    TDBGrid1->setCaption(QStringLiteral("Tabella utilizzata:"));
    // A click on a header marks its column in use; it neither selects the column nor moves the row.
    QHeaderView *header = TDBGrid1->horizontalHeader();
    // Drops every connection from these header signals to the grid, which removes the press and
    // drag selection; sectionClicked then only reaches the handler connected below.
    QObject::disconnect(header, SIGNAL(sectionPressed(int)), TDBGrid1, nullptr);
    QObject::disconnect(header, SIGNAL(sectionEntered(int)), TDBGrid1, nullptr);
    connect(header, &QHeaderView::sectionClicked, this, &frm_tab_coeff::TDBGrid1_HeadClick);
    // From the keyboard, F6 marks the column of the current cell, as a click on its header does.
    auto *inUseKey = new QShortcut(QKeySequence(Qt::Key_F6), this);
    inUseKey->setObjectName(QStringLiteral("columnInUseKey"));
    // The shortcut fires only while focus is inside this form, so F6 in other windows is left
    // alone.
    inUseKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(inUseKey, &QShortcut::activated, this, &frm_tab_coeff::markCurrentColumn);
    header->setToolTip(QStringLiteral(
        "Un clic sull'intestazione, o F6 su una cella, fa di quella colonna la tabella utilizzata"));
    // Checked once here: a print handler installed after construction does not enable the button.
    Command5->setEnabled(bool(printHandlers().coefficientTable));

    Form_Load();
}

frm_tab_coeff::~frm_tab_coeff() = default;

void frm_tab_coeff::Form_Load()
{
    // Nothing of its own: everything comes from the caller.
}

QString frm_tab_coeff::tableName() const
{
    // Whatever table the record source names now; a prepare call changes it, and the archive
    // buttons keep it.
    return Data1->recordSource().table;
}

std::optional<CoefficientTable> frm_tab_coeff::table() const
{
    // Before any archive has been shown there is no table, which makes printing and header clicks
    // do nothing.
    if (archive().isEmpty())
        return std::nullopt;
    return CoefficientTables::byTable(tableName());
}

// A number that byNumber does not know returns false before anything on the form changes.
bool frm_tab_coeff::prepareDefault(int number)
{
    const std::optional<CoefficientTable> wanted = CoefficientTables::byNumber(number);
    if (!wanted)
        return false;
    // The open project's own table is the one its rooms use; the template only without a project.
    const bool project = engine::VAR_GBL.progetto_corrente.has_value();
    // When loading fails, the labels, buttons and m_caller keep their previous state.
    if (!(project ? showProject(wanted->table) : showTemplate(wanted->table)))
        return false;
    Label1->setText(wanted->title);
    Label2->setText(project ? QStringLiteral("Progetto") : QStringLiteral("Default"));
    Command2->setVisible(false);
    // Clearing the caller leaves Command2_Click with no target if it is somehow reached in editor
    // mode.
    m_caller.clear();
    // Unlocks the text columns that an earlier picker run may have locked.
    lockTexts(false);
    Form_Activate();
    return true;
}

void frm_tab_coeff::lockTexts(bool locked)
{
    const QList<TableColumn> &columns = CoefficientTables::columns();
    // Bounded by both lists, so grid columns beyond the list are skipped. Only text columns
    // change, and only those whose lock state differs are written back.
    for (int i = 0; i < columns.size() && i < TDBGrid1->columnCount(); ++i) {
        if (columns.at(i).number)
            continue;
        platform::DataGridColumn column = TDBGrid1->column(i);
        if (column.locked == locked)
            continue;
        column.locked = locked;
        TDBGrid1->setColumn(i, column);
    }
}

void frm_tab_coeff::selectColumnInUse()
{
    // An empty table selects nothing.
    if (Data1->recordCount() == 0)
        return;
    // With no current row the first row is used.
    const int row = Data1->noCurrentRow() ? 0 : Data1->currentRow();
    const QVariant inUse = Data1->value(row, CoefficientTables::ColumnInUseField);
    int column = TDBGrid1->columnByCaption(inUse.isNull() ? QString() : inUse.toString());
    // Falls back to list index 1 when the stored caption finds no grid column or names a text
    // column; for example, a stored "DESCRIZIONE" selects the first coefficient column.
    if (column < 0 || !CoefficientTables::columns().value(column).number)
        column = TDBGrid1->columnByCaption(CoefficientTables::columns().at(1).caption);
    TDBGrid1->setCurrentIndex(TDBGrid1->model()->index(row, column));
    TDBGrid1->setFocus();
}

// The workspace caption picks the workspace column mapping; any other caption picks the terrace
// mapping.
bool frm_tab_coeff::preparePicker(platform::DataGrid *caller, int column, const QString &transferCaption)
{
    const std::optional<CoefficientTable> wanted
        = transferCaption == QLatin1String(CoefficientTransfer::WorkspaceCaption)
        ? CoefficientTables::byWorkspaceColumn(column)
        : CoefficientTables::byTerraceColumn(column);
    if (!wanted || !showProject(wanted->table))
        return false;
    Label1->setText(wanted->title);
    Label2->setText(QStringLiteral("Progetto"));
    m_caller = caller;
    // The caller's caption, with the letter the button has.
    Command2->setText(platform::markedCaption(transferCaption, platform::mnemonicOf(Command2->text())));
    Command2->setVisible(true);
    // A form open as the main window's editor becomes the picker: shown again, modal. A picker
    // changes no description: it opens on the coefficient to choose.
    if (isVisible())
        hide();
    // The texts are locked and the caption refreshed before the cell is selected, so the focus
    // lands on the rows just loaded.
    lockTexts(true);
    Form_Activate();
    selectColumnInUse();
    return true;
}

void frm_tab_coeff::Form_Activate()
{
    if (Data1->recordCount() == 0)
        return;
    const int row = Data1->noCurrentRow() ? 0 : Data1->currentRow();
    // The caption follows whichever row is current, or the first row when none is.
    TDBGrid1->setCaption(ColumnInUse::caption(Data1->value(row, CoefficientTables::ColumnInUseField)));
}

bool frm_tab_coeff::event(QEvent *event)
{
    // The base handles the event first; every window activation then refreshes the caption, and
    // the base's result is returned unchanged.
    const bool handled = TableForm::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frm_tab_coeff::Command1_Click()
{
    close();
}

void frm_tab_coeff::Command2_Click()
{
    // The grid that opened the picker; gone when its form has closed meanwhile.
    GridCellTarget target(m_caller);
    // The checks run in order: a live target grid, a chosen cell, a non-empty value, a numeric
    // value. Each failure tells the user and keeps the form open.
    if (target.currentColumn() < 0) {
        tell(QStringLiteral("Nessuna griglia dei vani a cui trasferire il coefficiente."));
        return;
    }
    const QModelIndex cell = TDBGrid1->currentIndex();
    // EditRole reads the stored value rather than its displayed form; surrounding blanks are
    // trimmed.
    const QString value = TDBGrid1->row() >= 0 && cell.isValid()
        ? TDBGrid1->model()->data(cell, Qt::EditRole).toString().trimmed()
        : QString();
    if (value.isEmpty()) {
        tell(QStringLiteral("Scegliere nella tabella il coefficiente da trasferire."));
        return;
    }
    if (!platform::vb::IsNumeric(value)) {
        tell(QStringLiteral("\"%1\" non è un coefficiente: scegliere nella tabella un valore numerico.")
                 .arg(value));
        return;
    }
    const platform::MsgResult answer = platform::dialogs().msgBox(
        QStringLiteral("Vuoi trasferire il coefficente su tutti i vani ?"), platform::MsgButtons::YesNo,
        platform::MsgIcon::Information, engine::MessageTitle::ZavInformation);
    // Yes writes to every room, No only to the current one; the form closes after either answer.
    CoefficientTransfer::transfer(target, value, answer == platform::MsgResult::Yes);
    close();
}

void frm_tab_coeff::Command3_Click()
{
    // Reloads the same table from the template; on failure "Progetto" stays in the label.
    if (showTemplate(tableName())) {
        Label2->setText(QStringLiteral("Default"));
        Form_Activate();
    }
}

void frm_tab_coeff::Command4_Click()
{
    if (showProject(tableName())) {
        Label2->setText(QStringLiteral("Progetto"));
        Form_Activate();
    }
}

void frm_tab_coeff::Command5_Click()
{
    // table() also requires that an archive is shown, so nothing is printed before a prepare call.
    if (printHandlers().coefficientTable && table())
        printHandlers().coefficientTable(Label1->text(), archive());
}

void frm_tab_coeff::markCurrentColumn()
{
    // What is being typed goes into its row first; text the cell refuses keeps everything as it is.
    if (!TDBGrid1->commitPendingEdit())
        return;
    const QModelIndex cell = TDBGrid1->currentIndex();
    if (cell.isValid())
        TDBGrid1_HeadClick(cell.column());
}

void frm_tab_coeff::TDBGrid1_HeadClick(int ColIndex)
{
    // Does nothing without an archive or for an index outside the grid.
    if (!table() || ColIndex < 0 || ColIndex >= TDBGrid1->columnCount())
        return;
    const QString caption = TDBGrid1->column(ColIndex).heading();
    // The row is saved before rereading and restored only if it still exists; for example, row 5
    // of 5 rows is dropped.
    const int row = Data1->currentRow();
    // If storing the mark fails, the rows are not reread and the caption keeps its old text.
    if (!attempt([&] { ColumnInUse::mark(archive(), tableName(), caption); }))
        return;
    // The rows are read again with their new value; the current row stays where it was.
    const platform::TableQuery rows = Data1->recordSource();
    if (showRows(rows) && row >= 0 && row < Data1->recordCount())
        Data1->setCurrentRow(row);
    TDBGrid1->setCaption(QStringLiteral("Tabella utilizzata: ") + caption);
}

} // namespace zav::tables
