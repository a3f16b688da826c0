/*
 * Test helpers that check how a form behaves under the keyboard, reported as gtest assertion
 * results. keyboardControls picks the shown, enabled, Tab-focusable controls; a grid's inner
 * widgets and the line inside a selector or spin box count as part of their owner. walkTabChain
 * presses real Tab keys from the focused control, and focus anywhere inside a grid counts as the
 * grid itself. tabReachesEveryControl compares that list with that walk. mnemonicsUnique
 * separately gathers button and buddy-label captions and reports missing or repeated mnemonic
 * letters.
 */
#include "support/keyboard.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/keyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include <QHash>
#include <QSet>

namespace zav::test {

namespace {

// Checks the widget itself first, then each parent, and returns the nearest DataGrid or null when
// there is none.
platform::DataGrid *gridOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *grid = qobject_cast<platform::DataGrid *>(w))
            return grid;
    }
    return nullptr;
}

// Inputs that a label with a mnemonic is expected to name as its buddy.
bool isField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget);
}

bool isControl(const QWidget *widget)
{
    return isField(widget) || qobject_cast<const QAbstractButton *>(widget)
        || qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QTabBar *>(widget);
}

bool shownAndEnabled(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled();
}

} // namespace

QString controlName(const QWidget *control)
{
    // A null control gets a fixed placeholder. Otherwise the order is objectName, then a button's
    // caption in quotes, then the class name.
    if (!control)
        return QStringLiteral("(nessuno)");
    if (!control->objectName().isEmpty())
        return control->objectName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return QStringLiteral("\"%1\"").arg(button->text());
    return QString::fromLatin1(control->metaObject()->className());
}

QList<QWidget *> keyboardControls(QWidget *form)
{
    QList<QWidget *> controls;
    const QList<QWidget *> widgets = form->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // A widget with a focus proxy hands its focus on, so only the proxy is counted as the
        // control.
        if (!isControl(widget) || !shownAndEnabled(widget) || !(widget->focusPolicy() & Qt::TabFocus)
            || widget->focusProxy())
            continue;
        // A cell's editor, the grid's own parts and the line of an editable selector belong to them.
        if (platform::DataGrid *grid = gridOf(widget); grid && grid != widget)
            continue;
        // The line edit inside a combo box or spin box is reached through its owner and is not a
        // stop of its own.
        if (qobject_cast<QComboBox *>(widget->parentWidget())
            || qobject_cast<QAbstractSpinBox *>(widget->parentWidget()))
            continue;
        controls.append(widget);
    }
    return controls;
}

TabWalk walkTabChain(QWidget *form, int most)
{
    TabWalk walk;
    // Activating the window and processing events lets focusWidget() report the form's current
    // focus before the walk starts.
    form->activateWindow();
    QApplication::processEvents();
    QWidget *start = QApplication::focusWidget();
    // When no control of the form has the focus, the first control from keyboardControls is
    // focused. A form with no controls yields an empty walk.
    if (!start || !form->isAncestorOf(start)) {
        const QList<QWidget *> controls = keyboardControls(form);
        if (controls.isEmpty())
            return walk;
        controls.first()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        start = QApplication::focusWidget();
    }
    // The start is folded into its grid so that coming back to any cell of it still counts as a
    // return.
    if (platform::DataGrid *grid = gridOf(start))
        start = grid;
    QWidget *at = start;
    // Each pass spends one key, and a grid spends two, so `most` bounds the number of key presses.
    for (int key = 0; key < most && at; ++key) {
        walk.reached.append(at);
        if (!shownAndEnabled(at))
            walk.unseen.append(controlName(at));
        if (auto *grid = qobject_cast<platform::DataGrid *>(at)) {
            // A cell further, then out.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The Tab before this moves one cell on. Ctrl+Tab must then take the focus out of the
            // grid; if it stays inside, the grid is recorded as trapped and the walk stops.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            ++key;
            if (gridOf(QApplication::focusWidget()) == grid) {
                walk.trapped.append(controlName(grid));
                return walk;
            }
        } else {
            QTest::keyClick(at, Qt::Key_Tab);
        }
        QWidget *focus = QApplication::focusWidget();
        // Focus lost or moved outside the form ends the walk with cameBack left false.
        if (!focus || !form->isAncestorOf(focus))
            return walk;
        if (platform::DataGrid *grid = gridOf(focus))
            focus = grid;
        if (focus == start) {
            walk.cameBack = true;
            return walk;
        }
        at = focus;
    }
    return walk;
}

::testing::AssertionResult tabReachesEveryControl(QWidget *form)
{
    const QList<QWidget *> controls = keyboardControls(form);
    const TabWalk walk = walkTabChain(form);
    QStringList path;
    QSet<QWidget *> reached;
    for (const QPointer<QWidget> &widget : walk.reached) {
        path.append(controlName(widget));
        reached.insert(widget.data());
    }
    // Options that exclude each other are one stop of the chain (the arrows go among them): one
    // reached reaches its group.
    const auto groupReached = [&reached](QWidget *control) {
        auto *option = qobject_cast<QRadioButton *>(control);
        if (!option || !option->autoExclusive())
            return false;
        // Any reached auto-exclusive option with the same parent stands for the whole group. For
        // example, with three options in one box, reaching one counts all three.
        for (QWidget *other : std::as_const(reached)) {
            auto *sibling = qobject_cast<QRadioButton *>(other);
            if (sibling && sibling->autoExclusive() && sibling->parentWidget() == option->parentWidget())
                return true;
        }
        return false;
    };
    QStringList missing;
    for (QWidget *control : controls) {
        if (!reached.contains(control) && !groupReached(control))
            missing.append(controlName(control));
    }
    // Success needs all four conditions at once. Any failure message lists the whole path followed
    // by each problem found.
    if (missing.isEmpty() && walk.trapped.isEmpty() && walk.unseen.isEmpty() && walk.cameBack)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "Tab went " << path.join(QStringLiteral(" > ")).toStdString();
    if (!missing.isEmpty())
        failure << "; never reached: " << missing.join(QStringLiteral(", ")).toStdString();
    if (!walk.trapped.isEmpty())
        failure << "; Ctrl+Tab did not leave: " << walk.trapped.join(QStringLiteral(", ")).toStdString();
    if (!walk.unseen.isEmpty())
        failure << "; focus on what is not shown: " << walk.unseen.join(QStringLiteral(", ")).toStdString();
    if (!walk.cameBack)
        failure << "; the focus did not come back where it started";
    return failure;
}

::testing::AssertionResult mnemonicsUnique(QWidget *form, bool pushButtonsOnly)
{
    QHash<QChar, QStringList> letters;
    QSet<QWidget *> labelled;
    QStringList unmarked;
    const QList<QWidget *> widgets = form->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // Hidden widgets and anything inside a grid are not checked.
        if (!widget->isVisible() || gridOf(widget))
            continue;
        QString caption;
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            caption = button->text();
            // Captionless buttons and buttons inside a tab bar are skipped.
            if (caption.isEmpty() || qobject_cast<QTabBar *>(widget->parentWidget()))
                continue;
        } else if (auto *label = qobject_cast<QLabel *>(widget); label && label->buddy()) {
            caption = label->text();
            // The buddy is recorded so the second loop treats that field as labelled.
            labelled.insert(label->buddy());
        } else {
            continue;
        }
        const QChar letter = platform::mnemonicOf(caption);
        // With pushButtonsOnly, a missing mnemonic is reported only for push buttons; other
        // captions without one are ignored.
        if (letter.isNull() && (!pushButtonsOnly || qobject_cast<QPushButton *>(widget)))
            unmarked.append(controlName(widget));
        else if (letter.isNull())
            continue;
        else
            letters[letter].append(controlName(widget));
    }
    QStringList unlabelled;
    for (QWidget *widget : widgets) {
        // This check runs only in full mode. Fields inside a grid, combo box or spin box are
        // exempt.
        if (!pushButtonsOnly && isField(widget) && widget->isVisible() && !gridOf(widget)
            && !labelled.contains(widget) && !qobject_cast<QComboBox *>(widget->parentWidget())
            && !qobject_cast<QAbstractSpinBox *>(widget->parentWidget()))
            unlabelled.append(controlName(widget));
    }
    QStringList shared;
    for (auto it = letters.cbegin(); it != letters.cend(); ++it) {
        // A letter collected for two or more widgets becomes one entry listing all their names
        // after the letter.
        if (it.value().size() > 1)
            shared.append(QStringLiteral("%1: %2").arg(it.key(), it.value().join(QStringLiteral(", "))));
    }
    if (unmarked.isEmpty() && unlabelled.isEmpty() && shared.isEmpty())
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    if (!unmarked.isEmpty())
        failure << "no mnemonic: " << unmarked.join(QStringLiteral(", ")).toStdString() << "; ";
    if (!unlabelled.isEmpty())
        failure << "no label with a mnemonic: " << unlabelled.join(QStringLiteral(", ")).toStdString()
                << "; ";
    if (!shared.isEmpty())
        failure << "shared letters: " << shared.join(QStringLiteral("; ")).toStdString();
    return failure;
}

} // namespace zav::test
