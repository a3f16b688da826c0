#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace zav::platform {

class DataGrid;

/**
 * @brief Panels that open over a part of a form (its grid, its views). A panel shown takes the keys:
 * - the part under it takes none: it is disabled, out of the Tab chain, and so are the panels laid
 *   before it that it overlaps, so that no focus and no letter goes where it cannot be seen;
 * - the panel takes the focus on its first control as it opens; Esc, when no control of it takes the
 *   key, clicks its closing button; Tab goes on to the controls of the form still shown beside it, and
 *   stays in the panel when every other part of the form is covered (addCovered());
 * - while the focus is in it, the letters of its controls (Alt with the underlined letter) answer
 *   ahead of any other of the window (the main window's menus included).
 * A panel that works on rows picked in a covered grid leaves that grid enabled for its row selectors
 * alone (DataGrid::setRowSelectorsOnly()) while no other panel is shown: the mouse picks the rows,
 * and still no key reaches the grid or a cell of it.
 * As the last panel closes the focus goes back where it was before, or to the part under it.
 */
class CoveringPanels : public QObject
{
    Q_OBJECT

public:
    /** @brief Panels covering `covered`. */
    explicit CoveringPanels(QWidget *covered);

    /** @brief One more part that takes no keys while a panel is shown. */
    void addCovered(QWidget *covered);
    /**
     * @brief Adds a panel and the button that closes it; `rowsFrom`, one of the covered parts, is
     * the grid whose rows the panel works on, picked by their row selectors while it is shown.
     */
    void addPanel(QWidget *panel, QAbstractButton *exit, DataGrid *rowsFrom = nullptr);
    /** @brief Clicks the closing button of the panel shown in front (Esc); false when none is shown. */
    bool closeShown();

    /** @brief The panels, in the order they were added (the last in front). */
    QList<QWidget *> panels() const;
    /** @brief The parts the panels cover. */
    QList<QWidget *> covered() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Panel
    {
        QPointer<QWidget> panel;
        QPointer<QAbstractButton> exit;
        QPointer<DataGrid> rowsFrom;
    };

    /** The panel shown in front that holds `widget`; nullptr when none. */
    QWidget *shownPanelOf(const QWidget *widget) const;
    /** Enables the covered parts and the panels as the panels shown allow. */
    void coverParts();
    /** Alt and a letter of a control of `panel`: the control answers. */
    bool answerLetter(QWidget *panel, const QKeyEvent *key, bool press);

    QList<QPointer<QWidget>> m_covered;
    QList<Panel> m_panels;
    QPointer<QWidget> m_focusBefore;
    bool m_watchingKeys = false;
};

} // namespace zav::platform
