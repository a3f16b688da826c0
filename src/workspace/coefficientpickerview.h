#pragma once

#include <QString>

namespace zav::platform {
class DataGrid;
}

namespace zav::workspace {

/**
 * @brief The coefficient table form as the room grids see it when they open it as a picker: the one
 * operation that prepares it on the table of a grid's column, handing it the grid that its transfer
 * writes into. The room grids reach the form by its name in the form registry; the form implements
 * this interface.
 */
class CoefficientPickerView
{
public:
    /** @brief Name of the coefficient table form in the form registry. */
    static inline const QString FormName = QStringLiteral("frm_tab_coeff");

    virtual ~CoefficientPickerView() = default;
    /**
     * @brief Prepares the form as the picker of column @p column of the room grid @p caller, with
     * @p transferCaption on its transfer button; the transfer writes into @p caller, as long as it
     * lives. False (told, nothing changed) when the column opens no table or the archive cannot be
     * used; the caller then does not show the form.
     */
    virtual bool preparePicker(platform::DataGrid *caller, int column, const QString &transferCaption) = 0;
};

} // namespace zav::workspace
