/*
 * Keeps a group of covered widgets disabled while any registered panel is shown over them, and
 * gives shown panels their keyboard handling. addPanel installs this object as each panel's event
 * filter. Each Show or Hide runs coverParts, which enables or disables the covered widgets and any
 * panel behind another. While a panel is shown, coverParts also installs an application-wide
 * filter, so that Alt+letter reaches the controls of the panel that holds the focus. On show, the
 * focus moves to the panel's first Tab control, and the focus from outside the panels comes back
 * when the last panel hides. Panels added later count as in front of earlier ones.
 */
#include "platform/ui/coveringpanels.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>
#include <QWidget>

#include <algorithm>

namespace zav::platform {

namespace {

bool takesTab(const QWidget *panel, const QWidget *w)
{
    // A control with a focus proxy is left out; its proxy is what takes the focus.
    return panel->isAncestorOf(w) && w->isVisibleTo(panel) && w->isEnabled()
        && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

/** The panel's first (or last) control that takes Tab. */
QWidget *endOfChain(QWidget *panel, bool first)
{
    QWidget *found = nullptr;
    // Walks the focus chain from the panel until it comes back to it. With first it stops at the
    // first match; otherwise it keeps the last one. Returns null when no control takes Tab.
    for (QWidget *next = panel->nextInFocusChain(); next != panel; next = next->nextInFocusChain()) {
        if (!takesTab(panel, next))
            continue;
        found = next;
        if (first)
            break;
    }
    return found;
}

/** A control of the panel that answers this letter, as a shown control answers its mnemonic. */
QWidget *answering(QWidget *panel, QChar letter)
{
    // Searches every descendant in findChildren order, and the first match wins when two controls
    // share a letter. A label counts only when it has an enabled buddy.
    const QList<QWidget *> controls = panel->findChildren<QWidget *>();
    for (QWidget *w : controls) {
        if (!w->isVisibleTo(panel) || !w->isEnabled())
            continue;
        QString caption;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            caption = button->text();
        else if (auto *label = qobject_cast<QLabel *>(w);
                 label && label->buddy() && label->buddy()->isEnabled())
            caption = label->text();
        if (!caption.isEmpty() && mnemonicOf(caption) == letter)
            return w;
    }
    return nullptr;
}

} // namespace

// Parented to the first covered widget, so this object is destroyed with it. The QPointer lists
// skip widgets that have been deleted.
CoveringPanels::CoveringPanels(QWidget *covered)
    : QObject(covered)
{
    m_covered.append(covered);
}

void CoveringPanels::addCovered(QWidget *covered)
{
    m_covered.append(covered);
}

void CoveringPanels::addPanel(QWidget *panel, QAbstractButton *exit, DataGrid *rowsFrom)
{
    m_panels.append({ panel, exit, rowsFrom });
    panel->installEventFilter(this);
}

QList<QWidget *> CoveringPanels::panels() const
{
    QList<QWidget *> list;
    for (const Panel &p : m_panels) {
        if (p.panel)
            list.append(p.panel);
    }
    return list;
}

QList<QWidget *> CoveringPanels::covered() const
{
    QList<QWidget *> list;
    for (const QPointer<QWidget> &w : m_covered) {
        if (w)
            list.append(w);
    }
    return list;
}

bool CoveringPanels::closeShown()
{
    // The panel in front is the one laid last over the others.
    for (auto it = m_panels.crbegin(); it != m_panels.crend(); ++it) {
        // Reversed, so the front-most visible panel with an enabled exit button is the one closed;
        // false when no panel can be closed.
        if (it->panel && it->panel->isVisible() && it->exit && it->exit->isEnabled()) {
            it->exit->click();
            return true;
        }
    }
    return false;
}

QWidget *CoveringPanels::shownPanelOf(const QWidget *widget) const
{
    if (!widget)
        return nullptr;
    for (const Panel &p : m_panels) {
        // A panel behind another is disabled by coverParts, so it never counts here.
        if (p.panel && p.panel->isVisible() && p.panel->isEnabled() && p.panel->isAncestorOf(widget))
            return p.panel;
    }
    return nullptr;
}

void CoveringPanels::coverParts()
{
    bool anyShown = false;
    // The grid every panel shown picks rows from, if they all pick from one.
    QSet<DataGrid *> pickedFrom;
    for (const Panel &p : std::as_const(m_panels)) {
        // isHidden, unlike isVisible, already reflects a panel's own show or hide while its Show
        // event is being handled.
        if (p.panel && !p.panel->isHidden()) {
            anyShown = true;
            pickedFrom.insert(p.rowsFrom);
        }
    }
    // If the shown panels pick from grids A and A, A stays usable; if they pick from A and B, the
    // set has two entries and no grid is picked.
    DataGrid *picked = pickedFrom.size() == 1 ? *pickedFrom.cbegin() : nullptr;
    for (const QPointer<QWidget> &w : std::as_const(m_covered)) {
        if (!w)
            continue;
        // Every other covered grid has its row-selectors-only mode turned off, which also restores
        // the grids once no panel is shown.
        if (auto *grid = qobject_cast<DataGrid *>(w))
            grid->setRowSelectorsOnly(grid == picked);
        w->setEnabled(!anyShown || w == picked);
    }
    // A panel that one laid after it overlaps is behind it.
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        QWidget *panel = m_panels.at(i).panel;
        if (!panel)
            continue;
        bool behind = false;
        for (qsizetype j = i + 1; j < m_panels.size() && !behind; ++j) {
            const QWidget *front = m_panels.at(j).panel;
            // Geometries are in parent coordinates, so only panels that share a parent are
            // compared.
            behind = front && !front->isHidden() && front->parentWidget() == panel->parentWidget()
                && front->geometry().intersects(panel->geometry());
        }
        panel->setEnabled(!behind);
    }
    // The application filter is toggled only when the state changes, so it is never installed
    // twice.
    if (anyShown != m_watchingKeys) {
        m_watchingKeys = anyShown;
        if (anyShown)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }
}

bool CoveringPanels::answerLetter(QWidget *panel, const QKeyEvent *key, bool press)
{
    // Only Alt on its own counts. On a ShortcutOverride (press false), a letter that a control
    // answers is claimed without acting, which keeps other shortcuts from taking it; the KeyPress
    // that follows then acts.
    if (key->modifiers() != Qt::AltModifier || key->text().isEmpty())
        return false;
    const QChar letter = key->text().at(0).toUpper();
    QWidget *control = answering(panel, letter);
    if (!control)
        return false;
    if (!press)
        return true;
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        if (button->focusPolicy() != Qt::NoFocus)
            button->setFocus(Qt::ShortcutFocusReason);
        button->animateClick();
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        // The buddy exists and is enabled, because answering returns only such labels.
        label->buddy()->setFocus(Qt::ShortcutFocusReason);
    }
    return true;
}

bool CoveringPanels::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool onPanel = std::any_of(
        m_panels.cbegin(), m_panels.cend(), [watched](const Panel &p) { return p.panel == watched; });

    if (onPanel && (type == QEvent::Show || type == QEvent::Hide)) {
        auto *panel = static_cast<QWidget *>(watched);
        coverParts();
        if (type == QEvent::Show) {
            // The focus is remembered only when it lies outside every shown panel, so opening a
            // second panel over the first keeps the place to return to. coverParts has already
            // run, so isEnabled is false for a panel opened behind another.
            QWidget *focus = QApplication::focusWidget();
            if (focus && !shownPanelOf(focus) && !panel->isAncestorOf(focus))
                m_focusBefore = focus;
            if (panel->isEnabled()) {
                if (QWidget *first = endOfChain(panel, true))
                    first->setFocus(Qt::TabFocusReason);
            }
        } else {
            bool anyShown = false;
            for (const Panel &p : std::as_const(m_panels))
                anyShown = anyShown || (p.panel && !p.panel->isHidden());
            // The focus goes back only when no panel is left, and only if the earlier widget still
            // exists and is visible and enabled; coverParts has already re-enabled the covered
            // widgets.
            if (!anyShown && m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled())
                m_focusBefore->setFocus(Qt::OtherFocusReason);
        }
        // False, so the panel still gets its own Show and Hide.
        return false;
    }

    // Esc that no control of the panel took closes it.
    if (onPanel && type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *panel = static_cast<QWidget *>(watched);
        // A disabled panel, one behind another, ignores Esc.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !panel->isEnabled())
            return false;
        for (const Panel &p : std::as_const(m_panels)) {
            if (p.panel == panel && p.exit && p.exit->isEnabled()) {
                p.exit->click();
                return true;
            }
        }
        return false;
    }

    // The application filter sees every object's events; only widgets matter here.
    if (!m_watchingKeys || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        // Once, as the key reaches the control that has the focus.
        if (widget != QApplication::focusWidget())
            return false;
        QWidget *panel = shownPanelOf(widget);
        if (!panel || !answerLetter(panel, static_cast<QKeyEvent *>(event), type == QEvent::KeyPress))
            return false;
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

} // namespace zav::platform
