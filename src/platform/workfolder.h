#pragma once

#include "platform/processlock.h"

#include <QDir>
#include <QString>

#include <memory>

namespace zav::platform {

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
    /** @brief The system's error that kept the folder or its lock from being made (a full disk,
     * a folder that cannot be written); 0 when it was made, or when nothing said why. */
    int error() const { return m_error; }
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
    int m_error = 0;
};

/**
 * @brief The system's error of making a new file in @p folder (a full disk, a path too long, a
 * folder that cannot be written), found by making a file of a name no user picks and removing it;
 * 0 when one can be made.
 */
int folderWriteError(const QString &folder);

} // namespace zav::platform
