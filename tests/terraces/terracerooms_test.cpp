// The terrace rooms: the computation of a room, "Calcola Totali", "Ricalcola Totali", Enter in the
// expression column and the key of a new room. Every expected value is worked out by hand.

#include "pickerdouble.h"
#include "platform/progress.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/keyboard.h"
#include "support/roomrefusals.h"
#include "tables/frm_tab_coeff.h"
#include "tables/tablecommands.h"
#include "terraces/terraceroom.h"
#include "terraces/terracetotals.h"
#include "terracesfixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using zav::engine::VAR_GBL;
using zav::platform::MsgIcon;
using zav::terraces::frm_terrazze;
using zav::terraces::ShownTerraceUnit;
using zav::terraces::TerraceRoom;
using zav::terraces::TerraceRoomValues;
namespace vb = zav::platform::vb;

namespace {

// A point-written number in the form of the separator in force.
QString local(const char *text)
{
    // Every point becomes the separator in force, so "2.001" under a comma gives "2,001"; a text
    // without a point comes back unchanged.
    return QString::fromLatin1(text).replace(u'.', vb::decimalSeparator());
}

/** The progress window's presence on screen, installed while it lives; every message shown meanwhile
 * notes whether it was drawn over the window. */
class ProgressOnScreen : public zav::platform::SilentProgress
{
public:
    // Registration with setProgress and the message hook both happen here, so the object must be
    // built before the action that opens the progress.
    explicit ProgressOnScreen(zav::platform::ScriptedDialogs &boxes)
    {
        zav::platform::setProgress(this);
        // The hook replaces any earlier onMessage of the dialogs double and keeps this pointer.
        boxes.onMessage = [this](const QString &message) {
            if (m_shown)
                drawnOver << message;
        };
    }
    // Removes the registration, so later code does not reach a destroyed object through it.
    ~ProgressOnScreen() override { zav::platform::setProgress(nullptr); }
    // Not copyable, because a copy would share the original's single registration and hook.
    ProgressOnScreen(const ProgressOnScreen &) = delete;
    ProgressOnScreen &operator=(const ProgressOnScreen &) = delete;

    void show() override { m_shown = true; }
    void close() override { m_shown = false; }

    // Messages shown while the window was on screen; empty when the window was always closed
    // first.
    QStringList drawnOver;

private:
    bool m_shown = false;
};

class TerraceRooms : public zav::test::TerracesTest
{
protected:
    void SetUp() override
    {
        TerracesTest::SetUp();
        // The global evaluator's operator and precedence tables are filled before each test,
        // because the room expressions are evaluated through VAR_GBL.
        VAR_GBL.init_operatori();
        VAR_GBL.init_precedenze();
    }

    /** A room of Rossi (building 1, stair A, unit 5) in table T1 with its expression, coefficients
     * (c1 and c2) and height. */
    void room(const char *description, const QVariant &expression, const QVariant &c1 = {},
        const QVariant &c2 = {}, const QVariant &height = {}, const QString &owner = QStringLiteral("Rossi"))
    {
        // Every room goes to table T1, building 1, stair A, unit 5, and only the owner varies. A
        // default QVariant stores null, so a value left out is an empty field; PIANO is never set
        // here.
        insert(terraces, QStringLiteral("SUP_COEFF_VOL"),
            { { "CODICE", "T1" }, { "NOME_CONDOMINO", owner }, { "PALAZ", 1 }, { "SCALA", "A" },
                { "INTERNO", 5 }, { "DESCRIZ_VANO", description }, { "ESPRESSIONE", expression },
                { "COEFF_PIANO", c1 }, { "COEFF_ORIENT", c2 }, { "H_PIANO", height } });
    }

    /** The form with table T1 current and Rossi's rooms shown. */
    frm_terrazze *showRossi()
    {
        frm_terrazze *form = openForm();
        form->selectTable(QStringLiteral("T1"), QStringLiteral("Terrazzi"));
        // The key is the table code, then owner, building, stair, PIANO "2" and unit; this PIANO
        // is what a new room takes from the header.
        form->showTerraceUnit(
            { QStringLiteral("T1"), { "Rossi", qlonglong(1), "A", "2", qlonglong(5) } }, true);
        return form;
    }

    // Takes MQ, SUP_CONVENZIONALE, H_PIANO and VOLUME at the given position of each column in the
    // order column returns it, so row 0 is the first stored room.
    static QStringList rowOf(const QString &path, int row)
    {
        QStringList values;
        for (const char *field : { "MQ", "SUP_CONVENZIONALE", "H_PIANO", "VOLUME" })
            values << column(path, QStringLiteral("SUP_COEFF_VOL"), QString::fromLatin1(field)).at(row);
        return values;
    }
};

TEST_F(TerraceRooms, ARoomIsComputedStepByStepFromTheValuesAsWritten)
{
    // Worked: 2/3 is 0.6666…, the surface rounds it to 0.667, the weighted surface starts from
    // that 0.667, and the volume is 0.667 × 3 = 2.001; starting from 0.6666… would have given 2.0
    // instead.
    const struct
    {
        const char *name;
        const char *expression;
        const char *c1; // point-written; "" is empty
        const char *c2;
        const char *height;
        TerraceRoom::Scope scope;
        QStringList expected; // MQ, SUP_CONVENZIONALE, H_PIANO, VOLUME, point-written
        const char *badField;
    } cases[] = {
        { "no coefficients: the surface again, up to four decimals", "12.5", "", "", "3",
            TerraceRoom::Scope::Whole, { "12.5", "12.5", "3", "37.5" }, "" },
        { "2/3: the weighted surface starts from the rounded surface", "2/3", "", "", "3",
            TerraceRoom::Scope::Whole, { "0.667", "0.667", "3", "2.001" }, "" },
        // 10 × 0.95 × 1.05 = 9.975; 9.975 × 2.7 = 26.9325, rounded 26.933.
        { "two coefficients", "10", "0.95", "1.05", "2.7", TerraceRoom::Scope::Whole,
            { "10.0", "9.975", "2.7", "26.933" }, "" },
        // 1.234 × 1.1 = 1.3574; × 2 = 2.7148, written 2.715.
        { "the volume from the four-decimal weighted surface", "1.234", "1.1", "", "2",
            TerraceRoom::Scope::Whole, { "1.234", "1.3574", "2", "2.715" }, "" },
        { "an empty height is 0", "4", "", "", "", TerraceRoom::Scope::Whole, { "4.0", "4.0", "0", "0.0" },
            "" },
        { "no value: the surface 0", "2*(3", "", "", "3", TerraceRoom::Scope::Whole,
            { "0", "0.0", "3", "0.0" }, "" },
        // Expressions write their decimals with the point: a comma is refused, with a message.
        { "a comma in the expression", "4,5*3", "", "", "1", TerraceRoom::Scope::Whole,
            { "0", "0.0", "1", "0.0" }, "" },
        { "division by zero: the surface 0", "1/0", "", "", "3", TerraceRoom::Scope::Whole,
            { "0", "0.0", "3", "0.0" }, "" },
        { "Enter: no value leaves the surface empty", "2*(3", "2", "", "3", TerraceRoom::Scope::Surface,
            { "", "old", "3", "old" }, "" },
        { "Enter: only the surface", "2*3", "2", "", "3", TerraceRoom::Scope::Surface,
            { "6.0", "old", "3", "old" }, "" },
        { "a coefficient that is not a number stops before the weighted surface", "10", "abc", "", "3",
            TerraceRoom::Scope::Whole, { "10.0", "old", "3", "old" }, "COEFF_PIANO" },
        { "a height that is not a number stops before the volume", "10", "", "", "abc",
            TerraceRoom::Scope::Whole, { "10.0", "10.0", "abc", "old" }, "H_PIANO" },
        // A height no terrace room has (below 0, beyond 100 m) stops there as well.
        { "a height below 0 stops before the volume", "10", "", "", "-1", TerraceRoom::Scope::Whole,
            { "10.0", "10.0", "-1", "old" }, "H_PIANO" },
        { "a height beyond 100 m stops before the volume", "10", "", "", "1e6", TerraceRoom::Scope::Whole,
            { "10.0", "10.0", "1e6", "old" }, "H_PIANO" },
        { "a height of 100 m is one", "10", "", "", "100", TerraceRoom::Scope::Whole,
            { "10.0", "10.0", "100", "1000.0" }, "" },
    };
    // Every case runs under both separators; the expected values are point-written and converted
    // by local, so one table checks both.
    for (const QChar separator : { u',', u'.' }) {
        const vb::DecimalSeparatorScope scope(separator);
        for (const auto &c : cases) {
            SCOPED_TRACE(
                testing::Message() << c.name << " under '" << QString(separator).toStdString() << "'");
            // An empty C string stands for a null field; anything else is a text in the separator
            // in force.
            const auto text = [](const char *value) {
                return QString::fromLatin1(value).isEmpty() ? QVariant() : QVariant(local(value));
            };
            // SUP_CONVENZIONALE and VOLUME start as "old", so the expected list shows which fields
            // compute overwrote and which it left alone.
            TerraceRoomValues room { { "ESPRESSIONE", QString::fromLatin1(c.expression) },
                { "COEFF_PIANO", text(c.c1) }, { "COEFF_ORIENT", text(c.c2) }, { "H_PIANO", text(c.height) },
                { "SUP_CONVENZIONALE", "old" }, { "VOLUME", "old" } };
            // compute rewrites the fields of room in place, and the outcome reports the field it
            // stopped at and whether the value was not finite.
            const TerraceRoom::Outcome outcome = TerraceRoom::compute(room, c.scope);
            QStringList expected;
            // "old" and "abc" are a marker and raw text, not numbers, so they pass through
            // unconverted.
            for (const QString &value : c.expected)
                expected << (value == QLatin1String("old") || value == QLatin1String("abc")
                        ? value
                        : local(value.toLatin1()));
            EXPECT_EQ((QStringList { room.value("MQ").toString(), room.value("SUP_CONVENZIONALE").toString(),
                          room.value("H_PIANO").toString(), room.value("VOLUME").toString() }),
                expected);
            EXPECT_EQ(outcome.badField, QString::fromLatin1(c.badField));
            // Only the division by zero is flagged non-finite; an expression that cannot be parsed
            // also gives 0, but without the flag.
            EXPECT_EQ(outcome.nonFinite, QByteArray(c.expression) == "1/0");
            // Only the comma case has its message checked, and that message must mention the
            // comma.
            if (QByteArray(c.expression) == "4,5*3") {
                ASSERT_FALSE(boxes.shown().isEmpty());
                EXPECT_TRUE(boxes.shown().last().text.contains(QStringLiteral("virgola")));
            }
        }
    }
}

TEST_F(TerraceRooms, CalcolaTotaliStoresTheRoomsAndSumsTheRoundedValues)
{
    buildings(1, { 1 });
    room("Terrazzo", "2/3", {}, {}, "3");
    room("Balcone", "10", "0,95", "1,05", {});
    room("Lastrico", "2*(3", {}, {}, "2"); // not an expression: the surface 0
    // Bianchi's room shares the table and the building, stair and unit, but has another owner, so
    // it is outside the unit shown and is left untouched.
    room("Altro", "100", {}, {}, "3", QStringLiteral("Bianchi"));
    room("Soglia", "1/0", {}, {}, "2"); // no value either, said once
    frm_terrazze *form = showRossi();
    boxes.clear();
    // Command1[3] runs Calcola Totali on the rooms of the unit shown.
    form->Command1[3]->click();

    // Balcone's empty height is written back as "0", so its volume is 0,0. The failed expressions
    // give a surface of 0 in MQ and 0,0 in the weighted surface and the volume.
    EXPECT_EQ(rowOf(terraces, 0), (QStringList { "0,667", "0,667", "3", "2,001" }));
    EXPECT_EQ(rowOf(terraces, 1), (QStringList { "10,0", "9,975", "0", "0,0" }));
    EXPECT_EQ(rowOf(terraces, 2), (QStringList { "0", "0,0", "2", "0,0" }));
    EXPECT_EQ(rowOf(terraces, 3), (QStringList { "", "", "3", "" })) << "another unit's room";
    EXPECT_EQ(rowOf(terraces, 4), (QStringList { "0", "0,0", "2", "0,0" }));
    // 0.667 + 10 + 0; 0.667 + 9.975 + 0; 2.001 + 0 + 0.
    EXPECT_EQ(form->Label14->text(), QStringLiteral("10,667"));
    EXPECT_EQ(form->Label16->text(), QStringLiteral("10,642"));
    EXPECT_EQ(form->Label18->text(), QStringLiteral("2,001"));
    EXPECT_TRUE(form->Data1->noCurrentRow()) << "left past the last room";
    // The evaluator's own message for the expression that is not one, then the division by zero.
    ASSERT_EQ(boxes.shown().size(), 2);
    // The second message is the division by zero; the first comes from the evaluator for 2*(3.
    EXPECT_EQ(boxes.shown().at(1).text, QStringLiteral("Divisione per zero."));
}

TEST_F(TerraceRooms, CalcolaTotaliOnAUnitWithoutRoomsShowsZeros)
{
    buildings(1, { 1 });
    frm_terrazze *form = showRossi();
    // A stale total is set first, so the zeros are shown to be written rather than left over.
    form->Label14->setText(QStringLiteral("5"));
    form->Command1[3]->click();
    for (QLabel *total : { form->Label14, form->Label16, form->Label18 })
        EXPECT_EQ(total->text(), QStringLiteral("0"));
    // A unit without rooms gives no message.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(TerraceRooms, CalcolaTotaliStopsAtARoomWhoseCoefficientIsNotANumberAndNamesIt)
{
    buildings(1, { 1 });
    room("Terrazzo", "2", {}, {}, "3");
    room("Balcone", "4", "abc", {}, "3");
    room("Lastrico", "5", {}, {}, "3");
    frm_terrazze *form = showRossi();
    boxes.clear();
    form->CALC_TOT_TER();
    // Terrazzo gets 2 × 3 = 6. Balcone gets its surface 4,0, then stops at the bad coefficient
    // with the weighted surface and volume left empty. Lastrico, after it, is never computed.
    EXPECT_EQ(rowOf(terraces, 0), (QStringList { "2,0", "2,0", "3", "6,0" }));
    EXPECT_EQ(rowOf(terraces, 1), (QStringList { "4,0", "", "3", "" }));
    EXPECT_EQ(rowOf(terraces, 2), (QStringList { "", "", "3", "" })) << "not reached";
    // The totals cover what was computed before the stop: surfaces 2 + 4 = 6, weighted surface
    // only 2, volume 6. Unlike the stored fields, the totals show no trailing ,0.
    EXPECT_EQ(form->Label14->text(), QStringLiteral("6"));
    EXPECT_EQ(form->Label16->text(), QStringLiteral("2"));
    EXPECT_EQ(form->Label18->text(), QStringLiteral("6"));
    ASSERT_EQ(boxes.shown().size(), 1);
    // The message names the room by its description in quotes.
    EXPECT_TRUE(boxes.shown().first().text.contains(QStringLiteral("\"Balcone\"")))
        << boxes.messages().join(u'|').toStdString();
}

TEST_F(TerraceRooms, RicalcolaTotaliComputesEveryRoomOfTheTableAndShowsTheUnitAgain)
{
    buildings(1, { 1 });
    room("Terrazzo", "2/3", {}, {}, {});
    room("Balcone", "10", "abc", {}, "3", QStringLiteral("Bianchi"));
    room("Lastrico", "4", {}, {}, "abc", QStringLiteral("Bianchi"));
    // A T2 room of the same unit, which Ricalcola on T1 must leave alone.
    insert(terraces, QStringLiteral("SUP_COEFF_VOL"),
        { { "CODICE", "T2" }, { "NOME_CONDOMINO", "Rossi" }, { "PALAZ", 1 }, { "SCALA", "A" },
            { "INTERNO", 5 }, { "ESPRESSIONE", "7" } });
    // Values from an earlier computation, which a room that cannot be computed must not keep.
    {
        zav::platform::Database db = zav::platform::Database::open(terraces);
        // Every room, the T2 one included, starts with 99 in both fields, so a room that cannot be
        // computed shows whether its old values were cleared.
        db.exec(QStringLiteral("UPDATE SUP_COEFF_VOL SET SUP_CONVENZIONALE = '99', VOLUME = '99'"));
    }
    frm_terrazze *form = showRossi();
    // Frame4 is hidden here so the test can see Ricalcola show it again.
    form->Frame4->hide();
    boxes.clear();
    // Built before the click, so the progress window the recompute opens is this object.
    const ProgressOnScreen progress(boxes);
    // Command1[11] runs Ricalcola Totali over every room of table T1, whatever its owner.
    form->Command1[11]->click();

    // Terrazzo's missing height becomes 0 and its volume 0,0. Balcone (bad coefficient) and
    // Lastrico (bad height) lose their 99s, both fields left empty, and they are the 2 counted in
    // the message.
    EXPECT_EQ(rowOf(terraces, 0), (QStringList { "0,667", "0,667", "0", "0,0" }));
    EXPECT_EQ(rowOf(terraces, 1), (QStringList { "10,0", "", "3", "" }));
    EXPECT_EQ(rowOf(terraces, 2), (QStringList { "4,0", "", "abc", "" }));
    EXPECT_EQ(rowOf(terraces, 3), (QStringList { "", "99", "", "99" })) << "another table";
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text,
        QStringLiteral(
            "Ricalcolo Terminato\nVani con coefficienti o altezza non numerici o non ammessi, lasciati senza "
            "superficie convenzionale e volume: 2"));
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("Ricalcolo Sup. Coeff. e Volumi Terrazze"));
    EXPECT_EQ(boxes.shown().first().icon, MsgIcon::Information);
    EXPECT_EQ(progress.drawnOver, QStringList()) << "the progress window is gone before the message";
    // The unit shown is bound again, and the header shows.
    EXPECT_EQ(column(*form->Data1, QStringLiteral("DESCRIZ_VANO")), QStringList { "Terrazzo" });
    EXPECT_FALSE(form->Frame4->isHidden());
}

// "Ricalcola Totali" writes every room's four fields as the room keeps them: a height given as a
// number is kept as the archive stored it, one that is no number stays the text it was, and the bar
// ends at the count of rooms, however many there are. Rooms that share an expression get its value,
// a neighbouring text its own, and an expression without a value is told about at each room.
TEST_F(TerraceRooms, RicalcolaTotaliKeepsEachHeightAsStoredAndCountsEveryRoom)
{
    // With the point as separator, the stored texts are point-written, so the row values below
    // read as written.
    const vb::DecimalSeparatorScope separator(u'.');
    // Heights are stored as a real, an integer and a text; the query below shows all three come
    // back as text.
    room("Decimale", "2", {}, {}, 2.5);
    room("Intero", "4", "1.5", {}, qlonglong(2));
    room("Testo", "3", {}, {}, QStringLiteral("2½"));
    // Two rooms share the comma expression: each gets its own message, and both are computed to 0
    // rather than counted as bad.
    room("Virgola", "4,5*3", {}, {}, "1");
    room("Sei", "2*3", {}, {}, "1");
    room("Virgola", "4,5*3", {}, {}, "1");
    room("Sette", "2*3.5", {}, {}, "1");
    // 130 more rooms bring the table to 137.
    for (int i = 0; i < 130; ++i)
        room("Altro", "1", {}, {}, "1");
    boxes.clear();
    // recomputeTable is called directly with a silent progress, whose value and maximum are read
    // afterwards.
    zav::platform::SilentProgress progress;
    const auto recount
        = zav::terraces::TerraceTotals::recomputeTable(terraces, QStringLiteral("T1"), progress);
    // 137 rooms, of which only Testo, whose height is not a number, is bad.
    EXPECT_EQ(recount.rooms, 137);
    EXPECT_EQ(recount.badRooms, 1);
    EXPECT_EQ(progress.value(), 137);
    EXPECT_EQ(progress.maximum(), 137);
    ASSERT_EQ(boxes.shown().size(), 2);
    for (const auto &shown : boxes.shown())
        EXPECT_TRUE(shown.text.contains(QStringLiteral("\"4,5*3\" contiene una virgola")))
            << shown.text.toStdString();

    // The first eight rooms in stored order, each with the storage type of its height.
    const zav::platform::Recordset rows = zav::platform::Database::open(terraces).query(
        QStringLiteral("SELECT MQ, SUP_CONVENZIONALE, typeof(H_PIANO), H_PIANO, VOLUME FROM SUP_COEFF_VOL "
                       "ORDER BY rowid LIMIT 8"));
    // Null is spelled out so that a null field and an empty text differ.
    const auto row = [&rows](int r) {
        QStringList values;
        for (int f = 0; f < rows.fieldCount(); ++f)
            values << (rows.value(r, f).isNull() ? QStringLiteral("Null") : rows.value(r, f).toString());
        return values;
    };
    // Decimale gives 2 × 2.5 = 5.0, and the real 2.5 is written back as the text 2.5.
    EXPECT_EQ(row(0), (QStringList { "2.0", "2.0", "text", "2.5", "5.0" }));
    // 4 × 1.5 = 6; × 2 = 12.
    EXPECT_EQ(row(1), (QStringList { "4.0", "6.0", "text", "2", "12.0" }));
    // Testo's surface 3.0 is computed, then the height 2½ is not a number, so the weighted surface
    // and volume stay null.
    EXPECT_EQ(row(2), (QStringList { "3.0", "Null", "text", "2½", "Null" }));
    // The comma expression has no value: surface 0, and 0.0 for the rest.
    EXPECT_EQ(row(3), (QStringList { "0", "0.0", "text", "1", "0.0" }));
    EXPECT_EQ(row(4), (QStringList { "6.0", "6.0", "text", "1", "6.0" }));
    EXPECT_EQ(row(5), row(3));
    // 2*3.5 gives 7 next to 2*3 giving 6, so neighbouring expressions are not confused.
    EXPECT_EQ(row(6), (QStringList { "7.0", "7.0", "text", "1", "7.0" }));
    EXPECT_EQ(row(7), (QStringList { "1.0", "1.0", "text", "1", "1.0" }));
}

// A room that cannot be written ends "Ricalcola Totali" with every room as it was, and the user is told.
TEST_F(TerraceRooms, RicalcolaTotaliThatCannotWriteARoomKeepsEveryRoomAndSaysSo)
{
    buildings(1, { 1 });
    room("Terrazzo", "2", {}, {}, "3");
    room("Guasto", "4", {}, {}, "3");
    room("Balcone", "6", {}, {}, "3");
    {
        zav::platform::Database db = zav::platform::Database::open(terraces);
        // The trigger aborts any update of the Guasto room, the second of three.
        db.exec(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON SUP_COEFF_VOL "
                               "WHEN OLD.DESCRIZ_VANO = 'Guasto' BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    }
    frm_terrazze *form = showRossi();
    boxes.clear();
    const ProgressOnScreen progress(boxes);
    form->Command1[11]->click();

    EXPECT_EQ(progress.drawnOver, QStringList()) << "the progress window is gone before the message";
    // All three rooms keep their empty fields, Terrazzo too, although it comes before Guasto; the
    // recompute writes either every room or none.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(rowOf(terraces, row), (QStringList { "", "", "3", "" })) << "room " << row;
    ASSERT_EQ(boxes.shown().size(), 1) << boxes.messages().join(u'|').toStdString();
    EXPECT_EQ(boxes.shown().first().icon, MsgIcon::Critical);
    EXPECT_TRUE(boxes.shown().first().text.startsWith(
        QStringLiteral("Ricalcolo non eseguito: nessun vano è stato cambiato.")))
        << boxes.shown().first().text.toStdString();
}

// A room added in the grid and "Ricalcola Totali": the three totals are the sums of the rooms shown.
TEST_F(TerraceRooms, RicalcolaTotaliShowsTheTotalsOfTheRoomsShown)
{
    buildings(1, { 1 });
    // 44.02 is an expression, so its point stays; the height is written in the separator in force.
    room("Terrazzo", "44.02", {}, {}, local("3"));
    frm_terrazze *form = showRossi();
    form->Command1[3]->click();
    const auto totals = [form] {
        return QStringList { form->Label14->text(), form->Label16->text(), form->Label18->text() };
    };
    // The volume is 44.02 × 3 = 132.06.
    ASSERT_EQ(totals(), (QStringList { local("44.02"), local("44.02"), local("132.06") }));

    auto *model = form->TDBGrid1->dataModel();
    // newRowLine gives the grid's line for a new room; columns 5 and 6 are its description and its
    // expression.
    const int line = model->newRowLine();
    ASSERT_GE(line, 0);
    ASSERT_TRUE(model->setData(model->index(line, 5), QStringLiteral("Balcone")));
    ASSERT_TRUE(model->setData(model->index(line, 6), QStringLiteral("24")));
    boxes.clear();
    form->Command1[11]->click();

    // 44.02 + 24 of surface and of weighted surface; the new room has no height, so no volume.
    EXPECT_EQ(totals(), (QStringList { local("68.02"), local("68.02"), local("132.06") }));
    // The new room's surface is stored as 24,0 next to the first room's 44,02.
    EXPECT_EQ(column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("MQ")),
        (QStringList { local("44.02"), local("24.0") }));
    // With no bad room, the message is only "Ricalcolo Terminato", without the count line.
    EXPECT_EQ(boxes.messages(), QStringList { QStringLiteral("Ricalcolo Terminato") });
}

TEST_F(TerraceRooms, RicalcolaTotaliWithoutATableChangesNothingAndSaysItHasEnded)
{
    buildings(1, { 1 });
    room("Terrazzo", "2", {}, {}, "3");
    frm_terrazze *form = openForm();
    // With no table selected, RICALC_TOT_TER writes no room but still reports that it has ended.
    form->RICALC_TOT_TER();
    EXPECT_EQ(rowOf(terraces, 0), (QStringList { "", "", "3", "" }));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("Ricalcolo Terminato"));
}

TEST_F(TerraceRooms, EnterEvaluatesTheExpressionOnlyInTheSurfacesViewsExpressionColumn)
{
    buildings(1, { 1 });
    // tab selects the room view, and row and column pick the cell Enter is pressed on; surfaces is
    // the MQ of both rooms afterwards.
    const struct
    {
        const char *name;
        int tab;
        int row;
        int column;
        QStringList surfaces;
    } cases[] = {
        { "surfaces view, expression", 0, 1, 6, { "", "7,0" } },
        { "surfaces view, no value", 0, 0, 6, { "", "" } },
        { "surfaces view, description", 0, 1, 5, { "", "" } },
        { "coefficients view", 1, 1, 6, { "", "" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh archives for each case, so no MQ from an earlier case carries over.
        TearDown();
        SetUp();
        buildings(1, { 1 });
        room("Terrazzo", "2*(3", {}, {}, "3"); // not an expression: the surface stays empty
        room("Balcone", "2*3.5", {}, {}, "3");
        frm_terrazze *form = showRossi();
        // The tab is set before MQ is cleared, because switching view computes the rooms.
        form->TabStrip1->setCurrentIndex(c.tab);
        // The view computed the rooms: start again from empty surfaces.
        {
            zav::platform::Database db = zav::platform::Database::open(terraces);
            db.exec(QStringLiteral("UPDATE SUP_COEFF_VOL SET MQ = NULL"));
        }
        // refresh reloads the rows so the grid holds the cleared MQ.
        form->Data1->refresh();
        form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(c.row, c.column));
        // Only the first case gives a surface: Balcone's 2*3.5 = 7 in the surfaces view's
        // expression column. Terrazzo's 2*(3 has no value, and neither the description column nor
        // the coefficients view evaluates anything.
        QTest::keyClick(form->TDBGrid1, Qt::Key_Return);
        EXPECT_EQ(column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("MQ")), c.surfaces);
    }
}

TEST_F(TerraceRooms, EnterAfterTypingAnExpressionStoresItAndEvaluatesIt)
{
    buildings(1, { 1 });
    room("Terrazzo", "1", {}, {}, "3");
    frm_terrazze *form = showRossi();
    form->show();
    const QModelIndex cell = form->TDBGrid1->model()->index(0, 6);
    // The editor is opened on the expression cell, and its text is replaced before Enter.
    form->TDBGrid1->setCurrentIndex(cell);
    form->TDBGrid1->edit(cell);
    auto *editor = form->TDBGrid1->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("2.5*4"));
    // Enter both commits the typed text and evaluates it: 2.5 × 4 = 10, stored as 10,0 because the
    // comma is the separator in force here.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("ESPRESSIONE")),
        QStringList { "2.5*4" });
    EXPECT_EQ(
        column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("MQ")), QStringList { "10,0" });
    // The total surface follows the room's new surface.
    EXPECT_EQ(form->Label14->text(), QStringLiteral("10"));
}

// A comma typed into an expression is its decimal point, as in the workspace's expressions, under
// either separator; pasted text is heard as typed. Other columns keep what was typed.
TEST_F(TerraceRooms, ACommaTypedIntoAnExpressionBecomesItsDecimalPoint)
{
    // typed goes into the cell; stored is the field afterwards, and surface is MQ afterwards,
    // written in the case's separator.
    const struct
    {
        const char *name;
        QChar separator;
        int column;
        bool paste;
        const char *typed;
        const char *stored;
        const char *surface; // MQ after Enter, under the separator
    } cases[] = {
        { "expression, comma system", u',', 6, false, "5*3,2", "5*3.2", "16,0" },
        { "expression, point system", u'.', 6, false, "5*3,2", "5*3.2", "16.0" },
        { "expression pasted", u',', 6, true, "2,5*4", "2.5*4", "10,0" },
        { "description keeps its comma", u',', 5, false, "Terrazzo, lato nord", "Terrazzo, lato nord", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The separator is set after SetUp, so each case runs under its own separator.
        const zav::platform::vb::DecimalSeparatorScope separator(c.separator);
        buildings(1, { 1 });
        // The room starts with no expression, so MQ stays empty until Enter evaluates one.
        room("Terrazzo", QVariant(), {}, {}, "3");
        frm_terrazze *form = showRossi();
        form->show();
        const QModelIndex cell = form->TDBGrid1->model()->index(0, c.column);
        form->TDBGrid1->setCurrentIndex(cell);
        form->TDBGrid1->edit(cell);
        auto *editor = form->TDBGrid1->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        // paste hands the text to the editor as a paste, so the comma rule is checked for pasted
        // text too.
        if (c.paste)
            form->TDBGrid1->paste(editor, QString::fromUtf8(c.typed));
        else
            QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        // 5*3.2 = 16 and 2.5*4 = 10: once the comma becomes a point the expression has a value,
        // whereas an expression stored with a comma is refused.
        QTest::keyClick(editor, Qt::Key_Return);
        const QString field = c.column == 6 ? QStringLiteral("ESPRESSIONE") : QStringLiteral("DESCRIZ_VANO");
        EXPECT_EQ(column(terraces, QStringLiteral("SUP_COEFF_VOL"), field), QStringList { c.stored });
        EXPECT_EQ(column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("MQ")),
            QStringList { QString::fromUtf8(c.surface) });
        // No message at all, because the comma is converted before evaluation rather than refused.
        EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'|').toStdString();
        // Closed before the next case tears the fixture down.
        form->close();
    }
}

TEST_F(TerraceRooms, ANewRoomTakesTheTableAndTheUnitFromTheHeaderInEveryRoomView)
{
    buildings(1, { 1 });
    room("Terrazzo", "2", {}, {}, "3");
    // The same check runs in each of the three room views.
    for (int tab : { 0, 1, 2 }) {
        SCOPED_TRACE(tab);
        frm_terrazze *form = showRossi();
        form->TabStrip1->setCurrentIndex(tab);
        ASSERT_TRUE(form->TDBGrid1->allowAddNew());
        auto *model = form->TDBGrid1->dataModel();
        const int line = model->newRowLine();
        ASSERT_GE(line, 0);
        // Only the description is typed; the stored row must still carry the table and the unit
        // key.
        ASSERT_TRUE(model->setData(model->index(line, 5), QStringLiteral("Nuovo %1").arg(tab)));
        zav::platform::Database db = zav::platform::Database::open(terraces);
        const zav::platform::Recordset rs
            = db.query(QStringLiteral("SELECT CODICE, NOME_CONDOMINO, PALAZ, SCALA, PIANO, INTERNO FROM "
                                      "SUP_COEFF_VOL WHERE DESCRIZ_VANO = ?"),
                { QStringLiteral("Nuovo %1").arg(tab) });
        ASSERT_EQ(rs.recordCount(), 1);
        // PIANO "2" comes from the unit shown, since room() never sets it.
        EXPECT_EQ(rs.row(0), (QVector<QVariant> { "T1", "Rossi", qlonglong(1), "A", "2", qlonglong(5) }));
        // Back to the surfaces view before the next round opens the form.
        form->TabStrip1->setCurrentIndex(0);
    }
}

// Through the form as the user works it: "Trova" on the unit list, a click on the new-row line, a
// description typed and Enter. The header keeps naming the unit and the room is stored under it.
TEST_F(TerraceRooms, ARoomTypedOnTheNewRowLineAfterTrovaBelongsToTheUnitShown)
{
    for (const bool withRooms : { true, false }) {
        SCOPED_TRACE(withRooms ? "a unit with a room" : "a unit without rooms");
        TearDown();
        SetUp();
        buildings(1, { 1 });
        // table and listed give T1 a listed unit for the unit list to show.
        table("T1", "Terrazzi");
        listed("Rossi", 1, "A", "2", 5, "T1", "Terrazzi");
        if (withRooms)
            room("Terrazzo", "2", {}, {}, "3");
        frm_terrazze *form = openForm();
        form->show();
        form->selectTable(QStringLiteral("T1"), QStringLiteral("Terrazzi"));
        form->Command1[2]->click();
        // The first unit of the list is selected before Command4 is clicked.
        form->Data5->setCurrentRow(0);
        form->Command4->click();

        auto *model = form->TDBGrid1->dataModel();
        const QModelIndex line = model->index(model->newRowLine(), 5);
        ASSERT_TRUE(line.isValid());
        // The new-row line is clicked with the mouse, as a user would, and must become the current
        // cell.
        QTest::mouseClick(
            form->TDBGrid1->viewport(), Qt::LeftButton, {}, form->TDBGrid1->visualRect(line).center());
        ASSERT_EQ(form->TDBGrid1->currentIndex(), line);
        const auto header = [form] {
            return QStringList { form->Label8->text(), form->Label9->text(), form->Label10->text(),
                form->Label11->text(), form->Label12->text() };
        };
        // The header labels hold owner, building, stair, PIANO and unit, and clicking the new-row
        // line must not clear them.
        EXPECT_EQ(header(), (QStringList { "Rossi", "1", "A", "2", "5" }));

        // Shift+B on the grid opens the editor with B already typed, and the rest follows:
        // Balcone.
        QTest::keyClick(form->TDBGrid1, Qt::Key_B, Qt::ShiftModifier);
        auto *editor = form->TDBGrid1->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("alcone"));
        QTest::keyClick(editor, Qt::Key_Return);

        zav::platform::Database db = zav::platform::Database::open(terraces);
        const zav::platform::Recordset rs
            = db.query(QStringLiteral("SELECT CODICE, NOME_CONDOMINO, PALAZ, SCALA, PIANO, INTERNO FROM "
                                      "SUP_COEFF_VOL WHERE DESCRIZ_VANO = 'Balcone'"));
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.row(0), (QVector<QVariant> { "T1", "Rossi", qlonglong(1), "A", "2", qlonglong(5) }));
        // The header still names Rossi after the room is stored.
        EXPECT_EQ(header(), (QStringList { "Rossi", "1", "A", "2", "5" }));
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.messages().join(u'|').toStdString();
    }
}

// With no unit shown a room would belong to nobody: the new-row line refuses it and says why.
TEST_F(TerraceRooms, NoRoomIsAddedWhileNoUnitIsShown)
{
    buildings(1, { 1 });
    frm_terrazze *form = openForm();
    form->selectTable(QStringLiteral("T1"), QStringLiteral("Terrazzi"));
    // Selecting only the table leaves no unit shown.
    ASSERT_FALSE(form->shownUnit().has_value());
    QList<std::pair<QString, QVariant>> values { { "DESCRIZ_VANO", "Balcone" } };
    // TDBGrid1_OnAddNew, the grid's hook for a new row, returns false, and nothing is stored.
    EXPECT_FALSE(form->TDBGrid1_OnAddNew(values));
    EXPECT_EQ(rows(terraces, QStringLiteral("SUP_COEFF_VOL")), 0);
}

TEST_F(TerraceRooms, ACoefficientButtonOpensThePickerOnItsColumnForThisGrid)
{
    buildings(1, { 1 });
    room("Terrazzo", "2", {}, {}, "3");
    frm_terrazze *form = showRossi();
    form->TabStrip1->setCurrentIndex(1);
    // Column 10, a coefficient in the coefficients view, carries a cell button.
    ASSERT_TRUE(form->TDBGrid1->column(10).button);

    const struct
    {
        const char *name;
        bool accept;
        bool shown;
    } cases[] = { { "prepared: shown modal", true, true }, { "refused: not shown", false, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<zav::test::PickerDouble> picker;
        // The factory hands out a test double in place of frm_tab_coeff; the QPointer turns null
        // once that double is deleted.
        zav::platform::FormRegistry::setFactory(QStringLiteral("frm_tab_coeff"), [&picker, &c] {
            picker = new zav::test::PickerDouble;
            // accept decides whether the double agrees to be shown once it has been prepared.
            picker->accept = c.accept;
            return picker.data();
        });
        bool shown = false;
        {
            // Any modal shown while the driver lives is noted and closed at once.
            const zav::platform::ModalDriverScope driver([&shown](QWidget *modal) {
                shown = true;
                modal->close();
            });
            form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(0, 10));
            // Emitting buttonClick stands in for a press of column 10's button.
            emit form->TDBGrid1->buttonClick(10);
        }
        ASSERT_FALSE(picker.isNull());
        // Whatever the answer, the picker was prepared for column 10, with the caption Trasf. and
        // the grid as the one it writes into.
        EXPECT_EQ(picker->preparedColumn, 10);
        EXPECT_EQ(picker->caption, QStringLiteral("Trasf."));
        EXPECT_EQ(picker->caller, form->TDBGrid1) << "the grid the transfer writes into";
        EXPECT_EQ(shown, c.shown);
        // The picker is unloaded and its deletion run, so the next case builds a new double.
        zav::platform::FormRegistry::unload(QStringLiteral("frm_tab_coeff"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // An empty factory, so later code does not get the double.
    zav::platform::FormRegistry::setFactory(QStringLiteral("frm_tab_coeff"), {});
}

// Alt+Down on a coefficient cell, as the keyboard gives it to the grid, opens the picker on that
// column for this grid; the button's tooltip names the key.
TEST_F(TerraceRooms, AltDownOnACoefficientCellOpensThePicker)
{
    buildings(1, { 1 });
    room("Terrazzo", "2", {}, {}, "3");
    frm_terrazze *form = showRossi();
    form->TabStrip1->setCurrentIndex(1);
    form->show();
    form->activateWindow();
    // Keys reach the focus widget only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QPointer<zav::test::PickerDouble> picker;
    zav::platform::FormRegistry::setFactory(QStringLiteral("frm_tab_coeff"), [&picker] {
        picker = new zav::test::PickerDouble;
        return picker.data();
    });
    bool shown = false;
    {
        const zav::platform::ModalDriverScope driver([&shown](QWidget *modal) {
            shown = true;
            modal->close();
        });
        form->TDBGrid1->setFocus();
        form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(0, 10));
        // The key goes to the widget that actually holds focus, as the keyboard would send it.
        ASSERT_EQ(QApplication::focusWidget(), form->TDBGrid1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    }
    ASSERT_FALSE(picker.isNull());
    EXPECT_EQ(picker->preparedColumn, 10);
    EXPECT_EQ(picker->caption, QStringLiteral("Trasf."));
    EXPECT_TRUE(shown);
    // The button's tooltip names the same key.
    EXPECT_EQ(form->TDBGrid1->buttonToolTip(),
        QStringLiteral("Sceglie il coefficiente nella sua tabella (Alt+Freccia giù)"));
    zav::platform::FormRegistry::unload(QStringLiteral("frm_tab_coeff"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    zav::platform::FormRegistry::setFactory(QStringLiteral("frm_tab_coeff"), {});
}

TEST_F(TerraceRooms, ThePickerWritesTheChosenCoefficientIntoOneRoomOrEveryRoom)
{
    buildings(1, { 1 });
    room("Terrazzo", "2", {}, {}, "3");
    room("Balcone", "4", {}, {}, "3");
    room("Altro", "5", {}, {}, "3", QStringLiteral("Bianchi"));
    {
        zav::platform::Database db = zav::platform::Database::open(project);
        const zav::platform::Recordset rs = db.table(QStringLiteral("TAB_COEF4"));
        // TAB_COEF4 needs at least two rows; the second gets TAB_B with spaces around 0,9, and
        // since the room ends up holding 0,9 the spaces are dropped.
        ASSERT_GE(rs.recordCount(), 2);
        db.update(QStringLiteral("TAB_COEF4"), rs.rowidAt(1),
            { { QStringLiteral("TAB_B"), QStringLiteral(" 0,9 ") } });
    }
    // The real table forms are registered, so the picker shown is frm_tab_coeff.
    zav::tables::registerForms();
    frm_terrazze *form = showRossi();
    form->TabStrip1->setCurrentIndex(1);

    // answer is the reply to the question of transferring to every room, and light is the
    // COEFF_LUMIN of the three rooms afterwards.
    const struct
    {
        const char *name;
        zav::platform::MsgResult answer;
        int row;
        QStringList light; // COEFF_LUMIN of the rooms, in stored order
    } cases[] = {
        { "No: the current room", zav::platform::MsgResult::No, 1, { "", "0,9", "" } },
        { "Yes: every room of the unit", zav::platform::MsgResult::Yes, 1, { "0,9", "0,9", "" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            zav::platform::Database db = zav::platform::Database::open(terraces);
            // COEFF_LUMIN starts null in each case, and the grid is reloaded.
            db.exec(QStringLiteral("UPDATE SUP_COEFF_VOL SET COEFF_LUMIN = NULL"));
        }
        form->Data1->refresh();
        boxes.clear();
        boxes.answer(c.answer);
        QString title;
        {
            // In the picker, shown modal, the second row of column 2 is chosen and the transfer
            // button pressed.
            const zav::platform::ModalDriverScope driver([&title](QWidget *shown) {
                auto *picker = qobject_cast<zav::tables::frm_tab_coeff *>(shown);
                ASSERT_NE(picker, nullptr);
                title = picker->Label1->text();
                EXPECT_EQ(zav::platform::plainCaption(picker->Command2->text()), QStringLiteral("Trasf."));
                picker->TDBGrid1->setCurrentIndex(picker->TDBGrid1->model()->index(1, 2));
                picker->Command2->click();
            });
            // Column 11 (COEFF_LUMIN) of Balcone's row; its picker is titled Tabella Luminosità.
            form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(c.row, 11));
            emit form->TDBGrid1->buttonClick(11);
        }
        EXPECT_EQ(title, QStringLiteral("Tabella Luminosità"));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(
            boxes.shown().first().text, QStringLiteral("Vuoi trasferire il coefficente su tutti i vani ?"));
        // No sets only Balcone, Yes sets both of Rossi's rooms, and Bianchi's room is never set,
        // being another unit.
        EXPECT_EQ(column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("COEFF_LUMIN")), c.light);
        // Nothing recomputed by the transfer.
        EXPECT_EQ(column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("SUP_CONVENZIONALE")),
            (QStringList { "2,0", "4,0", "" }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A coefficient being typed when its cell's button is pressed is stored first, so the picker's choice
// is the room's value and the text typed before it never comes back over it.
TEST_F(TerraceRooms, ThePickerOpensAfterTheCoefficientBeingTypedIsStored)
{
    buildings(1, { 1 });
    room("Terrazzo", "2", {}, {}, "3");
    room("Balcone", "4", {}, {}, "3");
    {
        zav::platform::Database db = zav::platform::Database::open(project);
        const zav::platform::Recordset rs = db.table(QStringLiteral("TAB_COEF4"));
        ASSERT_GE(rs.recordCount(), 2);
        db.update(QStringLiteral("TAB_COEF4"), rs.rowidAt(1),
            { { QStringLiteral("TAB_B"), QStringLiteral("0,9") } });
    }
    zav::tables::registerForms();
    frm_terrazze *form = showRossi();
    form->show();
    form->TabStrip1->setCurrentIndex(1);
    const QModelIndex cell = form->TDBGrid1->model()->index(0, 11);
    form->TDBGrid1->setCurrentIndex(cell);
    form->TDBGrid1->edit(cell);
    auto *editor = form->TDBGrid1->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // 0.8 is typed but not yet committed when the button is pressed.
    QTest::keyClicks(editor, local("0.8"));

    boxes.answer(zav::platform::MsgResult::No);
    QString storedWhenOpened;
    {
        const zav::platform::ModalDriverScope driver([&](QWidget *shown) {
            auto *picker = qobject_cast<zav::tables::frm_tab_coeff *>(shown);
            ASSERT_NE(picker, nullptr);
            storedWhenOpened
                = column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("COEFF_LUMIN")).at(0);
            picker->TDBGrid1->setCurrentIndex(picker->TDBGrid1->model()->index(1, 2));
            picker->Command2->click();
        });
        // Pressing the button must first store 0,8, as seen from inside the picker; the choice of
        // 0,9 then replaces it.
        emit form->TDBGrid1->buttonClick(11);
    }
    EXPECT_EQ(storedWhenOpened, local("0.8"));
    // Moving on stores nothing more: the chosen coefficient stays.
    form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(1, 11));
    // Events are processed so that any pending write caused by leaving the cell has taken place.
    QCoreApplication::processEvents();
    EXPECT_EQ(column(terraces, QStringLiteral("SUP_COEFF_VOL"), QStringLiteral("COEFF_LUMIN")),
        (QStringList { "0,9", "" }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Values typed into the number and expression cells of a terrace room, under both separators: what
// the archive holds after Enter, or the one message that refuses the value with the form expected,
// the cell keeping what it held. A coefficient goes from 0 to 100, a height from 0 to 100 m (0 and
// empty give no volume), a surface or weighted surface (typed, or given by an expression) from 0 to
// 100 000 m²; a blank is an empty cell.
TEST_F(TerraceRooms, TypedValuesAreOnesATerraceRoomCanHave)
{
    for (const QChar separator : { QChar(u','), QChar(u'.') }) {
        SCOPED_TRACE(separator.toLatin1());
        TearDown();
        SetUp();
        const vb::DecimalSeparatorScope scope(separator);
        // commaMark picks the expected message where the two separators differ.
        const bool commaMark = separator == u',';
        using namespace zav::test::refused;
        struct Case
        {
            int tab;
            int column;
            const char *field; ///< the field that shows what was stored
            QVariant before; ///< what it holds before
            QString typed;
            QVariant after; ///< what it holds after
            QString message; ///< the one message, or none
        };
        // A coefficient of 0.9 in the separator in force, the starting value for every coefficient
        // case.
        const QVariant coef = local("0.9");
        // Under a comma, 0.5 and -0.5 are not numbers; under a point, 0.5 is stored and -0.5 is
        // refused as a coefficient below 0. 3-5 = -2 and 1000*1000 = 1000000 fall outside 0 to 100
        // 000, so the expression is refused and MQ keeps 12.
        const Case cases[] = {
            // A coefficient (Orient., column 9): blank is empty; 0 and 100 are bounds.
            { 1, 9, "COEFF_ORIENT", coef, QStringLiteral(" "), QVariant(), {} },
            { 1, 9, "COEFF_ORIENT", coef, QStringLiteral("0"), QStringLiteral("0"), {} },
            { 1, 9, "COEFF_ORIENT", coef, QStringLiteral("100"), QStringLiteral("100"), {} },
            { 1, 9, "COEFF_ORIENT", coef, local("1.05"), local("1.05"), {} },
            { 1, 9, "COEFF_ORIENT", coef, QStringLiteral("0.5"),
                commaMark ? coef : QVariant(QStringLiteral("0.5")),
                commaMark ? notANumber(QStringLiteral("0.5")) : QString() },
            { 1, 9, "COEFF_ORIENT", coef, QStringLiteral("-1"), coef, coefficient(QStringLiteral("-1")) },
            { 1, 9, "COEFF_ORIENT", coef, local("100.5"), coef, coefficient(local("100.5")) },
            { 1, 9, "COEFF_ORIENT", coef, QStringLiteral("1e308"), coef,
                coefficient(QStringLiteral("1e308")) },
            { 1, 9, "COEFF_ORIENT", coef, QStringLiteral("abc"), coef, notANumber(QStringLiteral("abc")) },
            // The last coefficient (Libero, column 15).
            { 1, 15, "COEFF_LIB2", coef, QStringLiteral("-0.5"), coef,
                commaMark ? notANumber(QStringLiteral("-0.5")) : coefficient(QStringLiteral("-0.5")) },
            // The weighted surface (column 16).
            { 1, 16, "SUP_CONVENZIONALE", QStringLiteral("10"), local("8.5"), local("8.5"), {} },
            { 1, 16, "SUP_CONVENZIONALE", QStringLiteral("10"), QStringLiteral("-1"), QStringLiteral("10"),
                surface(QStringLiteral("-1")) },
            // The height (volumes view, column 17): 0 keeps its meaning, no volume.
            { 2, 17, "H_PIANO", QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("0"), {} },
            { 2, 17, "H_PIANO", QStringLiteral("3"), local("2.7"), local("2.7"), {} },
            { 2, 17, "H_PIANO", QStringLiteral("3"), QStringLiteral("   "), QVariant(), {} },
            { 2, 17, "H_PIANO", QStringLiteral("3"), local("-2.7"), QStringLiteral("3"),
                terraceHeight(local("-2.7")) },
            { 2, 17, "H_PIANO", QStringLiteral("3"), QStringLiteral("101"), QStringLiteral("3"),
                terraceHeight(QStringLiteral("101")) },
            { 2, 17, "H_PIANO", QStringLiteral("3"), QStringLiteral("tre"), QStringLiteral("3"),
                notANumber(QStringLiteral("tre")) },
            // The surface (surfaces view, column 7), typed.
            { 0, 7, "MQ", QStringLiteral("12"), local("12.5"), local("12.5"), {} },
            { 0, 7, "MQ", QStringLiteral("12"), QStringLiteral(" "), QVariant(), {} },
            { 0, 7, "MQ", QStringLiteral("12"), QStringLiteral("-3"), QStringLiteral("12"),
                surface(QStringLiteral("-3")) },
            { 0, 7, "MQ", QStringLiteral("12"), QStringLiteral("200000"), QStringLiteral("12"),
                surface(QStringLiteral("200000")) },
            // The expression (column 6), evaluated into the surface by Enter.
            { 0, 6, "MQ", QStringLiteral("12"), QStringLiteral("2*5"), local("10.0"), {} },
            { 0, 6, "MQ", QStringLiteral("12"), QStringLiteral("0"), local("0.0"), {} },
            { 0, 6, "MQ", QStringLiteral("12"), QStringLiteral("3-5"), QStringLiteral("12"),
                expression("3-5", "-2") },
            { 0, 6, "MQ", QStringLiteral("12"), QStringLiteral("1000*1000"), QStringLiteral("12"),
                expression("1000*1000", "1000000") },
        };

        buildings(1, { 1 });
        // A single room, so the UPDATE without WHERE below sets only that room.
        room("Terrazzo", "2*5", {}, {}, "3");
        frm_terrazze *form = showRossi();
        form->show();
        // The open editor is the visible line edit in the grid's viewport; none is visible once
        // editing has ended.
        const auto editor = [form]() -> QLineEdit * {
            for (QLineEdit *edit : form->TDBGrid1->viewport()->findChildren<QLineEdit *>()) {
                if (edit->isVisible())
                    return edit;
            }
            return nullptr;
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("column %1 typed \"%2\"").arg(c.column).arg(c.typed).toStdString());
            // Each case first switches to the view that shows its column.
            form->TabStrip1->setCurrentIndex(c.tab);
            // The field is reset to the case's starting value before each case, and then the grid
            // is reloaded.
            zav::platform::Database::open(terraces).exec(
                QStringLiteral("UPDATE SUP_COEFF_VOL SET %1 = ?").arg(QString::fromLatin1(c.field)),
                { c.before });
            form->Data1->refresh();
            boxes.clear();
            const QModelIndex cell = form->TDBGrid1->model()->index(0, c.column);
            form->TDBGrid1->setCurrentIndex(cell);
            form->TDBGrid1->edit(cell);
            ASSERT_NE(editor(), nullptr);
            // Everything is selected so that the typed text replaces the cell's value.
            editor()->selectAll();
            QTest::keyClicks(editor(), c.typed);
            QTest::keyClick(editor(), Qt::Key_Return);
            // Exactly the one expected message, or none at all.
            EXPECT_EQ(boxes.messages(), c.message.isEmpty() ? QStringList() : QStringList { c.message });
            const QVariant stored
                = zav::platform::Database::open(terraces)
                      .query(QStringLiteral("SELECT %1 FROM SUP_COEFF_VOL").arg(QString::fromLatin1(c.field)))
                      .value(0, 0);
            EXPECT_EQ(stored, c.after);
            // A refused text stays in its cell until the cell's own value is written back.
            if (QLineEdit *refused = editor()) {
                EXPECT_FALSE(c.message.isEmpty());
                refused->selectAll();
                QTest::keyClick(refused, Qt::Key_Backspace);
                QTest::keyClicks(refused, c.before.toString());
                QTest::keyClick(refused, Qt::Key_Return);
                ASSERT_EQ(editor(), nullptr);
            }
        }
        // Closed before the next separator's TearDown.
        form->close();
    }
}

} // namespace
