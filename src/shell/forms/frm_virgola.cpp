/*
 * A dialog that rewrites an archive file's decimal separator. The drive, folder and file lists are
 * chained: a drive change moves the folder list, and a folder change refreshes the file list.
 * "Seleziona" copies the chosen file's name into Label1. "Converti" needs a direction and a name,
 * then converti_archivio joins the name to the folder shown and claims the project lock when the
 * file exists in a writable folder. It then runs DecimalConversion::convertArchive, advancing the
 * progress bar once per callback, and reports full success, a partial result or a database
 * failure.
 */
#include "shell/forms/frm_virgola.h"

#include "engine/databasefailure.h"
#include "engine/messagetitles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/ui/formbutton.h"
#include "platform/ui/keyboard.h"
#include "shell/project/archivemessages.h"
#include "shell/project/decimalconversion.h"
#include "shell/project/projectfiles.h"
#include "shell/project/projectlock.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace zav::shell {

using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;

// Qt::Dialog makes the widget a top-level dialog window of its own even though it has a parent.
frm_virgola::frm_virgola(QWidget *parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frm_virgola"));
    setWindowTitle(QStringLiteral("Conversione Dati - Separatore decimale -"));

    Drive1 = new platform::DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new platform::FolderListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new platform::FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    // The archives' extensions, in whatever case the files carry them.
    File1->setPattern(QStringLiteral("*.gep;*.clo;*.cdb"));
    Command2 = platform::formButton(QStringLiteral("Command2"), QStringLiteral("Seleziona"), this);
    Label2 = new QLabel(QStringLiteral("Archivio Selezionato"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameShape(QFrame::StyledPanel);
    Label3 = new QLabel(QStringLiteral("Tipo di conversione"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Option1 = new QRadioButton(QStringLiteral("Da Virgola a Punto"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Da Punto a Virgola"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // One row per table the conversion handles; the row count later becomes the progress bar's
    // maximum.
    for (const DecimalConversion::Table &table : DecimalConversion::tables())
        List1->addItem(table.name);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // This range holds only until a conversion starts, when converti_archivio sets the maximum to
    // the table count.
    ProgressBar1->setRange(0, 100);
    Command1 = platform::formButton(QStringLiteral("Command1"), QStringLiteral("Converti"), this);
    Command3 = platform::formButton(QStringLiteral("Command3"), QStringLiteral("Esci"), this);

    auto *browse = new QVBoxLayout;
    browse->addWidget(Drive1);
    browse->addWidget(Dir1);
    browse->addWidget(File1);
    browse->addWidget(Command2);
    auto *options = new QVBoxLayout;
    options->addWidget(Label2);
    options->addWidget(Label1);
    options->addWidget(Label3);
    options->addWidget(Option1);
    options->addWidget(Option2);
    options->addWidget(List1);
    auto *top = new QHBoxLayout;
    top->addLayout(browse, 1);
    top->addLayout(options, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar1, 1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(Drive1, &platform::DriveListBox::Change, this, &frm_virgola::Drive1_Change);
    connect(Dir1, &platform::FolderListBox::Change, this, &frm_virgola::Dir1_Change);
    connect(Command2, &QPushButton::clicked, this, &frm_virgola::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frm_virgola::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &frm_virgola::Command3_Click);
    // Esc is "Esci", wherever the focus is in the window.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    // Esc clicks Command3, so it goes through Command3_Click and closes the window just as the
    // button does.
    connect(escape, &QShortcut::activated, Command3, &QPushButton::click);
    platform::giveMnemonics(this);

    Form_Load();
}

void frm_virgola::Form_Load()
{
    // The lists open on the program folder, where the program's archives lie.
    const QString folder = platform::ProgramFolder::path();
    // Dir1 is set after Drive1, so if the drive change moves the folder list, the program folder
    // is still what ends up shown.
    Drive1->setDrive(folder);
    Dir1->setPath(folder);
}

void frm_virgola::Drive1_Change()
{
    Dir1->setPath(Drive1->Drive());
}

void frm_virgola::Dir1_Change()
{
    File1->setPath(Dir1->Path());
}

void frm_virgola::Command2_Click()
{
    // The file the user selected; the list's cursor alone (set by tabbing into it) selects none.
    Label1->setText(File1->FileName());
}

void frm_virgola::Command1_Click()
{
    // With neither direction chosen, the click does nothing and shows no message.
    if (!Option1->isChecked() && !Option2->isChecked())
        return;
    // Label1 stays empty until "Seleziona" has taken a file, so an unselected archive is refused
    // here with a message.
    if (Label1->text().isEmpty()) {
        dialogs().msgBox(QStringLiteral("Nessun archivio selezionato"), MsgButtons::Ok, MsgIcon::Information,
            engine::MessageTitle::ZavWarning);
        return;
    }
    converti_archivio();
}

void frm_virgola::Command3_Click()
{
    close();
}

void frm_virgola::converti_archivio()
{
    // For example, selecting "a.cdb" while C:\X is shown and then browsing to C:\Y makes the path
    // C:\Y\a.cdb.
    const QString path = QDir(Dir1->Path()).filePath(Label1->text());
    // A project open in another instance is not rewritten under it: that instance would read its
    // numbers with the other separator. Claimed while the conversion runs, so that no other instance
    // opens it meanwhile.
    projectlock::Claim claimed;
    // The lock is sought only for an existing file in a writable folder; otherwise claimed stays
    // empty and the conversion runs with no claim.
    if (QFileInfo(path).isFile() && projectfiles::isWritableFolder(QFileInfo(path).path())) {
        claimed = projectlock::claim(path, projectlock::Purpose::Converting);
        if (!claimed) {
            archiveoperations::reportOpenElsewhere(path, QStringLiteral("L'archivio non viene convertito."));
            return;
        }
    }
    const auto direction = Option1->isChecked() ? DecimalConversion::Direction::CommaToPoint
                                                : DecimalConversion::Direction::PointToComma;
    // With 5 tables the bar is set to 1 and then given a maximum of 5, so a run shows 1 to 5. The
    // value is set while the range still reaches 100, so 1 is in range.
    const int steps = List1->count();
    ProgressBar1->setValue(1);
    ProgressBar1->setMaximum(steps);
    DecimalConversion::Result result;
    try {
        // The callback ignores its argument and counts calls; the cap keeps the value at the
        // maximum if there are more calls than tables.
        result = DecimalConversion::convertArchive(path, direction, [this, steps](int) {
            if (ProgressBar1->value() != steps)
                ProgressBar1->setValue(ProgressBar1->value() + 1);
        });
    } catch (const platform::DbError &error) {
        // Nothing was converted: say so rather than announce an update.
        dialogs().msgBox(
            QStringLiteral("Archivio non convertito. %1")
                .arg(engine::databaseFailureText(error, QStringLiteral("nessun valore è stato cambiato"))),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        // 1 is the bar's resting value between runs, as after a finished one.
        ProgressBar1->setValue(1);
        return;
    }
    if (result.complete()) {
        dialogs().msgBox(QStringLiteral("Progetto aggiornato"), MsgButtons::Ok, MsgIcon::Information,
            engine::MessageTitle::Information);
    } else {
        // For example, two failed tables A and B give "Conversione non completata. Tabelle non
        // convertite: A, B".
        dialogs().msgBox(QStringLiteral("Conversione non completata. Tabelle non convertite: %1")
                             .arg(result.failedTables.join(QStringLiteral(", "))),
            MsgButtons::Ok, MsgIcon::Exclamation, engine::MessageTitle::ZavWarning);
    }
    ProgressBar1->setValue(1);
}

} // namespace zav::shell
