/*
 * A modeless dialog for choosing, creating and managing project archives (*.cdb files). A drive
 * list feeds a folder list, which feeds the file list: each box's change handler passes the new
 * path to the next box. The Command1 buttons act on the selected file through archiveoperations,
 * and they report back to the main window only through the optional callbacks in m_hooks. Whenever
 * the dialog becomes the active window again, except on return from its own message, input or file
 * box, Form_Activate resets the folder and reselects the last opened project. The new-project
 * fields stay hidden until Nuovo is pressed, and hovering over Conv. Dati switches the dialog to
 * its taller height, where the conversion notes are placed.
 */
#include "shell/forms/frm_file.h"

#include "controls/xpbutton.h"
#include "engine/var_gbl.h"
#include "platform/programfolder.h"
#include "platform/ui/formbutton.h"
#include "shell/project/archiveoperations.h"
#include "shell/project/projectfiles.h"
#include "shell/project/windowmemory.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace zav::shell {

namespace {

// Captions of the Command1 array, by index.
const QStringList Command1Captions { QStringLiteral("&Apri"), QStringLiteral("&Nuovo"),
    QStringLiteral("&Elimina"), QStringLiteral("E&sci"), QStringLiteral("&Backup"),
    QStringLiteral("&Conv. Dati"), QStringLiteral("&Duplica") };

// The indices follow the order of Command1Captions, and Command1_Click switches on them, so a new
// caption needs a matching index.
constexpr int ApriIndex = 0;
constexpr int NuovoIndex = 1;
constexpr int EliminaIndex = 2;
constexpr int EsciIndex = 3;
constexpr int BackupIndex = 4;
constexpr int ConvDatiIndex = 5;
constexpr int DuplicaIndex = 6;

} // namespace

// --- frm_file --------------------------------------------------------------------------------

frm_file::frm_file(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_file"));
    setWindowTitle(QStringLiteral("Progetti esistenti"));
    // The dialog is not modal: showModeless returns at once and the main window stays usable.
    setModal(false);

    Drive1 = new platform::DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(8, 8, 200, 22);

    Dir1 = new platform::FolderListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(8, 36, 200, 180);

    File1 = new platform::FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(216, 8, 200, 208);
    // Form_Activate sets the same pattern again on every activation.
    File1->setPattern(QStringLiteral("*.cdb"));

    // The caption's letter takes the keys to the name box.
    Label1 = new QLabel(QStringLiteral("Nome nuovo &progetto:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 226, 140, 20);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(150, 224, 184, 22);
    Label1->setBuddy(Text1);
    // "Crea" is the program's own button, with the properties it is placed with.
    Command2 = new controls::XPButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setButtonType(3);
    Command2->setColorScheme(1);
    Command2->setShowFocusRect(true);
    Command2->setBackColor(controls::rgbValue(212, 208, 200));
    Command2->setForeColor(0);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    arial.setWeight(QFont::Normal);
    Command2->setFont(arial);
    Command2->setCaption(QStringLiteral("C&rea"));
    Command2->setGeometry(342, 224, 67, 21);

    // Each button is stacked 28 pixels below the previous one. Duplica, at index 6, sits at y = 8
    // + 6*28 = 176, and Command3 takes the next slot at 8 + 7*28 = 204. The event filter lets
    // eventFilter resize the dialog on hover.
    for (int i = 0; i < Command1Captions.size(); ++i) {
        QPushButton *button
            = platform::formButton(QStringLiteral("Command1_%1").arg(i), Command1Captions.at(i), this);
        button->setGeometry(424, 8 + i * 28, 90, 24);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        Command1 << button;
    }
    Command1.at(ConvDatiIndex)->setToolTip(QStringLiteral("Leggi note sottostanti"));

    Command3 = platform::formButton(QStringLiteral("Command3"), QStringLiteral("A&ggiorna"), this);
    Command3->setToolTip(QStringLiteral("Aggiorna i vecchi archivi di Zav  alla versione ultima"));
    Command3->setGeometry(424, 8 + 7 * 28, 90, 24);
    Command3->installEventFilter(this);

    Label3 = new QLabel(QStringLiteral("Conversione Dati"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    // The two labels lie below the buttons. The dialog's height, switched between ShortHeight and
    // TallHeight by the mouse-move handlers, decides how much of them shows.
    Label3->setGeometry(8, 316, 506, 18);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Label2 = new QLabel(
        QStringLiteral(
            "Questa procedura permette di convertire gli archivi dei progetti creati o l'archivio "
            "principale < Archi_mil.clo > da virgola a punto e viceversa. Questa funzione è "
            "subordinata alle < Impostazioni Internazionali > del vostro Pc. Es: se le impostazioni "
            "sono settate in virgola non occorre nessuna modifica, se invece sono settate con il "
            "punto si dovrà convertire l'archivio principale e il relativo progetto se creato da "
            "virgola a punto. Successivamente sarà possibile ripristinare da punto a virgola. N.B.: "
            "L'archivio principale si trova dentro la directory di Zav."),
        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setGeometry(8, 336, 506, 84);

    // The width is fixed. Only the height changes, through the resize calls in the mouse-move
    // handlers.
    setFixedWidth(522);
    resize(522, ShortHeight);
    // The name box and Crea start hidden. Nuovo shows them, and Crea with an empty name hides them
    // again.
    showNewProjectFields(false);

    connect(Drive1, &platform::DriveListBox::Change, this, &frm_file::Drive1_Change);
    connect(Dir1, &platform::FolderListBox::Change, this, &frm_file::Dir1_Change);
    connect(Command2, &controls::XPButton::Click, this, &frm_file::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frm_file::Command3_Click);
    // Enter in the name box presses "Crea"; a double click or Enter on a project opens it.
    connect(Text1, &QLineEdit::returnPressed, this, &frm_file::Command2_Click);
    // The activated row is made current first, because Apri reads File1's list index and file
    // name.
    connect(File1, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        File1->setListIndex(File1->row(item));
        Command1_Click(ApriIndex);
    });
}

// raise and activateWindow bring an already shown dialog to the front. Its activation then runs
// Form_Activate through event().
void frm_file::showModeless()
{
    show();
    raise();
    activateWindow();
}

// Nuovo's case shows the name fields and puts the keys in the name box.
void frm_file::showNewProject()
{
    showModeless();
    Command1_Click(NuovoIndex);
}

void frm_file::showNewProjectFields(bool shown)
{
    Label1->setVisible(shown);
    Text1->setVisible(shown);
    Command2->setVisible(shown);
}

// Gives the full path of the selected file, which Aggiorna passes to the upgrade.
QString frm_file::chosenArchive() const
{
    return projectfiles::joinPath(File1->Path(), File1->FileName());
}

bool frm_file::event(QEvent *event)
{
    // The dialog runs its activation whenever it becomes the active window again, except when it
    // comes back from one of its own message or input boxes.
    if (event->type() == QEvent::WindowDeactivate) {
        // When the dialog is deactivated, the newly active window is already known. Noting whether
        // it is one of these boxes lets the next WindowActivate skip Form_Activate, which would
        // otherwise reset the folder and the selection after every message.
        const QWidget *now = QApplication::activeWindow();
        m_leftForBox = now
            && (qobject_cast<const QMessageBox *>(now) || qobject_cast<const QInputDialog *>(now)
                || qobject_cast<const QFileDialog *>(now));
    } else if (event->type() == QEvent::WindowActivate) {
        if (!m_leftForBox)
            Form_Activate();
        // The flag is cleared on every activation, so only the one return from a box is skipped.
        m_leftForBox = false;
    }
    return QDialog::event(event);
}

bool frm_file::eventFilter(QObject *watched, QEvent *event)
{
    // Command3, and any Command1 button other than Conv. Dati, bring the dialog back to
    // ShortHeight.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (watched == Command3) {
            Command3_MouseMove();
        } else {
            // indexOf gives -1 for an object that is not in Command1, and such objects are
            // ignored.
            const int index = int(Command1.indexOf(qobject_cast<QPushButton *>(watched)));
            if (index >= 0)
                Command1_MouseMove(index);
        }
    }
    // The event is always passed on, so the buttons still get their hover and click handling.
    return QDialog::eventFilter(watched, event);
}

void frm_file::Form_Activate()
{
    // The drive box is set to the program folder's drive first, then the folder and file boxes are
    // set to the project folder.
    Drive1->setDrive(platform::ProgramFolder::path());
    QString folder = projectfiles::rememberedFolder().value_or(QString());
    // A remembered folder that is empty, or is no longer a directory, falls back to the default
    // folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = projectfiles::defaultFolder();
    Dir1->setPath(folder);
    File1->setPattern(QStringLiteral("*.cdb"));
    File1->setPath(folder);
    // This runs after File1->setPath, so the list already holds the folder's files.
    selectLastProject();
    aggiornamento_silenzioso = false;
}

void frm_file::selectLastProject()
{
    const QFileInfo last(windowmemory::lastProject());
    // A last project is selected only if it sits in the listed folder. Otherwise the selection is
    // left unchanged.
    if (last.fileName().isEmpty() || last.dir() != QDir(File1->Path()))
        return;
    // Rows are matched by their text against the file name, and the first match wins.
    for (int row = 0; row < File1->count(); ++row) {
        if (File1->item(row)->text() == last.fileName()) {
            File1->setListIndex(row);
            File1->scrollToItem(File1->item(row));
            return;
        }
    }
}

void frm_file::rememberOpenProject()
{
    // Keeps the path of the project just opened or created, so the next activation reselects it.
    if (engine::VAR_GBL.progetto_corrente)
        windowmemory::setLastProject(*engine::VAR_GBL.progetto_corrente);
}

void frm_file::Drive1_Change()
{
    // Each box passes its path on to the next one.
    Dir1->setPath(Drive1->Drive());
}

void frm_file::Dir1_Change()
{
    File1->setPath(Dir1->Path());
}

void frm_file::Command1_Click(int Index)
{
    switch (Index) {
    case ApriIndex: {
        // With no file selected, Apri does nothing, and the same holds for Aggiorna.
        if (File1->ListIndex() < 0)
            return;
        // The upgrade that opening runs is silent; the flag holds only while it runs.
        aggiornamento_silenzioso = true;
        const bool opened = archiveoperations::openProject(File1->Path(), File1->FileName());
        // The flag is cleared right after, whether openProject succeeded or not.
        aggiornamento_silenzioso = false;
        if (!opened)
            return;
        // On success the path is remembered, the status-bar hook receives the open project's path
        // (empty if none is set), and the dialog closes.
        rememberOpenProject();
        if (m_hooks.showProjectInStatusBar)
            m_hooks.showProjectInStatusBar(engine::VAR_GBL.progetto_corrente.value_or(QString()));
        close();
        return;
    }
    case NuovoIndex:
        showNewProjectFields(true);
        Text1->setFocus();
        return;
    case EliminaIndex:
        // The list is refreshed only when the deletion reports success.
        if (archiveoperations::deleteProject(File1->Path(), File1->FileName()))
            File1->Refresh();
        return;
    case EsciIndex:
        close();
        return;
    case BackupIndex:
        // Backup leaves the list as it is.
        archiveoperations::backup(File1->Path(), File1->FileName());
        return;
    case ConvDatiIndex:
        // The hooks are optional: when one is unset, its button does nothing.
        if (m_hooks.showDecimalConversion)
            m_hooks.showDecimalConversion();
        return;
    case DuplicaIndex:
        // As with Elimina, the list is refreshed only on success.
        if (archiveoperations::duplicateArchive(File1->Path(), File1->FileName()))
            File1->Refresh();
        return;
    default:
        return;
    }
}

void frm_file::Command2_Click()
{
    const QString name = Text1->text();
    // An empty name cancels: the fields are hidden again and nothing is created.
    if (name.isEmpty()) {
        showNewProjectFields(false);
        return;
    }
    // The project is created in the folder currently listed. If creation fails, the dialog stays
    // open with the name still typed.
    if (!archiveoperations::createProject(File1->Path(), name))
        return;
    rememberOpenProject();
    File1->Refresh();
    if (m_hooks.showProjectInStatusBar)
        m_hooks.showProjectInStatusBar(engine::VAR_GBL.progetto_corrente.value_or(QString()));
    close();
    // The header hook runs after close, so the next form appears with this dialog already gone.
    if (m_hooks.showProjectHeader)
        m_hooks.showProjectHeader();
}

void frm_file::Command3_Click()
{
    if (File1->ListIndex() < 0)
        return;
    // The flag is false here, because it is set only during Apri's openProject call, so this
    // upgrade is not silent.
    archiveoperations::upgrade(chosenArchive(), aggiornamento_silenzioso);
}

void frm_file::Command1_MouseMove(int Index)
{
    // Hovering over Conv. Dati (index 5) gives TallHeight, and any other Command1 button gives
    // ShortHeight. The fixed width of 522 is kept.
    resize(width(), Index == ConvDatiIndex ? TallHeight : ShortHeight);
}

void frm_file::Command3_MouseMove()
{
    // Aggiorna, placed below the Command1 buttons, brings the dialog back to the short height.
    resize(width(), ShortHeight);
}

} // namespace zav::shell
