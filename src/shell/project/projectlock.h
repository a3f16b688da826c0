#pragma once

#include <QString>

#include <memory>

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

/**
 * @brief Holds the project of this archive as the one open in this instance, in place of any
 * earlier. When another instance holds it already, this one does not (the project opens all the
 * same, as a second view of it).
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
