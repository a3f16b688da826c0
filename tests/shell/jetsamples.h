// The Windows version's archives kept with the tests, and what the tests read back of files.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace zav::test {

/** @brief A sample of tests/shell/data/jet: a Jet file as the Windows version wrote it, or
 * "NAME.sqlite", the archive of this program it must give back. */
inline QString jetSample(const QString &name)
{
    return QStringLiteral(ZAV_TEST_SOURCE_DIR "/shell/data/jet/") + name;
}

/** @brief A file's bytes; none when it cannot be read. */
inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace zav::test
