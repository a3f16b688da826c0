#pragma once

#include <QDir>
#include <QString>

#include <memory>

namespace zav::platform {

/**
 * @brief Removes the temporaries a stopped write left beside the file at @p path: the files of its
 * folder named after it followed by @p suffix (a regular expression, e.g. "\\.nuovo-[A-Za-z0-9]{6}").
 * A file that cannot be removed is left; the next write tries again.
 */
void removeLeftovers(const QString &path, const QString &suffix);

/**
 * @brief A lock file that holds for as long as its holder runs, however long, and no longer.
 *
 * The hold is the system's lock on the open file, which the system drops with the process that
 * took it (killed, a power cut): there is nothing to tell stale by its age or by a process id that
 * may be reused, and no second file whose writing a stop could cut short. The file itself is only
 * the place of the lock; a stopped holder leaves it behind, free for the next taker.
 */
class ProcessLock
{
public:
    explicit ProcessLock(const QString &path);
    ~ProcessLock();
    ProcessLock(const ProcessLock &) = delete;
    ProcessLock &operator=(const ProcessLock &) = delete;

    /** @brief Takes the lock unless a running process (this one included) holds it; no waiting. */
    bool tryLock();
    /** @brief Removes the file and drops the lock; nothing when not held. */
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    const QString &fileName() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

/** @brief The lock at @p lockPath (see ProcessLock), not yet taken. */
std::unique_ptr<ProcessLock> processLock(const QString &lockPath);

/**
 * @brief A folder of one run's own, made inside a folder for what the run writes before it is
 * whole, and removed with all it holds when the object goes.
 *
 * Its name starts with a prefix no user picks (e.g. ".zav-copia-") and it is held by a lock file
 * beside it (the folder's name and ".lock") that dies with the process holding it. A run that was
 * stopped (killed, a power cut) leaves both behind; the next run of that kind in that folder
 * removes them, while the folders of runs still going, in this program or in another instance,
 * are left alone.
 */
class WorkFolder
{
public:
    /** @brief Makes the folder inside @p parent, after removing what stopped runs left there. */
    WorkFolder(const QString &parent, const QString &prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    /** @brief Whether the folder was made and is held. */
    bool isValid() const { return !m_path.isEmpty(); }
    /** @brief The folder's path (empty when it could not be made). */
    const QString &path() const { return m_path; }
    /** @brief The path of a file of the folder. */
    QString filePath(const QString &name) const { return QDir(m_path).filePath(name); }

    /**
     * @brief Removes from @p parent the work folders of @p prefix whose runs are over: their lock is
     * held by no living process. Only the exact names a run takes (the prefix and twelve lower-case
     * hexadecimal digits, its lock with ".lock") are a run's; a folder is removed only when it is a
     * folder itself, never through a link, and a lock that is a link or a folder is never taken.
     */
    static void removeStopped(const QString &parent, const QString &prefix);

private:
    std::unique_ptr<ProcessLock> m_lock;
    QString m_path;
};

} // namespace zav::platform
