#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace zav::test {

/** @brief What a walk of a window's Tab chain found. */
struct TabWalk
{
    /** The controls that took the focus, in order, the grids once each time they were entered. */
    QList<QPointer<QWidget>> reached;
    /** Grids that Ctrl+Tab did not leave. */
    QStringList trapped;
    /** Controls that took the focus without being shown or enabled. */
    QStringList unseen;
    /** Whether the focus came back to the control it started from. */
    bool cameBack = false;
};

/**
 * @brief Walks the Tab chain of a shown form with real key presses, from the control holding
 * the focus (the first of the chain when none of the window's does): Tab on every control, and on
 * a grid one Tab (a cell further) then Ctrl+Tab, which leaves it. The walk ends when the focus
 * comes back to where it started, leaves the form, or after `most` keys.
 */
TabWalk walkTabChain(QWidget *form, int most = 400);

/**
 * @brief The controls of a form that the keyboard must reach: push buttons, check boxes, option
 * buttons, fields, selectors, lists, tab bars and grids, shown, enabled and taking the focus by
 * Tab. The parts of a grid are not controls of their own.
 */
QList<QWidget *> keyboardControls(QWidget *form);

/** @brief A control's name for a failure message: its objectName, its caption or its class. */
QString controlName(const QWidget *control);

/**
 * @brief Success when the Tab chain of a shown form, walked forward, reaches every control of
 * keyboardControls() (of a group of options that exclude each other, one: the arrows go among
 * them), leaves every grid, shows every control it reaches and comes back where it
 * started.
 */
::testing::AssertionResult tabReachesEveryControl(QWidget *form);

/**
 * @brief Success when every button, check box and option button shown in a form has a mnemonic,
 * every field and selector shown is the buddy of a label with one, and no two of them share a
 * letter. With `pushButtonsOnly`, for a form whose captions hold fewer letters than it has
 * controls, only its push buttons must have one; none may share.
 */
::testing::AssertionResult mnemonicsUnique(QWidget *form, bool pushButtonsOnly = false);

} // namespace zav::test
