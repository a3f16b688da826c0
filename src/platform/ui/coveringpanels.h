#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace zav::platform {

/**
 * @brief Panels that open over a part of a form (its grid, its views). While one is shown the part
 * under it takes no keys: it is disabled, out of the Tab chain, so that no focus goes where it
 * cannot be seen. The panel takes the focus on its first control as it opens; as it closes the
 * focus goes back where it was before, or to the part under it.
 */
class CoveringPanels : public QObject
{
public:
    /** @brief Panels covering `covered`. */
    explicit CoveringPanels(QWidget *covered);

    /** @brief Adds a panel and the button that closes it. */
    void addPanel(QWidget *panel, QAbstractButton *exit);
    /** @brief Clicks the closing button of the panel shown in front (Esc); false when none is shown. */
    bool closeShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Panel
    {
        QPointer<QWidget> panel;
        QPointer<QAbstractButton> exit;
    };

    QPointer<QWidget> m_covered;
    QList<Panel> m_panels;
    QPointer<QWidget> m_focusBefore;
};

} // namespace zav::platform
