#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace zav::test {

/**
 * @brief A USB stick's file system mounted over a folder for as long as it lives: a fresh disk
 * image, formatted, mounted in a mount namespace of the calling thread's own (see ReadOnlyMount),
 * so that no other process sees it.
 *
 * exFAT is mounted as desktops mount it, through FUSE (`mount.exfat-fuse`): no hard links
 * (EPERM), no rename flags (EINVAL). FAT is mounted by the kernel (`vfat`) from a loop device: no
 * hard links. The folder's own content is hidden while the disk is mounted, and whatever was
 * written on it goes with it. `holds()` says whether it was made; a test skips with why() when it
 * was not, naming what the machine lacks.
 */
class StickDisk
{
public:
    enum class Kind {
        ExfatFuse,
        VfatKernel,
    };

    StickDisk(const QString &folder, Kind kind);
    ~StickDisk();
    StickDisk(const StickDisk &) = delete;
    StickDisk &operator=(const StickDisk &) = delete;

    bool holds() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }

    /** @brief A name of the kind for a test's trace ("exFAT (FUSE)"). */
    static const char *name(Kind kind);

private:
    QString m_folder;
    QTemporaryDir m_image;
    QProcess m_fuse;
    bool m_mounted = false;
    QString m_why;
};

/**
 * @brief A folder mounted over the network as sshfs mounts it, for as long as it lives: `folder`
 * shown at `mountPoint` through sshfs, served by the SFTP server of OpenSSH on this machine (no
 * network is needed), in a mount namespace of the calling thread's own. Files there show another
 * number under each of their names, and renames take no flags. `holds()` says whether it was
 * made; a test skips with why() when it was not.
 */
class NetworkFolder
{
public:
    NetworkFolder(const QString &folder, const QString &mountPoint);
    ~NetworkFolder();
    NetworkFolder(const NetworkFolder &) = delete;
    NetworkFolder &operator=(const NetworkFolder &) = delete;

    bool holds() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }

private:
    QString m_mountPoint;
    QTemporaryDir m_work;
    QProcess m_sshfs;
    bool m_mounted = false;
    QString m_why;
};

/**
 * @brief One folder shown at a second place, as the system shows one disk mounted twice (a bind
 * mount), for as long as it lives, in a mount namespace of the calling thread's own: the same files
 * under two paths that no link joins.
 */
class BindMount
{
public:
    BindMount(const QString &folder, const QString &mountPoint);
    ~BindMount();
    BindMount(const BindMount &) = delete;
    BindMount &operator=(const BindMount &) = delete;

    bool holds() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }

private:
    QString m_mountPoint;
    bool m_mounted = false;
    QString m_why;
};

} // namespace zav::test
