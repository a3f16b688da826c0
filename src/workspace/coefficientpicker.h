#pragma once

#include <QString>

namespace zav::platform {
class DataGrid;
}

namespace zav::workspace {

/**
 * @brief Opens the coefficient picker for the current column of a room grid (the workspace's or the
 * terraces'), with @p transferCaption on its button that transfers the picked coefficient into the
 * grid. What is being typed in the grid goes in first; text the cell refuses keeps the picker
 * closed. The picker is the table tools' form, reached by its name and prepared through
 * CoefficientPickerView, which hands it @p grid to transfer into. Returns whether the picker was
 * shown.
 */
bool openCoefficientPicker(platform::DataGrid *grid, const QString &transferCaption);

/** @brief The tooltip of a room grid's coefficient cell buttons: what they open and their key. */
QString coefficientButtonTip();

} // namespace zav::workspace
