#include "platform/programend.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

/**
 * The end of the program, reached by a test that did not install its own hook, fails that test and
 * ends nothing. Left to the program, it would leave the application's loops with no loop running
 * to take it: every later loop (a modal form, a message box, QTest's waits) would then return at
 * once, and the tests after it would fail for no fault of theirs.
 */
class UnexpectedProgramEnd : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        zav::platform::setEndProgramHook([] {
            ADD_FAILURE() << "The program was ended: a test that ends it installs an EndProgramHookScope";
        });
    }

    void OnTestEnd(const ::testing::TestInfo &) override { zav::platform::setEndProgramHook({}); }
};

} // namespace

// Every test program runs headless on the offscreen platform unless told otherwise, with one
// QApplication for all its tests.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedProgramEnd);
    return RUN_ALL_TESTS();
}
