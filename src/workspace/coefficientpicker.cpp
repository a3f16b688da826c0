#include "workspace/coefficientpicker.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/formregistry.h"

#include <QMetaObject>

namespace zav::workspace {

bool openCoefficientPicker(platform::DataGrid *grid, const QString &transferCaption)
{
    // The table is the current column's, which the click has made the button's column.
    if (!grid->commitPendingEdit())
        return false;
    const int column = grid->currentIndex().column();
    QWidget *picker = platform::FormRegistry::form(QStringLiteral("frm_tab_coeff"));
    if (!picker)
        return false;
    bool prepared = false;
    if (!QMetaObject::invokeMethod(picker, "preparePicker", Qt::DirectConnection,
            Q_RETURN_ARG(bool, prepared), Q_ARG(int, column), Q_ARG(QString, transferCaption))
        || !prepared)
        return false;
    platform::FormRegistry::showModal(picker);
    return true;
}

QString coefficientButtonTip()
{
    return QStringLiteral("Sceglie il coefficiente nella sua tabella (Alt+Freccia giù)");
}

} // namespace zav::workspace
