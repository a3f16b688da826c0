// The terrace form's keys: the letters of its buttons and selectors, the panels that open over the
// rooms, Esc.
#include "terraces/frm_terrazze.h"

#include "platform/ui/coveringpanels.h"
#include "platform/ui/keyboard.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

namespace zav::terraces {

void frm_terrazze::setUpKeys()
{
    // The print panel and the list-building panel open over the rooms' tabs and grid: while one is
    // shown the rooms and the command column take no keys, and the focus never goes where it cannot
    // be seen. The panel closes by its own "Esci" (or Esc) before the form can: its letters need
    // differ only from the unit list's beside it.
    m_panels = new platform::CoveringPanels(TabStrip1->parentWidget());
    m_panels->addCovered(Command1[0]->parentWidget());
    m_panels->addPanel(Frame2, Command3);
    m_panels->addPanel(Frame1, Command5);
    Label23->setBuddy(Combo1);
    Label26->setBuddy(Combo2);
    Label27->setBuddy(Combo3);
    // The unit list stands beside the rooms whenever a table is chosen: its letters come first.
    platform::giveMnemonics(Frame3);
    platform::giveMnemonics(this);
}

void frm_terrazze::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A key no control took: the panel in front closes, then the unit list, then the form.
    if (m_panels->closeShown())
        return;
    if (Frame3->isVisible())
        Command1[10]->click();
    else
        Command1[6]->click();
}

} // namespace zav::terraces
