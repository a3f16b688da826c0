/*
 * Edits the buildings of the current project, one building at a time: its number, description,
 * number of stairs, heating and lift are bound through Data1 to the rows of COMPOS_PAL, listed by
 * NUM_PAL. The heating criterion is not part of the row. It is read from the archive header with
 * readHeader and written back with storeCriterion. Its three boxes let at most one be checked, and
 * they are enabled only while the building shown is heated. Create, add and delete first store
 * what was typed for the shown building. They then run the archive operation under a wait cursor,
 * tell why a refusal or database failure happened, or re-show the rows and the count and call
 * buildingsOrUnitsChanged. The constructor ends with Form_Load, so the form opens with its rows
 * and header already read.
 */
#include "register/frm_comp_pal.h"

#include "engine/archive.h"
#include "engine/databasefailure.h"
#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/ui/commandregistry.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formbutton.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/waitcursor.h"
#include "register/buildings.h"
#include "register/unitregisterforms.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zav::register_ {

using engine::VAR_GBL;
using engine::MessageTitle::Warning;
using engine::MessageTitle::ZavInformation;
using engine::MessageTitle::ZavWarning;
using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

// The sound played when an arrow button runs past the first or last building. It is a
// function-local static, so it is one for every instance of the form, starts as the system beep
// and is replaced only through setBeeper.
std::function<void()> &beeper()
{
    static std::function<void()> beep = [] { QApplication::beep(); };
    return beep;
}

// One OK button and an information icon, under the title given.
void tell(const QString &text, const QString &title)
{
    dialogs().msgBox(text, MsgButtons::Ok, MsgIcon::Information, title);
}

/** @brief Tells that an answer is not a number of buildings. */
void notANumber(const QString &answer)
{
    tell(QStringLiteral("\"%1\" non è un numero valido: inserire un numero intero maggiore di zero.")
             .arg(answer),
        ZavWarning);
}

// Failures of the form's binding are shown with a critical icon under the program's title, not the
// form's.
void reportArchiveFailure(const QString &text)
{
    dialogs().msgBox(text, MsgButtons::Ok, MsgIcon::Critical, platform::programTitle());
}

// Without a current project the database name is empty, and archive() then returns an empty name,
// which readCriterion treats as no archive to read.
platform::FormBinding buildingsBinding()
{
    return platform::FormBinding {
        .database = [] { return VAR_GBL.progetto_corrente.value_or(QString()); },
        .recordSource
        = platform::TableQuery { engine::archive::COMPOS_PAL, {}, { QStringLiteral("NUM_PAL") } },
        .reportFailure = reportArchiveFailure,
    };
}

// For example, "Creazione delle palazzine" gives "Creazione delle palazzine non riuscita: nessun
// dato è stato modificato." followed, on a new line, by the database's own account of the error.
QString failureText(const QString &what, const platform::DbError &error)
{
    return what + QStringLiteral(" non riuscita: nessun dato è stato modificato.\n")
        + engine::databaseFailureText(error);
}

} // namespace

// Data1 is the data source the RecordForm base built from buildingsBinding. The base is
// constructed before the members, so it exists when Data1 is initialised. Bindings come after
// every control exists, and Form_Load comes last.
frm_comp_pal::frm_comp_pal(QWidget *parent)
    : RecordForm(BuildingsFormName, QStringLiteral("Composizione palazzine"), buildingsBinding(), parent)
    , Data1(dataSource())
{
    Label1 = platform::formControl<QLabel>("Label1", QStringLiteral("Totale palazzine:"), this);
    Label7 = platform::formControl<QLabel>("Label7", QString(), this);
    Label2 = platform::formControl<QLabel>("Label2", QStringLiteral("DATI PALAZZINE"), this);
    Label2->setAlignment(Qt::AlignCenter);
    Command1 = platform::formButton(QStringLiteral("Command1"), QString(), this);
    Command1->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    Command1->setToolTip(QStringLiteral("Pal. Precedente"));
    Command2 = platform::formButton(QStringLiteral("Command2"), QString(), this);
    Command2->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    Command2->setToolTip(QStringLiteral("Pal. Successiva"));
    Label3 = platform::formControl<QLabel>("Label3", QStringLiteral("Pal. n°:"), this);
    Label4 = platform::formControl<QLabel>("Label4", QString(), this);
    Label5 = platform::formControl<QLabel>("Label5", QStringLiteral("Descrizione:"), this);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMinimumWidth(280);
    Label6 = platform::formControl<QLabel>("Label6", QStringLiteral("Scale n°:"), this);
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setMaximumWidth(60);

    Frame1 = new QGroupBox(QStringLiteral("Opzioni"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Check1 = platform::formControl<QCheckBox>("Check1", QStringLiteral("Riscaldamento"), Frame1);
    Check2 = platform::formControl<QCheckBox>("Check2", QStringLiteral("Volume"), Frame1);
    Check3 = platform::formControl<QCheckBox>("Check3", QStringLiteral("Sup. Rad."), Frame1);
    Check5 = platform::formControl<QCheckBox>("Check5", QStringLiteral("50% Vol e 50% Sup. Rad."), Frame1);
    Check4 = platform::formControl<QCheckBox>("Check4", QStringLiteral("Ascensore"), Frame1);
    // Disabled until a heated building is shown: Check1_Click enables them.
    for (QCheckBox *criterion : { Check2, Check3, Check5 })
        criterion->setEnabled(false);
    auto *options = new QGridLayout(Frame1);
    options->addWidget(Check1, 0, 0);
    options->addWidget(Check2, 0, 1);
    options->addWidget(Check3, 0, 2);
    options->addWidget(Check5, 1, 1, 1, 2);
    options->addWidget(Check4, 2, 0);

    // Index i gives each button its object name and caption, and the click passes i on, so
    // Command4_Click and Command3_Click choose by that index.
    const char *changeNames[] = { "Command4_0", "Command4_1", "Command4_2" };
    const QString changeCaptions[]
        = { QStringLiteral("&Crea"), QStringLiteral("A&ggiungi"), QStringLiteral("&Elimina") };
    const char *formNames[] = { "Command3_0", "Command3_1", "Command3_2" };
    const QString formCaptions[]
        = { QStringLiteral("&Registra"), QStringLiteral("E&sci"), QStringLiteral("C&od. Piani") };
    for (int i = 0; i < 3; ++i) {
        Command4[i] = platform::formButton(QString::fromLatin1(changeNames[i]), changeCaptions[i], this);
        connect(Command4[i], &QPushButton::clicked, this, [this, i] { Command4_Click(i); });
        Command3[i] = platform::formButton(QString::fromLatin1(formNames[i]), formCaptions[i], this);
        connect(Command3[i], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
    }
    Command3[2]->setToolTip(QStringLiteral("Codifica Piani"));

    auto *layout = new QVBoxLayout(this);
    auto *total = new QHBoxLayout;
    total->addWidget(Label1);
    total->addWidget(Label7);
    total->addStretch();
    layout->addLayout(total);
    auto *heading = new QHBoxLayout;
    heading->addWidget(Command1);
    heading->addWidget(Label2, 1);
    heading->addWidget(Command2);
    layout->addLayout(heading);
    auto *number = new QHBoxLayout;
    number->addStretch();
    number->addWidget(Label3);
    number->addWidget(Label4);
    number->addStretch();
    layout->addLayout(number);
    auto *fields = new QGridLayout;
    fields->addWidget(Label5, 0, 0);
    fields->addWidget(Text2, 0, 1);
    fields->addWidget(Label6, 1, 0);
    fields->addWidget(Text3, 1, 1, Qt::AlignLeft);
    layout->addLayout(fields);
    layout->addWidget(Frame1);
    // The row order differs from the index order: the three change commands, then "Cod. Piani",
    // "Registra" and "Esci".
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button :
        { Command4[0], Command4[1], Command4[2], Command3[2], Command3[0], Command3[1] })
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // Check1 reacts to toggled, so a value set by the binding also updates the enabling. The other
    // three react to clicked, which setChecked never emits, so readCriterion and the clearing done
    // by Check2_Click and its siblings set a box without clearing the others in turn.
    connect(Check1, &QCheckBox::toggled, this, &frm_comp_pal::Check1_Click);
    connect(Check2, &QCheckBox::clicked, this, &frm_comp_pal::Check2_Click);
    connect(Check3, &QCheckBox::clicked, this, &frm_comp_pal::Check3_Click);
    connect(Check5, &QCheckBox::clicked, this, &frm_comp_pal::Check5_Click);
    connect(Command1, &QPushButton::clicked, this, &frm_comp_pal::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frm_comp_pal::Command2_Click);
    // The heating of the building shown decides the criterion boxes, however it came to be shown.
    connect(Data1, &platform::DataSource::currentRowChanged, this, &frm_comp_pal::Check1_Click);
    connect(Data1, &platform::DataSource::refreshed, this, &frm_comp_pal::Check1_Click);

    // From the keyboard: each field by the letter of its caption, the arrows by Alt+Left and Alt+Right
    // (they carry a picture, no letter).
    Label5->setBuddy(Text2);
    Label6->setBuddy(Text3);
    Command1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    Command2->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    platform::giveMnemonics(this);

    // The heating and lift boxes are bound like the text fields. The criterion boxes are not
    // bound, because the criterion lives in the header.
    Data1->bind(Label4, QStringLiteral("NUM_PAL"));
    Data1->bind(Text2, QStringLiteral("DESCRIZIONE"));
    Data1->bind(Text3, QStringLiteral("NUM_SCALE"));
    Data1->bind(Check1, QStringLiteral("RISCALDAMENTO"));
    Data1->bind(Check4, QStringLiteral("ASCENSORE"));

    Form_Load();
}

// An empty function restores the system beep, so beeper() never holds an empty function when an
// arrow button calls it.
void frm_comp_pal::setBeeper(std::function<void()> sound)
{
    if (!sound)
        sound = [] { QApplication::beep(); };
    beeper() = std::move(sound);
}

QString frm_comp_pal::archive() const
{
    return Data1->databaseName();
}

// Rows are loaded before the header, so the count and the criterion are shown over a form that
// already has its building.
void frm_comp_pal::Form_Load()
{
    load();
    readCriterion();
}

// Returns with nothing shown when there is no archive, or when the read does not succeed. A header
// that lacks the half-and-half field only warns, and the rest is still shown. Without a header row
// the boxes keep their state. The count is shown only when the header holds one.
void frm_comp_pal::readCriterion()
{
    if (archive().isEmpty())
        return;
    HeaderState header;
    if (!attempt([&] { header = readHeader(archive()); }))
        return;
    if (header.lacksHalfField)
        halfFieldMissing();
    if (!header.exists)
        return;
    if (header.count)
        showCount(*header.count);
    // setChecked emits no clicked, so an archive holding more than one true criterion would show
    // them all checked.
    Check2->setChecked(header.criterion.byVolume);
    Check3->setChecked(header.criterion.byRadiant);
    Check5->setChecked(header.criterion.byHalf);
}

void frm_comp_pal::halfFieldMissing()
{
    tell(QStringLiteral("L'archivio non è stato aggiornato pertanto non può essere utilizzata l'opzione "
                        "riscaldamento 50% Volume e 50% Sup. Rad."),
        Warning);
}

void frm_comp_pal::showCount(int count)
{
    Label7->setText(QString::number(count));
}

// Also run on every change of the current row and on each refresh, so the enabling follows the
// heating of whichever building is shown. Disabled boxes keep their checked state.
void frm_comp_pal::Check1_Click()
{
    const bool heated = Check1->isChecked();
    for (QCheckBox *criterion : { Check2, Check3, Check5 })
        criterion->setEnabled(heated);
}

// Checking a box clears the other two, and unchecking one leaves all three clear, so at most one
// is checked while none at all is allowed. Check3_Click and Check5_Click do the same for their own
// box.
void frm_comp_pal::Check2_Click()
{
    if (Check2->isChecked()) {
        Check3->setChecked(false);
        Check5->setChecked(false);
    }
}

void frm_comp_pal::Check3_Click()
{
    if (Check3->isChecked()) {
        Check2->setChecked(false);
        Check5->setChecked(false);
    }
}

void frm_comp_pal::Check5_Click()
{
    if (Check5->isChecked()) {
        Check2->setChecked(false);
        Check3->setChecked(false);
    }
}

// Moving before the first building leaves no current row, so the form beeps and returns to the
// first. For example, a press on building 1 beeps and stays on building 1. Command2_Click does the
// same at the last building.
void frm_comp_pal::Command1_Click()
{
    if (Data1->noCurrentRow())
        return;
    attempt([this] {
        Data1->movePrevious();
        if (Data1->noCurrentRow()) {
            beeper()();
            Data1->moveFirst();
        }
    });
}

void frm_comp_pal::Command2_Click()
{
    if (Data1->noCurrentRow())
        return;
    attempt([this] {
        Data1->moveNext();
        if (Data1->noCurrentRow()) {
            beeper()();
            Data1->moveLast();
        }
    });
}

void frm_comp_pal::Command3_Click(int index)
{
    switch (index) {
    case 0: { // "Registra"
        // Starts true, so when storeCriterion does not complete the missing-field warning is not
        // shown as well.
        bool hasHalf = true;
        const engine::archive::HeatingCriterion criterion { Check2->isChecked(), Check3->isChecked(),
            Check5->isChecked() };
        attempt([&] { hasHalf = storeCriterion(archive(), criterion); });
        if (!hasHalf)
            halfFieldMissing();
        // Stores the edits of the shown building only when there is one. The notification follows
        // in either case.
        if (!Data1->noCurrentRow())
            attempt([this] { Data1->update(); });
        // A number of stairs changed changes the stairs the register lists.
        buildingsOrUnitsChanged();
        break;
    }
    case 1: // "Esci"
        // Only a heated building with no criterion asks first; any answer but Yes keeps the form
        // open.
        if (Check1->isChecked() && !Check2->isChecked() && !Check3->isChecked() && !Check5->isChecked()) {
            const MsgResult answer = dialogs().msgBox(
                QStringLiteral(
                    "Non è stato selezionato il criterio del Riscaldamento -Volume o Sup. Radiante-. "
                    "Se si continua i millesimi riscaldamento calcolati risulteranno sbagliati. "
                    "Continuare ?"),
                MsgButtons::YesNo, MsgIcon::Information, ZavWarning);
            if (answer != MsgResult::Yes)
                return;
        }
        close();
        break;
    case 2: { // "Cod. Piani"
        if (!VAR_GBL.progetto_corrente) {
            tell(QStringLiteral("Nessun progetto selezionato"), ZavWarning);
            return;
        }
        HeaderState header;
        // A failed read or a project with no header row ends here with no message of its own.
        if (!attempt([&] { header = readHeader(*VAR_GBL.progetto_corrente); }) || !header.exists)
            return;
        // A header without a count means the buildings were never composed, so the register is not
        // opened.
        if (!header.count) {
            tell(QStringLiteral("Attenzione Composizione palazzina non effettuata."), ZavWarning);
            return;
        }
        // The register is a child window of the main window, opened by the main window's command; a
        // window of its own only where no main window serves it.
        if (const platform::CommandRegistry::Handler command
            = platform::CommandRegistry::handler(QStringLiteral("cod_piani"))) {
            // This form closes only if the register is loaded afterwards, so a command that did
            // not open the register leaves this form shown.
            command();
            if (platform::FormRegistry::isLoaded(UnitRegisterFormName))
                close();
        } else if (platform::FormRegistry::showModeless(UnitRegisterFormName)) {
            close();
        }
        break;
    }
    default:
        break;
    }
}

// When the pending edits cannot be stored, no command runs. Indexes other than 0 to 2 do nothing.
void frm_comp_pal::Command4_Click(int index)
{
    // What was typed for the building shown is stored before the buildings are read again.
    if (!attempt([this] { Data1->storePending(); }))
        return;
    switch (index) {
    case 0:
        crea_palazzine();
        break;
    case 1:
        aggiungi_palazzine();
        break;
    case 2:
        elimina_palazzina();
        break;
    default:
        break;
    }
}

// Cancel or a blank answer gives nothing, silently. An answer that wholeNumber does not take is
// reported with notANumber and also gives nothing, so the callers only check for a value.
std::optional<int> frm_comp_pal::askNumber(const QString &prompt, const QString &title)
{
    const std::optional<QString> answer = dialogs().inputBox(prompt, title);
    if (!answer || answer->trimmed().isEmpty())
        return std::nullopt;
    const std::optional<int> number = wholeNumber(*answer);
    if (!number)
        notANumber(*answer);
    return number;
}

// The rows are read again, then the criterion boxes follow the heating of the row now shown.
void frm_comp_pal::showBuildings()
{
    showRows();
    Check1_Click();
}

namespace {

/** @brief Tells why a change of the buildings was refused; false when it was done. */
bool refused(const BuildingsResult &result, int number, const QString &answer = {})
{
    // Each outcome other than Done shows exactly one message and returns true. The number is used
    // only by NoSuchBuilding and the answer only by NotANumber.
    switch (result.outcome) {
    case BuildingsOutcome::Done:
        return false;
    case BuildingsOutcome::NoHeader:
        tell(QStringLiteral("Dati Progetto non inseriti. Impossibile continuare"), ZavInformation);
        break;
    case BuildingsOutcome::AlreadyCreated:
        tell(QStringLiteral("Palazzine già create. Si può solo Aggiungere o Eliminare"), ZavInformation);
        break;
    case BuildingsOutcome::NotANumber:
        notANumber(answer);
        break;
    case BuildingsOutcome::TooMany:
        tell(QStringLiteral("Le palazzine non possono essere più di %1.").arg(MaxBuildings), ZavWarning);
        break;
    case BuildingsOutcome::NumberTooHigh:
        tell(QStringLiteral("Le palazzine non possono avere un numero maggiore di %1: aggiungerne meno.")
                 .arg(MaxBuildings),
            ZavWarning);
        break;
    case BuildingsOutcome::NoSuchBuilding:
        tell(QStringLiteral("La palazzina n° %1 non esiste.").arg(number), ZavWarning);
        break;
    }
    return true;
}

} // namespace

// The answer is not passed through askNumber. An answer that is not a number reaches
// createBuildings as an empty optional, and refused receives the raw text for a NotANumber message
// and 0 as the number, which that message does not use.
void frm_comp_pal::crea_palazzine()
{
    const std::optional<QString> answer
        = dialogs().inputBox(QStringLiteral("N° di palazzine da creare:"), QStringLiteral("Crea palazzine"));
    if (!answer || answer->trimmed().isEmpty())
        return;
    // The project is checked before the answer: on a project that has its buildings any answer is
    // refused with the same message.
    const std::optional<int> n = wholeNumber(*answer);
    BuildingsResult result;
    try {
        // The wait cursor lasts for the archive call only and goes when its scope ends, also when
        // a DbError is thrown. After a failure nothing is re-shown.
        platform::WaitCursor hourglass;
        result = createBuildings(archive(), n);
    } catch (const platform::DbError &error) {
        reportFailure(failureText(QStringLiteral("Creazione delle palazzine"), error));
        return;
    }
    if (refused(result, n.value_or(0), *answer))
        return;
    showBuildings();
    // The count comes from the operation's result, not from the rows just read.
    showCount(result.count);
    // The open register and workspace show the buildings as they now are.
    buildingsOrUnitsChanged();
}

void frm_comp_pal::aggiungi_palazzine()
{
    const std::optional<int> n
        = askNumber(QStringLiteral("N° di palazzine da aggiungere:"), QStringLiteral("Aggiungi palazzine"));
    if (!n)
        return;
    BuildingsResult result;
    try {
        platform::WaitCursor hourglass;
        result = addBuildings(archive(), *n);
    } catch (const platform::DbError &error) {
        reportFailure(failureText(QStringLiteral("Aggiunta delle palazzine"), error));
        return;
    }
    if (refused(result, *n))
        return;
    showBuildings();
    showCount(result.count);
    // The open register and workspace show the buildings as they now are.
    buildingsOrUnitsChanged();
}

// The number is first looked for among the rows Data1 holds. With buildings 1 to 3, asking for 5
// shows "La palazzina n° 5 non esiste." without touching the archive. Two confirmations follow,
// each with No as the default button, and deleteBuilding may still refuse.
void frm_comp_pal::elimina_palazzina()
{
    const std::optional<int> number
        = askNumber(QStringLiteral("N° palazzina da eliminare:"), QStringLiteral("Elimina palazzina"));
    if (!number)
        return;
    bool exists = false;
    // Stops at the first row whose NUM_PAL equals the number.
    for (int row = 0; row < Data1->recordCount() && !exists; ++row)
        exists = Data1->value(row, QStringLiteral("NUM_PAL")).toInt() == *number;
    if (!exists) {
        refused({ BuildingsOutcome::NoSuchBuilding }, *number);
        return;
    }
    if (dialogs().msgBox(QStringLiteral("Elimino la palazzina n° %1 con tutti i suoi dati ?").arg(*number),
            MsgButtons::YesNo, MsgIcon::Critical, Warning, platform::MsgDefault::Second)
        != MsgResult::Yes)
        return;
    if (dialogs().msgBox(QStringLiteral("Sei sicuro ?"), MsgButtons::YesNo, MsgIcon::Critical, Warning,
            platform::MsgDefault::Second)
        != MsgResult::Yes)
        return;
    BuildingsResult result;
    try {
        platform::WaitCursor hourglass;
        result = deleteBuilding(archive(), *number);
    } catch (const platform::DbError &error) {
        reportFailure(failureText(QStringLiteral("Eliminazione della palazzina"), error));
        return;
    }
    if (refused(result, *number))
        return;
    showBuildings();
    showCount(result.count);
    // The open register and workspace show the buildings as they now are.
    buildingsOrUnitsChanged();
}

} // namespace zav::register_
