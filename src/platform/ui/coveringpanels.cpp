#include "platform/ui/coveringpanels.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zav::platform {

CoveringPanels::CoveringPanels(QWidget *covered)
    : QObject(covered)
    , m_covered(covered)
{
}

void CoveringPanels::addPanel(QWidget *panel, QAbstractButton *exit)
{
    m_panels.append({ panel, exit });
    panel->installEventFilter(this);
}

bool CoveringPanels::closeShown()
{
    // The panel in front is the one laid last over the others.
    for (auto it = m_panels.crbegin(); it != m_panels.crend(); ++it) {
        if (it->panel && it->panel->isVisible() && it->exit && it->exit->isEnabled()) {
            it->exit->click();
            return true;
        }
    }
    return false;
}

bool CoveringPanels::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto *panel = static_cast<QWidget *>(watched);
    bool anyShown = false;
    for (const Panel &p : std::as_const(m_panels))
        anyShown = anyShown || (p.panel && !p.panel->isHidden());
    if (m_covered)
        m_covered->setEnabled(!anyShown);
    if (event->type() == QEvent::Show) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && !panel->isAncestorOf(focus))
            m_focusBefore = focus;
        // The panel's first control that takes Tab.
        for (QWidget *next = panel->nextInFocusChain(); next != panel; next = next->nextInFocusChain()) {
            if (panel->isAncestorOf(next) && next->isVisibleTo(panel) && next->isEnabled()
                && (next->focusPolicy() & Qt::TabFocus) && !next->focusProxy()) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    } else if (!anyShown && m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled()) {
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

} // namespace zav::platform
