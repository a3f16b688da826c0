/*
 * Builds throwaway mounts for tests: a formatted loop-backed disk image, an sshfs folder served by
 * a local SFTP server, and a bind mount. Each constructor makes its mount and each destructor
 * undoes it. Every constructor first calls ownMountNamespace so the mount stays in the calling
 * thread's namespace, and records the first failing step in m_why, which leaves the object empty
 * but still safe to destroy. The FUSE-backed kinds hand their server to startFuseServer and poll
 * with waitForMount until the file system type appears. On destruction, stopFuseServer unmounts
 * before reaping the server.
 */
#include "support/mounteddisks.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace zav::test {

namespace {

// These are the f_type values waitForMount compares against: FuseMagic for both FUSE servers
// (exFAT and sshfs), and MsdosMagic for the kernel's vfat mount.
constexpr long FuseMagic = 0x65735546;
constexpr long MsdosMagic = 0x4d44;

QString lastError(const char *step)
{
    // Reads errno at once, so it must be called right after the failing system call, before
    // anything else can change errno.
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

/** A program of the system's, looked for where Debian keeps the administrator's tools too. */
QString tool(const char *name)
{
    const QString found = QStandardPaths::findExecutable(QLatin1String(name));
    // PATH is searched first, and only when that fails are the two sbin folders tried, since a
    // non-root PATH often lacks them; an empty result means the tool is absent.
    return found.isEmpty() ? QStandardPaths::findExecutable(
               QLatin1String(name), { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin") })
                           : found;
}

/** Runs a program to its end; its output, or why it failed in `why`. */
QString run(const QString &program, const QStringList &arguments, QString &why)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start, runs past 60 seconds, crashes or exits non-zero all end here;
    // callers test why rather than the result, because a successful run may also print nothing.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        why = QStringLiteral("%1 failed: %2")
                  .arg(QFileInfo(program).fileName(), QString::fromLocal8Bit(process.readAllStandardError()));
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

/** A mount namespace of the calling thread's own, whose mounts no other process sees; empty text,
 * or why it could not be made. */
QString ownMountNamespace()
{
    // unshare gives the calling thread its own copy of the current mounts; without the next step,
    // shared propagation would still carry each later mount back into the other namespaces.
    if (::unshare(CLONE_NEWNS) != 0)
        return lastError("unshare");
    // Marking every mount recursively private cuts that propagation, so this must happen before
    // any test mount is made.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return lastError("mount --make-rprivate /");
    return QString();
}

/** Waits until the folder shows a file system of type `magic`, while `server` (when given) runs. */
bool waitForMount(const QString &folder, long magic, const QProcess *server)
{
    const QByteArray target = QFile::encodeName(folder);
    // Polls every 20 ms for up to 10 seconds, about 500 checks; a statfs error or a different type
    // only means the mount is not there yet.
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(20)) {
        struct statfs disk = {};
        if (::statfs(target.constData(), &disk) == 0 && long(disk.f_type) == magic)
            return true;
        // A server that has already exited will never mount, so the wait gives up at once instead
        // of running out the deadline.
        if (server && server->state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

/** Starts a FUSE server in the foreground, ended with this process however it ends: a mount left in
 * a namespace nobody else sees would keep its server alive. */
void startFuseServer(QProcess &server, const QString &program, const QStringList &arguments)
{
    // Runs in the child between fork and exec: the kernel sends the child SIGKILL when its parent
    // dies, even if the test crashes and no destructor runs.
    server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Output is discarded rather than piped, so a chatty server never stalls on a full pipe that
    // nobody reads.
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(program, arguments);
}

/** Unmounts a FUSE mount and lets its server end; a mount still in use is let go at once, and its
 * server ended. */
void stopFuseServer(QProcess &server, const QString &mountPoint, bool mounted)
{
    const QByteArray target = QFile::encodeName(mountPoint);
    // Unmounting is what lets the server end; if the mount is busy, a lazy detach removes it from
    // the namespace now and frees it when the last user leaves.
    if (mounted && ::umount2(target.constData(), 0) != 0)
        ::umount2(target.constData(), MNT_DETACH);
    if (server.state() != QProcess::NotRunning) {
        // The server gets three seconds to exit cleanly, then SIGKILL and a second wait to reap
        // it; a server that never started is NotRunning and is skipped.
        if (!server.waitForFinished(3000))
            server.kill();
        server.waitForFinished(3000);
    }
}

bool isKernelFileSystem(const char *name)
{
    QFile list(QStringLiteral("/proc/filesystems"));
    if (!list.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : list.readAll().split('\n')) {
        // Each line is an optional nodev flag, a tab, then the name, so the last tab-separated
        // field is the name; the trailing empty line never matches.
        if (line.split('\t').last() == name)
            return true;
    }
    return false;
}

} // namespace

const char *StickDisk::name(Kind kind)
{
    return kind == Kind::ExfatFuse ? "exFAT (FUSE)" : "FAT (vfat)";
}

StickDisk::StickDisk(const QString &folder, Kind kind)
    : m_folder(QFileInfo(folder).absoluteFilePath())
{
    // The checks stop at the first thing missing, so m_why names exactly one cause, and no image,
    // namespace or loop device is made until all of them pass.
    const bool exfat = kind == Kind::ExfatFuse;
    const QString mkfs = tool(exfat ? "mkfs.exfat" : "mkfs.vfat");
    const QString losetup = tool("losetup");
    const QString fuse = tool("mount.exfat-fuse");
    if (mkfs.isEmpty()) {
        m_why = exfat ? QStringLiteral("mkfs.exfat is not installed (Debian package exfatprogs)")
                      : QStringLiteral("mkfs.vfat is not installed (Debian package dosfstools)");
        return;
    }
    if (exfat && fuse.isEmpty()) {
        m_why = QStringLiteral("mount.exfat-fuse is not installed (Debian package exfat-fuse)");
        return;
    }
    if (exfat && !QFileInfo(QStringLiteral("/dev/fuse")).exists()) {
        m_why = QStringLiteral("the machine has no /dev/fuse");
        return;
    }
    if (!exfat && !isKernelFileSystem("vfat")) {
        m_why = QStringLiteral("the kernel has no vfat file system");
        return;
    }
    if (losetup.isEmpty()) {
        m_why = QStringLiteral("losetup is not installed (Debian package mount)");
        return;
    }
    if (::geteuid() != 0) {
        m_why = QStringLiteral("mounting a disk image needs root");
        return;
    }
    const QString image = m_image.filePath(QStringLiteral("chiavetta.img"));
    {
        QFile file(image);
        // resize grows the new file to 64 MiB without writing data; the enclosing scope closes it
        // before mkfs opens the same path.
        if (!file.open(QIODevice::WriteOnly) || !file.resize(64 * 1024 * 1024)) {
            m_why = QStringLiteral("cannot make the disk image");
            return;
        }
    }
    run(mkfs, { image }, m_why);
    if (!m_why.isEmpty())
        return;
    // This must come before the mount below, so that the mount lands only in this thread's
    // namespace.
    if (!(m_why = ownMountNamespace()).isEmpty())
        return;
    // With --find --show, losetup attaches the image to a free loop device and prints that
    // device's path, which then becomes the mount source.
    const QString device = run(losetup, { QStringLiteral("--find"), QStringLiteral("--show"), image }, m_why);
    if (!m_why.isEmpty())
        return;
    const QByteArray target = QFile::encodeName(m_folder);
    if (exfat) {
        startFuseServer(m_fuse, fuse, { QStringLiteral("-d"), device, m_folder });
        if (!m_fuse.waitForStarted(10000))
            m_why = QStringLiteral("mount.exfat-fuse did not start");
    } else if (::mount(QFile::encodeName(device).constData(), target.constData(), "vfat", 0, nullptr) != 0) {
        m_why = lastError("mount -t vfat");
    }
    // Once the disk holds the loop device, the device goes by itself when the disk is let go.
    const auto detach = [&] {
        QString ignored;
        run(losetup, { QStringLiteral("--detach"), device }, ignored);
    };
    // On failure no mount holds the device, so detaching it here is the only thing that frees it.
    if (!m_why.isEmpty()) {
        detach();
        return;
    }
    // For vfat this confirms the folder now shows the expected type; for exFAT it is the only sign
    // the server mounted, and the server's exit cuts the wait short.
    m_mounted = waitForMount(m_folder, exfat ? FuseMagic : MsdosMagic, exfat ? &m_fuse : nullptr);
    detach();
    if (!m_mounted)
        m_why = QStringLiteral("the %1 disk did not mount").arg(QLatin1String(name(kind)));
}

StickDisk::~StickDisk()
{
    // For vfat, m_fuse was never started, so only the unmount runs; when construction failed
    // before mounting, m_mounted is false and nothing is unmounted.
    stopFuseServer(m_fuse, m_folder, m_mounted);
}

NetworkFolder::NetworkFolder(const QString &folder, const QString &mountPoint)
    : m_mountPoint(QFileInfo(mountPoint).absoluteFilePath())
{
    const QString sshfs = tool("sshfs");
    const QString server = QStringLiteral("/usr/lib/openssh/sftp-server");
    if (sshfs.isEmpty()) {
        m_why = QStringLiteral("sshfs is not installed (Debian package sshfs)");
        return;
    }
    if (!QFileInfo(server).isExecutable()) {
        m_why = QStringLiteral("%1 is not installed (Debian package openssh-sftp-server)").arg(server);
        return;
    }
    if (!QFileInfo(QStringLiteral("/dev/fuse")).exists()) {
        m_why = QStringLiteral("the machine has no /dev/fuse");
        return;
    }
    // sshfs runs its "ssh" with the host and the subsystem's name; this one runs the server itself.
    const QString command = m_work.filePath(QStringLiteral("sftp"));
    {
        QFile script(command);
        if (!script.open(QIODevice::WriteOnly)
            || script.write(QByteArrayLiteral("#!/bin/sh\nexec ") + QFile::encodeName(server) + '\n') < 0) {
            m_why = QStringLiteral("cannot write the server's command");
            return;
        }
    }
    // The script is readable, writable and executable by its owner only; it lives in m_work, which
    // keeps it for as long as the object lives.
    QFile::setPermissions(command, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!(m_why = ownMountNamespace()).isEmpty())
        return;
    // -f keeps sshfs in the foreground, so m_sshfs is the process whose state waitForMount watches
    // and whose end stopFuseServer awaits.
    startFuseServer(m_sshfs, sshfs,
        { QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("ssh_command=") + command,
            QStringLiteral("questo-computer:") + QFileInfo(folder).absoluteFilePath(), m_mountPoint });
    if (!m_sshfs.waitForStarted(10000)) {
        m_why = QStringLiteral("sshfs did not start");
        return;
    }
    m_mounted = waitForMount(m_mountPoint, FuseMagic, &m_sshfs);
    if (!m_mounted)
        m_why = QStringLiteral("the sshfs folder did not mount");
}

NetworkFolder::~NetworkFolder()
{
    stopFuseServer(m_sshfs, m_mountPoint, m_mounted);
}

BindMount::BindMount(const QString &folder, const QString &mountPoint)
    : m_mountPoint(QFileInfo(mountPoint).absoluteFilePath())
{
    if (!(m_why = ownMountNamespace()).isEmpty())
        return;
    if (::mount(QFile::encodeName(QFileInfo(folder).absoluteFilePath()).constData(),
            QFile::encodeName(m_mountPoint).constData(), nullptr, MS_BIND, nullptr)
        != 0) {
        m_why = lastError("mount --bind");
        return;
    }
    // A bind mount needs no server and is in place once mount returns, so there is no polling
    // before m_mounted is set.
    m_mounted = true;
}

BindMount::~BindMount()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
}

} // namespace zav::test
