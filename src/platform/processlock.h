#pragma once

#include <QString>

#include <memory>

namespace zav::platform {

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

} // namespace zav::platform
