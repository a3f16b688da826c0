/*
 * Opens the coefficient picker on the grid's current column: the pending edit is committed first,
 * then the form registered under the picker's name is prepared through CoefficientPickerView and
 * shown modal.
 */
#include "workspace/coefficientpicker.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/formregistry.h"
#include "workspace/coefficientpickerview.h"

namespace zav::workspace {

bool openCoefficientPicker(platform::DataGrid *grid, const QString &transferCaption)
{
    // The table is the current column's, which the click has made the button's column.
    if (!grid->commitPendingEdit())
        return false;
    const int column = grid->currentIndex().column();
    QWidget *form = platform::FormRegistry::form(CoefficientPickerView::FormName);
    auto *picker = dynamic_cast<CoefficientPickerView *>(form);
    // A form that lacks the interface, or a preparation it refuses, keeps the picker unshown.
    if (!picker || !picker->preparePicker(grid, column, transferCaption))
        return false;
    platform::FormRegistry::showModal(form);
    return true;
}

QString coefficientButtonTip()
{
    return QStringLiteral("Sceglie il coefficiente nella sua tabella (Alt+Freccia giù)");
}

} // namespace zav::workspace
