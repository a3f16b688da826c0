/*
 * Makes and recognises named pipes, sockets and character devices at a path, and keeps a test from
 * hanging on a named pipe. PipeWatch starts a thread that sleeps for the limit unless waited()
 * wakes it first. On timeout, the thread opens the pipe read-write, which releases any open
 * blocked on it, and waited() then reports that this happened.
 */
#include "support/nonplainfiles.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace zav::test {

namespace {

mode_t typeOf(SpecialFile kind)
{
    switch (kind) {
    case SpecialFile::Pipe:
        return S_IFIFO;
    case SpecialFile::Socket:
        return S_IFSOCK;
    case SpecialFile::Device:
        return S_IFCHR;
    }
    // Reached only for a value outside the enum; no file type is 0, so isSpecialFile then answers
    // false.
    return 0;
}

QString lastError(const char *step)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

const char *nameOf(SpecialFile kind)
{
    switch (kind) {
    case SpecialFile::Pipe:
        return "named pipe";
    case SpecialFile::Socket:
        return "socket";
    case SpecialFile::Device:
        return "device";
    }
    return "";
}

std::string caseNameOf(SpecialFile kind)
{
    switch (kind) {
    case SpecialFile::Pipe:
        return "NamedPipe";
    case SpecialFile::Socket:
        return "Socket";
    case SpecialFile::Device:
        return "Device";
    }
    return "Unknown";
}

bool makeSpecialFile(SpecialFile kind, const QString &path, QString &why)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case SpecialFile::Pipe:
        if (::mkfifo(name.constData(), 0644) == 0)
            return true;
        why = lastError("mkfifo");
        return false;
    case SpecialFile::Socket: {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // The path must leave room for the terminating zero that the zeroed address supplies;
        // Linux's sun_path holds 108 bytes, so the longest path accepted is 107 bytes.
        if (size_t(name.size()) >= sizeof address.sun_path) {
            why = QStringLiteral("the path is too long for a socket");
            return false;
        }
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The socket's file stays at the name once the socket is closed.
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        if (!bound)
            why = lastError("bind");
        if (fd >= 0)
            ::close(fd);
        return bound;
    }
    case SpecialFile::Device:
        // The null device's numbers: opening it neither waits nor does anything.
        if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            return true;
        why = lastError("mknod");
        return false;
    }
    return false;
}

bool isSpecialFile(SpecialFile kind, const QString &path)
{
    struct stat entry = {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0
        && (entry.st_mode & S_IFMT) == typeOf(kind);
}

PipeWatch::PipeWatch(const QString &pipe, std::chrono::milliseconds limit)
    : m_pipe(QFile::encodeName(pipe))
{
    // The thread uses the other members, so m_thread is declared last and starts only after they
    // are initialised.
    m_thread = std::thread([this, limit] {
        std::unique_lock lock(m_mutex);
        // wait_for returns true when waited() set m_done before the limit, and then the pipe is
        // never touched.
        if (m_ended.wait_for(lock, limit, [this] { return m_done; }))
            return;
        struct stat entry = {};
        // Anything but a FIFO at the path, including nothing at all, leaves the watch idle and
        // m_waited false.
        if (::lstat(m_pipe.constData(), &entry) != 0 || !S_ISFIFO(entry.st_mode))
            return;
        // A reader and a writer at once: an open of either end that waits has its other end now.
        m_waited = true;
        // On Linux, opening a FIFO with O_RDWR does not block; the descriptor stays open until
        // waited() closes it after the join.
        m_fd = ::open(m_pipe.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    });
}

PipeWatch::~PipeWatch()
{
    waited();
}

bool PipeWatch::waited()
{
    // A second call, or the destructor after an explicit waited(), finds the thread already joined
    // and only returns the recorded answer.
    if (m_thread.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_one();
        m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    return m_waited;
}

} // namespace zav::test
