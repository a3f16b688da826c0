// Panels that open over a part of a form and take the keys, driven by key events sent to the control
// that has the focus: a panel laid over another of its set, a panel's letters against the main
// window's menus and against the window's own controls.

#include "platform/ui/coveringpanels.h"
#include "platform/ui/formbutton.h"
#include "platform/ui/keyboard.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace zav::test {
namespace {

using platform::CoveringPanels;
using platform::formButton;
using platform::mnemonicOf;

/** A panel of the form, hidden, with a button of its own and its closing button. */
struct Panel
{
    Panel(QWidget *form, const char *name, const QRect &at, const QString &caption)
        : widget(new QWidget(form))
    {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(at);
        button = formButton(QStringLiteral("button"), caption, widget);
        button->setGeometry(10, 10, 80, 24);
        exit = formButton(QStringLiteral("exit"), QStringLiteral("Esci"), widget);
        exit->setGeometry(100, 10, 80, 24);
        QObject::connect(exit, &QPushButton::clicked, widget, &QWidget::hide);
        // A letter presses its button at once and clicks it a moment later, as a mouse would.
        QObject::connect(button, &QPushButton::pressed, widget, [this] { ++presses; });
        widget->hide();
    }

    QWidget *widget;
    QPushButton *button = nullptr;
    QPushButton *exit = nullptr;
    int presses = 0;
};

/** Shows the window and waits until it is the active one, the keys going to it. */
bool shownActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

/** The controls Tab reaches from the one that has the focus, `keys` presses on. */
QList<QWidget *> tabbed(int keys)
{
    QList<QWidget *> reached;
    for (int i = 0; i < keys; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
    }
    return reached;
}

// A panel laid over another of its set leaves the one behind it closed to the keys: Tab never goes
// there and its letter presses nothing; as the front panel closes, the one behind takes the keys again.
TEST(CoveringPanels, APanelBehindAnotherTakesNoKeys)
{
    QWidget form;
    form.resize(400, 300);
    auto *grid = formButton(QStringLiteral("grid"), QStringLiteral("&Griglia"), &form);
    grid->setGeometry(0, 0, 400, 200);
    Panel back(&form, "back", QRect(0, 0, 300, 200), QStringLiteral("&Lista"));
    Panel front(&form, "front", QRect(50, 50, 300, 150), QStringLiteral("&Nuovo"));
    auto *beside = formButton(QStringLiteral("beside"), QStringLiteral("&Fine"), &form);
    beside->setGeometry(0, 250, 80, 24);
    auto *panels = new CoveringPanels(grid);
    panels->addPanel(back.widget, back.exit);
    panels->addPanel(front.widget, front.exit);
    ASSERT_TRUE(shownActive(&form));

    back.widget->show();
    front.widget->show();
    ASSERT_TRUE(front.widget->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(back.widget->isEnabled());
    for (QWidget *reached : tabbed(8))
        EXPECT_FALSE(back.widget->isAncestorOf(reached)) << reached->objectName().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(back.presses, 0);

    // Esc closes the panel in front; the one behind it answers again.
    front.button->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(front.widget->isHidden());
    EXPECT_TRUE(back.widget->isEnabled());
    back.button->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(back.presses, 1);
}

// A panel shown in a child of the main window answers its letters ahead of the main window's menus,
// while the focus is in it; out of it the menus answer as before.
TEST(CoveringPanels, AShownPanelsLettersComeBeforeTheMenus)
{
    QMainWindow window;
    QMenu *progetto = window.menuBar()->addMenu(QStringLiteral("&Progetto"));
    progetto->addAction(QStringLiteral("&Chiudi"));
    auto *form = new QWidget;
    window.setCentralWidget(form);
    auto *grid = formButton(QStringLiteral("grid"), QStringLiteral("&Griglia"), form);
    grid->setGeometry(0, 0, 400, 200);
    Panel panel(form, "panel", QRect(0, 0, 300, 150), QStringLiteral("&Prova"));
    auto *panels = new CoveringPanels(grid);
    panels->addPanel(panel.widget, panel.exit);
    window.resize(500, 350);
    ASSERT_TRUE(shownActive(&window));

    panel.widget->show();
    ASSERT_TRUE(panel.widget->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(panel.presses, 1);
    EXPECT_FALSE(progetto->isVisible());

    panel.exit->click();
    ASSERT_TRUE(panel.widget->isHidden());
    grid->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(progetto->isVisible());
    progetto->hide();
    EXPECT_EQ(panel.presses, 1);
}

// The window's own controls, shown beside a panel, leave to the panel's controls the letters only
// those can take: "Stampa" takes another of its letters so that the panel's "Sì" has its S, and each
// answers its own.
TEST(CoveringPanels, TheWindowsOwnControlsLeaveAPanelTheLettersItNeeds)
{
    QWidget form;
    form.resize(400, 300);
    auto *grid = formButton(QStringLiteral("grid"), QStringLiteral("Griglia"), &form);
    grid->setGeometry(0, 0, 400, 200);
    int printed = 0;
    auto *stampa = formButton(QStringLiteral("stampa"), QStringLiteral("Stampa"), &form);
    stampa->setGeometry(0, 250, 80, 24);
    QObject::connect(stampa, &QPushButton::pressed, &form, [&printed] { ++printed; });
    Panel panel(&form, "panel", QRect(0, 0, 300, 150), QStringLiteral("Sì"));
    auto *panels = new CoveringPanels(grid);
    panels->addPanel(panel.widget, panel.exit);
    platform::giveMnemonics(&form);
    EXPECT_EQ(mnemonicOf(panel.button->text()), u'S');
    EXPECT_NE(mnemonicOf(stampa->text()), u'S');
    EXPECT_FALSE(mnemonicOf(stampa->text()).isNull());

    ASSERT_TRUE(shownActive(&form));
    panel.widget->show();
    ASSERT_TRUE(panel.widget->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(panel.presses, 1);
    EXPECT_EQ(printed, 0);
    const QChar letter = mnemonicOf(stampa->text());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(letter.unicode()), Qt::AltModifier);
    EXPECT_EQ(printed, 1);
}

} // namespace
} // namespace zav::test
