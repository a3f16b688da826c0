/*
 * Shows the cost estimate: a grid of units from the estimate archive's Units table, five amount
 * boxes bound to its Totals row, and labels for column totals and percentages. The constructor
 * builds the controls and then calls Form_Load, which points both data sources at
 * CostEstimate::path and sets m_loaded only when every read succeeds. The first three commands
 * open the archive afresh and hand the work to CostEstimate through formparts::attempt, then
 * refresh the grid with reloadUnits. A Stop returned by CostEstimate is reported after that
 * reload, so the grid already shows what was written before the stop.
 */
#include "expenses/frm_new_mod.h"

#include "engine/messageboxes.h"
#include "engine/messagetitles.h"
#include "expenses/costestimate.h"
#include "expenses/expenseformparts.h"
#include "expenses/expensesforms.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/steps.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formbutton.h"
#include "platform/vb.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zav::expenses {

using platform::Database;
using platform::DataGrid;
using platform::DataGridColumn;
using platform::DbError;
using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;
namespace vb = platform::vb;

namespace {

// Format name used by vb::Format for the amount boxes and set on the grid's money columns.
const QString Currency = QStringLiteral("Currency");

/** What a failure of the estimate database is told after. */
QString missingDatabase()
{
    // The lead text alone is passed to formparts::attempt, which appends the failure. The overload
    // below appends it itself, for Form_Load and Command4, which report on their own.
    return QStringLiteral("Impossibile aprire l'archivio dei preventivi \"%1\": ")
        .arg(QString(CostEstimate::FileName));
}

QString missingDatabase(const DbError &error)
{
    return missingDatabase() + platform::failureText(error);
}

/** Text in the system's currency format; empty text or text that is not a number stays. */
QString currencyText(const QString &text)
{
    // CDbl yields an empty optional when the text does not convert, and then the text comes back
    // unchanged: "abc" stays "abc", while "1200" comes back in currency format.
    return vb::CDbl(text) ? vb::Format(*vb::CDbl(text), Currency) : text;
}

} // namespace

frm_new_mod::frm_new_mod(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(EstimateFormName);
    setWindowTitle(QStringLiteral("Percentuale d'incidenza"));

    Data1 = formparts::dataSource("Data1", this);
    Data2 = formparts::dataSource("Data2", this);

    TDBGrid1 = platform::formControl<DataGrid>("TDBGrid1", this);
    QList<DataGridColumn> columns = {
        { QStringLiteral("nome_condomino"), QStringLiteral("Condomino"), 150 },
        { QStringLiteral("pal"), QStringLiteral("Pal."), 40 },
        { QStringLiteral("scala"), QStringLiteral("Scala"), 50 },
        { QStringLiteral("piano"), QStringLiteral("Piano"), 45 },
        { QStringLiteral("interno"), QStringLiteral("Int."), 40 },
    };
    // Each base adds three columns after the five unit columns: its base value, its percentage and
    // its cost. Only the "costo" base shows its base value in currency format, at width 110
    // instead of 120.
    for (const CostEstimate::Base &base : CostEstimate::bases()) {
        DataGridColumn cost { base.cost, base.costCaption, 130 };
        cost.format = Currency;
        if (base.base == QLatin1String("costo")) {
            // The presumed cost is itself an amount, shown before its share.
            DataGridColumn amount { base.base, base.baseCaption, 110 };
            amount.format = Currency;
            columns << amount << DataGridColumn { base.percentage, QStringLiteral("%"), 60 } << cost;
        } else {
            columns << DataGridColumn { base.base, base.baseCaption, 120 }
                    << DataGridColumn { base.percentage, QStringLiteral("%"), 60 } << cost;
        }
    }
    TDBGrid1->setColumns(columns);
    // New unit rows can be typed in at the grid's end.
    TDBGrid1->setAllowAddNew(true);

    // The boxes follow the order of CostEstimate::bases(), so Text[i] is bound to base i's amount
    // field, and bases() must hold at least five entries. The event filter routes each box's focus
    // loss to Text_LostFocus.
    for (int i = 0; i < 5; ++i) {
        Text[i] = new QLineEdit(this);
        Text[i]->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        Text[i]->installEventFilter(this);
        Data2->bind(Text[i], CostEstimate::bases()[i].amount);
    }
    // Label[0..4] hold the column totals and Label[5..9] the percentage totals, which buildLayout
    // places in reverse order.
    for (int i = 0; i < 10; ++i) {
        Label[i] = new QLabel(this);
        Label[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        Label[i]->setFrameShape(QFrame::StyledPanel);
        Label[i]->setMinimumWidth(110);
    }
    Command2 = platform::formButton(QStringLiteral("Command2"), QStringLiteral("CALC. PERC."), this);
    Command1 = platform::formButton(QStringLiteral("Command1"), QStringLiteral("ELIMINA TUTTO"), this);
    Command3 = platform::formButton(QStringLiteral("Command3"), QStringLiteral("Ripartizione"), this);
    Command4 = platform::formButton(QStringLiteral("Command4"), QStringLiteral("CTRL"), this);
    buildLayout();

    connect(Command1, &QPushButton::clicked, this, &frm_new_mod::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frm_new_mod::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frm_new_mod::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frm_new_mod::Command4_Click);

    // Form_Load runs last, once every control it binds exists.
    Form_Load();
}

frm_new_mod::~frm_new_mod() = default;

void frm_new_mod::buildLayout()
{
    static const char *const amountCaptions[] = {
        "Totale Sup. Urba.:", "Totale Sup. Cop.:", "Totale Sup. Uti.:", "Totale Volume:", "Totale Costo:"
    };
    static const char *const totalCaptions[]
        = { "Tot. Sup. Urba.", "Tot. Sup. cop.", "Tot. Sup. Uti.", "Tot. Volume", "Tot. Costo" };
    static const char *const percentCaptions[]
        = { "Tot. % Sup. Urba.", "Tot. % Sup. cop.", "Tot. % Sup. Uti.", "Tot. % Volume", "Tot. % Costo" };

    auto *amounts = new QGridLayout;
    auto *totals = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        // Each caption sits beside its box, with box i in column 2i+1; for example, Text[2] is in
        // column 5.
        amounts->addWidget(new QLabel(QString::fromUtf8(amountCaptions[i]), this), 0, 2 * i);
        amounts->addWidget(Text[i], 0, 2 * i + 1);
        // Column totals in Label1..Label5, their percentages in Label10 down to Label6.
        totals->addWidget(new QLabel(QString::fromUtf8(totalCaptions[i]), this), 0, i);
        totals->addWidget(Label[i], 1, i);
        totals->addWidget(new QLabel(QString::fromUtf8(percentCaptions[i]), this), 2, i);
        // Base 0's percentage total goes in Label[9] and base 4's in Label[5]. Command2_Click
        // writes them by the same 9 - i rule.
        totals->addWidget(Label[9 - i], 3, i);
    }
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { Command2, Command1, Command3, Command4 })
        buttons->addWidget(b);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TDBGrid1, 1);
    layout->addLayout(amounts);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    resize(1000, 560);
}

// --- Loading and the amount boxes ------------------------------------------------------------

void frm_new_mod::Form_Load()
{
    // The flag is reset first, so a reload that fails leaves Command4 refusing to run.
    m_loaded = false;
    const QString path = CostEstimate::path();
    Data1->setDatabaseName(path);
    Data1->setRecordSource(QString(CostEstimate::Units));
    Data2->setDatabaseName(path);
    Data2->setRecordSource(QString(CostEstimate::Totals));
    try {
        Data1->refresh();
        TDBGrid1->setDataSource(Data1);
        Data2->refresh();
        // A separate connection adds the Totals row when needed. Data2 is read again only when
        // ensureTotalsRow returns true, so the boxes bind to the row it wrote.
        Database db = Database::open(path);
        if (CostEstimate::ensureTotalsRow(db))
            Data2->refresh();
        m_loaded = true;
    } catch (const DbError &error) {
        // The grid is detached on any failure, even when Data1 was already read.
        TDBGrid1->setDataSource(nullptr);
        engine::reportFailure(missingDatabase(error));
    }
}

void frm_new_mod::Form_Activate()
{
    // Every activation reformats the boxes, so plain numbers that were loaded or typed are shown
    // as currency.
    for (QLineEdit *box : Text)
        box->setText(currencyText(box->text()));
}

void frm_new_mod::Text_LostFocus(int index)
{
    // Indexes outside the five boxes are ignored.
    if (index < 0 || index >= 5)
        return;
    // What the box holds reaches the table at once (text that is not an amount stays unstored),
    // then the box shows it as an amount.
    try {
        Data2->storePending();
    } catch (const DbError &error) {
        // A failed store is only logged, not shown to the user, and the reformat below runs all
        // the same.
        qWarning("Totale non registrato: %s", qPrintable(error.message()));
    }
    Text[index]->setText(currencyText(Text[index]->text()));
}

bool frm_new_mod::event(QEvent *event)
{
    // Window activation triggers Form_Activate before the normal handling.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

bool frm_new_mod::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus loss from the five boxes matters; every other event and watched object passes
    // through unchanged.
    if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 5; ++i) {
            if (watched == Text[i])
                Text_LostFocus(i);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frm_new_mod::closeEvent(QCloseEvent *event)
{
    // Edits still pending in the amount boxes are written before the close is handled.
    platform::tryStep([this] { Data2->storePending(); });
    QWidget::closeEvent(event);
}

void frm_new_mod::reloadUnits()
{
    // Re-reads the units grid after a command has written to the archive. A read failure is
    // reported with the archive lead.
    formparts::attempt(missingDatabase(), [this] { Data1->refresh(); });
}

// --- Commands --------------------------------------------------------------------------------

void frm_new_mod::Command1_Click()
{
    // The archive is emptied through its own connection. The grid is reloaded only when that
    // succeeded.
    if (!formparts::attempt(missingDatabase(), [] {
            Database db = Database::open(CostEstimate::path());
            CostEstimate::empty(db);
        }))
        return;
    reloadUnits();
}

void frm_new_mod::Command2_Click()
{
    // The result is filled inside the lambda. If the open or the computation throws, the command
    // returns and no label changes.
    CostEstimate::Percentages result;
    if (!formparts::attempt(missingDatabase(), [&result] {
            Database db = Database::open(CostEstimate::path());
            result = CostEstimate::percentages(db);
        }))
        return;
    // The column totals are always overwritten, even with empty text.
    for (int i = 0; i < 5; ++i) {
        Label[i]->setText(result.columnTotals[i]);
        // The percentage totals change only once their pass has begun.
        if (!result.percentageTotals[i].isNull())
            Label[9 - i]->setText(result.percentageTotals[i]);
    }
    // The grid is reloaded before the stop is reported, so it shows what the pass wrote up to the
    // stop.
    reloadUnits();
    if (result.stop)
        engine::reportFailure(result.stop->message());
}

void frm_new_mod::Command3_Click()
{
    // The amounts are passed as the boxes show them, currency text included.
    std::array<QString, 5> amounts;
    for (int i = 0; i < 5; ++i)
        amounts[i] = Text[i]->text();
    std::optional<CostEstimate::Stop> stop;
    if (!formparts::attempt(missingDatabase(), [&] {
            Database db = Database::open(CostEstimate::path());
            stop = CostEstimate::split(db, amounts);
        }))
        return;
    reloadUnits();
    if (stop)
        engine::reportFailure(stop->message());
}

void frm_new_mod::Command4_Click()
{
    // Without a loaded archive there are no rows to check, so the failure is reported as a
    // not-found archive at the estimate path.
    if (!m_loaded) {
        engine::reportFailure(
            missingDatabase(DbError(platform::DbErrorCode::DatabaseNotFound, CostEstimate::path())));
        return;
    }
    // The costs as the grid shows them, in currency format.
    const int column = TDBGrid1->columnByCaption(CostEstimate::bases()[1].costCaption);
    QStringList texts;
    for (int row = 0; row < Data1->recordCount(); ++row)
        texts << TDBGrid1->model()->index(row, column).data().toString();
    const CostEstimate::Check result = CostEstimate::check(texts);
    if (result.stop) {
        engine::reportFailure(result.stop->message());
        return;
    }
    // With no stop, the total is shown in a plain message box under the program title.
    dialogs().msgBox(vb::CStr(result.total), MsgButtons::Ok, MsgIcon::None, platform::programTitle());
}

} // namespace zav::expenses
