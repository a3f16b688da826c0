#pragma once

#include <QString>

#include <functional>

/**
 * @brief Whether a window may write the archive it is bound to. The platform knows nothing of
 * projects: the program installs the rule at start (the shell's: a project's archive may be written
 * only while it is the open project). Without a rule every archive may be written.
 *
 * The rule is asked once, when a window binds to an archive, and gives the check that each write
 * then makes; so the check can compare what it found at binding with what holds at the write,
 * without looking at the disk again.
 */
namespace zav::platform::archivewrites {

/** @brief Whether the archive bound may be written now. */
using Check = std::function<bool()>;
/** @brief The check of the writes into the archive at `path`; an empty check lets every write through. */
using Rule = std::function<Check(const QString &path)>;

/** @brief Installs the rule; an empty rule lets every archive be written. */
void setRule(Rule rule);

/** @brief The check of the writes into the archive at `path`, as the rule installed gives it. */
Check checkFor(const QString &path);

/** @brief Whether a check lets the write through (an empty check always does). */
bool allows(const Check &check);

/** @brief What the user reads when a write is refused. */
QString refusedText();

/** @brief DbError Failed saying refusedText() unless the check lets the write through. */
void ensureAllowed(const Check &check);

} // namespace zav::platform::archivewrites
