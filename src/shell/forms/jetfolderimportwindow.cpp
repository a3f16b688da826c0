/*
 * Runs the import of a folder of Windows-version archives through jetfolder::FolderImport. importa
 * asks for a folder and scans it into a FolderImport under a wait cursor, stopping with a message
 * when nothing is found. It asks once whether to replace existing files, then moves the import
 * into a new modal window. The window starts the run from a zero-delay timer after it is first
 * shown. start runs the steps one at a time and calls processEvents between and during them, so
 * "Interrompi", Esc and closing the window only set m_stop while a run is on. showResults copies
 * the import's results into the tree after each step and at the end.
 */
#include "shell/forms/jetfolderimportwindow.h"

#include "engine/messagetitles.h"
#include "platform/dialogs.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/waitcursor.h"
#include "shell/project/jetfolderimport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zav::shell {

namespace {

using jetfolder::FileResult;
using jetfolder::FolderImport;
using jetfolder::Outcome;

const QString Title = QStringLiteral("Importa archivi Windows");

/** The question before archives of this program are replaced; the list names each one. */
QString replaceQuestion(const FolderImport &import)
{
    QStringList lines;
    // One line per file that would be replaced: the target in native separators, then its source
    // as shownName names it against the import's folder.
    for (const jetfolder::Replacement &r : import.replacements()) {
        lines << QStringLiteral("%1 (da %2)")
                     .arg(
                         QDir::toNativeSeparators(r.target), jetfolder::shownName(import.folder(), r.source));
    }
    // The text explains the three answers that importa acts on: Yes replaces, No converts the
    // others only, Cancel imports nothing.
    return QStringLiteral(
        "Questi file di Zav verrebbero sostituiti dagli archivi convertiti della cartella:\n\n"
        "%1\n\nSostituirli?\n"
        "Sì: li sostituisce. No: li lascia come sono e converte soltanto gli altri archivi. "
        "Annulla: non importa nulla.")
        .arg(lines.join(u'\n'));
}

/** How the run ended, in a line: how many files went each way. */
QString summary(const FolderImport &import, bool stopped)
{
    int converted = 0;
    int already = 0;
    int refused = 0;
    // Every outcome other than Converted and AlreadyInZav counts as not converted, so the three
    // counts add up to the number of results. For example, 3, 1 and 2 of 6 give "Importazione
    // finita: convertiti 3, già in Zav 1, non convertiti 2.".
    for (const FileResult &r : import.results()) {
        if (r.outcome == Outcome::Converted)
            ++converted;
        else if (r.outcome == Outcome::AlreadyInZav)
            ++already;
        else
            ++refused;
    }
    return QStringLiteral("%1: convertiti %2, già in Zav %3, non convertiti %4.")
        .arg(stopped ? QStringLiteral("Importazione interrotta") : QStringLiteral("Importazione finita"))
        .arg(converted)
        .arg(already)
        .arg(refused);
}

} // namespace

// import must not be null: the constructor and showResults dereference it at once.
JetFolderImportWindow::JetFolderImportWindow(std::unique_ptr<FolderImport> import, QWidget *parent)
    : QDialog(parent)
    , task(new QLabel(this))
    , bar(new QProgressBar(this))
    , listLabel(new QLabel(QStringLiteral("&File della cartella:"), this))
    , list(new QTreeWidget(this))
    , stopButton(new QPushButton(QStringLiteral("&Interrompi"), this))
    , closeButton(new QPushButton(QStringLiteral("&Chiudi"), this))
    , m_import(std::move(import))
{
    setObjectName(QStringLiteral("JetFolderImportWindow"));
    setWindowTitle(Title);
    // Once closed, the window is deleted, and with it the FolderImport it owns.
    setAttribute(Qt::WA_DeleteOnClose);
    task->setObjectName(QStringLiteral("task"));
    bar->setObjectName(QStringLiteral("bar"));
    listLabel->setObjectName(QStringLiteral("listLabel"));
    list->setObjectName(QStringLiteral("list"));
    stopButton->setObjectName(QStringLiteral("stopButton"));
    closeButton->setObjectName(QStringLiteral("closeButton"));

    task->setWordWrap(true);
    // qMax keeps the maximum at least 1: a 0..0 range would turn the bar into a busy indicator for
    // an import with no steps.
    bar->setRange(0, qMax(1, m_import->stepCount()));
    bar->setValue(0);
    listLabel->setBuddy(list);
    list->setColumnCount(3);
    list->setHeaderLabels({ QStringLiteral("File"), QStringLiteral("Esito"), QStringLiteral("Note") });
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setWordWrap(true);
    list->header()->setStretchLastSection(true);
    list->setMinimumSize(720, 320);
    // "Chiudi" stays disabled until start has finished the run.
    closeButton->setEnabled(false);
    // Without this, the focused button could take Enter: stopButton has the focus during the run,
    // so Enter would stop it.
    stopButton->setAutoDefault(false);
    closeButton->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(stopButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(task);
    layout->addWidget(bar);
    layout->addWidget(listLabel);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);

    connect(stopButton, &QPushButton::clicked, this, &JetFolderImportWindow::requestStop);
    connect(closeButton, &QPushButton::clicked, this, &JetFolderImportWindow::close);
    platform::setTabChain({ list, stopButton, closeButton });
    // The list is filled at once with whatever results the scan already holds, possibly none.
    showResults();
}

JetFolderImportWindow::~JetFolderImportWindow() = default;

void JetFolderImportWindow::importa()
{
    const QString folder = platform::dialogs().existingFolder(
        QStringLiteral("Cartella degli archivi della versione Windows"), QDir::homePath());
    // An empty path means the folder dialog was cancelled.
    if (folder.isEmpty())
        return;
    std::unique_ptr<FolderImport> import;
    {
        // The scan runs in FolderImport's constructor under the wait cursor, which ends with this
        // block, before any message appears.
        const platform::WaitCursor busy;
        import = std::make_unique<FolderImport>(folder);
    }
    if (import->isEmpty()) {
        platform::dialogs().msgBox(
            QStringLiteral("Nella cartella \"%1\" e nelle sue sottocartelle non c'è nessun archivio della "
                           "versione Windows: progetti (.CDB) con i loro archivi delle terrazze (.TER), "
                           "archivi delle spese (.TSP), dati utente (UTENTE.MDB), password (vga.drv).\n"
                           "Scegliere la cartella copiata dal PC Windows: la cartella del programma, la sua "
                           "cartella ARCHIVI o una cartella di progetti.")
                .arg(QDir::toNativeSeparators(folder)),
            platform::MsgButtons::Ok, platform::MsgIcon::Information, engine::MessageTitle::ZavInformation);
        return;
    }
    // The question comes only when some files would be replaced; otherwise setReplace is never
    // called.
    if (!import->replacements().isEmpty()) {
        const platform::MsgResult answer = platform::dialogs().msgBox(replaceQuestion(*import),
            platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question,
            engine::MessageTitle::ZavInformation, platform::MsgDefault::Second);
        // Any answer other than Yes or No, such as Cancel or closing the box, imports nothing.
        if (answer != platform::MsgResult::Yes && answer != platform::MsgResult::No)
            return;
        import->setReplace(answer == platform::MsgResult::Yes);
    }
    platform::FormRegistry::showModal(new JetFolderImportWindow(std::move(import)));
}

void JetFolderImportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The run waits for a zero-delay timer, so this show finishes and the window appears before
    // the loop takes over. m_started keeps a later show from queueing a second run, and start
    // checks it again.
    if (!m_started)
        QTimer::singleShot(0, this, &JetFolderImportWindow::start);
}

void JetFolderImportWindow::start()
{
    if (m_started)
        return;
    m_started = true;
    m_running = true;
    // The focus goes to "Interrompi" for the run; at the end it moves to the list, since the
    // button is disabled then.
    stopButton->setFocus();
    const int total = m_import->stepCount();
    // total is read once; the loop ends when a stop is asked or every step is done.
    while (!m_stop && m_import->stepsDone() < total) {
        const QString step = QStringLiteral("Conversione di %1 (%2 di %3)")
                                 .arg(m_import->nextName())
                                 .arg(m_import->stepsDone() + 1)
                                 .arg(total);
        task->setText(step + QStringLiteral("…"));
        // Checked again after the step's name is shown, so a stop pressed meanwhile skips the
        // whole step.
        if (stopAsked())
            break;
        // The callback updates the text only while no stop is asked, so the "Interruzione" text
        // stays. Its return value reports whether a stop was asked. step is captured by reference,
        // which holds because runNext returns within this pass of the loop.
        m_import->runNext([this, &step](const jetimport::Progress &where) {
            if (!m_stop) {
                task->setText(QStringLiteral("%1: tabella %2 (%3 di %4)…")
                                  .arg(step, where.table)
                                  .arg(where.tableIndex + 1)
                                  .arg(where.tableCount));
            }
            return !stopAsked();
        });
        bar->setValue(m_import->stepsDone());
        showResults();
    }
    // stop() is called at every end of the run, finished or interrupted.
    m_import->stop();
    m_running = false;
    m_finished = true;
    // The summary says "interrotta" whenever m_stop is set, even if the stop came during the last
    // step.
    task->setText(summary(*m_import, m_stop));
    showResults();
    stopButton->setEnabled(false);
    closeButton->setEnabled(true);
    closeButton->setDefault(true);
    list->setFocus();
    // The first row becomes current so the keyboard can move through the list at once.
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
}

bool JetFolderImportWindow::stopAsked()
{
    // processEvents lets clicks, Esc and close requests reach requestStop, reject and closeEvent
    // while start's loop is still running.
    QCoreApplication::processEvents();
    return m_stop;
}

void JetFolderImportWindow::requestStop()
{
    // Before the run and after it this does nothing, so after the run Esc falls through reject to
    // a normal close.
    if (!m_running)
        return;
    m_stop = true;
    // The button is disabled so the stop cannot be asked twice, and the stopping text replaces the
    // step's.
    stopButton->setEnabled(false);
    task->setText(QStringLiteral("Interruzione in corso: i file già convertiti restano convertiti…"));
}

void JetFolderImportWindow::reject()
{
    // During a run Esc only asks for a stop; the window stays open to show the results.
    if (m_running) {
        requestStop();
        return;
    }
    QDialog::reject();
}

void JetFolderImportWindow::closeEvent(QCloseEvent *event)
{
    // A close during the run is refused after asking for a stop; once the run ends, "Chiudi"
    // closes the window.
    if (m_running) {
        requestStop();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void JetFolderImportWindow::showResults()
{
    const QList<FileResult> &results = m_import->results();
    // Rows are only added here; the ones already there are rewritten in place with the current
    // results.
    while (list->topLevelItemCount() < results.size())
        list->addTopLevelItem(new QTreeWidgetItem);
    for (int i = 0; i < results.size(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        item->setText(0, jetfolder::shownName(m_import->folder(), results[i].file.path));
        item->setText(1, jetfolder::outcomeText(results[i].outcome));
        item->setText(2, results[i].note);
        // The tooltip shows the whole note when the column cuts it.
        item->setToolTip(2, results[i].note);
    }
    // Only the first two columns are fitted to their text; the last one, Note, stretches to fill
    // the rest.
    list->resizeColumnToContents(0);
    list->resizeColumnToContents(1);
}

} // namespace zav::shell
