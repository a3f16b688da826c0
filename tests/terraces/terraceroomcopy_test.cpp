// The copy of the listed units' rooms from the project into a terrace table.

#include "engine/archive.h"
#include "terraces/frm_copia_dati.h"
#include "terraces/terraceroomcopy.h"
#include "terracesfixture.h"

#include <QFile>
#include <QPushButton>

using zav::platform::Database;
using zav::platform::FormRegistry;
using zav::platform::ModalDriverScope;
using zav::platform::MsgIcon;
using zav::terraces::frm_copia_dati;
using zav::terraces::frm_terrazze;
using zav::terraces::TerraceRoomCopy;

namespace {

// Fixture for the copy tests: on top of the terrace fixture it adds a way to start the copy from
// the terrace form, and it keeps that form so a test can read the form's grids afterwards.
class TerraceRoomCopyTest : public zav::test::TerracesTest
{
protected:
    /** "Copia dati Condomini" of the terrace form, with the current table of this code, then "Copia". */
    void copyThroughTheForm(const QString &code, const QString &description)
    {
        // The form is kept in the member so that the caller can check, after the copy, what the
        // form's unit list shows.
        form = openForm();
        // The table must be current before the copy dialog opens, because the copy runs for the
        // form's current table code.
        form->selectTable(code, description);
        // The driver is installed before the button that opens the dialog is clicked, so the modal
        // dialog shown by that click reaches this callback, which presses its first button. The
        // scope removes the driver when this method returns.
        const ModalDriverScope driver([](QWidget *shown) {
            auto *dialog = qobject_cast<frm_copia_dati *>(shown);
            // ASSERT_NE inside a void lambda only returns from the lambda: the failure is still
            // recorded, and no button is clicked on the wrong widget.
            ASSERT_NE(dialog, nullptr);
            dialog->Command1[0]->click();
        });
        // The dialog this click shows is answered by the driver above.
        form->Command1[1]->click();
    }

    // Null until copyThroughTheForm opens the form.
    frm_terrazze *form = nullptr;
};

TEST_F(TerraceRoomCopyTest, EveryRoomFieldLandsInItsPlace)
{
    // One listed unit of T1 (owner Rossi, building 1, stair A, unit 5); the project room below
    // matches it on each of those.
    listed("Rossi", 1, "A", "2", 5, "T1", "Terrazzi");
    // Each field the project room can carry gets a distinct value, so a value landing in the wrong
    // column shows up. OPT_RISC and the radiator and window fields are given too, and none of
    // their values is among the 20 expected, so they are not carried over.
    projectRoom("Rossi", "1", "A", 5, "Terrazzo",
        { { "ESPRESSIONE", "3*4" }, { "MQ", "12" }, { "COEF1", "1,1" }, { "COEF2", "1,2" },
            { "COEF3", "1,3" }, { "COEF4", "1,4" }, { "COEF5", "1,5" }, { "COEF6", "1,6" },
            { "COEF7", "1,7" }, { "COEF8", "1,8" }, { "TOT_COEF", "9,9" }, { "H_PIANO", "" },
            { "TOT_VOL", "30,3" }, { "OPT_RISC", "S" }, { "ESPRES_RAD", "2*2" }, { "TOT_ESPRES_RAD", "4" },
            { "SUP_FINESTRA", "1*1" }, { "MQ_FINESTRA", "1" }, { "PIANO", "2" } });
    // run copies the listed units of table T1 and reports how many units and rooms it copied.
    const TerraceRoomCopy::Outcome outcome = TerraceRoomCopy::run(project, terraces, QStringLiteral("T1"));
    EXPECT_EQ(outcome.units, 1);
    EXPECT_EQ(outcome.rooms, 1);

    Database db = Database::open(terraces);
    const auto rs = db.table(QStringLiteral("SUP_COEFF_VOL"));
    ASSERT_EQ(rs.recordCount(), 1);
    // The expected row in stored column order: table code, owner, building and unit as integers
    // (though the project room was given the building as text), stair, description, then the
    // project's values as written, comma decimals included, the empty H_PIANO kept empty and PIANO
    // last.
    const QVariantList expected { "T1", "Rossi", qlonglong(1), "A", qlonglong(5), "Terrazzo", "3*4", "12",
        "1,1", "1,2", "1,3", "1,4", "1,5", "1,6", "1,7", "1,8", "9,9", "", "30,3", "2" };
    // ASSERT rather than EXPECT, so the loop below never reads a field the table lacks.
    ASSERT_EQ(rs.fieldCount(), 20);
    // Fields are compared by position, and on failure the field name is printed to show which
    // column went astray.
    for (int field = 0; field < 20; ++field)
        EXPECT_EQ(rs.value(0, field), expected.at(field)) << rs.fieldName(field).toStdString();
}

TEST_F(TerraceRoomCopyTest, RoomsAreFoundAsTheUnitsRoomsQueryFindsThem)
{
    // Owners, buildings and stairs as texts without regard to the case of A to Z; unit numbers as numbers.
    const QString amico = QStringLiteral("D'Amico \"Nino\"");
    listed(amico, 1, "A", "2", 5, "T1", "Terrazzi");
    // Listed as ROSSI, building 2, stair b, it still matches the project's Rossi, 2, B, since
    // owner and stair are compared without regard to case.
    listed("ROSSI", 2, "b", "1", 3, "T1", "Terrazzi");
    listed("Città", 1, "A", "1", 7, "T1", "Terrazzi");
    listed("Gone", 1, "A", "1", 9, "T1", "Terrazzi"); // since removed from the project
    // Listed only in T2, so a copy of T1 leaves Verdi's room behind.
    listed("Verdi", 1, "A", "1", 4, "T2", "Altri");
    projectRoom(amico, "1", "A", 5, "amico 1");
    projectRoom("Rossi", "2", "B", 3, "rossi 1");
    projectRoom(amico, "1", "A", 5, "amico 2");
    // Building 02 does not match listed building 2, because buildings are compared as texts, not
    // as numbers.
    projectRoom("rossi", "02", "B", 3, "building 02 is not 2");
    projectRoom("Rossi", "2", "B", 4, "other unit number");
    // Case folding covers only A to Z, so CITTÀ does not match Città; only the next room is copied
    // for that unit.
    projectRoom("CITTÀ", "1", "A", 7, "accents keep their case");
    projectRoom("Città", "1", "A", 7, "città 1");
    projectRoom("Verdi", "1", "A", 4, "listed in another table");

    TerraceRoomCopy::run(project, terraces, QStringLiteral("T1"));
    // The listed order, and within a unit the project's order.
    EXPECT_EQ(column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("DESCRIZ_VANO")),
        (QStringList { "amico 1", "amico 2", "rossi 1", "città 1" }));
    EXPECT_EQ(
        column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("CODICE")), QStringList(4, "T1"));

    // The same rooms as the per-unit query of the project's rooms finds for each listed unit.
    Database db = Database::open(project);
    // The copy must find the same rooms that roomsQuery finds for each listed unit, summed here
    // over the four units of T1, so the copy and that query are held to one matching rule.
    int expected = 0;
    for (const auto &[owner, building, stair, interno] : { std::tuple { amico, 1, "A", 5 },
             { "ROSSI", 2, "b", 3 }, { "Città", 1, "A", 7 }, { "Gone", 1, "A", 9 } })
        expected
            += db.select(zav::engine::archive::roomsQuery(owner, building, stair, interno)).recordCount();
    // Here 2 + 1 + 1 + 0 = 4, the four descriptions checked above.
    EXPECT_EQ(rows(terraces, QStringLiteral("SUP_COEFF_VOL")), expected);
}

TEST_F(TerraceRoomCopyTest, AUnitsRoomsKeepTheProjectsOrderHoweverTheirKeysAreStored)
{
    // The same unit, its building once stored as bytes and once as text: the rooms still come in the
    // order the project stores them.
    listed("Rossi", 1, "A", "2", 5, "T1", "Terrazzi");
    // Building 1 is stored as a byte array, not as text. These rows are interleaved with text
    // ones, so any grouping by how the key is stored would reorder the rooms.
    insert(project, QStringLiteral("ESPRESSIONI"),
        { { "NOME_CONDOMINO", "Rossi" }, { "PALAZ", QByteArray("1") }, { "SCALA", "A" }, { "INTERNO", 5 },
            { "DESCRIZIONE", "first" } });
    projectRoom("ROSSI", "1", "a", 5, "second");
    insert(project, QStringLiteral("ESPRESSIONI"),
        { { "NOME_CONDOMINO", "rossi" }, { "PALAZ", QByteArray("1") }, { "SCALA", "A" }, { "INTERNO", 5 },
            { "DESCRIZIONE", "third" } });
    projectRoom("Rossi", "1", "A", 5, "fourth");
    // All four rooms match unit Rossi 1 A 5: the owner and stair in any case, and the building
    // whether stored as bytes or as text.
    EXPECT_EQ(TerraceRoomCopy::run(project, terraces, QStringLiteral("T1")).rooms, 4);
    EXPECT_EQ(column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("DESCRIZ_VANO")),
        (QStringList { "first", "second", "third", "fourth" }));
}

// However many rooms are copied, on either side of the number the copy gathers at a time, each comes
// once, in the listed order, and within a unit in the project's order; rooms of a unit stored apart
// and rooms stored one after another are found alike.
TEST_F(TerraceRoomCopyTest, AnyNumberOfRoomsComesWholeAndInOrder)
{
    for (const int each : { 127, 128, 129, 300 }) {
        SCOPED_TRACE(testing::Message() << each << " rooms a unit");
        // TearDown then SetUp gives every round new archives, so rooms from an earlier round are
        // not counted again.
        TearDown();
        SetUp();
        // Verdi is listed first, so the copy gives all of Verdi's rooms before Rossi's, although
        // the project stores Rossi's first in each pair.
        listed("Verdi", 1, "A", "1", 2, "T1", "Terrazzi");
        listed("Rossi", 1, "A", "1", 1, "T1", "Terrazzi");
        QStringList verdi;
        QStringList rossi;
        {
            Database db = Database::open(project);
            // The rooms are inserted in one transaction, committed before the block ends, so the
            // copy opens a project that already holds them.
            auto transaction = db.transaction();
            // The two units' rooms alternate for the first half, then Rossi's come together, then Verdi's.
            const auto room = [&db](const char *owner, int interno, const QString &description) {
                db.insert(QStringLiteral("ESPRESSIONI"),
                    { { "NOME_CONDOMINO", owner }, { "PALAZ", "1" }, { "SCALA", "A" }, { "INTERNO", interno },
                        { "DESCRIZIONE", description } });
            };
            // Worked for 129: 64 alternating pairs (r0, v0 … r63, v63), then r64 to r128 together,
            // then v64 to v128, giving 129 rooms per unit and 258 in all.
            for (int i = 0; i < each / 2; ++i) {
                rossi << QStringLiteral("r%1").arg(i);
                room("Rossi", 1, rossi.last());
                verdi << QStringLiteral("v%1").arg(i);
                room("Verdi", 2, verdi.last());
            }
            for (int i = each / 2; i < each; ++i) {
                rossi << QStringLiteral("r%1").arg(i);
                room("Rossi", 1, rossi.last());
            }
            for (int i = each / 2; i < each; ++i) {
                verdi << QStringLiteral("v%1").arg(i);
                room("Verdi", 2, verdi.last());
            }
            transaction.commit();
        }
        // Each room appears exactly once, 2 × each in total, ordered as every Verdi room and then
        // every Rossi room, each in insertion order.
        EXPECT_EQ(TerraceRoomCopy::run(project, terraces, QStringLiteral("T1")).rooms, 2 * each);
        EXPECT_EQ(
            column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("DESCRIZ_VANO")), verdi + rossi);
    }
}

TEST_F(TerraceRoomCopyTest, CopyingAgainAppendsAgainAndEachTableGetsItsOwnCopy)
{
    listed("Rossi", 1, "A", "2", 5, "T1", "Terrazzi");
    listed("Rossi", 1, "A", "2", 5, "T2", "Altri");
    // Rossi is listed twice in T2, as well as once in T1.
    listed("Rossi", 1, "A", "2", 5, "T2", "Altri");
    projectRoom("Rossi", "1", "A", 5, "Terrazzo");
    projectRoom("Rossi", "1", "A", 5, "Balcone");
    // Two copies of T1: the second appends after the first instead of replacing it, so each room
    // appears twice.
    TerraceRoomCopy::run(project, terraces, QStringLiteral("T1"));
    TerraceRoomCopy::run(project, terraces, QStringLiteral("T1"));
    EXPECT_EQ(column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("DESCRIZ_VANO")),
        (QStringList { "Terrazzo", "Balcone", "Terrazzo", "Balcone" }));
    // A unit listed twice is copied twice.
    EXPECT_EQ(TerraceRoomCopy::run(project, terraces, QStringLiteral("T2")).rooms, 4);
    EXPECT_EQ(column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("CODICE")),
        (QStringList { "T1", "T1", "T1", "T1", "T2", "T2", "T2", "T2" }));
}

TEST_F(TerraceRoomCopyTest, CopiaSaysDoneEvenForAnEmptyListAndShowsTheTablesUnits)
{
    buildings(1, { 1 });
    listed("Rossi", 1, "A", "2", 5, "T1", "Terrazzi");
    listed("Verdi", 1, "A", "2", 6, "T2", "Altri");
    projectRoom("Rossi", "1", "A", 5, "Terrazzo");
    // T9 lists no unit, so no room is copied, yet the same done message is shown. T1 copies
    // Rossi's one room, and the form's unit list then shows Rossi.
    const struct
    {
        const char *code;
        int rooms;
        QStringList list;
    } cases[] = { { "T9", 0, {} }, { "T1", 1, { "Rossi" } } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Cleared for each case, so the single message checked belongs to this round.
        boxes.clear();
        copyThroughTheForm(QString::fromLatin1(c.code), QStringLiteral("Terrazzi"));
        // The row count is cumulative across cases, but the T9 case adds none, so T1's single room
        // is the only row.
        EXPECT_EQ(rows(terraces, QStringLiteral("SUP_COEFF_VOL")), c.rooms);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, QStringLiteral("Copia effettuata"));
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("!!! Copia Dati Condomini !!!"));
        EXPECT_EQ(boxes.shown().first().icon, MsgIcon::Information);
        // After the copy, Data5, the form's unit list, shows the units of the current table.
        EXPECT_EQ(column(*form->Data5, QStringLiteral("PROPRIETARIO")), c.list);
        // The dialog's deletion is deferred; sending the posted DeferredDelete events destroys it
        // now, so the registry check below sees it unloaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(FormRegistry::isLoaded(zav::terraces::RoomCopyFormName));
    }
}

TEST_F(TerraceRoomCopyTest, AFailedCopyAppendsNothingAndSaysSo)
{
    buildings(1, { 1 });
    listed("Rossi", 1, "A", "2", 5, "T1", "Terrazzi");
    // Guasto sits between two good rooms, so a copy that stopped at it would already have appended
    // Terrazzo.
    for (const char *room : { "Terrazzo", "Guasto", "Balcone" })
        projectRoom("Rossi", "1", "A", 5, QString::fromLatin1(room));
    // Each case spoils the archives in its own way. The cases run one after another on the same
    // archives, so the trigger from the first is still in place during the second.
    const struct
    {
        const char *name;
        std::function<void(const QString &project, const QString &terraces)> spoil;
    } cases[] = {
        { "a room that cannot be appended",
            [](const QString &, const QString &path) {
                // The trigger aborts only the insert of the Guasto room, which comes after
                // Terrazzo has been appended.
                Database db = Database::open(path);
                db.exec(QStringLiteral(
                    "CREATE TRIGGER guasto BEFORE INSERT ON SUP_COEFF_VOL "
                    "WHEN NEW.DESCRIZ_VANO = 'Guasto' BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
            } },
        { "a project archive that cannot be opened",
            [](const QString &path, const QString &) { QFile::remove(path); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // spoil receives the project and terrace paths; each case uses only one of them.
        c.spoil(project, terraces);
        copyThroughTheForm(QStringLiteral("T1"), QStringLiteral("Terrazzi"));
        // Zero rows, so nothing appended before the failure is kept, and the message is a critical
        // one instead of the done message.
        EXPECT_EQ(rows(terraces, QStringLiteral("SUP_COEFF_VOL")), 0);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_NE(boxes.shown().first().text, QStringLiteral("Copia effettuata"));
        EXPECT_TRUE(boxes.shown().first().text.startsWith(QStringLiteral("La copia non è stata fatta")));
        EXPECT_EQ(boxes.shown().first().icon, MsgIcon::Critical);
    }
}

} // namespace
