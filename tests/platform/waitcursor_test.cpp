// The hourglass held for a scope: set as the scope begins, given back as it ends, by a return or an
// exception, leaving the pointer as it was before.
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QCursor>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

using zav::platform::WaitCursor;

/** The pointer the program has set over every window: its shape, or none. */
std::optional<Qt::CursorShape> overridden()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}

TEST(WaitCursor, HoldsTheHourglassForItsScopeAndGivesThePointerBack)
{
    ASSERT_EQ(overridden(), std::nullopt);
    {
        const WaitCursor hourglass;
        EXPECT_EQ(overridden(), Qt::WaitCursor);
        {
            const WaitCursor inner;
            EXPECT_EQ(overridden(), Qt::WaitCursor);
        }
        EXPECT_EQ(overridden(), Qt::WaitCursor); // the outer scope still runs
    }
    EXPECT_EQ(overridden(), std::nullopt);

    // A failure that leaves the scope gives the pointer back too.
    EXPECT_THROW(
        {
            const WaitCursor hourglass;
            throw std::runtime_error("scrittura non riuscita");
        },
        std::runtime_error);
    EXPECT_EQ(overridden(), std::nullopt);

    // A pointer set before the scope is the one that comes back.
    QApplication::setOverrideCursor(Qt::PointingHandCursor);
    {
        const WaitCursor hourglass;
        EXPECT_EQ(overridden(), Qt::WaitCursor);
    }
    EXPECT_EQ(overridden(), Qt::PointingHandCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(overridden(), std::nullopt);
}

} // namespace
