/*
 * Copies millesimi rows from the general source, the chosen building or the chosen stair into the
 * table named by VAR_GBL.tabella_selezionata, through UserTableCopy::copy. At construction
 * Form_Load fills the building list from the current project. fillStairs fills the stair list for
 * the building shown, and it warns only when the user picked that building. Button 0 picks the
 * copy from the checked option, and button 1 closes the form and maximizes the workspace again.
 * After a copy, a workspace whose grid shows the target table reloads it and shows the new
 * MILLESIMI total.
 */
#include "tables/frm_copia_mil.h"

#include "engine/archive.h"
#include "engine/archivevalues.h"
#include "engine/databasefailure.h"
#include "engine/messageboxes.h"
#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/steps.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formbutton.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/keyboard.h"
#include "workspace/frm_ins_coeff.h"
#include "workspace/totaltext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QVBoxLayout>

namespace zav::tables {

using engine::VAR_GBL;
using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;
using workspace::frm_ins_coeff;
using Source = UserTableCopy::Source;

namespace {

// Null when the workspace form is not loaded.
frm_ins_coeff *openWorkspace()
{
    return platform::FormRegistry::loaded<frm_ins_coeff>(QString::fromLatin1(frm_ins_coeff::FormName));
}

QRadioButton *option(const char *name, const char *caption, QWidget *parent)
{
    auto *button = new QRadioButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel *label(const char *name, const char *caption, QWidget *parent)
{
    auto *text = new QLabel(QString::fromUtf8(caption), parent);
    text->setObjectName(QString::fromLatin1(name));
    return text;
}

} // namespace

// Qt::Window makes the form a window of its own even though it has a parent.
frm_copia_mil::frm_copia_mil(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(FormName));
    setWindowTitle(QStringLiteral("Copia Millesimi"));

    Option1 = option("Option1", "Copia Millesimi Globali", this);
    Option2 = option("Option2", "Copia Millesimi Pal.", this);
    Option3 = option("Option3", "Copia Millesimi Scala", this);
    Label6 = label("Label6", "Palazzina:", this);
    Label7 = label("Label7", "Scala:", this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Command1[0] = platform::formButton(QStringLiteral("Command1_0"), QStringLiteral("Copia"), this);
    Command1[1] = platform::formButton(QStringLiteral("Command1_1"), QStringLiteral("Esci"), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);

    auto *lists = new QGridLayout;
    lists->addWidget(Label6, 0, 0);
    lists->addWidget(Combo1, 0, 1);
    lists->addWidget(Label7, 1, 0);
    lists->addWidget(Combo2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1[0]);
    buttons->addStretch();
    buttons->addWidget(Command1[1]);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Option1);
    layout->addWidget(Option2);
    layout->addWidget(Option3);
    layout->addLayout(lists);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
    resize(360, 260);

    // activated comes only from the user's choice, so the clear and addItem calls of Form_Load
    // start no warning from fillStairs(true).
    connect(Combo1, &QComboBox::activated, this, &frm_copia_mil::Combo1_Click);
    for (int i = 0; i < int(Command1.size()); ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    // Esc is "Esci", wherever the focus is in the form.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc works only while the focus is in this form or one of its children.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    // Clicking the button takes the same path as a mouse click on "Esci".
    connect(escape, &QShortcut::activated, Command1[1], &QPushButton::click);
    Label6->setBuddy(Combo1);
    Label7->setBuddy(Combo2);
    platform::giveMnemonics(this);
    // Runs last, once every control it fills exists.
    Form_Load();
}

frm_copia_mil::~frm_copia_mil() = default;

void frm_copia_mil::Form_Load()
{
    // Without a current project both lists stay empty.
    if (!VAR_GBL.progetto_corrente)
        return;
    try {
        platform::Database db = platform::Database::open(*VAR_GBL.progetto_corrente);
        // A project with no buildings in ANA_CONDO leaves the building list as it was.
        if (db.table(QString(engine::archive::ANA_CONDO)).isEmpty())
            return;
        // The buildings that exist: after a deletion their numbers have a gap that a count hides.
        const QList<int> buildings = engine::archive::buildingNumbers(db);
        // The building list is cleared only after the numbers were read, so a failed read leaves
        // it untouched.
        db.close();
        Combo1->clear();
        for (int number : buildings)
            Combo1->addItem(QString::number(number));
    } catch (const platform::DbError &error) {
        engine::reportFailure(engine::databaseFailureText(error));
        return;
    }
    // The building shown lists its stairs; at opening a building without stairs just lists none.
    if (Combo1->count() > 0)
        fillStairs(false);
}

void frm_copia_mil::Combo1_Click()
{
    fillStairs(true);
}

void frm_copia_mil::fillStairs(bool tellWhy)
{
    // Cleared first, so that even on an early return no stairs of a former building remain listed.
    Combo2->clear();
    if (!VAR_GBL.progetto_corrente)
        return;
    const QString building = Combo1->currentText();
    platform::Recordset buildings;
    try {
        platform::Database db = platform::Database::open(*VAR_GBL.progetto_corrente);
        buildings = db.table(QString(engine::archive::COMPOS_PAL));
    } catch (const platform::DbError &error) {
        engine::reportFailure(engine::databaseFailureText(error));
        return;
    }
    if (buildings.isEmpty()) {
        if (tellWhy)
            engine::warn(QStringLiteral("Non sono ancora state inserite palazzine"));
        return;
    }
    // A building missing from the list has no stairs recorded, as one whose count is empty; one
    // whose count no building can have ("due", -1) has none either, "Nessuna" included.
    QVariant count;
    for (int row = 0; row < buildings.recordCount(); ++row) {
        // Column 2 holds the building number, compared as text with the list's entry, and column 3
        // holds its stair count; the first matching row is taken, and with none the count stays an
        // invalid QVariant.
        if (engine::ArchiveValues::text(buildings.value(row, 2)) == building) {
            count = buildings.value(row, 3);
            break;
        }
    }
    const QStringList stairs = engine::archive::stairEntries(count);
    if (stairs.isEmpty()) {
        if (tellWhy)
            engine::warn(QStringLiteral("Nessuna scala inserita nella palazzina n°: ") + building);
        return;
    }
    Combo2->addItems(stairs);
}

void frm_copia_mil::Command1_Click(int Index)
{
    if (Index == 1) {
        close();
        // The workspace takes the whole window again.
        if (frm_ins_coeff *workspace = openWorkspace()) {
            // Inside an MDI area the workspace's subwindow is maximized, otherwise the workspace
            // itself.
            QWidget *window = qobject_cast<QMdiSubWindow *>(workspace->parentWidget())
                ? workspace->parentWidget()
                : static_cast<QWidget *>(workspace);
            // A hidden workspace stays hidden.
            if (window->isVisible())
                window->showMaximized();
        }
        return;
    }
    // Any index other than 0 and 1 does nothing.
    if (Index != 0)
        return;
    // The options are checked in this order, and with none checked the user is told so.
    if (Option1->isChecked())
        copia_millesimi_globali();
    else if (Option2->isChecked())
        copia_millesimi_pal();
    else if (Option3->isChecked())
        copia_millesimi_scala_tab();
    else
        engine::warn(QStringLiteral("Nessuna opzione selezionata."));
}

void frm_copia_mil::copia_millesimi_globali()
{
    copy(Source::General);
}

void frm_copia_mil::copia_millesimi_pal()
{
    // A building copy needs a building chosen, and a stair copy needs both lists filled.
    if (Combo1->currentText().isEmpty()) {
        engine::warn(QStringLiteral("Nessuna palazzina selezionata"));
        return;
    }
    copy(Source::Building);
}

void frm_copia_mil::copia_millesimi_scala_tab()
{
    if (Combo1->currentText().isEmpty() || Combo2->currentText().isEmpty()) {
        engine::warn(QStringLiteral("Nessuna palazzina o nessuna Scala selezionata"));
        return;
    }
    copy(Source::Stair);
}

void frm_copia_mil::copy(Source source)
{
    // With QProgressBar's default range of 0 to 100, the value 1 shows the copy has begun.
    ProgressBar1->setValue(1);
    // A copy that ends without copying leaves no bar begun.
    const auto unfinished = qScopeGuard([this] {
        if (ProgressBar1->value() != ProgressBar1->maximum())
            ProgressBar1->setValue(0);
    });
    // The guard also runs on this return and on every other early return, which puts the bar back
    // to 0.
    if (!VAR_GBL.progetto_corrente) {
        engine::warn(QStringLiteral("Nessun progetto selezionato"));
        return;
    }
    // The target is read once, so the copy and its messages name the same table.
    const QString target = VAR_GBL.tabella_selezionata;
    UserTableCopy::Outcome outcome;
    try {
        outcome = UserTableCopy::copy(
            *VAR_GBL.progetto_corrente, source, Combo1->currentText(), Combo2->currentText(), target);
    } catch (const platform::DbError &error) {
        engine::reportFailure(
            QStringLiteral("Copia non effettuata: nessuna riga è stata aggiunta alla tabella %1.\n")
                .arg(target)
            + engine::databaseFailureText(error));
        return;
    }
    switch (outcome.end) {
    case UserTableCopy::End::NoTarget:
        // An empty name means no table was selected, and any other name is one the archive lacks.
        dialogs().msgBox(target.isEmpty()
                ? QStringLiteral("Nessuna Tabella selezionata.")
                : QStringLiteral("La tabella %1 non si trova nell'archivio: nessuna riga copiata.")
                      .arg(target),
            MsgButtons::Ok, MsgIcon::Exclamation, engine::MessageTitle::ZavWarning);
        return;
    case UserTableCopy::End::EmptySource:
        engine::warn(UserTableCopy::emptySourceMessage(source));
        return;
    case UserTableCopy::End::Copied:
        break;
    }
    // The bar is full when the copy says it is done.
    ProgressBar1->setValue(ProgressBar1->maximum());
    engine::warn(QStringLiteral("Copia effettuata con successo"));
    // The workspace showing the table shows the appended rows, and their total: the rounding to a
    // total starts from it.
    frm_ins_coeff *workspace = openWorkspace();
    // The grid's caption is compared with the table name regardless of case.
    if (workspace && workspace->TDBGrid1->caption().compare(target, Qt::CaseInsensitive) == 0) {
        // The workspace reads the whole target table again, appended rows included.
        workspace->Data1->setRecordSource(platform::TableQuery { target, {}, {} });
        platform::tryStep([workspace] {
            workspace->Data1->refresh();
            // The label shows the first of the totals computed for the MILLESIMI column.
            workspace->Label20->setText(
                workspace::TotalText::columnTotals(*workspace->Data1, { QStringLiteral("MILLESIMI") })
                    .constFirst());
        });
    }
}

} // namespace zav::tables
