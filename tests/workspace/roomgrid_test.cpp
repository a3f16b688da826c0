// The room grid of the workspace driven by key events on the offscreen platform: the separators
// typed per column and view, Enter's evaluation and the window bands. Expected values are worked by
// hand; the light coefficients are those of the shipped window table (bands 1 to 8: 1,00 0,96 0,92
// 0,88 0,84 0,80 0,70 0,60).

#include "platform/ui/datagrid.h"
#include "roomgridfixture.h"
#include "workspace/unitviews.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using zav::engine::VAR_GBL;
using zav::platform::Database;
using zav::platform::MsgIcon;
using zav::test::num;
namespace vb = zav::platform::vb;
using zav::test::RoomGridSeparatorTest;
using zav::test::RoomGridTest;

namespace {

// --- Separators -----------------------------------------------------------------------------------

// "1.5", "1,5" and "1.000" typed into a column of a view, under both separators: what reaches the
// cell. A coefficient takes either separator as the system's, so there "1.000" is 1 under the comma
// too, not the thousand the grouping rule would read elsewhere.
TEST_P(RoomGridSeparatorTest, TypedSeparatorsFollowTheColumnAndTheView)
{
    const QString sys = QString(vb::decimalSeparator());
    const struct
    {
        const char *typed;
        const char *expression;
        const char *coefficient; ///< '#' standing for the system's separator
        const char *surfaceUnderComma;
        double coefficientValue;
    } typings[] = {
        { "1.5", "1.5", "1#5", "1,5", 1.5 },
        { "1,5", "1.5", "1#5", "1,5", 1.5 },
        { "1.000", "1.000", "1#000", "1,000", 1.0 },
    };
    struct Case
    {
        int tab;
        int column;
        const char *rule; ///< "expression", "area", "coefficient" or "typed"
    };
    const Case cases[] = {
        { 1, 1, "typed" }, // description
        { 1, 2, "expression" },
        { 1, 20, "expression" },
        { 1, 21, "area" },
        { 2, 6, "coefficient" },
        { 2, 9, "coefficient" },
        { 2, 13, "coefficient" },
        { 2, 14, "coefficient" },
        { 3, 14, "typed" }, // a coefficient-view column on another view
        { 3, 16, "typed" },
        { 10, 6, "typed" }, // the user table's weights
        { 10, 7, "typed" },
    };
    Database::open(project.path())
        .exec(QStringLiteral("CREATE TABLE TAB_PROVA (CONDOMINO TEXT, PALAZ TEXT, SCALA TEXT, PIANO TEXT, "
                             "INTERNO INTEGER, MQ TEXT, INPUT TEXT, MILLESIMI TEXT)"));
    Database::open(project.path())
        .insert(QStringLiteral("TAB_PROVA"), { { QStringLiteral("CONDOMINO"), kOwner } });
    VAR_GBL.tabella_selezionata = QStringLiteral("TAB_PROVA");
    for (const Case &c : cases) {
        for (const auto &typing : typings) {
            SCOPED_TRACE(QStringLiteral("tab %1 column %2 typed %3")
                             .arg(c.tab)
                             .arg(c.column)
                             .arg(typing.typed)
                             .toStdString());
            select(c.tab);
            ASSERT_TRUE(type(0, c.column, QString::fromLatin1(typing.typed)));
            const QString rule = QString::fromLatin1(c.rule);
            QString expected = QString::fromLatin1(typing.typed);
            if (rule == u"expression")
                expected = QString::fromLatin1(typing.expression);
            else if (rule == u"coefficient")
                expected = QString::fromLatin1(typing.coefficient).replace(u'#', sys);
            else if (rule == u"area" && comma())
                expected = QString::fromLatin1(typing.surfaceUnderComma);
            EXPECT_EQ(editor()->text(), expected);
            // Esc would close the workspace: the edit ends with Enter.
            QTest::keyClick(editor(), Qt::Key_Return);
            if (rule == u"area" && !comma() && expected.contains(u',')) {
                // Under the point a comma makes no number of the window's area: the cell refuses it
                // and stays in edit, until a number is typed.
                ASSERT_NE(editor(), nullptr);
                EXPECT_TRUE(editor()->isVisible());
                editor()->clear();
                QTest::keyClicks(editor(), QStringLiteral("1.5"));
                QTest::keyClick(editor(), Qt::Key_Return);
            }
            if (c.column == 16 && editor()) {
                // A height is a number of metres up to 100: "1.5" under the comma, "1,5" under the
                // point and "1.000" (a thousand) under the comma are refused, and the cell stays in
                // edit until a height is typed.
                EXPECT_FALSE(boxes.shown().isEmpty());
                editor()->clear();
                QTest::keyClicks(editor(), QStringLiteral("2"));
                QTest::keyClick(editor(), Qt::Key_Return);
                EXPECT_EQ(editor(), nullptr);
                boxes.clear();
            }
            if (rule == u"coefficient") {
                const QByteArray field = zav::workspace::UnitViews::fields().at(c.column).toLatin1();
                EXPECT_EQ(vb::CDbl(stored(first, field.constData()).toString()),
                    std::optional<double>(typing.coefficientValue));
            }
        }
    }
}

// Pasted text goes through the conversion that typed text goes through: the expressions take a
// pasted comma as a point, the coefficients of their view the system's separator.
TEST_P(RoomGridSeparatorTest, PastedTextIsConvertedAsTypedText)
{
    const QString sys = QString(vb::decimalSeparator());
    const auto paste = [this](int row, int column, const QString &text) {
        QGuiApplication::clipboard()->setText(text);
        form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(row, column));
        QTest::keySequence(form->TDBGrid1, QKeySequence::Paste);
    };
    paste(0, 2, QStringLiteral("3,5*2"));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("3.5*2"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(stored(first, "ESPRESSIONE"), QVariant(QStringLiteral("3.5*2")));
    EXPECT_EQ(stored(first, "MQ"), QVariant(num("7.0")));
    EXPECT_TRUE(boxes.shown().isEmpty());

    select(2);
    for (const char *pasted : { "0.5", "0,5" }) {
        paste(0, 6, QString::fromLatin1(pasted));
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->text(), QStringLiteral("0") + sys + QStringLiteral("5")) << pasted;
        QTest::keyClick(editor(), Qt::Key_Return);
        EXPECT_EQ(stored(first, "COEF1"), QVariant(QStringLiteral("0") + sys + QStringLiteral("5")))
            << pasted;
    }
}

// Numbers of an expression are read whole or refused, typed or pasted: the evaluator's one message,
// and the room keeps its surface. A sum beyond the doubles is an overflow, not a division by zero;
// empty parentheses are a syntax error; an expression of one character that is no number, or of
// opening parentheses only, is named in its message.
TEST_P(RoomGridSeparatorTest, ExpressionsThatCannotBeReadWholeKeepTheSurface)
{
    const QString typeMismatch = QStringLiteral("Tipo non corrispondente.");
    const QString syntax = QStringLiteral("Errore definito dall'applicazione o dall'oggetto.");
    const auto incomplete = [](const char *expression) {
        return QStringLiteral(
            "L'espressione \"%1\" non si può calcolare: è incompleta o ha parentesi non "
            "chiuse.\nScrivere numeri, operatori (+ - * / ^) e funzioni (SIN, COS, LOG, EXP, "
            "SQR) con ogni parentesi chiusa e il punto come segno decimale, per esempio "
            "4.20*3.15+1.5*2.")
            .arg(QString::fromLatin1(expression));
    };
    const struct
    {
        const char *typed;
        QString message;
    } cases[] = {
        { "1,000.5", typeMismatch }, // the typed comma becomes a point: 1.000.5
        { "(40)*1,000.5", typeMismatch },
        { "3.84.2", typeMismatch },
        { "1e308*10", QStringLiteral("Overflow.") },
        { "()", syntax },
        { ")(", syntax },
        { "x", incomplete("x") },
        { "+", incomplete("+") },
        { "(", incomplete("(") },
        { "((", incomplete("((") },
        { "(2", typeMismatch },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        for (const bool pasted : { false, true }) {
            boxes.clear();
            store(first, "MQ", QStringLiteral("12"));
            if (pasted) {
                QGuiApplication::clipboard()->setText(QString::fromLatin1(c.typed));
                form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(0, 2));
                QTest::keySequence(form->TDBGrid1, QKeySequence::Paste);
                ASSERT_NE(editor(), nullptr);
                QTest::keyClick(editor(), Qt::Key_Return);
            } else {
                ASSERT_TRUE(enter(0, 2, QString::fromLatin1(c.typed)));
            }
            EXPECT_EQ(boxes.messages(), QStringList { c.message }) << pasted;
            EXPECT_EQ(stored(first, "MQ"), QVariant(QStringLiteral("12"))) << pasted;
        }
    }
}

// --- Enter ------------------------------------------------------------------------------------------

TEST_P(RoomGridSeparatorTest, EnterOnTheExpressionGivesTheSurfaceSavesAndTotals)
{
    ASSERT_TRUE(enter(0, 2, QStringLiteral("3*4,5")));
    EXPECT_EQ(stored(first, "ESPRESSIONE"), QVariant(QStringLiteral("3*4.5")));
    EXPECT_EQ(stored(first, "MQ"), QVariant(num("13.5")));
    EXPECT_EQ(form->Label14->text(), num("17.5"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // An expression that cannot be evaluated: the evaluator's one message, and the room keeps its
    // surface, which the total goes on counting.
    ASSERT_TRUE(enter(0, 2, QStringLiteral("3*")));
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(stored(first, "MQ"), QVariant(num("13.5")));
    EXPECT_EQ(form->Label14->text(), num("17.5"));

    // A value that is no finite number is said once and stored as nothing either.
    boxes.clear();
    ASSERT_TRUE(enter(0, 2, QStringLiteral("1/0")));
    EXPECT_EQ(boxes.messages(), QStringList { QStringLiteral("Divisione per zero.") });
    EXPECT_EQ(stored(first, "MQ"), QVariant(QStringLiteral("0")));

    // An empty expression evaluates nothing: the surface stays, the total is summed again.
    boxes.clear();
    store(second, "MQ", num("4.25"));
    ASSERT_TRUE(enter(1, 2, QString()));
    EXPECT_TRUE(stored(second, "ESPRESSIONE").isNull());
    EXPECT_EQ(stored(second, "MQ"), QVariant(num("4.25")));
    EXPECT_EQ(form->Label14->text(), num("4.25"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// A surface typed in place (a saved layout may unlock its column) becomes the room's expression,
// with "." as its decimal mark, at the Enter that ends the typing; an Enter on another room, not
// being edited, copies nothing.
TEST_P(RoomGridSeparatorTest, EnterEndingASurfaceEditCopiesItIntoTheExpression)
{
    zav::platform::DataGridColumn surface = form->TDBGrid1->column(3);
    surface.locked = false;
    form->TDBGrid1->setColumn(3, surface);
    ASSERT_TRUE(enter(1, 3, QStringLiteral("12.5")));
    EXPECT_EQ(stored(second, "MQ"), QVariant(num("12.5")));
    EXPECT_EQ(stored(second, "ESPRESSIONE"), QVariant(QStringLiteral("12.5")));
    EXPECT_EQ(form->Label14->text(), num("24.5"));

    store(second, "ESPRESSIONE", QStringLiteral("5*5"));
    form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(1, 1));
    QTest::keyClick(form->TDBGrid1, Qt::Key_Return);
    EXPECT_EQ(stored(second, "ESPRESSIONE"), QVariant(QStringLiteral("5*5")));
    EXPECT_EQ(stored(first, "ESPRESSIONE"), QVariant(QStringLiteral("3*4")));
}

TEST_P(RoomGridSeparatorTest, EnterOnTheRadiantExpressionOfTheVolumesView)
{
    project.header(false, true, false, 1);
    Database::open(project.path()).exec(QStringLiteral("DELETE FROM ANA_CONDO WHERE RISC_VOL = 1"));
    select(3);
    ASSERT_FALSE(form->TDBGrid1->isColumnHidden(18));
    ASSERT_TRUE(enter(1, 18, QStringLiteral("2*1,25")));
    EXPECT_EQ(stored(second, "ESPRES_RAD"), QVariant(QStringLiteral("2*1.25")));
    EXPECT_EQ(stored(second, "TOT_ESPRES_RAD"), QVariant(num("2.5")));
}

// Before any cell has been edited the column is 0; and Enter evaluates nothing on the coefficient
// view, on a thousandths view or on the user table.
TEST_P(RoomGridSeparatorTest, EnterActsOnlyOnTheUnitViewsColumnsThatEvaluate)
{
    store(first, "ESPRESSIONE", QStringLiteral("5*5"));
    QTest::keyClick(form->TDBGrid1, Qt::Key_Return);
    EXPECT_EQ(stored(first, "MQ"), QVariant(QStringLiteral("12")));

    // Entering a unit view recounts the rooms; Enter on the coefficient view evaluates nothing.
    select(2);
    EXPECT_EQ(stored(first, "MQ"), QVariant(num("25.0")));
    store(first, "ESPRESSIONE", QStringLiteral("6*6"));
    form->TDBGrid1_ColEdit(2);
    QTest::keyClick(form->TDBGrid1, Qt::Key_Return);
    EXPECT_EQ(stored(first, "MQ"), QVariant(num("25.0")));

    // Leaving for a thousandths view stores the unit (36), and Enter there evaluates nothing.
    select(4);
    EXPECT_EQ(stored(first, "MQ"), QVariant(num("36.0")));
    Database::open(project.path())
        .update(QStringLiteral("ESPRESSIONI"), first,
            { { QStringLiteral("ESPRESSIONE"), QStringLiteral("7*7") } });
    QTest::keyClick(form->TDBGrid1, Qt::Key_Return);
    EXPECT_EQ(stored(first, "MQ"), QVariant(num("36.0")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// --- Window entries --------------------------------------------------------------------------------

TEST_P(RoomGridSeparatorTest, WindowCodesAndRatiosPickTheLightCoefficient)
{
    struct Case
    {
        const char *surface; ///< MQ of the room, "" for none
        const char *entry;
        const char *storedEntry;
        const char *windowArea; ///< MQ_FINESTRA afterwards, with "." (nullptr: emptied)
        const char *coefficient; ///< COEF4 afterwards as the window table holds it (nullptr: kept)
        bool missingSurface; ///< "Superficie del vano mancante" said
    };
    const Case cases[] = {
        { "12", "c", "C", nullptr, "0,70", false },
        { "12", "0", "0", nullptr, "0,70", false },
        { "12", "A", "A", nullptr, "0,60", false },
        { "12", "00", "00", nullptr, "0,60", false },
        { "", "C", "C", nullptr, "0,70", false }, // a code needs no surface
        { "12", "000", "000", "0.0", nullptr, false }, // area 0: no band
        { "12", "1.2*1.4", "1.2*1.4", "1.68", "0,92", false }, // r = 0.14: band 3
        { "10", "1.666", "1.666", "1.666", "1,00", false }, // r = 0.1666: band 1
        { "10", "10/6", "10/6", "1.667", "1,00", false }, // 1/6 of the floor: band 1
        { "10", "1.6659", "1.6659", "1.666", "1,00", false }, // the ratio of the area as stored
        { "100", "14.285", "14.285", "14.285", "0,96", false }, // r = 0.14285: band 2
        { "100", "14.284", "14.284", "14.284", "0,92", false }, // just under it: band 3
        { "10", "1.25", "1.25", "1.25", "0,92", false }, // 0.125: band 3
        { "10", "1.11", "1.11", "1.11", "0,88", false }, // 0.111: band 4
        { "10", "1", "1", "1.0", "0,84", false }, // 0.1: band 5
        { "10", "0.1", "0.1", "0.1", "0,80", false }, // 0.01: band 6
        { "10", "0.099", "0.099", "0.099", nullptr, false }, // under 0.01: no band
        { "10", "100", "100", "100.0", nullptr, false }, // 10: no band
        { "", "1*1", "1*1", "1.0", nullptr, true },
        { "0", "1*1", "1*1", "1.0", nullptr, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        boxes.clear();
        store(first, "MQ", *c.surface ? QVariant(num(c.surface)) : QVariant());
        store(first, "COEF4", num("1.1"));
        store(first, "MQ_FINESTRA", QStringLiteral("9"));
        ASSERT_TRUE(enter(0, 20, QString::fromLatin1(c.entry)));
        EXPECT_EQ(stored(first, "SUP_FINESTRA"), QVariant(QString::fromLatin1(c.storedEntry)));
        if (c.windowArea)
            EXPECT_EQ(stored(first, "MQ_FINESTRA"), QVariant(num(c.windowArea)));
        else
            EXPECT_TRUE(stored(first, "MQ_FINESTRA").isNull());
        EXPECT_EQ(stored(first, "COEF4"),
            QVariant(c.coefficient ? QString::fromLatin1(c.coefficient) : num("1.1")));
        if (c.missingSurface) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Superficie del vano mancante"));
            EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("!!! Attenzione !!!"));
            EXPECT_EQ(boxes.shown().at(0).icon, MsgIcon::Information);
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty());
        }
    }
}

// An entry that is no code because of a blank before it is an expression, which cannot be read;
// an empty entry changes nothing.
TEST_P(RoomGridSeparatorTest, WindowEntriesThatAreNoCode)
{
    store(first, "COEF4", num("1.1"));
    store(first, "MQ_FINESTRA", QStringLiteral("9"));
    ASSERT_TRUE(enter(0, 20, QStringLiteral(" C")));
    EXPECT_EQ(stored(first, "SUP_FINESTRA"), QVariant(QStringLiteral(" C")));
    // The evaluator refuses it and no band is picked: the room's surface is there, and the window
    // keeps the area it had.
    for (const auto &shown : boxes.shown())
        EXPECT_NE(shown.text, QStringLiteral("Superficie del vano mancante"));
    EXPECT_EQ(stored(first, "MQ_FINESTRA"), QVariant(QStringLiteral("9")));
    EXPECT_EQ(stored(first, "COEF4"), QVariant(num("1.1")));

    boxes.clear();
    store(first, "MQ_FINESTRA", QStringLiteral("9"));
    ASSERT_TRUE(enter(0, 20, QString()));
    EXPECT_TRUE(stored(first, "SUP_FINESTRA").isNull());
    EXPECT_EQ(stored(first, "MQ_FINESTRA"), QVariant(QStringLiteral("9")));
    EXPECT_EQ(stored(first, "COEF4"), QVariant(num("1.1")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Separators, RoomGridSeparatorTest, ::testing::Values(QChar(u','), QChar(u'.')));

// The window table is read in its stored order: the first row of a band gives its coefficient.
TEST_F(RoomGridTest, TheFirstRowOfABandInStoredOrderGivesTheCoefficient)
{
    ASSERT_TRUE(open(u','));
    {
        Database db = Database::open(project.path());
        db.exec(QStringLiteral("DELETE FROM TAB_WINDOW WHERE CAMPO IN ('7', '8')"));
        for (const char *coefficient : { "0,55", "0,65" })
            db.insert(QStringLiteral("TAB_WINDOW"),
                { { QStringLiteral("COEFF"), QString::fromLatin1(coefficient) },
                    { QStringLiteral("CAMPO"), QStringLiteral("7") } });
    }
    store(first, "COEF4", QStringLiteral("1,1"));
    ASSERT_TRUE(enter(0, 20, QStringLiteral("C")));
    EXPECT_EQ(stored(first, "COEF4"), QVariant(QStringLiteral("0,55")));
    // A band the table lacks leaves the coefficient as it was.
    ASSERT_TRUE(enter(0, 20, QStringLiteral("A")));
    EXPECT_EQ(stored(first, "COEF4"), QVariant(QStringLiteral("0,55")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
