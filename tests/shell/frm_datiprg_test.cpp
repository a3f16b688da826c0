/*
 * Tests the project header form on a temporary open project: its tab order and access letters, the
 * header record that "Registra" (Command1_0) writes and "Modifica" (Command1_2) reopens for
 * editing, leaving through "Esci" (Command1_1) or the window frame, and Command2, which opens
 * "frm_comp_pal" through the form registry. The fixture writes and reads the ANA_CONDO table
 * directly through Database. The scripted dialogs record every message box the form shows, so a
 * test can check both their text and their count.
 */
#include "shell/forms/frm_datiprg.h"

#include "engine/var_gbl.h"
#include "platform/db.h"
#include "platform/ui/formregistry.h"
#include "support/child.h"
#include "support/keyboard.h"
#include "support/openproject.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zav::test {
namespace {

using engine::VAR_GBL;
using platform::Database;
using platform::FormRegistry;

class DatiPrgTest : public ::testing::Test
{
protected:
    // The CompPal test installs a factory whose lambda captures a local counter by reference;
    // clearing it here keeps later tests from reaching that dead reference.
    void TearDown() override { FormRegistry::setFactory(QStringLiteral("frm_comp_pal"), {}); }

    // With this header row already stored, a new form opens on an existing record: "Registra" is
    // off and "Modifica" is on.
    void storeHeader()
    {
        Database db = Database::open(project.path());
        db.insert(QStringLiteral("ANA_CONDO"),
            { { QStringLiteral("NOME"), QStringLiteral("Condominio Aurora") },
                { QStringLiteral("INDIRIZZO"), QStringLiteral("Via Roma 1") },
                { QStringLiteral("CITTA"), QStringLiteral("Forlì") },
                { QStringLiteral("PORTIERATO"), false } });
    }

    /** The header records as stored: name, address, town, porter's lodge. */
    QList<QStringList> stored()
    {
        Database db = Database::open(project.path());
        const platform::Recordset rs = db.table(QStringLiteral("ANA_CONDO"));
        // Every row is returned, not just the first, so a second insert shows up as an extra row
        // instead of going unnoticed.
        QList<QStringList> rows;
        for (int row = 0; row < rs.recordCount(); ++row) {
            QStringList values;
            for (const char *field : { "NOME", "INDIRIZZO", "CITTA" })
                values << rs.value(row, rs.fieldIndex(QString::fromLatin1(field))).toString();
            // The porter's-lodge flag is turned into the form's own "Sì"/"No" so a whole row can
            // be compared as strings.
            values << (rs.value(row, rs.fieldIndex(QStringLiteral("PORTIERATO"))).toBool() ? "Sì" : "No");
            rows << values;
        }
        return rows;
    }

    static QPushButton *button(QWidget &form, const char *name)
    {
        return child<QPushButton>(form, QString::fromLatin1(name));
    }
    static QLineEdit *text(QWidget &form, const char *name)
    {
        return child<QLineEdit>(form, QString::fromLatin1(name));
    }

    OpenProject project;
    platform::ScriptedDialogs boxes;
};

// Tab follows the reading order, the buttons from the left and "Esci" last; every field and button
// answers to a letter of its own.
TEST_F(DatiPrgTest, TabFollowsTheReadingOrderAndEveryControlHasItsLetter)
{
    storeHeader();
    shell::frm_datiprg form;
    form.show();
    // Disabled buttons are left out of the tab chain, so "Modifica" is clicked first to enable
    // every button before the walk.
    button(form, "Command1_2")->click(); // "Modifica": every button on
    const TabWalk walk = walkTabChain(&form);
    QStringList order;
    for (const QPointer<QWidget> &control : walk.reached)
        order << controlName(control);
    // Controls that come before Text1 in the chain are cut off; from Text1 on, the order must
    // match exactly.
    EXPECT_EQ(order.mid(order.indexOf(QStringLiteral("Text1"))),
        (QStringList {
            "Text1", "Text2", "Text3", "Check1", "Command1_0", "Command1_2", "Command2", "Command1_1" }));
    EXPECT_TRUE(tabReachesEveryControl(&form));
    EXPECT_TRUE(mnemonicsUnique(&form));
}

TEST_F(DatiPrgTest, ANewProjectStartsANewRecordThatRegistraCreates)
{
    shell::frm_datiprg form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Dati Progetto"));
    EXPECT_TRUE(button(form, "Command1_0")->isEnabled());
    EXPECT_FALSE(button(form, "Command1_2")->isEnabled());
    EXPECT_TRUE(text(form, "Text1")->text().isEmpty());

    text(form, "Text1")->setText(QStringLiteral("Condominio Aurora"));
    text(form, "Text2")->setText(QStringLiteral("Via Roma 1"));
    text(form, "Text3")->setText(QStringLiteral("Forlì"));
    child<QCheckBox>(form, QStringLiteral("Check1"))->setChecked(true);
    // On a project with no header, "Registra" inserts the record; after that the form switches to
    // the stored-record state checked below.
    button(form, "Command1_0")->click();

    EXPECT_EQ(stored(), (QList<QStringList> { { "Condominio Aurora", "Via Roma 1", "Forlì", "Sì" } }));
    EXPECT_FALSE(button(form, "Command1_0")->isEnabled());
    EXPECT_TRUE(button(form, "Command1_2")->isEnabled());
    EXPECT_EQ(text(form, "Text1")->text(), QStringLiteral("Condominio Aurora"));

    // "Modifica" then "Registra" writes the single record again, never a second one.
    button(form, "Command1_2")->click();
    EXPECT_TRUE(button(form, "Command1_0")->isEnabled());
    EXPECT_TRUE(button(form, "Command1_2")->isEnabled());
    text(form, "Text2")->setText(QStringLiteral("Via Emilia 7"));
    button(form, "Command1_0")->click();
    // A single row with the new address proves that the second "Registra" updated the record
    // instead of adding one.
    EXPECT_EQ(stored(), (QList<QStringList> { { "Condominio Aurora", "Via Emilia 7", "Forlì", "Sì" } }));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(DatiPrgTest, EsciDropsWhatWasTypedAndTheFrameStoresIt)
{
    storeHeader();
    {
        shell::frm_datiprg form;
        form.show();
        EXPECT_FALSE(button(form, "Command1_0")->isEnabled());
        EXPECT_TRUE(button(form, "Command1_2")->isEnabled());
        EXPECT_EQ(text(form, "Text3")->text(), QStringLiteral("Forlì"));
        text(form, "Text1")->setText(QStringLiteral("Altro nome"));
        // "Esci" throws away the typed name: the stored row keeps "Condominio Aurora" and its "No"
        // flag.
        button(form, "Command1_1")->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(stored(), (QList<QStringList> { { "Condominio Aurora", "Via Roma 1", "Forlì", "No" } }));
    }
    {
        // Leaving through the window's frame (or being closed by the program) stores it.
        shell::frm_datiprg form;
        form.show();
        text(form, "Text1")->setText(QStringLiteral("Altro nome"));
        child<QCheckBox>(form, QStringLiteral("Check1"))->setChecked(true);
        // Closing through the frame stores both the typed name and the checkbox, unlike "Esci"
        // above.
        form.close();
        EXPECT_EQ(stored(), (QList<QStringList> { { "Altro nome", "Via Roma 1", "Forlì", "Sì" } }));
    }
}

TEST_F(DatiPrgTest, EsciOnANewProjectCreatesNoRecord)
{
    shell::frm_datiprg form;
    form.show();
    text(form, "Text1")->setText(QStringLiteral("Condominio Aurora"));
    button(form, "Command1_1")->click();
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(DatiPrgTest, CompPalNeedsAStoredHeaderThenShowsTheBuildingsAndCloses)
{
    int buildingsShown = 0;
    // The factory counts how many times the buildings form is built; a bare QWidget stands in for
    // it.
    FormRegistry::setFactory(QStringLiteral("frm_comp_pal"), [&] {
        ++buildingsShown;
        return new QWidget;
    });
    // Closes each form passed to it, so showing the buildings form returns at once instead of
    // waiting on a window.
    platform::ModalDriverScope driver([](QWidget *form) { form->close(); });

    shell::frm_datiprg form;
    form.show();
    text(form, "Text1")->setText(QStringLiteral("Condominio Aurora"));
    // The name is typed but never registered, so no header exists yet and the button refuses with
    // a single information box.
    button(form, "Command2")->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Dati Progetto non inseriti. Impossibile continuare"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("!!! Zav - Informazioni - !!!"));
    EXPECT_EQ(boxes.shown().at(0).icon, platform::MsgIcon::Information);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(buildingsShown, 0);
    EXPECT_EQ(text(form, "Text1")->text(), QStringLiteral("Condominio Aurora"));

    // After "Registra" stores the header, Command2 builds the buildings form once and hides this
    // one, with no further box.
    button(form, "Command1_0")->click();
    button(form, "Command2")->click();
    EXPECT_EQ(buildingsShown, 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(boxes.shown().size(), 1);

    // Without a project the button refuses.
    VAR_GBL.progetto_corrente.reset();
    // The handler is called directly because the form is hidden; with no current project it
    // refuses before building anything, so the counter stays at 1.
    form.Command2_Click();
    EXPECT_EQ(boxes.messages().last(), QStringLiteral("Nessun progetto selezionato"));
    EXPECT_EQ(buildingsShown, 1);
}

} // namespace
} // namespace zav::test
