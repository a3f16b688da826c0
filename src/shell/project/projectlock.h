#pragma once

#include "platform/processlock.h"

#include <QString>

#include <memory>
#include <optional>

/**
 * @brief Which projects are open, or claimed, in a running instance of the program on this machine.
 * The lock of a project is a file beside its archive (".NAME.CDB.zav-aperto", a name no user
 * picks); the system drops it with a program that is stopped, so no project stays locked after a
 * kill.
 *
 * Each instance that has the project open holds its lock shared with the others that have it open,
 * from the first step of its opening that writes the archive until the project closes or the
 * program ends. A command that rewrites, deletes or replaces the project's files claims it: it
 * holds the lock alone, so that it is refused while another instance has the project open, and no
 * other instance opens the project while it runs; the claim shows what it is for, so that those
 * refused can say what the other window is doing.
 */
namespace zav::shell::projectlock {

/** @brief What a claim is for. */
enum class Purpose {
    Converting = 1, ///< "Conversione Dati" rewrites the project's numbers
    Deleting, ///< "Elimina" deletes it
    Replacing, ///< "Nuovo" replaces it with a new project of its name
};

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
    /** @brief The archive's path is too long for its lock's path: the project must be moved to a
     * folder of a shorter path, or the archive renamed. */
    bool pathTooLong = false;
};

/**
 * @brief Why the project of this archive cannot have its lock; nothing when the lock can be there
 * (free, or held by a running instance). A lock is never followed through a link, and what is
 * not a file of its own (a named pipe, a device, a socket) is named without being opened.
 */
std::optional<LockProblem> lockProblem(const QString &archive);

/**
 * @brief What another running instance has claimed the project of this archive for; nothing when
 * none has.
 */
std::optional<Purpose> claimedElsewhere(const QString &archive);

/**
 * @brief The project of this archive taken as being opened in this instance, from before its
 * opening writes anything until hold() keeps it open: no other instance claims it meanwhile. A
 * project that another instance has claimed is not taken (claimedElsewhere()) and must not be
 * opened; one whose lock cannot be there (lockProblem) is not taken either, and opens unreserved.
 * Dropped when it goes, unless hold() took it over.
 */
class Opening
{
public:
    explicit Opening(const QString &archive);
    ~Opening();
    Opening(const Opening &) = delete;
    Opening &operator=(const Opening &) = delete;

    /** @brief What another instance has claimed the project for: it is not to be opened. */
    std::optional<Purpose> claimedElsewhere() const { return m_claimed; }

private:
    QString m_path;
    std::optional<Purpose> m_claimed;
};

/**
 * @brief Holds the project of this archive as the one open in this instance, in place of any
 * earlier, shared with the other instances that have it open. When the lock cannot be there
 * (lockProblem), the project opens all the same and a message says why it is not reserved to this
 * instance.
 */
void hold(const QString &archive);
/** @brief Drops the open project's hold: the project is closed. */
void release();

/**
 * @brief The project of an archive claimed by this instance for one command, until the claim goes.
 * False when it could not be claimed.
 */
class Claim
{
public:
    Claim() = default;
    Claim(Claim &&other) noexcept;
    Claim &operator=(Claim &&other) noexcept;
    ~Claim();

    explicit operator bool() const { return m_lock != nullptr || !m_ownPath.isEmpty(); }

private:
    friend Claim claim(const QString &archive, Purpose purpose);
    void drop();

    std::unique_ptr<platform::ProcessLock> m_lock;
    /** The lock of the project this instance has open (or is opening), made this claim's. */
    QString m_ownPath;
};

/**
 * @brief Claims the project of this archive for a command that rewrites, deletes or replaces its
 * files. False when another running instance has it open or claimed, or its lock cannot be there
 * (lockProblem). The project this instance has open (or is opening) is claimed too when no other
 * instance has it open; whether the command may work on it is the caller's to check.
 */
Claim claim(const QString &archive, Purpose purpose);

} // namespace zav::shell::projectlock
