// Files and folders written to the disk before the program goes on from them.
#pragma once

#include <QString>

namespace zav::shell {

/**
 * @brief Syncs a file, or a folder so that the names made in it last: 0, or the system's error
 * (the file cannot be opened, the disk failed).
 */
int syncToDisk(const QString &path, bool folder = false);

} // namespace zav::shell
