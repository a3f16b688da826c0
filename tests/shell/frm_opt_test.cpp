/*
 * Tests the options form against the first ANA_CONDO row of a fresh project. The form ticks its
 * four boxes from that row when shown. Clicking one box of a pair clears the other. "Registra"
 * (Command1) writes the boxes back and hides the form, and closing through the frame stores them
 * too. Every test checks the result by reading the row back, and some also check that no message
 * box appeared.
 */
#include "shell/forms/frm_opt.h"

#include "platform/db.h"
#include "support/child.h"
#include "support/keyboard.h"
#include "support/openproject.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zav::test {
namespace {

using platform::Database;

// Each test gets its own project and a ScriptedDialogs, which records every message box so a test
// can assert that none was shown.
class OptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Database db = Database::open(project.path());
        // The seeded row has the surface and express flags ticked and the other two clear, so a
        // new form starts with Check1 and Check4 ticked.
        db.insert(QStringLiteral("ANA_CONDO"),
            { { QStringLiteral("NOME"), QStringLiteral("Condominio Aurora") },
                { QStringLiteral("CHECK_SUP"), true }, { QStringLiteral("CHECK_VOL"), false },
                { QStringLiteral("CHK_TOTMQ"), false }, { QStringLiteral("CHK_EXPRESS"), true } });
    }

    /** CHECK_SUP, CHECK_VOL, CHK_TOTMQ, CHK_EXPRESS as stored. */
    QList<bool> stored()
    {
        // Reopens the project so it reads what the form committed. Only row 0 is read, and fields
        // are found by name, so column order does not matter.
        Database db = Database::open(project.path());
        const platform::Recordset rs = db.table(QStringLiteral("ANA_CONDO"));
        QList<bool> values;
        for (const char *field : { "CHECK_SUP", "CHECK_VOL", "CHK_TOTMQ", "CHK_EXPRESS" })
            values << rs.value(0, rs.fieldIndex(QString::fromLatin1(field))).toBool();
        return values;
    }

    static QCheckBox *box(QWidget &form, const char *name)
    {
        return child<QCheckBox>(form, QString::fromLatin1(name));
    }

    OpenProject project;
    platform::ScriptedDialogs boxes;
};

TEST_F(OptTest, TheBoxesOfAPairExcludeEachOtherAndRegistraStoresThem)
{
    shell::frm_opt form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Opzioni"));
    EXPECT_TRUE(box(form, "Check1")->isChecked());
    EXPECT_FALSE(box(form, "Check2")->isChecked());
    EXPECT_TRUE(box(form, "Check4")->isChecked());

    // Check1 and Check2 form one pair (surface and volume), so ticking Check2 clears Check1.
    box(form, "Check2")->click(); // "Volume"
    EXPECT_FALSE(box(form, "Check1")->isChecked());
    EXPECT_TRUE(box(form, "Check2")->isChecked());
    // Check3 and Check4 are the second pair; ticking Check3 clears Check4.
    box(form, "Check3")->click(); // "Mq."
    EXPECT_FALSE(box(form, "Check4")->isChecked());
    // Clearing a box leaves its partner clear too.
    box(form, "Check3")->click();
    EXPECT_FALSE(box(form, "Check3")->isChecked());
    EXPECT_FALSE(box(form, "Check4")->isChecked());

    auto *registra = child<QPushButton>(form, QStringLiteral("Command1"));
    EXPECT_EQ(registra->toolTip(), QStringLiteral("Registra ed esce"));
    registra->click();
    // Traced: Check1 was cleared by Check2. Check3 was clicked twice and ends clear. Check4 was
    // cleared by the first Check3 click and stays clear.
    EXPECT_EQ(stored(), (QList<bool> { false, true, false, false }));
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(OptTest, TabReachesEveryBoxAndEachHasItsLetter)
{
    shell::frm_opt form;
    form.show();
    EXPECT_TRUE(tabReachesEveryControl(&form));
    EXPECT_TRUE(mnemonicsUnique(&form));
}

TEST_F(OptTest, ClosingThroughTheFrameStoresWhatWasTicked)
{
    shell::frm_opt form;
    form.show();
    box(form, "Check3")->click();
    form.close();
    // Traced from the seed: Check1 stays ticked, Check2 stays clear, Check3 is now ticked, and
    // Check4 was cleared by Check3.
    EXPECT_EQ(stored(), (QList<bool> { true, false, true, false }));
}

// The calculation takes the weighted surface only when CHECK_SUP is stored true, the volume
// otherwise: the base pair shows that base, a new project's empty fields included.
TEST_F(OptTest, TheBaseInForceIsTicked)
{
    // sup and vol are QVariant so a case can store a null field, as a new project has, as well as
    // true or false.
    const struct
    {
        const char *name;
        QVariant sup;
        QVariant vol;
        bool surfaceTicked;
    } cases[] = {
        { "a new project: both empty", QVariant(), QVariant(), false },
        { "both stored clear", false, false, false },
        { "volume", false, true, false },
        { "surface", true, false, true },
        { "both stored ticked: the surface counts", true, true, true },
        { "volume ticked, surface empty", QVariant(), true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            Database db = Database::open(project.path());
            const platform::Recordset rs = db.table(QStringLiteral("ANA_CONDO"));
            db.update(QStringLiteral("ANA_CONDO"), rs.rowidAt(0),
                { { QStringLiteral("CHECK_SUP"), c.sup }, { QStringLiteral("CHECK_VOL"), c.vol } });
        }
        shell::frm_opt form;
        form.show();
        EXPECT_EQ(box(form, "Check1")->isChecked(), c.surfaceTicked);
        EXPECT_EQ(box(form, "Check2")->isChecked(), !c.surfaceTicked);
        // "Registra" stores the base shown.
        child<QPushButton>(form, QStringLiteral("Command1"))->click();
        // Only the base pair is compared; the other two flags are whatever the seed left.
        EXPECT_EQ(stored().mid(0, 2), (QList<bool> { c.surfaceTicked, !c.surfaceTicked }));
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
} // namespace zav::test
