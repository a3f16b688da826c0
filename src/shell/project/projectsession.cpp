#include "shell/project/projectsession.h"

#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/steps.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/formregistry.h"
#include "shell/project/projectlock.h"

#include <QApplication>
#include <QPointer>

namespace zav::shell::projectsession {

using platform::FormRegistry;

namespace {

/** The title the user knows a window by: the nearest one shown above the widget. */
QString windowTitleOf(const QWidget *widget, const QString &fallback)
{
    for (; widget; widget = widget->parentWidget()) {
        if (!widget->windowTitle().isEmpty())
            return widget->windowTitle();
    }
    return fallback;
}

void tell(const QString &text)
{
    platform::dialogs().msgBox(
        text, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, engine::MessageTitle::ZavWarning);
}

/** The grid whose cell is still being typed after its text was refused. */
const platform::DataGrid *refusingGrid()
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (const QWidget *widget : widgets) {
        const auto *grid = qobject_cast<const platform::DataGrid *>(widget);
        if (grid && grid->hasPendingEdit())
            return grid;
    }
    return nullptr;
}

/** Runs the work queued for a window and its controls now, while its project is the open one. */
void runQueuedWork(QWidget *form)
{
    QList<QPointer<QObject>> objects { form };
    for (QObject *child : form->findChildren<QObject *>())
        objects << child;
    for (const QPointer<QObject> &object : objects) {
        if (object)
            QCoreApplication::sendPostedEvents(object, 0);
    }
}

} // namespace

bool closeWindows(const QString &notDone)
{
    if (!platform::DataGrid::commitEveryPendingEdit()) {
        const QString title = windowTitleOf(refusingGrid(), QString());
        const QString cell = title.isEmpty() ? QStringLiteral("una cella")
                                             : QStringLiteral("una cella di \"%1\"").arg(title);
        tell(QStringLiteral("Il valore scritto in %1 non è stato accettato. %2 Correggere il valore, o "
                            "annullarlo con Esc, e ripetere il comando.")
                 .arg(cell, notDone));
        return false;
    }
    for (const QString &name : FormRegistry::loadedNames(FormRegistry::FormScope::OpenProject)) {
        const QPointer<QWidget> form = FormRegistry::loaded(name);
        if (!form)
            continue; // gone with a window closed before it
        const QString title = windowTitleOf(form, name);
        platform::tryStep([&form] { runQueuedWork(form); });
        platform::tryStep([&name] { FormRegistry::unload(name); });
        if (FormRegistry::loaded(name)) {
            tell(QStringLiteral("La finestra \"%1\" è rimasta aperta. %2 Chiudere la finestra e ripetere il "
                                "comando.")
                     .arg(title, notDone));
            return false;
        }
        // What the closing queued runs now too, before the deletion drops it.
        if (form)
            platform::tryStep([&form] { runQueuedWork(form); });
    }
    return true;
}

bool closeProject()
{
    if (!closeWindows(QStringLiteral("Il progetto non è stato chiuso.")))
        return false;
    engine::VAR_GBL.progetto_corrente.reset();
    engine::VAR_GBL.archivio_terrazze.clear();
    projectlock::release();
    return true;
}

} // namespace zav::shell::projectsession
