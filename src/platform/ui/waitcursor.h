#pragma once

#include <QApplication>

namespace zav::platform {

/**
 * @brief The hourglass pointer for the lifetime of the scope: set when made, given back when the
 * scope ends, on a return or an exception alike.
 */
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace zav::platform
