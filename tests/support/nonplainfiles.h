#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zav::test {

/** @brief A file that is no file of its own, of the kinds that can stand at a name. */
enum class SpecialFile {
    Pipe, ///< a named pipe: an open of it waits for its other end
    Socket, ///< a socket: it cannot be opened
    Device, ///< a device, the kind of /dev/null
};

/** @brief The kind's name, for a test's trace. */
const char *nameOf(SpecialFile kind);

/** @brief The kind as the name of a test's case ("NamedPipe", "Socket", "Device"). */
std::string caseNameOf(SpecialFile kind);

/** @brief Makes a special file of this kind at the path; false, and why, when it cannot be made
 * here (a device needs the right to make one). */
bool makeSpecialFile(SpecialFile kind, const QString &path, QString &why);

/** @brief Whether the path names, without following a link, a special file of this kind. */
bool isSpecialFile(SpecialFile kind, const QString &path);

/**
 * @brief Watches over work that must not wait on the named pipe at a path. When the work has not
 * ended `limit` after the watch began, the pipe is opened at both of its ends, which lets any open
 * of it that waits go on, and stays so until the watch ends: the test then fails instead of
 * stalling the suite. Nothing for a path that is no named pipe.
 */
class PipeWatch
{
public:
    explicit PipeWatch(const QString &pipe, std::chrono::milliseconds limit = std::chrono::seconds(5));
    ~PipeWatch();
    PipeWatch(const PipeWatch &) = delete;
    PipeWatch &operator=(const PipeWatch &) = delete;

    /** @brief Ends the watch: whether the work had to be let go. */
    bool waited();

private:
    QByteArray m_pipe;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    bool m_waited = false;
    int m_fd = -1;
    std::thread m_thread;
};

} // namespace zav::test
