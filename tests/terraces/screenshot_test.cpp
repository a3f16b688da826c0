// Renders the terrace form into the folder named by ZAV_SCREENSHOT_DIR, for the manual: a unit shown
// with the table's unit list, at the size the form opens at (docs/terraces-form.png), the coefficients view
// (docs/terraces-coefficients.png) and the thousandths view (docs/terraces-thousandths.png).

#include "support/screenshots.h"
#include "terraces/tab_terr.h"
#include "terracesfixture.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QTabBar>

namespace {

// Adds to the terraces fixture the data and form state shared by both pictures, and a helper that
// writes one picture.
class Screenshot : public zav::test::TerracesTest
{
protected:
    /** The table TER1 current, D'Amico shown and the unit list open. */
    zav::terraces::frm_terrazze *prepare();

    /** Saves the form's picture; at the size it opens at, or at a size that shows a view whole. */
    static void save(QWidget *form, const QString &folder, const char *name, bool openingSize = false)
    {
        // The opening-size picture keeps the form's own size; every other view is widened to
        // 1180x600 so that it shows whole.
        if (!openingSize)
            form->resize(1180, 600);
        form->show();
        // Lets the show and the layout take effect before the widget is grabbed.
        QCoreApplication::processEvents();
        const QImage picture = form->grab().toImage();
        // mkpath also creates any missing parent folders. ASSERT only ends this helper, so a
        // failed picture is still reported against the test.
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(zav::test::pictureWritten(picture, folder, QString::fromLatin1(name)));
    }
};

zav::terraces::frm_terrazze *Screenshot::prepare()
{
    buildings(2, { 1, 2 });
    table("TER1", "Lastrico solare scala A");
    const struct
    {
        const char *owner;
        int building;
        const char *stair;
        const char *floor;
        int interno;
    } units[] = {
        { "D'Amico Giovanni", 1, "A", "5", 9 },
        { "Rossi Mario", 1, "A", "1", 1 },
        { "Bianchi Anna", 1, "A", "2", 3 },
        { "Esposito Luca", 1, "A", "3", 5 },
        { "Ferrari Giulia", 1, "A", "4", 7 },
    };
    // Each unit is both created and listed under TER1, so the unit list holds all five.
    for (const auto &u : units) {
        unit(QString::fromUtf8(u.owner), u.building, QString::fromLatin1(u.stair),
            QString::fromLatin1(u.floor), u.interno);
        listed(QString::fromUtf8(u.owner), u.building, QString::fromLatin1(u.stair),
            QString::fromLatin1(u.floor), u.interno, QStringLiteral("TER1"),
            QStringLiteral("Lastrico solare scala A"));
    }
    const QString owner = QStringLiteral("D'Amico Giovanni");
    // Only interno 9, D'Amico, gets rooms. The columns are description, expression and
    // decimal-comma values; for example 4.6*4 gives 18,4 square metres.
    const char *rooms[][5] = {
        { "Terrazzo coperto", "4.6*4", "18,4", "16,56", "49,68" },
        { "Terrazzo scoperto", "6.55*5", "32,75", "8,1875", "0" },
        { "Lastrico", "3.5*3.6", "12,6", "3,15", "0" },
    };
    for (const auto &room : rooms)
        insert(terraces, QStringLiteral("SUP_COEFF_VOL"),
            { { "CODICE", "TER1" }, { "NOME_CONDOMINO", owner }, { "PALAZ", 1 }, { "SCALA", "A" },
                { "INTERNO", 9 }, { "DESCRIZ_VANO", QString::fromLatin1(room[0]) },
                { "ESPRESSIONE", QString::fromLatin1(room[1]) }, { "MQ", QString::fromLatin1(room[2]) },
                { "SUP_CONVENZIONALE", QString::fromLatin1(room[3]) },
                { "VOLUME", QString::fromLatin1(room[4]) }, { "PIANO", "5" } });

    zav::terraces::frm_terrazze *form = openForm();
    {
        // While `driver` lives, the dialog shown by Command1[0] is handed to this lambda. It picks
        // the first table, presses Seleziona (Command2) and then Command1.
        const zav::platform::ModalDriverScope driver([](QWidget *shown) {
            auto *dialog = qobject_cast<zav::terraces::TAB_TERR *>(shown);
            dialog->Data1->setCurrentRow(0);
            dialog->Command2->click();
            dialog->Command1->click();
        });
        form->Command1[0]->click();
    }
    // The same steps the dialog tests use to show a unit: row 0 of the unit list, then
    // Command4_Click, which loads that unit's rooms.
    form->Command1_Click(2);
    form->Data5->setCurrentRow(0);
    form->Command4_Click();
    return form;
}

TEST_F(Screenshot, TerraceFormWithItsUnitList)
{
    const QString pictures = qEnvironmentVariable("ZAV_SCREENSHOT_DIR");
    // Without the variable nothing is written, so ordinary runs leave no files.
    if (pictures.isEmpty())
        GTEST_SKIP() << "set ZAV_SCREENSHOT_DIR to write the picture";
    save(prepare(), pictures, "terraces-form.png", true);
}

TEST_F(Screenshot, CoefficientsAndThousandthsViews)
{
    const QString pictures = qEnvironmentVariable("ZAV_SCREENSHOT_DIR");
    if (pictures.isEmpty())
        GTEST_SKIP() << "set ZAV_SCREENSHOT_DIR to write the pictures";
    // Both init calls come before prepare(); only this test goes on to RICALC_TOT_TER.
    zav::engine::VAR_GBL.init_operatori();
    zav::engine::VAR_GBL.init_precedenze();
    zav::terraces::frm_terrazze *form = prepare();
    {
        // The connection lives in its own scope and closes before the form is shown. Every room
        // gets the same floor, exposure and height values, and only Lastrico gets a use
        // coefficient.
        zav::platform::Database db = zav::platform::Database::open(terraces);
        db.exec(QStringLiteral(
            "UPDATE SUP_COEFF_VOL SET COEFF_PIANO = '0,9', COEFF_ESPOS = '1,05', H_PIANO = '2,7'"));
        db.exec(
            QStringLiteral("UPDATE SUP_COEFF_VOL SET COEFF_UTILIZ = '0,25' WHERE DESCRIZ_VANO = 'Lastrico'"));
    }
    // Frame3 is hidden and the second tab is the coefficients view.
    form->Frame3->hide();
    form->TabStrip1->setCurrentIndex(1);
    save(form, pictures, "terraces-coefficients.png");

    // Every listed unit gets rooms of its own, then the table's thousandths.
    const QStringList owners { "Rossi Mario", "Bianchi Anna", "Esposito Luca", "Ferrari Giulia" };
    const int numbers[] = { 1, 3, 5, 7 };
    // The interno numbers match each owner's listing. Expressions run from 3*2.5 for Rossi to
    // 6*2.5 for Ferrari, so each unit has a different area.
    for (int i = 0; i < owners.size(); ++i)
        insert(terraces, QStringLiteral("SUP_COEFF_VOL"),
            { { "CODICE", "TER1" }, { "NOME_CONDOMINO", owners.at(i) }, { "PALAZ", 1 }, { "SCALA", "A" },
                { "INTERNO", numbers[i] }, { "DESCRIZ_VANO", "Balcone" },
                { "ESPRESSIONE", QStringLiteral("%1*2.5").arg(i + 3) }, { "H_PIANO", "2,7" } });
    // Recalculates after the new rooms are in, so that the thousandths view opened by Command1[4]
    // counts them.
    form->RICALC_TOT_TER();
    form->Command1[4]->click();
    save(form, pictures, "terraces-thousandths.png");
}

} // namespace
