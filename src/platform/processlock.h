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
 *
 * A lock is held by one holder alone (exclusive) or shared by several; an exclusive holder may
 * show a sign (a small number) that the processes it keeps out can read (signShown), so that they
 * can say what it is doing.
 */
class ProcessLock
{
public:
    /** @brief How the lock is held. */
    enum class Mode {
        Exclusive, ///< by this holder alone
        Shared, ///< beside other shared holders, never beside an exclusive one
    };

    explicit ProcessLock(const QString &path);
    ~ProcessLock();
    ProcessLock(const ProcessLock &) = delete;
    ProcessLock &operator=(const ProcessLock &) = delete;

    /**
     * @brief Takes the lock unless a running process (this one included, through another
     * ProcessLock) holds it in a way that keeps `mode` out; no waiting. An exclusive hold shows
     * `sign` (1 to MaxSign; 0 for none) from before it is taken to when it is dropped.
     */
    bool tryLock(Mode mode = Mode::Exclusive, int sign = 0);
    /** @brief A shared hold becomes exclusive, showing `sign`, when no other holder shares it;
     * otherwise it stays as it was. */
    bool tryMakeExclusive(int sign = 0);
    /** @brief An exclusive hold becomes shared again, its sign dropped. */
    void makeShared();
    /** @brief Drops the lock, and removes the file when no one else holds it; nothing when not held. */
    void unlock();
    /** @brief The system's error that kept the last tryLock from the file (a folder or a link in
     * its place, a folder that cannot be written; ENXIO for a named pipe, a device or a socket, which
     * is never opened); 0 when a holder kept it. */
    int error() const { return m_error; }
    bool isLocked() const { return m_fd >= 0; }
    bool isExclusive() const { return m_fd >= 0 && m_exclusive; }
    const QString &fileName() const { return m_path; }

    /** @brief The highest sign a holder can show. */
    static constexpr int MaxSign = 15;

private:
    QString m_path;
    int m_fd = -1;
    bool m_exclusive = false;
    int m_sign = 0;
    int m_error = 0;
};

/**
 * @brief The lock file at @p path opened with @p flags (O_RDONLY, O_RDWR, O_CREAT …), never through
 * a link and never waiting: a descriptor, or -1 with errno set. Whatever is not a plain file (a
 * folder: EISDIR, a link: ELOOP, a named pipe, a device or a socket: ENXIO) is refused before it is
 * opened, and again once opened, should it have taken the name meanwhile.
 */
int openLockFile(const QByteArray &path, int flags);

/**
 * @brief The kind of network file system ("sshfs", "NFS", "SMB/CIFS" …) that holds @p path when a
 * ProcessLock there keeps out only the processes of this machine: the system takes the lock on
 * this machine alone and other machines never see it (a FUSE file system of no disk of this
 * machine's, such as sshfs; 9P; NFS mounted with local locks or none; SMB/CIFS mounted without
 * byte-range locks). Empty text for a disk of this machine's, a USB stick included, and for a
 * network file system whose server keeps the locks.
 */
QString lockStaysOnThisMachine(const QString &path);

/**
 * @brief The same, from what the system's table of mounts says of the mount that holds the path:
 * its file system type ("fuse.sshfs", "nfs4", "cifs" …) and its file system's options ("rw,
 * local_lock=posix" …).
 */
QString lockStaysOnThisMachine(const QString &fileSystemType, const QString &options);

/** @brief The lock at @p lockPath (see ProcessLock), not yet taken. */
std::unique_ptr<ProcessLock> processLock(const QString &lockPath);

/** @brief The sign a holder of the lock at @p lockPath shows (the lowest, should several show
 * one); 0 when none does, or there is no such lock (a link, a folder or a special file in its
 * place, found without waiting). */
int signShown(const QString &lockPath);

} // namespace zav::platform
