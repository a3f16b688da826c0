/*
 * Builds the pieces the expense forms share: data sources and captioned grids made through the
 * platform's form-control factory, grid columns with a display format, and a wrapper that runs
 * database work and reports a thrown DbError.
 */
#include "expenses/expenseformparts.h"

#include "engine/messageboxes.h"
#include "engine/messagetitles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formbutton.h"

namespace zav::expenses::formparts {

using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;

bool attempt(const QString &lead, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const platform::DbError &error) {
        // The message is the caller's lead followed by the platform's text for the error.
        // Exceptions other than DbError are not caught here and reach the caller.
        engine::reportFailure(lead + platform::failureText(error));
        return false;
    }
}

platform::DataSource *dataSource(const char *name, QObject *parent)
{
    return platform::formControl<platform::DataSource>(name, parent);
}

platform::DataGrid *dataGrid(const char *name, const QString &caption, QWidget *parent)
{
    auto *grid = platform::formControl<platform::DataGrid>(name, parent);
    grid->setCaption(caption);
    return grid;
}

platform::DataGridColumn column(const char *field, const char *caption, int width, const QString &format)
{
    platform::DataGridColumn c { QString::fromLatin1(field), QString::fromUtf8(caption), width };
    c.format = format;
    return c;
}

} // namespace zav::expenses::formparts
