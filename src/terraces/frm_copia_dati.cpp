/*
 * A small window of the terrace section with a label and two buttons, Copia and Esci, both
 * dispatched through Command1_Click by index. Copia reads the current table code from the loaded
 * terrace form and runs TerraceRoomCopy from the project into the terrace archive under a wait
 * cursor. It then points the terrace form's unit list at that table's list, closes the window and
 * reports success or the database failure. Without a loaded terrace form or a current project,
 * Copia only closes the window.
 */
#include "terraces/frm_copia_dati.h"

#include "engine/databasefailure.h"
#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/ui/formbutton.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/waitcursor.h"
#include "terraces/frm_terrazze.h"
#include "terraces/terracearchive.h"
#include "terraces/terraceroomcopy.h"
#include "terraces/terracesforms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zav::terraces {

using engine::VAR_GBL;
using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Title of both result boxes, the success one and the failure one.
const QString CopyTitle = QStringLiteral("!!! Copia Dati Condomini !!!");

} // namespace

frm_copia_dati::frm_copia_dati(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(RoomCopyFormName);
    setWindowTitle(QStringLiteral("Copia dati condomini - Terrazze -"));
    Label1 = new QLabel(
        QStringLiteral(
            "Copia le Superfici, i Coefficienti e i Volumi di tutti i condomini dell'elenco Terrazze."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Command1[0] = platform::formButton(QStringLiteral("Command1_0"), QStringLiteral("&Copia"), this);
    Command1[1] = platform::formButton(QStringLiteral("Command1_1"), QStringLiteral("&Esci"), this);
    // Each button passes its own index, so one handler serves both.
    connect(Command1[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { Command1_Click(1); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1[0]);
    buttons->addWidget(Command1[1]);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(420, 140);
}

frm_copia_dati::~frm_copia_dati() = default;

void frm_copia_dati::Command1_Click(int Index)
{
    // Any other index does nothing.
    if (Index == 0)
        copia();
    else if (Index == 1)
        close();
}

void frm_copia_dati::copia()
{
    auto *form = platform::FormRegistry::loaded<frm_terrazze>(TerraceFormName);
    if (!form || !VAR_GBL.progetto_corrente) {
        close();
        return;
    }
    const QString code = form->currentTableCode();
    QString failure;
    {
        // The wait cursor lives only inside this block, so it is gone before any message box
        // appears.
        platform::WaitCursor hourglass;
        try {
            TerraceRoomCopy::run(*VAR_GBL.progetto_corrente, VAR_GBL.archivio_terrazze, code);
        } catch (const platform::DbError &error) {
            // The error is kept as text rather than shown here, because the box must come after
            // the terrace form is updated and this window is closed.
            failure = engine::databaseFailureText(error);
        }
    }
    // Runs whether or not the copy failed, so the list shows the table as it now stands.
    form->showUnitList(terracearchive::listOfCode(code));
    // The window closes before the message box, so the box is shown over the terrace form.
    close();
    if (failure.isEmpty())
        dialogs().msgBox(QStringLiteral("Copia effettuata"), MsgButtons::Ok, MsgIcon::Information, CopyTitle);
    else
        dialogs().msgBox(
            QStringLiteral("La copia non è stata fatta: nessun vano è stato aggiunto alla tabella.\n%1")
                .arg(failure),
            MsgButtons::Ok, MsgIcon::Critical, CopyTitle);
}

} // namespace zav::terraces
