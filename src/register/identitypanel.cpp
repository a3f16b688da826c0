/*
 * A panel over the unit register that changes the identity of the register's current unit: its
 * owner, description, building, stair, floor code and unit number. open copies the register's
 * chosen building and stair and the current row's values into the fields. "Modifica" asks for
 * confirmation and fills a blank floor code or unit number with the stored ones. It then closes a
 * workspace that shows this very unit and runs IdentityChange on the current project. On success
 * it writes the new values into the register's row, hides and calls unitsChanged. Choosing a
 * building refills the stair list from that building's NUM_SCALE.
 */
#include "register/identitypanel.h"

#include "engine/archive.h"
#include "engine/archivevalues.h"
#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/steps.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formbutton.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/twips.h"
#include "platform/ui/valuelistbox.h"
#include "platform/vb.h"
#include "register/frm_cod_piani.h"
#include "register/unitcodes.h"
#include "register/unitidentity.h"
#include "register/unitregisterforms.h"
#include "workspace/frm_ins_coeff.h"
#include "workspace/unitkey.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <qdrawutil.h>

namespace zav::register_ {

using engine::VAR_GBL;
using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

// A list's entry by its text; none when the list lacks it.
void choose(QComboBox *combo, const QString &value)
{
    // findText gives -1 for a missing text, and index -1 leaves no entry chosen.
    combo->setCurrentIndex(combo->findText(value));
}

} // namespace

// Takes the object name Frame1 and lies over the form at a fixed rectangle given in twips. It
// starts hidden, and open shows it.
IdentityPanel::IdentityPanel(frm_cod_piani *form)
    : QGroupBox(QStringLiteral("Modifica dati condomino"), form)
    , m_form(form)
{
    setObjectName(QStringLiteral("Frame1"));
    setAutoFillBackground(true);
    setGeometry(platform::Twips::toPixels(QRect(1500, 1000, 9000, 3600), form));

    Label5 = platform::formControl<QLabel>("Label5", QString(), this);
    Label5->setAutoFillBackground(true);
    // A dark blue band with white text, which open fills with the owner's name.
    QPalette band = Label5->palette();
    band.setColor(QPalette::Window, QColor(0, 0, 128));
    band.setColor(QPalette::WindowText, Qt::white);
    Label5->setPalette(band);
    Label5->setAlignment(Qt::AlignCenter);
    Text3 = platform::formControl<QLineEdit>("Text3", this);
    Text12 = platform::formControl<QLineEdit>("Text12", this);
    Combo3 = platform::formControl<QComboBox>("Combo3", this);
    Combo4 = platform::formControl<QComboBox>("Combo4", this);
    // Editable, so that it can be emptied: an empty floor code keeps the stored one.
    Combo5 = platform::formControl<platform::ValueListBox>("Combo5", this);
    Combo5->setEditable(true);
    // The floor codes are listed, and no entry is chosen until open sets the row's code.
    Combo5->addItems(panelFloorCodes());
    Combo5->setCurrentIndex(-1);
    Text2 = platform::formControl<QLineEdit>("Text2", this);
    Command3 = platform::formButton(QStringLiteral("Command3"), QStringLiteral("Modifica"), this);
    Command4 = platform::formButton(QStringLiteral("Command4"), QStringLiteral("Esci"), this);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label5, 0, 0, 1, 4);
    // Each field's caption carries the field's letter.
    const auto caption = [this](const char *text, QWidget *field) {
        auto *label = new QLabel(QString::fromUtf8(text), this);
        label->setBuddy(field);
        return label;
    };
    layout->addWidget(caption("Nome:", Text3), 1, 0);
    layout->addWidget(Text3, 1, 1, 1, 3);
    layout->addWidget(caption("Descrizione:", Text12), 2, 0);
    layout->addWidget(Text12, 2, 1, 1, 3);
    layout->addWidget(caption("Pal. n°:", Combo3), 3, 0);
    layout->addWidget(Combo3, 3, 1);
    layout->addWidget(caption("Scala n°:", Combo4), 3, 2);
    layout->addWidget(Combo4, 3, 3);
    layout->addWidget(caption("Piano:", Combo5), 4, 0);
    layout->addWidget(Combo5, 4, 1);
    layout->addWidget(caption("Interno:", Text2), 4, 2);
    layout->addWidget(Text2, 4, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    layout->addLayout(buttons, 5, 0, 1, 4);

    // Each change of the building refills the stair list.
    connect(Combo3, &QComboBox::currentIndexChanged, this, &IdentityPanel::fillStairs);
    connect(Command3, &QPushButton::clicked, this, &IdentityPanel::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &IdentityPanel::Command4_Click);
    // While shown the panel takes the keys of the whole form (frm_cod_piani): its letters are its own.
    platform::giveMnemonics(this);
    // As tall as its rows need.
    resize(width(), sizeHint().height());
    hide();
}

void IdentityPanel::paintEvent(QPaintEvent *event)
{
    QGroupBox::paintEvent(event);
    // The group box's own frame starts under the caption, which would stand among the grid's rows.
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), false, 2);
}

// The stair typed or chosen is kept and chosen again after the refill, when the new list holds it.
// A building text that is not a number, no project, or a building with no row leaves the list
// empty.
void IdentityPanel::fillStairs()
{
    const QString kept = Combo4->currentText();
    Combo4->clear();
    const std::optional<double> building = platform::vb::CDbl(Combo3->currentText());
    if (!building || !VAR_GBL.progetto_corrente)
        return;
    platform::tryStep([&] {
        platform::Database db = platform::Database::open(*VAR_GBL.progetto_corrente);
        const platform::Recordset rs = db.select(platform::TableQuery {
            engine::archive::COMPOS_PAL, { { QStringLiteral("NUM_PAL"), *building } }, {} });
        if (!rs.isEmpty())
            Combo4->addItems(
                engine::archive::stairEntries(rs.value(0, rs.fieldIndex(QStringLiteral("NUM_SCALE")))));
    });
    choose(Combo4, kept);
}

void IdentityPanel::open()
{
    {
        // Blocked so that choosing the building does not refill the stairs here: fillStairs runs
        // once, explicitly, just after.
        const QSignalBlocker quiet(Combo3);
        choose(Combo3, m_form->Combo1->currentText());
    }
    // The building shown lists its stairs as they stand now.
    fillStairs();
    choose(Combo4, m_form->Combo2->currentText());
    platform::DataSource *units = m_form->Data1;
    // Without a current row the text fields keep whatever they held before.
    if (!units->noCurrentRow()) {
        const int row = units->currentRow();
        const QString owner = engine::ArchiveValues::text(units->value(row, QStringLiteral("PROPRIETARIO")));
        Text12->setText(engine::ArchiveValues::text(units->value(row, QStringLiteral("DESCRIZIONE"))));
        Label5->setText(owner);
        Text3->setText(owner);
        Combo5->setCurrentText(engine::ArchiveValues::text(units->value(row, QStringLiteral("SIGLA"))));
        Text2->setText(engine::ArchiveValues::text(units->value(row, QStringLiteral("INTERNO"))));
    }
    show();
    raise();
}

void IdentityPanel::Command3_Click()
{
    platform::DataSource *units = m_form->Data1;
    // Nothing happens without a current row or a project. The row index, rowid and stored owner
    // are read before anything changes.
    if (units->noCurrentRow() || !VAR_GBL.progetto_corrente)
        return;
    const int row = units->currentRow();
    const qint64 unitRow = units->rowid(row);
    const QString storedOwner
        = engine::ArchiveValues::text(units->value(row, QStringLiteral("PROPRIETARIO")));
    if (dialogs().msgBox(QStringLiteral("Modificare i dati di %1 ?").arg(storedOwner), MsgButtons::YesNo,
            MsgIcon::Information, engine::MessageTitle::ZavWarningNoDash)
        != MsgResult::Yes)
        return;
    // A blank floor code or unit number takes the stored value, and the field shows it, so a blank
    // means unchanged.
    if (Combo5->currentText().isEmpty())
        Combo5->setCurrentText(engine::ArchiveValues::text(units->value(row, QStringLiteral("SIGLA"))));
    if (Text2->text().isEmpty())
        Text2->setText(engine::ArchiveValues::text(units->value(row, QStringLiteral("INTERNO"))));

    const UnitIdentity changed { Text3->text(), Text12->text(), Combo3->currentText(), Combo4->currentText(),
        Combo5->currentText(), Text2->text() };
    // A workspace showing this unit holds its key: closed first, it stores its totals under the key
    // that still exists, and no room is later added under a key that no longer does.
    const workspace::UnitKey stored { storedOwner,
        engine::ArchiveValues::text(units->value(row, QStringLiteral("NUM_PAL"))),
        engine::ArchiveValues::text(units->value(row, QStringLiteral("SCALA"))),
        engine::ArchiveValues::text(units->value(row, QStringLiteral("SIGLA"))),
        engine::ArchiveValues::text(units->value(row, QStringLiteral("INTERNO"))) };
    const QString workspaceName = QString::fromLatin1(workspace::frm_ins_coeff::FormName);
    // A workspace is closed only when it shows exactly the stored key of this unit. A workspace on
    // another unit stays open.
    if (const auto *shown = platform::FormRegistry::loaded<workspace::frm_ins_coeff>(workspaceName);
        shown && shown->unit() && shown->unit()->key == stored)
        platform::FormRegistry::unload(workspaceName);
    const IdentityChange::Outcome outcome = IdentityChange::run(*VAR_GBL.progetto_corrente, unitRow, changed);
    // On Refused or Failed the panel stays shown with what was typed. Failed names the owner as
    // stored.
    switch (outcome.result) {
    case IdentityChange::Result::Refused:
        dialogs().msgBox(
            outcome.message, MsgButtons::Ok, MsgIcon::Exclamation, engine::MessageTitle::ZavWarningNoDash);
        return;
    case IdentityChange::Result::Failed:
        dialogs().msgBox(
            QStringLiteral("I dati di %1 non sono stati modificati.\n%2").arg(storedOwner, outcome.message),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarningNoDash);
        return;
    case IdentityChange::Result::Changed:
        break;
    }
    // The grid keeps the row where it stands until the list is next read; writing the same values
    // through the grid's source gives its copy of the row what the archive now holds.
    platform::tryStep([&] { units->setValues(row, IdentityChange::unitRowValues(changed)); });
    dialogs().msgBox(QStringLiteral("Modifica effettuata."), MsgButtons::Ok, MsgIcon::Information,
        QStringLiteral("!!! Modifica Dati Utente !!!"));
    // The panel hides before unitsChanged runs.
    hide();
    unitsChanged();
}

void IdentityPanel::Command4_Click()
{
    hide();
}

} // namespace zav::register_
