#pragma once

#include "workspace/coefficientpickerview.h"

#include <QString>
#include <QWidget>

namespace zav::test {

/**
 * @brief Stands in for the coefficient table form under its registry name: records how the room
 * grid prepared it as a picker, and the grid it handed over.
 */
class PickerDouble : public QWidget, public zav::workspace::CoefficientPickerView
{
    Q_OBJECT

public:
    bool preparePicker(zav::platform::DataGrid *grid, int column, const QString &transferCaption) override
    {
        caller = grid;
        preparedColumn = column;
        caption = transferCaption;
        return accept;
    }

    zav::platform::DataGrid *caller = nullptr;
    int preparedColumn = -1;
    QString caption;
    bool accept = true;
};

} // namespace zav::test
