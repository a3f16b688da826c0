// The print form: its controls and layout, the loading of the building boxes and the lists, the
// handlers of its boxes and buttons, and the documents it opens. The report procedures and the
// dispatcher are in st_mil_reports.cpp.
#include "printing/st_mil.h"

#include "controls/xpbutton.h"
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
#include "platform/ui/formbutton.h"
#include "platform/ui/keyboard.h"
#include "platform/vb.h"
#include "printing/documents.h"
#include "printing/printarchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zav::printing {

using engine::VAR_GBL;
using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::tryStep;

namespace {

// The document buttons' own title.
const QString TitleDocuments = QStringLiteral("!!! ATTENZIONE !!!");

QComboBox *comboBox(const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Sets a minimum width of eight characters whatever the entries, so a box that is cleared or
    // shown with no current item (index -1) keeps its width.
    box->setMinimumContentsLength(8);
    return box;
}

// Builds one of the five document buttons in Frame1's column; the shared 150x25 minimum keeps the
// column even, whatever the caption lengths.
controls::XPButton *documentButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new controls::XPButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    b->setMinimumSize(150, 25);
    return b;
}

} // namespace

// Gives an empty string when no project is open; the boxes and data sources are then bound to that
// empty name, so Command2_Click and Command3_Click test progetto_corrente themselves before doing
// anything.
QString ST_MIL::project()
{
    return VAR_GBL.progetto_corrente.value_or(QString());
}

// The steps run in order: the controls are built, laid out, put in the tab chain, given buddies
// and mnemonics, and their handlers connected; then Form_Load runs, and only after it is the
// user-table list's row change connected.
ST_MIL::ST_MIL(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ST_MIL"));
    setWindowTitle(QStringLiteral("Stampa Millesimi / Dati Condomini"));
    CrystalReport1.previewTitle = QStringLiteral("Z.A.V. (Anteprima di Stampa)");

    Option1 = new QRadioButton(QStringLiteral("Video"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Stampante"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3 = new QRadioButton(QStringLiteral("File RTF"), this);
    Option3->setObjectName(QStringLiteral("Option3"));
    // Option1 is checked before any handler is connected, so Option1_Click does not run here;
    // "Tutti" stays unticked, which already matches "Video".
    Option1->setChecked(true);
    Command2 = platform::formButton(QStringLiteral("Command2"), QStringLiteral("Stampa"), this);
    Command4 = platform::formButton(QStringLiteral("Command4"), QStringLiteral("Annulla"), this);
    Command5 = platform::formButton(QStringLiteral("Command5"), QStringLiteral("Esci"), this);
    Command1 = platform::formButton(QStringLiteral("Command1"), QStringLiteral("Seleziona Tutti"), this);

    Frame1 = new QGroupBox(QStringLiteral("Opzioni di Stampa"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Check1 = platform::formControl<QCheckBox>("Check1", QStringLiteral("Millesimi Globali"), Frame1);
    Check2 = platform::formControl<QCheckBox>("Check2", QStringLiteral("Millesimi Palazzina"), Frame1);
    Check3 = platform::formControl<QCheckBox>("Check3", QStringLiteral("Millesimi Scala"), Frame1);
    Check4 = platform::formControl<QCheckBox>("Check4", QStringLiteral("Millesimi Ascensore"), Frame1);
    Check5 = platform::formControl<QCheckBox>("Check5", QStringLiteral("Millesimi Riscaldamento"), Frame1);
    Check6 = platform::formControl<QCheckBox>("Check6", QStringLiteral("Millesimi Portierato"), Frame1);
    Check7 = platform::formControl<QCheckBox>("Check7", QStringLiteral("Millesimi Tabelle Varie"), Frame1);
    Check9 = platform::formControl<QCheckBox>("Check9", QStringLiteral("Anagrafica"), Frame1);
    Label6 = platform::formControl<QLabel>("Label6", QStringLiteral("Pala&zzina:"), Frame1);
    Combo1 = comboBox("Combo1", Frame1);
    Label7 = platform::formControl<QLabel>("Label7", QStringLiteral("Sca&la:"), Frame1);
    Combo2 = comboBox("Combo2", Frame1);
    Command3 = documentButton("Command3", QStringLiteral("&Relazione di Calcolo"), Frame1);
    Command7 = documentButton("Command7", QStringLiteral("Disp&os. Cod. Civile"), Frame1);
    Command8 = documentButton("Command8", QStringLiteral("Ma&ggior. Assemblari"), Frame1);
    Command9 = documentButton("Command9", QStringLiteral("Sch&ema Rip. Spese"), Frame1);
    XPButton1 = documentButton("XPButton1", QStringLiteral("Circolare 2&6/03/66"), Frame1);

    Frame2 = new QGroupBox(QStringLiteral("Tabelle"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Data1 = new platform::DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    TDBGrid1 = new platform::DataGrid(Frame2);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setCaption(QStringLiteral("Elenco Tabelle Varie"));
    TDBGrid1->setReadOnly(true);
    TDBGrid1->setDataSource(Data1);
    TDBGrid1->setColumns({ { QStringLiteral("NOME_TABELLA"), QStringLiteral("Nome Tabella"), 200 } });
    Command6 = platform::formButton(QStringLiteral("Command6"), QStringLiteral("Seleziona Tab."), Frame2);
    Label1 = platform::formControl<QLabel>("Label1", QString(), Frame2);
    Label3 = platform::formControl<QLabel>("Label3", QStringLiteral("Lista Tab. stampate"), Frame2);
    List1 = new QListWidget(Frame2);
    List1->setObjectName(QStringLiteral("List1"));

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Check8 = platform::formControl<QCheckBox>("Check8", QStringLiteral("Tab. Superfici"), Frame3);
    Label71 = platform::formControl<QLabel>("Label71", QStringLiteral("Seleziona palazzina:"), Frame3);
    Combo3 = comboBox("Combo3", Frame3);
    Check10 = platform::formControl<QCheckBox>("Check10", QStringLiteral("Tutti"), Frame3);
    Check10->setToolTip(
        QStringLiteral("L'opzione tutti verrà autoselezionata in caso di stampa diretta su stampante."));
    // The user never ticks "Tutti" directly; only the destination handlers set it, and printTicked
    // reads it to choose every unit or the current one.
    Check10->setEnabled(false);
    Label2 = platform::formControl<QLabel>(
        "Label2", QStringLiteral("LISTA CONDOMINI - TABELLA SUPERFICI"), Frame3);
    Data4 = new platform::DataSource(this);
    Data4->setObjectName(QStringLiteral("Data4"));
    TDBGrid14 = new platform::DataGrid(Frame3);
    TDBGrid14->setObjectName(QStringLiteral("TDBGrid14"));
    TDBGrid14->setReadOnly(true);
    TDBGrid14->setDataSource(Data4);
    // The unit's fields under the captions the register shows; the record keys stay hidden.
    const auto column = [](const char *field, const QString &caption, int width) {
        return platform::DataGridColumn { QString::fromLatin1(field), caption, width, width >= 0 };
    };
    // The grid's columns appear in this order; ID, COD_CONDOM and RIGA stay hidden.
    const QList<platform::DataGridColumn> units = {
        column("PROPRIETARIO", QStringLiteral("Nome Condomino"), 180),
        column("ID", QStringLiteral("ID"), -1),
        column("NUM_PAL", QStringLiteral("Pal."), 40),
        column("SCALA", QStringLiteral("Scala"), 60),
        column("COD_CONDOM", QStringLiteral("COD_CONDOM"), -1),
        column("RIGA", QStringLiteral("Pos."), -1),
        column("DESCRIZIONE", QStringLiteral("Descrizione Immobile"), 160),
        column("HTERRA", QStringLiteral("Alt. terra"), 60),
        column("HPIANO", QStringLiteral("Alt. piano"), 60),
        column("HASCENSORE", QStringLiteral("Alt. ascens."), 70),
        column("TOT_SUP", QStringLiteral("Tot. Sup."), 70),
        column("TOT_VOL", QStringLiteral("Tot. Vol."), 70),
        column("TOT_VOL_RISC", QStringLiteral("Tot. Vol. Risc."), 80),
        column("TOT_RAD_RISC", QStringLiteral("Tot. Rad. Risc."), 80),
        column("SIGLA", QStringLiteral("Piano"), 50),
        column("INTERNO", QStringLiteral("Int."), 40),
    };
    TDBGrid14->setColumns(units);

    buildLayout();
    // Tab in reading order: the choices row by row, the boxes under them, the documents beside them;
    // the user tables; the surface table; the bottom row from the left, "Esci" last.
    platform::setTabChain({ Check1, Check5, Check2, Check6, Check3, Check7, Check4, Check9, Combo1, Combo2,
        Command3, Command7, Command8, Command9, XPButton1, TDBGrid1, Command6, List1, Check8, Combo3, Check10,
        TDBGrid14, Option1, Option2, Option3, Command1, Command4, Command2, Command5 });
    // The ampersands in "Pala&zzina:", "Sca&la:" move focus through these buddies to the building
    // and stair boxes.
    Label6->setBuddy(Combo1);
    Label7->setBuddy(Combo2);
    Label71->setBuddy(Combo3);
    Label3->setBuddy(List1);
    // The document buttons carry their letters in their captions; the letters of the main window's
    // menus (P, A, C, S, D, U) and of "Help" (H) are left to them: the form is one of its child windows.
    platform::giveMnemonics(this, QStringLiteral("ROGE6PACSDUH"));

    // A box changed by the program runs its handler as a click does; the building boxes run theirs
    // on the user's choice and through selectBuilding().
    connect(Check7, &QCheckBox::toggled, this, &ST_MIL::Check7_Click);
    connect(Check8, &QCheckBox::toggled, this, &ST_MIL::Check8_Click);
    // toggled fires for the button that loses the check as well as the one that gains it;
    // filtering on `on` runs only the new destination's handler, once per change.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option2_Click();
    });
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option3_Click();
    });
    // activated is emitted only on the user's choice, not on setCurrentIndex, which is why
    // selectBuilding calls Combo1_Click itself.
    connect(Combo1, &QComboBox::activated, this, &ST_MIL::Combo1_Click);
    connect(Combo3, &QComboBox::activated, this, &ST_MIL::Combo3_Click);
    connect(Command1, &QPushButton::clicked, this, &ST_MIL::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ST_MIL::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &ST_MIL::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &ST_MIL::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &ST_MIL::Command6_Click);
    connect(Command3, &controls::XPButton::Click, this, &ST_MIL::Command3_Click);
    connect(Command7, &controls::XPButton::Click, this, &ST_MIL::Command7_Click);
    connect(Command8, &controls::XPButton::Click, this, &ST_MIL::Command8_Click);
    connect(Command9, &controls::XPButton::Click, this, &ST_MIL::Command9_Click);
    connect(XPButton1, &controls::XPButton::Click, this, &ST_MIL::XPButton1_Click);

    // Data1's refresh inside Form_Load moves to the first row; the row-change handler is connected
    // after it so that move does not put the first table's name in Label1.
    Form_Load();
    // From here on a move in the user-table list chooses the table; the load's first row does not.
    connect(Data1, &platform::DataSource::currentRowChanged, this, &ST_MIL::TDBGrid1_RowColChange);
}

ST_MIL::~ST_MIL() = default;

// Each layout and widget added here ends up owned through the form's layout tree, so nothing is
// deleted by hand.
void ST_MIL::buildLayout()
{
    auto *choices = new QGridLayout;
    const QList<QCheckBox *> left = { Check1, Check2, Check3, Check4 };
    const QList<QCheckBox *> right = { Check5, Check6, Check7, Check9 };
    // Two columns of four ticks: the building, stair and lift tables on the left, heating, porter,
    // user tables and register on the right.
    for (int i = 0; i < 4; ++i) {
        choices->addWidget(left.at(i), i, 0);
        choices->addWidget(right.at(i), i, 1);
    }
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(Label6);
    boxes->addWidget(Combo1);
    boxes->addSpacing(12);
    boxes->addWidget(Label7);
    boxes->addWidget(Combo2);
    boxes->addStretch();
    // The document buttons stand in one column beside the choices, from the report down to the
    // circular.
    auto *documents = new QVBoxLayout;
    for (controls::XPButton *button : { Command3, Command7, Command8, Command9, XPButton1 })
        documents->addWidget(button);
    documents->addStretch();
    auto *options = new QVBoxLayout;
    options->addLayout(choices);
    options->addLayout(boxes);
    options->addStretch();
    auto *frame1 = new QHBoxLayout(Frame1);
    frame1->addLayout(options, 1);
    frame1->addLayout(documents);

    auto *frame2 = new QVBoxLayout(Frame2);
    // The table list takes twice the extra height of the printed-tables list below it.
    frame2->addWidget(TDBGrid1, 2);
    auto *pick = new QHBoxLayout;
    pick->addWidget(Command6);
    pick->addWidget(Label1, 1);
    frame2->addLayout(pick);
    frame2->addWidget(Label3);
    frame2->addWidget(List1, 1);

    auto *frame3 = new QVBoxLayout(Frame3);
    auto *unitChoice = new QHBoxLayout;
    unitChoice->addWidget(Check8);
    unitChoice->addSpacing(12);
    unitChoice->addWidget(Label71);
    unitChoice->addWidget(Combo3);
    unitChoice->addSpacing(12);
    unitChoice->addWidget(Check10);
    unitChoice->addStretch();
    frame3->addLayout(unitChoice);
    frame3->addWidget(Label2);
    frame3->addWidget(TDBGrid14, 1);
    // At least a handful of units in view.
    TDBGrid14->setMinimumHeight(8 * TDBGrid14->fontMetrics().lineSpacing());

    auto *top = new QHBoxLayout;
    // Options and documents get three parts of the width, the user tables two.
    top->addWidget(Frame1, 3);
    top->addWidget(Frame2, 2);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Option1);
    bottom->addWidget(Option2);
    bottom->addWidget(Option3);
    bottom->addStretch();
    bottom->addWidget(Command1);
    bottom->addWidget(Command4);
    bottom->addWidget(Command2);
    bottom->addWidget(Command5);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The surface table takes all the extra height of the window.
    layout->addWidget(Frame3, 1);
    layout->addLayout(bottom);
}

// --- Loading and the boxes ------------------------------------------------------------------------

void ST_MIL::Form_Load()
{
    // tryStep gives false when the read failed; together with no value (no header record), it
    // leaves the boxes as they were and Data1 unbound.
    std::optional<QStringList> buildings;
    const bool read = tryStep([&] { buildings = PrintArchive::buildings(project()); });
    // Without the project's header nothing is filled or bound.
    if (!read || !buildings)
        return;
    // Both boxes get the same buildings: Combo1 drives the stair box and the reports, Combo3 the
    // units grid.
    Combo1->clear();
    Combo3->clear();
    Combo1->addItems(*buildings);
    Combo3->addItems(*buildings);
    // The building box shows no building until one is chosen.
    Combo1->setCurrentIndex(-1);

    // The user-table list reads NEW_TAB from the project archive; a failed refresh leaves it
    // empty.
    Data1->setDatabaseName(project());
    Data1->setRecordSource(engine::archive::NEW_TAB);
    tryStep([this] { Data1->refresh(); });

    // With no building the units grid has no building to show and stays empty.
    if (Combo3->count() > 0) {
        Combo3->setCurrentIndex(0);
        showUnits(Combo3->itemText(0));
    }
}

// A building text that parses as a number is compared as one: "3" filters on 3.0, while a text
// such as "A" is compared as it stands.
void ST_MIL::showUnits(const QString &building)
{
    Data4->setDatabaseName(project());
    const std::optional<double> number = platform::vb::CDbl(building);
    platform::TableQuery query;
    query.table = engine::archive::CODIF_PIANI;
    query.where.append({ QStringLiteral("NUM_PAL"), number ? QVariant(*number) : QVariant(building) });
    Data4->setRecordSource(query);
    tryStep([this] { Data4->refresh(); });
}

// Fills the stair box for the building box's text; a database failure warns and returns with the
// stair box as it was.
void ST_MIL::Combo1_Click()
{
    const QString building = Combo1->currentText();
    PrintArchive::Stairs stairs;
    try {
        stairs = PrintArchive::stairs(project(), building);
    } catch (const platform::DbError &error) {
        engine::warn(QStringLiteral("Impossibile leggere le palazzine del progetto.\n%1")
                         .arg(engine::databaseFailureText(error)));
        return;
    }
    switch (stairs.found) {
    case PrintArchive::Stairs::Found::NoBuildings:
        engine::warn(QStringLiteral("Non sono ancora state inserite palazzine"));
        return;
    case PrintArchive::Stairs::Found::NoSuchBuilding:
        // An unknown or empty building text warns of nothing and leaves the stair box unchanged.
        return;
    case PrintArchive::Stairs::Found::NoStairs:
        engine::warn(QStringLiteral("Nessuna scala inserita nella palazzina n°: ") + building);
        // With no stairs the box is emptied, so an earlier building's stairs cannot be printed
        // under this one.
        Combo2->clear();
        return;
    case PrintArchive::Stairs::Found::Stairs:
        Combo2->clear();
        Combo2->addItems(stairs.entries);
        // No stair is current until the user picks one, so buildingAndStairChosen reports "Scala
        // non inserita." for a "Video" print.
        Combo2->setCurrentIndex(-1);
        return;
    }
}

// An empty choice is ignored, keeping the grid on its last building.
void ST_MIL::Combo3_Click()
{
    if (!Combo3->currentText().isEmpty())
        showUnits(Combo3->currentText());
}

// Used by runThousandths' printer loop to refill the stair box with building i's stairs; an index
// out of range, including -1, does nothing.
void ST_MIL::selectBuilding(int index)
{
    if (index < 0 || index >= Combo1->count())
        return;
    Combo1->setCurrentIndex(index);
    Combo1_Click();
}

// Moves the stair box only; no handler runs, since nothing depends on the stair box's change.
void ST_MIL::selectStair(int index)
{
    if (index >= 0 && index < Combo2->count())
        Combo2->setCurrentIndex(index);
}

void ST_MIL::Check7_Click()
{
    // The frame follows the tick whenever it toggles, by the user or by Command4_Click.
    Frame2->setEnabled(Check7->isChecked());
}

// Connected to Check8's toggle; the tick is read only when printing.
void ST_MIL::Check8_Click()
{
}

void ST_MIL::Option1_Click()
{
    // "Video" prints just the units grid's current unit.
    Check10->setChecked(false);
}

void ST_MIL::Option2_Click()
{
    // On the printer every unit of the grid's building gets its surface report (ST_TAB_SUP_TUTTI).
    Check10->setChecked(true);
}

void ST_MIL::Option3_Click()
{
    // An RTF export also covers every unit of the grid's building.
    Check10->setChecked(true);
}

void ST_MIL::TDBGrid1_RowColChange()
{
    // Column 0 of the current row is the table name; Label1 is what ST_MIL_VARI prints, and an
    // empty Label1 stops "Stampa". With no current row Label1 keeps its last name.
    if (!Data1->noCurrentRow())
        Label1->setText(Data1->value(Data1->currentRow(), 0).toString());
}

void ST_MIL::Command6_Click()
{
    // Needed when the wanted table is already the current row, since no row change then fires.
    if (!Data1->noCurrentRow())
        Label1->setText(Data1->value(Data1->currentRow(), 0).toString());
}

void ST_MIL::Command1_Click()
{
    // "Millesimi Tabelle Varie" and "Anagrafica" stay as they are; only the six thousandths tables
    // are ticked.
    for (QCheckBox *box : { Check1, Check2, Check3, Check4, Check5, Check6 })
        box->setChecked(true);
}

void ST_MIL::Command4_Click()
{
    // Unticking Check7 also disables the user-table frame through its toggle handler.
    for (QCheckBox *box : { Check1, Check2, Check3, Check4, Check5, Check6, Check7, Check8 })
        box->setChecked(false);
}

void ST_MIL::Command5_Click()
{
    close();
}

// --- Documents ----------------------------------------------------------------------------------

void ST_MIL::Command3_Click()
{
    // The form stays open when the project is closed; there is no report to open then.
    if (!VAR_GBL.progetto_corrente) {
        dialogs().msgBox(QStringLiteral("Nessun progetto selezionato"), MsgButtons::Ok, MsgIcon::Information,
            engine::MessageTitle::ZavWarning);
        return;
    }
    // The report the project was opened with is its own; beside a namesake in another case the
    // folder alone cannot tell which report is whose.
    const QString report = VAR_GBL.calculationReport.isEmpty()
        ? Documents::calculationReport(*VAR_GBL.progetto_corrente)
        : VAR_GBL.calculationReport;
    // Only a missing word processor gets a message; the other outcomes are left to the opener.
    if (Documents::openInEditor(report) == Documents::Outcome::NoEditor)
        dialogs().msgBox(Documents::missingEditorForReport(VAR_GBL.nome_progetto), MsgButtons::Ok,
            MsgIcon::None, TitleDocuments);
}

void ST_MIL::openReferenceDocument(const QString &name)
{
    // Each reference document lives in the program folder, found by its file name through
    // Documents::referenceDocument.
    if (Documents::openInEditor(Documents::referenceDocument(name)) == Documents::Outcome::NoEditor)
        dialogs().msgBox(Documents::missingEditorForDocument(VAR_GBL.nome_progetto), MsgButtons::Ok,
            MsgIcon::None, TitleDocuments);
}

void ST_MIL::Command7_Click()
{
    // "Dispos. Cod. Civile".
    openReferenceDocument(QStringLiteral("dcc.rtf"));
}

void ST_MIL::Command8_Click()
{
    // "Maggior. Assemblari".
    openReferenceDocument(QStringLiteral("ma.rtf"));
}

void ST_MIL::Command9_Click()
{
    // "Schema Rip. Spese".
    openReferenceDocument(QStringLiteral("srs.rtf"));
}

void ST_MIL::XPButton1_Click()
{
    // Whether a program opened it is told by the opener itself.
    Documents::openAssociated(Documents::circular());
}

} // namespace zav::printing
