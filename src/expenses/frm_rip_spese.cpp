/*
 * Shows the thousandths summary table for the open project. The grid lists the project's rows from
 * the summary archive through Data1, Data2 reads the project's units, and Label1 shows the current
 * row's description. Form_Load keeps the project's name and archive in m_project and m_archive,
 * which delete and copy use, while create and print read the globals afresh. It hides the rows and
 * sets m_foreign when a project of the same name in another folder owns them. The merge takes two
 * steps from the main window's pop-up menu: sel_Click stores the selected rows' sums in VAR_GBL
 * and remembers the rows, then accorpa_Click adds those sums into the current row.
 */
#include "expenses/frm_rip_spese.h"

#include "engine/messageboxes.h"
#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "expenses/expensearchive.h"
#include "expenses/expenseformparts.h"
#include "expenses/expensesforms.h"
#include "expenses/mainwindowmenu.h"
#include "expenses/summarytable.h"
#include "expenses/thousandthscopy.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/report/reportcall.h"
#include "platform/report/selectionformula.h"
#include "platform/steps.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formbutton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace zav::expenses {

using engine::VAR_GBL;
using platform::Database;
using platform::DbError;
using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

using formparts::column;

namespace {

/** The rows of the last "Seleziona": their values are already in the merge sums, which outlive the
 * form as the sums do. */
QList<qint64> &lastSelection()
{
    // The list is static, so it survives the form's closing just as the VAR_GBL sums do.
    // accorpa_Click checks it to warn about counting a row twice.
    static QList<qint64> rows;
    return rows;
}

} // namespace

frm_rip_spese::frm_rip_spese(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(SummaryFormName);
    setWindowTitle(QStringLiteral("Tabella riepilogativa Millesimi"));

    Data1 = formparts::dataSource("Data1", this);
    Data2 = formparts::dataSource("Data2", this);

    TDBGrid1 = formparts::dataGrid("TDBGrid1", QStringLiteral("Tabella Riepilogativa"), this);
    TDBGrid1->setColumns({
        column("nome_condomino", "Nome Condomino", 180),
        column("PAL", "Pal.", 45),
        column("SCALA", "Scala", 60),
        column("INTERNO", "Int.", 45),
        column("millesimi_generali", "Mil. Gen.", 80),
        column("millesimi_palazzina", "Mil. Pal.", 80),
        column("millesimi_scala", "Mil. Scala", 80),
        column("millesimi_ascensore", "Mil. Asc.", 80),
        column("millesimi_riscaldamento", "Mil. Risc.", 80),
        column("millesimi_portierato", "Mil. Port.", 80),
    });
    // The filter is installed on the viewport, where mouse releases over the cells arrive.
    TDBGrid1->viewport()->installEventFilter(this);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameShape(QFrame::StyledPanel);
    Label1->setWordWrap(true);
    // Label1 follows Data1's current row and shows its DESCRIZIONE field.
    Data1->bind(Label1, QStringLiteral("DESCRIZIONE"));

    Command1 = platform::formButton(QStringLiteral("Command1"), QStringLiteral("Crea &Tabella"), this);
    Command4 = platform::formButton(QStringLiteral("Command4"), QStringLiteral("Acc&orpa"), this);
    Command3 = platform::formButton(QStringLiteral("Command3"), QStringLiteral("&Elimina Tutto"), this);
    Command5 = platform::formButton(QStringLiteral("Command5"), QStringLiteral("Sta&mpa"), this);
    Command2 = platform::formButton(QStringLiteral("Command2"), QStringLiteral("Esc&i"), this);
    CrystalReport1.previewTitle = formparts::PreviewTitle;

    auto *caption = new QLabel(TDBGrid1->caption(), this);
    caption->setObjectName(QStringLiteral("TDBGrid1Caption"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { Command1, Command4, Command3, Command5, Command2 })
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(TDBGrid1, 1);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    resize(900, 480);

    connect(Command1, &QPushButton::clicked, this, &frm_rip_spese::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frm_rip_spese::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frm_rip_spese::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frm_rip_spese::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frm_rip_spese::Command5_Click);

    Form_Load();
}

frm_rip_spese::~frm_rip_spese() = default;

// --- Loading ---------------------------------------------------------------------------------

void frm_rip_spese::Form_Load()
{
    // These values are taken once per load; projectOpened calls Form_Load again to take new ones.
    m_project = VAR_GBL.nome_progetto;
    // With no project open, m_archive is empty: copy then does nothing and Data2 is not read.
    m_archive = VAR_GBL.progetto_corrente.value_or(QString());

    // The project's name is a bound value of the filter, whatever characters it holds.
    Data1->setDatabaseName(SummaryTable::path());
    Data1->setRecordSource(SummaryTable::projectRows(m_project));
    m_foreign = false;
    try {
        // The rows of a namesake in another folder are that project's: they are not shown here.
        QString other;
        {
            Database summary = Database::open(SummaryTable::path());
            // The block closes this connection before Data1 is refreshed.
            other = SummaryTable::otherOwner(summary, m_project, m_archive);
        }
        // A non-empty owner name marks the rows as another project's; reload and copy then do
        // nothing.
        m_foreign = !other.isEmpty();
        if (m_foreign) {
            TDBGrid1->setDataSource(nullptr);
            engine::warn(
                SummaryTable::otherOwnerText(m_project, other) + QStringLiteral(": non vengono mostrate."));
        } else {
            Data1->refresh();
            TDBGrid1->setDataSource(Data1);
        }
    } catch (const DbError &error) {
        // On failure m_foreign stays false, so a later reload still tries Data1.
        TDBGrid1->setDataSource(nullptr);
        engine::reportFailure(QStringLiteral("Impossibile aprire la tabella riepilogativa \"%1\": %2")
                                  .arg(QString(SummaryTable::FileName), platform::failureText(error)));
    }

    // Data2 is pointed at the archive even when it is empty, but it is read only when a project is
    // open.
    Data2->setDatabaseName(m_archive);
    Data2->setRecordSource(ExpenseArchive::unitQuery());
    if (!m_archive.isEmpty()) {
        try {
            Data2->refresh();
        } catch (const DbError &error) {
            engine::reportFailure(
                QStringLiteral("Impossibile leggere le unità del progetto: ") + platform::failureText(error));
        }
    }
}

void frm_rip_spese::projectOpened()
{
    Form_Load();
}

void frm_rip_spese::reload(qint64 currentRowid)
{
    // Rows owned by another folder's project stay hidden after every command.
    if (m_foreign)
        return;
    Data1->refresh();
    // The row is looked up by id after the refresh, because positions can shift. A negative id, or
    // one no longer present, leaves the current row where the refresh put it.
    if (currentRowid >= 0 && Data1->rowOf(currentRowid) >= 0)
        Data1->setCurrentRow(Data1->rowOf(currentRowid));
}

// --- Commands --------------------------------------------------------------------------------

void frm_rip_spese::Command1_Click()
{
    // Creation needs an open project. It uses the global name and archive, not the values kept at
    // load.
    if (!VAR_GBL.progetto_corrente) {
        engine::warn(QStringLiteral("Nessun progetto selezionato"));
        return;
    }
    // A failed creation is reported, but Data2 and the grid are refreshed all the same.
    formparts::attempt(QStringLiteral("Tabella non creata: "), [] {
        Database summary = Database::open(SummaryTable::path());
        Database project = Database::open(*VAR_GBL.progetto_corrente);
        SummaryTable::create(summary, project, VAR_GBL.nome_progetto, *VAR_GBL.progetto_corrente);
    });
    platform::tryStep([this] {
        Data2->refresh();
        reload();
    });
}

void frm_rip_spese::copy(const QString &operation)
{
    // Nothing is copied without a project archive, or when the rows belong to another project.
    if (m_archive.isEmpty() || m_foreign)
        return;
    // With an empty lead, the failure is reported with the error text alone.
    formparts::attempt(QString(), [&] {
        ThousandthsCopy::runOn(
            m_archive, SummaryTable::path(), SummaryTable::projectRows(m_project), operation);
    });
    platform::tryStep([this] { reload(); });
}

void frm_rip_spese::Command2_Click()
{
    close();
}

void frm_rip_spese::Command3_Click()
{
    // The second button, No, is the default, so pressing Enter does not delete.
    if (dialogs().msgBox(QStringLiteral("Vuoi Eliminare i dati della tabella ?"), MsgButtons::YesNo,
            MsgIcon::Critical, QStringLiteral("!!! Elimina Dati !!!"), platform::MsgDefault::Second)
        != MsgResult::Yes)
        return;
    formparts::attempt(QStringLiteral("Impossibile eliminare i dati: "), [this] {
        Database summary = Database::open(SummaryTable::path());
        // The rows to remove are chosen by the name and archive kept at load.
        SummaryTable::removeProject(summary, m_project, m_archive);
        // Rows made later may take the numbers of the rows deleted.
        lastSelection().clear();
    });
    platform::tryStep([this] { reload(); });
}

void frm_rip_spese::Command4_Click()
{
    // Each selected row is made current in the order it was clicked, so the last one clicked ends
    // up current. Ids no longer in Data1 are skipped.
    for (qint64 rowid : TDBGrid1->selectedBookmarksInClickOrder()) {
        const int row = Data1->rowOf(rowid);
        if (row >= 0)
            Data1->setCurrentRow(row);
    }
}

void frm_rip_spese::Command5_Click()
{
    if (!VAR_GBL.progetto_corrente) {
        engine::warn(QStringLiteral("Nessun progetto selezionato"));
        return;
    }
    // Rows of a project of the same name in another folder are that project's: not printed here.
    if (!formparts::attempt(QStringLiteral("Stampa non eseguita: "), [] {
            Database summary = Database::open(SummaryTable::path());
            SummaryTable::checkOwner(summary, VAR_GBL.nome_progetto, *VAR_GBL.progetto_corrente);
        }))
        return;
    // The first data file is the summary archive and the second the project archive, so DataFiles
    // must already hold at least two entries.
    CrystalReport1.DataFiles.at(0) = SummaryTable::path();
    CrystalReport1.DataFiles.at(1) = *VAR_GBL.progetto_corrente;
    // The project's name is a value of the formula: quotes in it select its own rows, and only
    // in its exact case ("condo1" is another project).
    CrystalReport1.caseSensitiveSelection = true;
    // The formula selects the TAB_GENERALE rows whose COD_CONDOMINIO equals the project name,
    // passed as a text value.
    const QString formula
        = platform::FormulaBuilder()
              .text(QStringLiteral("TAB_GENERALE"), QStringLiteral("COD_CONDOMINIO"), VAR_GBL.nome_progetto)
              .toString();
    // The Tab_riep.gst report runs with export off and this selection formula; the call's other
    // fields are left empty or false.
    platform::ReportCall::reportStep(CrystalReport1, platform::ReportCall::ExportOff,
        { QStringLiteral("Tab_riep.gst"), {}, QString(), formula, {}, {}, false });
}

void frm_rip_spese::TDBGrid1_MouseUp(int Button, const QPoint &globalPosition)
{
    // Button 2 is the right button, as eventFilter passes it.
    if (Button != 2)
        return;
    MainWindowMenu *menu = mainWindowMenu();
    // Without a menu handed over by the main window, a right-click does nothing.
    if (!menu)
        return;
    // Only the merge items are offered here; copia and incolla are hidden.
    menu->setPopupItemVisible(QStringLiteral("Opzioni"), true);
    menu->setPopupItemVisible(QStringLiteral("sel"), true);
    menu->setPopupItemVisible(QStringLiteral("accorpa"), true);
    menu->setPopupItemVisible(QStringLiteral("copia"), false);
    menu->setPopupItemVisible(QStringLiteral("incolla"), false);
    menu->popUpOpzioni(globalPosition);
}

// --- The merge -------------------------------------------------------------------------------

void frm_rip_spese::sel_Click()
{
    // The row ids are taken in click order, and the same list is stored as the last selection.
    const QList<qint64> selected = TDBGrid1->selectedBookmarksInClickOrder();
    // The default-built sums are what the globals receive when the read fails.
    SummaryTable::MergeSums gathered;
    try {
        Database summary = Database::open(SummaryTable::path());
        gathered = SummaryTable::gather(summary, selected);
    } catch (const DbError &error) {
        // A step that fails adds nothing; the sums are reset all the same.
        qWarning("Seleziona: %s", qPrintable(error.message()));
    }
    // The sums follow the grid's thousandth columns: generali, palazzina, scala, ascensore,
    // riscaldamento and then portierato.
    VAR_GBL.somma_mil_generali = gathered.sums[0];
    VAR_GBL.somma_mil_palazzina = gathered.sums[1];
    VAR_GBL.somma_mil_scala = gathered.sums[2];
    VAR_GBL.somma_mil_ascensore = gathered.sums[3];
    VAR_GBL.somma_mil_riscaldamento = gathered.sums[4];
    VAR_GBL.somma_mil_portierato = gathered.sums[5];
    VAR_GBL.descrizioni_accorpate = gathered.descriptions;
    // The selection is stored even when the read failed, so the warning in accorpa_Click matches
    // the rows the user chose.
    lastSelection() = selected;
    // The last selected row stays current.
    Command4_Click();
}

void frm_rip_spese::accorpa_Click()
{
    // A merge needs a target row.
    if (Data1->noCurrentRow()) {
        engine::warn(QStringLiteral("Nessuna riga corrente: scegliere la riga in cui accorpare."));
        return;
    }
    // The row id is kept, not the position, so the same row can be made current again after the
    // reload.
    const qint64 rowid = Data1->rowid(Data1->currentRow());
    // If the target was among the selected rows, its own thousandths are already in the sums. The
    // merge goes on only when the user answers Yes.
    if (lastSelection().contains(rowid)
        && dialogs().msgBox(QStringLiteral("La riga corrente è tra quelle selezionate: i suoi millesimi "
                                           "verrebbero contati due volte. Vuoi accorpare comunque ?"),
               MsgButtons::YesNo, MsgIcon::Question, engine::MessageTitle::Warning)
            != MsgResult::Yes)
        return;
    // The sums come from the globals, so a merge uses the last Seleziona, even one made before the
    // form was reopened.
    const std::array<QVariant, 6> sums
        = { VAR_GBL.somma_mil_generali, VAR_GBL.somma_mil_palazzina, VAR_GBL.somma_mil_scala,
              VAR_GBL.somma_mil_ascensore, VAR_GBL.somma_mil_riscaldamento, VAR_GBL.somma_mil_portierato };
    formparts::attempt(QStringLiteral("Righe non accorpate: "), [&] {
        // Pending edits of the current row are stored before the merge opens its own connection.
        Data1->storePending();
        Database summary = Database::open(SummaryTable::path());
        SummaryTable::merge(summary, rowid, sums, VAR_GBL.descrizioni_accorpate);
    });
    platform::tryStep([this, rowid] { reload(rowid); });
}

bool frm_rip_spese::eventFilter(QObject *watched, QEvent *event)
{
    // Only a right-button release over the cells is taken, and it is consumed so the grid does not
    // handle it as well.
    if (watched == TDBGrid1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            TDBGrid1_MouseUp(2, mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frm_rip_spese::keyPressEvent(QKeyEvent *event)
{
    // A cell being edited takes Esc first, to give up what was typed.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc with no modifier acts as the Esci button and closes the form.
        Command2->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zav::expenses
