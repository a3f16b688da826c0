#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace zav::test {

/**
 * @brief The user at the keyboard while windows run loops of their own (a modal form, a message
 * box over it): each step waits until its window is the active one and a control of it has the
 * focus, then runs its keys.
 *
 * A window left with no active window after a box over it closed is activated, as the window
 * manager does. Each step's keys run from a timer of their own, so that a window they open runs its
 * loop there while the next steps go on.
 */
class ModalUser : public QObject
{
public:
    /** @brief Whether the active window is the one a step waits for. */
    using Ready = std::function<bool(QWidget *active)>;

    ModalUser()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalUser::look);
        m_timer.start(5);
    }

    /** @brief Adds a step: once `ready` holds for the active window, `keys` runs. */
    void then(Ready ready, std::function<void()> keys)
    {
        m_steps.push_back({ std::move(ready), std::move(keys) });
    }

    /** @brief Whether every step has run. */
    bool done() const { return m_steps.empty(); }

    /** @brief A window of this object name. */
    static Ready named(const QString &name)
    {
        return [name](QWidget *active) { return active->objectName() == name; };
    }

private:
    struct Step
    {
        Ready ready;
        std::function<void()> keys;
    };

    void look()
    {
        if (m_steps.empty())
            return;
        QWidget *active = QApplication::activeWindow();
        if (!active) {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->activateWindow();
            return;
        }
        if (!QApplication::focusWidget() || !m_steps.front().ready(active))
            return;
        QTimer::singleShot(0, this, m_steps.front().keys);
        m_steps.pop_front();
    }

    QTimer m_timer;
    std::deque<Step> m_steps;
};

} // namespace zav::test
