/*
 * Builds the "Opzioni" record form on the ANA_CONDO archive. It has two framed pairs of check
 * boxes, with at most one box of each pair ticked, and a "Registra" button that stores the record
 * and closes. The constructor lays out the controls, connects each box's toggled signal to its
 * Click handler and binds the four boxes to their fields through Data1. It then calls Form_Load,
 * which loads the record and sets the first pair from the stored surface field, so exactly one of
 * "Superficie" and "Volume" shows ticked.
 */
#include "shell/forms/frm_opt.h"

#include "engine/archive.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formbutton.h"
#include "platform/ui/keyboard.h"
#include "shell/forms/projectbinding.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zav::shell {

// Data1 can be taken from dataSource() here because the RecordForm base is fully constructed
// before any member is initialised.
frm_opt::frm_opt(QWidget *parent)
    : RecordForm(QStringLiteral("frm_opt"), QStringLiteral("Opzioni"),
        projectBinding(engine::archive::ANA_CONDO), parent)
    , Data1(dataSource())
{
    Label2 = new QLabel(QStringLiteral("Progetto"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Frame1 = new QGroupBox(QStringLiteral("Effettuare calcolo per:"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Check1 = platform::formControl<QCheckBox>("Check1", QStringLiteral("Superficie"), Frame1);
    Check2 = platform::formControl<QCheckBox>("Check2", QStringLiteral("Volume"), Frame1);
    auto *frame1 = new QVBoxLayout(Frame1);
    frame1->addWidget(Check1);
    frame1->addWidget(Check2);

    Label1 = new QLabel(QStringLiteral("Gridal"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Frame2 = new QGroupBox(QStringLiteral("Inserire il risulato nel Campo:"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Check3 = platform::formControl<QCheckBox>("Check3", QStringLiteral("Mq."), Frame2);
    Check4 = platform::formControl<QCheckBox>("Check4", QStringLiteral("Espressione"), Frame2);
    auto *frame2 = new QVBoxLayout(Frame2);
    frame2->addWidget(Check3);
    frame2->addWidget(Check4);

    Command1 = platform::formButton(QStringLiteral("Command1"), QStringLiteral("Registra"), this);
    Command1->setToolTip(QStringLiteral("Registra ed esce"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Frame1);
    layout->addWidget(Label1);
    layout->addWidget(Frame2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    layout->addLayout(buttons);

    // A box set by the program reports its change as a click does, as the pairs rely on.
    connect(Check1, &QCheckBox::toggled, this, &frm_opt::Check1_Click);
    connect(Check2, &QCheckBox::toggled, this, &frm_opt::Check2_Click);
    connect(Check3, &QCheckBox::toggled, this, &frm_opt::Check3_Click);
    connect(Check4, &QCheckBox::toggled, this, &frm_opt::Check4_Click);
    connect(Command1, &QPushButton::clicked, this, &frm_opt::Command1_Click);

    // Each box is tied to a field of the current ANA_CONDO row, the fields updateRecord stores
    // when "Registra" is pressed.
    Data1->bind(Check1, QStringLiteral("CHECK_SUP"));
    Data1->bind(Check2, QStringLiteral("CHECK_VOL"));
    Data1->bind(Check3, QStringLiteral("CHK_TOTMQ"));
    Data1->bind(Check4, QStringLiteral("CHK_EXPRESS"));

    platform::giveMnemonics(this);
    // Form_Load runs last, once the bindings exist, so the record it loads already reaches the
    // boxes.
    Form_Load();
}

void frm_opt::Form_Load()
{
    // When load() fails the boxes are left as they are.
    if (!load())
        return;
    // The boxes show the base the calculations take, read as they read it: "Volume" unless the
    // weighted surface is stored, so that a new project shows "Volume" rather than no base at all.
    const bool bySurface = !Data1->noCurrentRow()
        && engine::archive::sharesOnSurface(
            Data1->value(Data1->currentRow(), engine::archive::anaCondo::CHECK_SUP.name));
    // With bySurface true, ticking Check1 fires Check1_Click, which clears Check2, and the next
    // line changes nothing. With it false, Check1 is cleared and ticking Check2 fires
    // Check2_Click, which clears Check1 again.
    Check1->setChecked(bySurface);
    Check2->setChecked(!bySurface);
}

void frm_opt::Check1_Click()
{
    // Only a tick clears the partner; clearing a box leaves the other alone, so a pair can end
    // with neither box ticked.
    if (Check1->isChecked())
        Check2->setChecked(false);
}

void frm_opt::Check2_Click()
{
    if (Check2->isChecked())
        Check1->setChecked(false);
}

void frm_opt::Check3_Click()
{
    if (Check3->isChecked())
        Check4->setChecked(false);
}

void frm_opt::Check4_Click()
{
    if (Check4->isChecked())
        Check3->setChecked(false);
}

void frm_opt::Command1_Click()
{
    // The form closes only when attempt reports that the update went through; otherwise it stays
    // open with the user's choices.
    if (attempt([this] { Data1->updateRecord(); }))
        close();
}

} // namespace zav::shell
