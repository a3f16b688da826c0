/*
 * Checks how CadLink drives a CAD automation object that CadAutomationRecorder records. The first
 * cadOn creates the object and makes four calls, the last handing over the text box's window
 * handle. Later cadOn calls only create and identify a fresh object, and cadOff releases it and
 * clears the global flag. windowStarted() picks between the full start and identification alone,
 * and it stays set even when creation fails.
 */
#include "engine/var_gbl.h"
#include "shell/commands/cadlink.h"
#include "support/cadautomationrecorder.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using zav::platform::CadAutomationRecorder;
using zav::shell::CadLink;
using Call = CadAutomationRecorder::Call;

namespace {

class CadLinkTest : public ::testing::Test
{
protected:
    // VAR_GBL is global, so without this reset oggetto_cad would carry over from an earlier test.
    void SetUp() override { zav::engine::VAR_GBL.reset(); }

    // The calls a first "on" makes on its object, in order.
    QList<Call> fullStart(int object) const
    {
        // Object numbers count successful creations from 1. The handle is the text box's winId
        // cast to qint32.
        return { { object, QStringLiteral("identificazione"), { CadLink::identificationCode } },
            { object, QStringLiteral("init_Cadform"), { true, 0 } }, { object, QStringLiteral("mostra"), {} },
            { object, QStringLiteral("SET_HANDLE"), { qint32(textBox.winId()) } } };
    }
    QList<Call> identifyOnly(int object) const
    {
        return { { object, QStringLiteral("identificazione"), { CadLink::identificationCode } } };
    }

    // Declared before the link so that the link's objects go first.
    CadAutomationRecorder cad;
    QLineEdit textBox;
    // The source is asked for the text box only when the handle is handed over; textBox is built
    // before the link.
    CadLink link { [this] { return &textBox; } };
};

} // namespace

TEST_F(CadLinkTest, FirstOnStartsTheWindowAndHandsItTheTextBox)
{
    link.cadOn();
    EXPECT_EQ(cad.creations(), QStringList { QStringLiteral("lumera.ComLumera") });
    EXPECT_EQ(cad.calls(), fullStart(1));
    EXPECT_TRUE(link.windowStarted());
    EXPECT_TRUE(zav::engine::VAR_GBL.oggetto_cad);
}

TEST_F(CadLinkTest, SecondOnMakesAndIdentifiesAFreshObjectOnly)
{
    link.cadOn();
    cad.clearCalls();
    link.cadOn();
    // The window still counts as started, so the new object, numbered 2, is only identified.
    EXPECT_EQ(cad.calls(), identifyOnly(2));
    EXPECT_EQ(cad.alive(), QList<int> { 2 }); // the first object was released
}

TEST_F(CadLinkTest, OffThenOnStartsTheWindowAgain)
{
    link.cadOn();
    link.cadOff();
    EXPECT_FALSE(link.windowStarted());
    EXPECT_TRUE(cad.alive().isEmpty());
    EXPECT_FALSE(zav::engine::VAR_GBL.oggetto_cad);

    cad.clearCalls();
    link.cadOn();
    // cadOff cleared windowStarted, so the full start runs again, on object 2 because the
    // recorder's numbering goes on.
    EXPECT_EQ(cad.calls(), fullStart(2));
}

TEST_F(CadLinkTest, OffWhenOffChangesNothing)
{
    link.cadOff();
    EXPECT_TRUE(cad.creations().isEmpty());
    EXPECT_TRUE(cad.calls().isEmpty());
    EXPECT_FALSE(link.windowStarted());
    EXPECT_FALSE(zav::engine::VAR_GBL.oggetto_cad);
}

TEST_F(CadLinkTest, CadProgramMissingSkipsEveryCallButTheFlagStaysOn)
{
    cad.setInstalled(false);
    link.cadOn();
    // The creation is attempted, fails and is counted, and no method call follows.
    EXPECT_EQ(cad.creations().size(), 1);
    EXPECT_TRUE(cad.calls().isEmpty());
    EXPECT_EQ(link.object(), nullptr);
    EXPECT_FALSE(zav::engine::VAR_GBL.oggetto_cad);
    EXPECT_TRUE(link.windowStarted());

    // Once the program is there, the next "on" only identifies: the window counts as started.
    cad.setInstalled(true);
    link.cadOn();
    // The failed creation took no number, so the first live object is 1.
    EXPECT_EQ(cad.calls(), identifyOnly(1));
}

TEST_F(CadLinkTest, FailedCreationKeepsTheObjectHeldBefore)
{
    link.cadOn();
    cad.setInstalled(false);
    cad.clearCalls();
    link.cadOn();
    EXPECT_EQ(cad.alive(), QList<int> { 1 });
    // The object already held is identified again in place of the one that could not be made.
    EXPECT_EQ(cad.calls(), identifyOnly(1));
}

TEST_F(CadLinkTest, FailingCallsAreSkippedAndTheRestGoOn)
{
    cad.failMethod(QStringLiteral("init_Cadform"));
    cad.failMethod(QStringLiteral("mostra"));
    link.cadOn();
    // Failing methods are still recorded, so the expected list shows that each later call was
    // still made.
    EXPECT_EQ(cad.calls(), fullStart(1)); // every call was still made, in order
}

TEST(CadLink, WithoutTheWorkspaceNoHandleIsHandedOver)
{
    CadAutomationRecorder cad;
    // A default-built source and one returning nullptr both mean no text box, so only SET_HANDLE
    // is left out.
    for (const CadLink::TextBoxSource &source :
        { CadLink::TextBoxSource(), CadLink::TextBoxSource([]() -> QWidget * { return nullptr; }) }) {
        cad.clearCalls();
        CadLink link(source);
        link.cadOn();
        QStringList methods;
        for (const Call &call : cad.calls())
            methods.append(call.method);
        EXPECT_EQ(methods,
            (QStringList { QStringLiteral("identificazione"), QStringLiteral("init_Cadform"),
                QStringLiteral("mostra") }));
        EXPECT_TRUE(link.windowStarted());
    }
}
