#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace zav::platform {
class ProcessLock;
}

/**
 * @brief Which projects are open in a running instance of the program on this machine. The project
 * open in an instance is held by a lock file beside its archive (".NAME.CDB.zav-aperto", a name no
 * user picks), taken when the project opens and dropped when it closes or the program ends; the
 * system drops it with a program that is stopped, so no project stays locked after a kill. Another
 * instance neither deletes nor replaces a project so held.
 */
namespace zav::shell::projectlock {

/** @brief The lock file of the project of this archive. */
QString lockPath(const QString &archive);

/** @brief Why a project cannot have its lock. */
struct LockProblem
{
    /** @brief What stands in the way, in words for a message ("al posto del file di blocco ... c'è
     * una cartella"). */
    QString what;
    /** @brief The archive's name is too long for its lock's name: the archive must be renamed
     * (otherwise what is in the lock's place must go). */
    bool nameTooLong = false;
};

/**
 * @brief Why the project of this archive cannot have its lock; nothing when the lock can be there
 * (free, or held by a running instance). A lock is never followed through a link.
 */
std::optional<LockProblem> lockProblem(const QString &archive);

/**
 * @brief Holds the project of this archive as the one open in this instance, in place of any
 * earlier. When another instance holds it already, this one does not (the project opens all the
 * same, as a second view of it). When the lock cannot be there (lockProblem), the project opens
 * all the same and a message says why it is not reserved to this instance.
 */
void hold(const QString &archive);
/** @brief Drops the open project's hold: the project is closed. */
void release();

/**
 * @brief Takes the project of this archive for a command that deletes or replaces its files, so
 * that no instance opens it meanwhile; released when the lock goes. Null when another running
 * instance holds the project (it is open there). A project open in this instance is the caller's
 * to check.
 */
std::unique_ptr<platform::ProcessLock> claim(const QString &archive);

} // namespace zav::shell::projectlock
