#pragma once

#include <QString>

namespace zav::test {

/**
 * @brief A disk with room for bytes but none for one more file (every inode used), mounted over a
 * folder for as long as it lives.
 *
 * It is a memory file system of its own, with exactly as many entries as the folder's files take,
 * mounted in a mount namespace of the calling thread's own (see ReadOnlyMount): what the folder
 * held (its plain files, not its subfolders) is copied onto it first, so the files there read and
 * change as before, while making a file, a folder or a link there fails as a disk with no free
 * entry does (ENOSPC). No other process sees the mount. `holds()` says whether it was made; the
 * test skips when it was not. With `spare` entries the disk fills up only after as many more files
 * or folders are made.
 */
class NoFreeEntryDisk
{
public:
    explicit NoFreeEntryDisk(const QString &folder, int spare = 0);
    ~NoFreeEntryDisk();
    NoFreeEntryDisk(const NoFreeEntryDisk &) = delete;
    NoFreeEntryDisk &operator=(const NoFreeEntryDisk &) = delete;

    /** @brief Whether the disk is mounted and no file can be made on it. */
    bool holds() const { return m_why.isEmpty(); }
    /** @brief Why it could not be made, for a skipped test's message (empty when it holds). */
    QString why() const { return m_why; }

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_why;
};

} // namespace zav::test
