#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace zav::shell {

namespace jetfolder {
class FolderImport;
}

/**
 * @brief "Importa archivi Windows": the conversion of a folder of the Windows version's archives,
 * with its progress, a stop, and at the end the list of every file with how it ended.
 *
 * The work starts once the window is on screen and runs step by step, the window handling the
 * user's input between steps and while a step works: "Interrompi" (or Esc) stops the run, keeping
 * every step finished; the step at work leaves nothing. Then the list tells each file's outcome,
 * "Chiudi" or Esc closes the window.
 */
class JetFolderImportWindow : public QDialog
{
    Q_OBJECT

public:
    explicit JetFolderImportWindow(
        std::unique_ptr<jetfolder::FolderImport> import, QWidget *parent = nullptr);
    ~JetFolderImportWindow() override;

    /**
     * @brief The command: asks for the folder, scans it, asks before replacing archives of this
     * program, then shows the window modal and runs the import.
     */
    static void importa();

    /** @brief Runs the import (once): called when the window is first shown. */
    void start();
    /** @brief Asks the run to stop: the step at work is left, the rest are not run. */
    void requestStop();
    bool isRunning() const { return m_running; }
    bool isFinished() const { return m_finished; }
    const jetfolder::FolderImport &import() const { return *m_import; }

    QLabel *task = nullptr;
    QProgressBar *bar = nullptr;
    QLabel *listLabel = nullptr;
    QTreeWidget *list = nullptr;
    QPushButton *stopButton = nullptr;
    QPushButton *closeButton = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    /** @brief Lets the window handle what the user did; true when a stop was asked. */
    bool stopAsked();
    void showResults();

    std::unique_ptr<jetfolder::FolderImport> m_import;
    bool m_started = false;
    bool m_running = false;
    bool m_finished = false;
    bool m_stop = false;
};

} // namespace zav::shell
