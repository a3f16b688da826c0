#pragma once

#include <QString>

/**
 * @brief The open project's lifetime, in one place: every change of the open project ("Apri",
 * "Nuovo", "Chiudi") goes through here before `progetto_corrente` changes.
 *
 * The windows bound to the open project are the forms of the form registry that are not the
 * program's own (platform::FormRegistry::FormScope): a form added later closes with its project
 * without being listed here. What is being typed in any grid is stored first; then each window
 * closes, the last opened first, and runs its own closing work while its project is still the open
 * one (the workspace stores the open unit's totals, the header form what was typed). Work a window
 * had queued runs then too, so that nothing of it reaches the next project. A cell that refuses its
 * text, or a window that stays open, keeps the project as it is, and the user is told which window
 * and what to do.
 */
namespace zav::shell::projectsession {

/**
 * @brief Closes every window bound to the open project. False when a cell refused its text or a
 * window stayed open: nothing more is closed, and the message says so, ending with `notDone`
 * (what did not happen, as "Il progetto non è stato aperto.").
 */
bool closeWindows(const QString &notDone);

/**
 * @brief Closes the project ("Chiudi"): its windows (as closeWindows()), then no project is open
 * (`progetto_corrente` Null, no terrace archive) and its lock is released. False, with the project
 * still open, when a window kept it open.
 */
bool closeProject();

/**
 * @brief Installs the rule of the program's writes (platform::archivewrites): a project's files are
 * written only while they are the open project's, so that a window left on another project writes
 * nothing. A project archive ("*.CDB", in whatever case) may be written while it is the open
 * project's archive, a terrace archive ("*.TER") while it is the open project's, an expense archive
 * ("*.TSP") while the project it records is the open one (or it records none, or one that is gone);
 * every other archive (the templates, the program's own databases) always. Files are told apart as
 * files: by device and number once they exist (a folder reached through a link is the same folder),
 * else by their resolved folder and name.
 */
void installWriteRule();

} // namespace zav::shell::projectsession
