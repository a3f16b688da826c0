#pragma once

#include "platform/ui/datagrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

namespace zav::test::userinput {

/** @brief Lets the events and the calls queued by the last input run, as between a user's keys. */
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

/** @brief A key pressed by the user: it goes to whatever has the focus. */
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the focus";
    QTest::keyClick(focus, key, modifiers);
    settle();
}

/** @brief Text typed by the user: each character goes to whatever has the focus when it is typed. */
inline void type(const QString &text)
{
    for (const QChar c : text) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no widget has the focus";
        QTest::keyClicks(focus, QString(c));
    }
    settle();
}

/** @brief A click of the mouse on a cell of a grid. */
inline void click(platform::DataGrid *grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    settle();
}

/** @brief A click of the mouse on a row's selector (the grid's vertical header), with these keys held. */
inline void clickRowSelector(platform::DataGrid *grid, int row, Qt::KeyboardModifiers modifiers = {})
{
    grid->scrollTo(grid->model()->index(row, 0));
    QHeaderView *selectors = grid->verticalHeader();
    const QPoint at(
        selectors->width() / 2, selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, modifiers, at);
    settle();
}

} // namespace zav::test::userinput
