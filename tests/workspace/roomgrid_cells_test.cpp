// The room grid of the workspace driven by key events on the offscreen platform: cleared cells, new
// rooms, the coefficient cell buttons, the CAD program's keystrokes, closing with a cell being typed
// and the values a room can have. Expected values are worked by hand.

#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "roomgridfixture.h"
#include "support/cadautomationrecorder.h"
#include "support/roomrefusals.h"
#include "workspace/coefficientpickerview.h"
#include "workspace/unitviews.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using zav::platform::CadAutomationRecorder;
using zav::platform::Database;
using zav::platform::FormRegistry;
using zav::test::num;
using zav::workspace::frm_ins_coeff;
using zav::workspace::WorkspaceCommands;
namespace vb = zav::platform::vb;
using zav::test::RoomGridSeparatorTest;
using zav::test::RoomGridTest;

namespace {

// --- Cells and new rows ----------------------------------------------------------------------------

TEST_F(RoomGridTest, AClearedCellIsStoredAsNullABlankAsItStands)
{
    ASSERT_TRUE(open(u','));
    ASSERT_TRUE(enter(0, 1, QString()));
    EXPECT_TRUE(stored(first, "DESCRIZIONE").isNull());
    select(2);
    ASSERT_TRUE(enter(0, 9, QString()));
    EXPECT_TRUE(stored(first, "COEF4").isNull());
    ASSERT_TRUE(enter(1, 1, QStringLiteral(" ")));
    EXPECT_EQ(stored(second, "DESCRIZIONE"), QVariant(QStringLiteral(" ")));
}

// A tab chosen, or another unit handed over, while a cell is being typed into keeps what was typed.
TEST_F(RoomGridTest, WhatIsBeingTypedIsKeptWhenTheViewOrTheUnitChanges)
{
    ASSERT_TRUE(open(u','));
    ASSERT_TRUE(type(0, 1, QStringLiteral("Sala")));
    select(2);
    EXPECT_EQ(stored(first, "DESCRIZIONE"), QVariant(QStringLiteral("Sala")));
    ASSERT_TRUE(type(1, 1, QStringLiteral("Studio")));
    frm_ins_coeff::open(
        zav::workspace::Unit { { QStringLiteral("Altri"), QStringLiteral("1"), QStringLiteral("A"),
                                   QStringLiteral("3"), QStringLiteral("9") },
            std::nullopt });
    EXPECT_EQ(stored(second, "DESCRIZIONE"), QVariant(QStringLiteral("Studio")));
}

// A room started on the new-row line of any unit view belongs to the unit shown.
TEST_F(RoomGridTest, ANewRoomTakesTheUnitsKeyFromTheHeader)
{
    ASSERT_TRUE(open(u','));
    for (int tab : { 1, 2 }) {
        SCOPED_TRACE(tab);
        select(tab);
        const int line = form->TDBGrid1->dataModel()->newRowLine();
        ASSERT_EQ(line, form->Data1->recordCount());
        ASSERT_TRUE(enter(line, 1, QStringLiteral("Vano %1").arg(tab)));
        const zav::platform::Recordset rs
            = Database::open(project.path())
                  .query(QStringLiteral("SELECT NOME_CONDOMINO, PALAZ, SCALA, OPT_RISC, "
                                        "PIANO, INTERNO FROM ESPRESSIONI WHERE "
                                        "DESCRIZIONE = ?"),
                      { QStringLiteral("Vano %1").arg(tab) });
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.row(0),
            (QVector<QVariant> { kOwner, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("S"),
                QStringLiteral("2"), 4 }));
    }
    EXPECT_EQ(form->Data1->recordCount(), 4);

    // A unit number that is no number is left out; the room is added all the same.
    form->Label12->setText(QStringLiteral("x"));
    ASSERT_TRUE(enter(form->TDBGrid1->dataModel()->newRowLine(), 1, QStringLiteral("Senza interno")));
    const zav::platform::Recordset rs
        = Database::open(project.path())
              .query(QStringLiteral("SELECT NOME_CONDOMINO, INTERNO FROM ESPRESSIONI "
                                    "WHERE DESCRIZIONE = 'Senza interno'"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(0, 0), QVariant(kOwner));
    EXPECT_TRUE(rs.value(0, 1).isNull());
}

// --- The coefficient picker ----------------------------------------------------------------------

/** Stands in for the coefficient table form: records how it was prepared and shown. */
class PickerDouble : public QWidget, public zav::workspace::CoefficientPickerView
{
    Q_OBJECT

public:
    bool preparePicker(zav::platform::DataGrid *grid, int column, const QString &transferCaption) override
    {
        prepared << QStringLiteral("%1 %2").arg(column).arg(transferCaption);
        callers << grid;
        return column >= 6 && column <= 13;
    }
    inline static QStringList prepared;
    /** The grids handed over, the transfer's targets. */
    inline static QList<zav::platform::DataGrid *> callers;
};

TEST_F(RoomGridTest, ACoefficientCellButtonPreparesThePickerAndShowsItModal)
{
    ASSERT_TRUE(open(u','));
    PickerDouble::prepared.clear();
    PickerDouble::callers.clear();
    FormRegistry::setFactory(QStringLiteral("frm_tab_coeff"), [] { return new PickerDouble; });
    QStringList modal;
    zav::platform::ModalDriverScope driver([&modal](QWidget *shown) {
        modal << shown->metaObject()->className();
        shown->close();
    });
    select(2);
    for (int column : { 9, 13, 14 }) {
        form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(1, column));
        emit form->TDBGrid1->buttonClick(column);
    }
    EXPECT_EQ(PickerDouble::prepared, (QStringList { "9 Trasferisci", "13 Trasferisci", "14 Trasferisci" }));
    // The picker writes into the grid whose button opened it.
    EXPECT_EQ(PickerDouble::callers, QList<zav::platform::DataGrid *>(3, form->TDBGrid1));
    // The column without a table is not shown.
    EXPECT_EQ(modal, (QStringList { "PickerDouble", "PickerDouble" }));
    FormRegistry::unload(QStringLiteral("frm_tab_coeff"));
    FormRegistry::setFactory(QStringLiteral("frm_tab_coeff"), {});
}

// The cell button from the keyboard: Alt+Down (or Alt+Up, as a drop-down list opens) on a
// coefficient cell, selected or being typed in, opens the picker on that column's table, the text
// typed stored first; on a cell without a button the keys open nothing. The button's tooltip names
// the key.
TEST_F(RoomGridTest, AltDownOnACoefficientCellOpensThePickerAsTheButtonDoes)
{
    ASSERT_TRUE(open(u','));
    PickerDouble::prepared.clear();
    FormRegistry::setFactory(QStringLiteral("frm_tab_coeff"), [] { return new PickerDouble; });
    int shown = 0;
    zav::platform::ModalDriverScope driver([&shown](QWidget *picker) {
        ++shown;
        picker->close();
    });
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    select(2);
    form->TDBGrid1->setFocus();

    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    };
    // Selected.
    form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(1, 9));
    press(Qt::Key_Down, Qt::AltModifier);
    // Being typed in: what is typed is the room's before the picker opens.
    form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(0, 10));
    press(Qt::Key_2);
    ASSERT_NE(editor(), nullptr);
    press(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(stored(first, "COEF5"), QVariant(QStringLiteral("2")));
    // No button, no picker: the description.
    form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(0, 1));
    press(Qt::Key_Down, Qt::AltModifier);

    EXPECT_EQ(PickerDouble::prepared, (QStringList { "9 Trasferisci", "10 Trasferisci" }));
    EXPECT_EQ(shown, 2);

    // The tooltip over a coefficient cell, none of its own over the description.
    QWidget *viewport = form->TDBGrid1->viewport();
    const QRect cell = form->TDBGrid1->visualRect(form->TDBGrid1->model()->index(0, 9));
    QHelpEvent tip(QEvent::ToolTip, cell.center(), viewport->mapToGlobal(cell.center()));
    QApplication::sendEvent(viewport, &tip);
    EXPECT_EQ(
        QToolTip::text(), QStringLiteral("Sceglie il coefficiente nella sua tabella (Alt+Freccia giù)"));
    FormRegistry::unload(QStringLiteral("frm_tab_coeff"));
    FormRegistry::setFactory(QStringLiteral("frm_tab_coeff"), {});
}

// --- The CAD program's keystrokes ------------------------------------------------------------------

TEST_F(RoomGridTest, CadKeystrokesBuildTheExpressionsOfTwoRooms)
{
    ASSERT_TRUE(open(u','));
    CadAutomationRecorder cad;
    store(first, "ESPRESSIONE", QVariant());
    form->localCadLink();
    ASSERT_EQ(cad.creations(), QStringList { QStringLiteral("Ormida") });
    cad.clearCalls();

    cadTypes(QStringLiteral("4,2*3=|2*2,5"));
    EXPECT_EQ(stored(first, "ESPRESSIONE"), QVariant(QStringLiteral("4.2*3")));
    EXPECT_EQ(stored(first, "MQ"), QVariant(QStringLiteral("12,6")));
    EXPECT_EQ(stored(second, "ESPRESSIONE"), QVariant(QStringLiteral("2*2.5")));
    EXPECT_EQ(stored(second, "MQ"), QVariant(QStringLiteral("4")));
    // "=" evaluates; "Tot. Mq." waits for the next count. Appending never clears: a second "="
    // after "+1" gives 6.
    EXPECT_EQ(form->Label14->text(), QStringLiteral("16"));
    cadTypes(QStringLiteral("+1="));
    EXPECT_EQ(stored(second, "ESPRESSIONE"), QVariant(QStringLiteral("2*2.5+1")));
    EXPECT_EQ(stored(second, "MQ"), QVariant(QStringLiteral("6,0")));
    // "|" on the last room stays there.
    cadTypes(QStringLiteral("|"));
    EXPECT_EQ(form->Data1->currentRow(), 1);
    // One bring-to-front for every keystroke.
    EXPECT_EQ(cad.calls().size(), 16);
    for (const auto &call : cad.calls())
        EXPECT_EQ(call.method, QStringLiteral("Finestra_in_Primopiano"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // On the coefficient view a character is not appended, and the CAD window still comes forward.
    select(2);
    cad.clearCalls();
    cadTypes(QStringLiteral("7"));
    EXPECT_EQ(stored(second, "ESPRESSIONE"), QVariant(QStringLiteral("2*2.5+1")));
    EXPECT_EQ(cad.calls().size(), 1);

    // The link's second use switches it off and lets the object go; keystrokes still work.
    form->localCadLink();
    EXPECT_TRUE(cad.alive().isEmpty());
    cad.clearCalls();
    cadTypes(QStringLiteral("="));
    EXPECT_TRUE(cad.calls().isEmpty());
}

TEST_F(RoomGridTest, CadKeystrokesOnTheOtherViews)
{
    ASSERT_TRUE(open(u','));
    CadAutomationRecorder cad;
    // The link of the main window's CAD menu is not the workspace's: no bring-to-front call.
    select(2);
    cadTypes(QStringLiteral("9="));
    EXPECT_EQ(stored(first, "ESPRESSIONE"), QVariant(QStringLiteral("3*4")));
    EXPECT_EQ(stored(first, "MQ"), QVariant(QStringLiteral("12,0")));
    EXPECT_TRUE(cad.calls().isEmpty());

    // "=" on the volumes view evaluates the room's expression; other characters are not appended.
    select(3);
    store(first, "ESPRESSIONE", QStringLiteral("2*3"));
    EXPECT_EQ(stored(first, "MQ"), QVariant(QStringLiteral("12,0")));
    cadTypes(QStringLiteral("1|="));
    EXPECT_EQ(stored(first, "ESPRESSIONE"), QVariant(QStringLiteral("2*3")));
    EXPECT_EQ(stored(first, "MQ"), QVariant(QStringLiteral("6,0")));

    // Nothing is written into a thousandths table.
    select(4);
    cadTypes(QStringLiteral("5="));
    EXPECT_TRUE(boxes.shown().isEmpty());
    select(1);
    EXPECT_EQ(stored(first, "ESPRESSIONE"), QVariant(QStringLiteral("2*3")));
}

// An expression that cannot be read, then "=": the evaluator's message, and the surface kept.
TEST_F(RoomGridTest, CadEqualsOnAnExpressionThatCannotBeRead)
{
    ASSERT_TRUE(open(u','));
    const QVariant surface = stored(first, "MQ");
    ASSERT_FALSE(surface.isNull());
    cadTypes(QStringLiteral("*="));
    EXPECT_EQ(stored(first, "ESPRESSIONE"), QVariant(QStringLiteral("3*4*")));
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(stored(first, "MQ"), surface);
    // On an empty expression "=" changes nothing.
    boxes.clear();
    store(second, "MQ", QStringLiteral("4"));
    form->Data1->setCurrentRow(1);
    cadTypes(QStringLiteral("="));
    EXPECT_EQ(stored(second, "MQ"), QVariant(QStringLiteral("4")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// "Ricalc. Totali" on a unit without a floor height: rooms "10", "10", "10" with height 3, "10".
// The first two heights stay empty (counted as 1), the height met carries on and is written; a
// blank window size stays blank, its area as it was.
TEST_F(RoomGridTest, TheTotalsPassWritesNoHeightNorWindowTheUserNeverTyped)
{
    separator.emplace(u',');
    project.header(true, false, false, 1);
    const qint64 unit = project.unit(kOwner, 1, QStringLiteral("A"), QStringLiteral("2"), 4, QVariant());
    const QVariant heights[] = { QVariant(), QStringLiteral(""), QStringLiteral("3"), QVariant() };
    const QVariant windows[] = { QVariant(), QStringLiteral(""), QVariant(), QStringLiteral("") };
    qint64 rooms[4] = {};
    for (int i = 0; i < 4; ++i)
        rooms[i] = project.room(kOwner, 1, QStringLiteral("A"), 4,
            { { QStringLiteral("ESPRESSIONE"), QStringLiteral("10") },
                { QStringLiteral("H_PIANO"), heights[i] }, { QStringLiteral("SUP_FINESTRA"), windows[i] },
                { QStringLiteral("MQ_FINESTRA"), i == 1 ? QVariant(QStringLiteral("2")) : QVariant() } });
    WorkspaceCommands::ins_coeff();
    form = loadedWorkspace();
    ASSERT_NE(form, nullptr);
    WorkspaceCommands::ric_tot(); // "Ricalcola"

    const QVariant writtenHeights[]
        = { QVariant(), QStringLiteral(""), QStringLiteral("3"), QStringLiteral("3") };
    const double volumes[] = { 10, 10, 30, 30 };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored(rooms[i], "H_PIANO"), writtenHeights[i]);
        EXPECT_EQ(vb::CDbl(stored(rooms[i], "TOT_VOL").toString()), volumes[i]);
        EXPECT_EQ(stored(rooms[i], "SUP_FINESTRA"), windows[i]);
        EXPECT_EQ(stored(rooms[i], "MQ_FINESTRA"), i == 1 ? QVariant(QStringLiteral("2")) : QVariant());
    }
    EXPECT_EQ(project.totals(unit).value(1), QVariant(80.0));
}

// --- Closing with a cell being typed --------------------------------------------------------------

// "3.1" typed into the second room's H_piano, never confirmed with Enter, then the workspace closed
// by each way the user has: the height is stored, and the volume the totals pass makes of it.
TEST_P(RoomGridSeparatorTest, ClosingStoresTheHeightBeingTyped)
{
    const std::function<void(frm_ins_coeff *)> ways[] = {
        [this](frm_ins_coeff *) { main->area()->subWindowList().at(0)->close(); },
        [](frm_ins_coeff *workspace) {
            QCloseEvent close;
            QCoreApplication::sendEvent(workspace, &close);
            if (close.isAccepted())
                workspace->close();
        },
        [this](frm_ins_coeff *) {
            QTest::keyClick(editor(), Qt::Key_Escape);
            QCoreApplication::processEvents();
        },
    };
    // Bagno's surface comes from its expression (4), which the totals pass reads again.
    store(second, "ESPRESSIONE", QStringLiteral("4"));
    for (std::size_t way = 0; way < std::size(ways); ++way) {
        SCOPED_TRACE(way);
        if (way > 0) {
            Database::open(project.path())
                .update(QStringLiteral("ESPRESSIONI"), second, { { QStringLiteral("H_PIANO"), QVariant() } });
            WorkspaceCommands::ins_coeff();
            form = loadedWorkspace();
            ASSERT_NE(form, nullptr);
            form->TDBGrid1->setFocus();
        }
        select(3);
        ASSERT_TRUE(type(1, 16, num("3.1")));
        ways[way](form);
        processDeletes();
        EXPECT_EQ(loadedWorkspace(), nullptr);
        EXPECT_EQ(vb::CDbl(stored(second, "H_PIANO").toString()), 3.1);
        EXPECT_EQ(vb::CDbl(stored(second, "TOT_VOL").toString()), 12.4);
    }
}

// A letter typed into "Orient." is refused with the form of a number, on Enter and again when the
// window is closed with the text still in the cell: the workspace stays open, the room as it was.
// Either separator is still taken as the decimal mark.
TEST_P(RoomGridSeparatorTest, ACoefficientCellRefusesWhatIsNotANumber)
{
    select(2);
    ASSERT_TRUE(type(0, 7, QStringLiteral("n")));
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(
        boxes.messages().at(0).startsWith(QStringLiteral("\"n\" non è un numero: scrivere i decimali dopo ")))
        << boxes.messages().at(0).toStdString();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("n"));
    EXPECT_TRUE(stored(first, "COEF2").isNull());

    boxes.clear();
    main->area()->subWindowList().at(0)->close();
    processDeletes();
    EXPECT_EQ(loadedWorkspace(), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(stored(first, "COEF2").isNull());

    // The cell put right is stored, and the window closes.
    boxes.clear();
    editor()->selectAll();
    QTest::keyClicks(editor(), QStringLiteral("0.95"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(vb::CDbl(stored(first, "COEF2").toString()), 0.95);
    ASSERT_TRUE(type(1, 12, QStringLiteral("1,1")));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(vb::CDbl(stored(second, "COEF7").toString()), 1.1);
    for (const char *notANumber : { "1,1,1", "x2", "2*3" }) {
        SCOPED_TRACE(notANumber);
        boxes.clear();
        ASSERT_TRUE(type(1, 13, QString::fromLatin1(notANumber)));
        QTest::keyClick(editor(), Qt::Key_Return);
        EXPECT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(stored(second, "COEF8").isNull());
        // Emptied, the cell is taken (Null).
        editor()->selectAll();
        QTest::keyClick(editor(), Qt::Key_Backspace);
        QTest::keyClick(editor(), Qt::Key_Return);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_TRUE(stored(second, "COEF8").isNull());
    }
}

// Values typed (or pasted) into the number and expression cells of a room, under both separators:
// what the archive holds after Enter, or the one message that refuses the value with the form
// expected, the cell keeping what it held. A coefficient goes from 0 to 100, a height from 0 to
// 100 m, a surface (typed, or given by an expression) from 0 to 100 000 m²; a blank is an empty
// cell, which counts 1 as a coefficient.
TEST_P(RoomGridSeparatorTest, TypedValuesAreOnesARoomCanHave)
{
    using namespace zav::test::refused;
    const QString digits300 = QStringLiteral("1") + QString(299, u'0');

    struct Case
    {
        int tab;
        int column;
        const char *field; ///< the field that shows what was stored
        QVariant before; ///< what it holds before
        QString typed;
        QVariant after; ///< what it holds after
        QString message; ///< the one message, or none
        bool pasted = false;
    };
    const QVariant coef = num("0.9");
    const Case cases[] = {
        // Coefficients (Orient., column 7): blank is empty; 0 and 100 are bounds.
        { 2, 7, "COEF2", coef, QStringLiteral(" "), QVariant(), {} },
        { 2, 7, "COEF2", coef, QStringLiteral("   "), QVariant(), {} },
        { 2, 7, "COEF2", coef, QStringLiteral("\t"), QVariant(), {}, true },
        { 2, 7, "COEF2", coef, QStringLiteral("0"), QStringLiteral("0"), {} },
        { 2, 7, "COEF2", coef, QStringLiteral("100"), QStringLiteral("100"), {} },
        { 2, 7, "COEF2", QVariant(), QStringLiteral("1.05"), num("1.05"), {} },
        { 2, 7, "COEF2", coef, QStringLiteral("-1"), coef, coefficient(QStringLiteral("-1")) },
        { 2, 7, "COEF2", coef, QStringLiteral("100.5"), coef, coefficient(num("100.5")) },
        { 2, 7, "COEF2", coef, QStringLiteral("1e308"), coef, coefficient(QStringLiteral("1e308")) },
        { 2, 7, "COEF2", coef, digits300, coef, coefficient(QString(40, u'0').replace(0, 1, u'1') + u'…') },
        { 2, 7, "COEF2", coef, QStringLiteral("abc"), coef, notANumber(QStringLiteral("abc")) },
        // The height (volumes view, column 16): 0 counts 1 m.
        { 3, 16, "H_PIANO", QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("0"), {} },
        { 3, 16, "H_PIANO", QStringLiteral("3"), num("2.7"), num("2.7"), {} },
        { 3, 16, "H_PIANO", QStringLiteral("3"), QStringLiteral(" "), QVariant(), {} },
        { 3, 16, "H_PIANO", QStringLiteral("3"), num("-2.7"), QStringLiteral("3"), height(num("-2.7")) },
        { 3, 16, "H_PIANO", QStringLiteral("3"), QStringLiteral("101"), QStringLiteral("3"),
            height(QStringLiteral("101")) },
        { 3, 16, "H_PIANO", QStringLiteral("3"), QStringLiteral("-2,7"), QStringLiteral("3"),
            comma() ? height(QStringLiteral("-2,7")) : notANumber(QStringLiteral("-2,7")) },
        { 3, 16, "H_PIANO", QStringLiteral("3"), QStringLiteral("tre"), QStringLiteral("3"),
            notANumber(QStringLiteral("tre")) },
        // The window's area (column 21), typed.
        { 1, 21, "MQ_FINESTRA", QStringLiteral("2"), num("1.5"), num("1.5"), {} },
        { 1, 21, "MQ_FINESTRA", QStringLiteral("2"), QStringLiteral(" "), QVariant(), {} },
        { 1, 21, "MQ_FINESTRA", QStringLiteral("2"), QStringLiteral("-3"), QStringLiteral("2"),
            surface(QStringLiteral("-3")) },
        { 1, 21, "MQ_FINESTRA", QStringLiteral("2"), QStringLiteral("200000"), QStringLiteral("2"),
            surface(QStringLiteral("200000")) },
        // The window's dimension (column 20), evaluated into its area.
        { 1, 20, "MQ_FINESTRA", QStringLiteral("2"), QStringLiteral("1.2*1.5"), num("1.8"), {} },
        { 1, 20, "MQ_FINESTRA", QStringLiteral("2"), QStringLiteral("-2"), QStringLiteral("2"),
            expression("-2", "-2") },
        // The surface's expression (column 2), evaluated into the surface.
        { 1, 2, "MQ", QStringLiteral("12"), QStringLiteral("2*5"), num("10.0"), {} },
        { 1, 2, "MQ", QStringLiteral("12"), QStringLiteral("0"), num("0.0"), {} },
        { 1, 2, "MQ", QStringLiteral("12"), QStringLiteral("3-5"), QStringLiteral("12"),
            expression("3-5", "-2") },
        { 1, 2, "MQ", QStringLiteral("12"), QStringLiteral("1000*1000"), QStringLiteral("12"),
            expression("1000*1000", "1000000") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("column %1 typed \"%2\"").arg(c.column).arg(c.typed.left(12)).toStdString());
        select(c.tab);
        store(first, c.field, c.before);
        boxes.clear();
        if (c.pasted) {
            QGuiApplication::clipboard()->setText(c.typed);
            form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(0, c.column));
            QTest::keySequence(form->TDBGrid1, QKeySequence::Paste);
            ASSERT_NE(editor(), nullptr);
            QTest::keyClick(editor(), Qt::Key_Return);
        } else {
            ASSERT_TRUE(enter(0, c.column, c.typed));
        }
        EXPECT_EQ(boxes.messages(), c.message.isEmpty() ? QStringList() : QStringList { c.message });
        EXPECT_EQ(stored(first, c.field), c.after);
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
}

} // namespace

#include "roomgrid_cells_test.moc"
