// Keys every form answers alike.
#include "controls/xpbutton.h"
#include "everyform.h"
#include "shell/forms/about.h"
#include "shell/forms/frm_dati_utente.h"
#include "support/keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>

namespace zav::test {
namespace {

class FormKeys : public EveryFormTest
{
};

/**
 * Enter and the keypad's Enter on each push button a form shows, the focus on the button: each press
 * presses it once. The button's command is taken off first, so that pressing it only counts.
 */
QStringList notPressedByEnter(QWidget *form)
{
    QStringList missed;
    for (QWidget *control : form->findChildren<QWidget *>()) {
        auto *button = qobject_cast<QPushButton *>(control);
        auto *owned = qobject_cast<controls::XPButton *>(control);
        if ((!button && !owned) || !control->isVisible() || !control->isEnabled()
            || !(control->focusPolicy() & Qt::TabFocus) || control->window() != form->window())
            continue;
        int presses = 0;
        const auto count = [&presses] { ++presses; };
        QMetaObject::Connection counting;
        if (button) {
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            counting = QObject::connect(button, &QAbstractButton::clicked, form, count);
        } else {
            QObject::disconnect(owned, &controls::XPButton::Click, nullptr, nullptr);
            counting = QObject::connect(owned, &controls::XPButton::Click, form, count);
        }
        control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const bool focused = QApplication::focusWidget() == control;
        if (focused) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        }
        QObject::disconnect(counting);
        if (!focused)
            missed << controlName(control) + QStringLiteral(" (takes no focus)");
        else if (presses != 2)
            missed << QStringLiteral("%1 (%2 of 2)").arg(controlName(control)).arg(presses);
    }
    return missed;
}

// Enter presses the button that has the focus, on every form the program knows, as it opens and with
// each of its panels shown.
TEST_F(FormKeys, EnterPressesTheFocusedButtonOnEveryForm)
{
    const QStringList walked = forEachForm([](QWidget *form, QWidget *panel) {
        const std::string where
            = form->windowTitle().toStdString() + (panel ? " with " + panel->objectName().toStdString() : "");
        EXPECT_EQ(notPressedByEnter(form), QStringList()) << where;
    });
    EXPECT_GT(walked.size(), 10);
}

// The same in the dialogs a command makes for itself, outside the forms the program knows by name.
TEST_F(FormKeys, EnterPressesTheFocusedButtonOfTheDialogsOfACommand)
{
    shell::frm_dati_utente userData;
    shell::ABOUT about;
    for (QWidget *dialog : std::initializer_list<QWidget *> { &userData, &about }) {
        dialog->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(notPressedByEnter(dialog), QStringList()) << dialog->windowTitle().toStdString();
        dialog->hide();
    }
}

} // namespace
} // namespace zav::test
