#include <QApplication>

#include <gtest/gtest.h>

// Every test program runs headless on the offscreen platform unless told otherwise, with one
// QApplication for all its tests.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
