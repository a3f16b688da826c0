#pragma once

#include <QDir>
#include <QLockFile>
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
 * @brief A lock file at @p lockPath that holds for as long as its holder runs, however long: it is
 * never taken for stale by its age, only when the process that took it has ended (killed, a power
 * cut), and then the next taker removes it. Not yet taken.
 */
std::unique_ptr<QLockFile> processLock(const QString &lockPath);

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
     * held by no living process.
     */
    static void removeStopped(const QString &parent, const QString &prefix);

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_path;
};

} // namespace zav::platform
