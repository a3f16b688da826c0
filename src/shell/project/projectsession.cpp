#include "shell/project/projectsession.h"

#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/archivewrites.h"
#include "platform/dialogs.h"
#include "platform/projectrecord.h"
#include "platform/steps.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/formregistry.h"
#include "shell/project/projectlock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <sys/stat.h>

#include <optional>
#include <utility>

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

/** A file as the rule of writes tells files apart. */
struct FileKey
{
    /** Device and number of the file, once it exists. */
    std::optional<std::pair<quint64, quint64>> id;
    /** Its folder, resolved, and its name. */
    QString place;

    bool sameAs(const FileKey &other) const
    {
        if (id && other.id)
            return *id == *other.id;
        return place == other.place;
    }
};

FileKey keyOf(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = info.absoluteDir().canonicalPath();
    FileKey key { std::nullopt,
        (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + u'/' + info.fileName() };
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode))
        key.id = std::pair { quint64(status.st_dev), quint64(status.st_ino) };
    return key;
}

/** The open project's files, as found when the rule first asked after the project changed. */
struct OpenFiles
{
    bool known = false;
    std::optional<QString> archive;
    QString terraces;
    FileKey archiveKey;
    FileKey terracesKey;
};

OpenFiles &recordedOpenFiles()
{
    static OpenFiles files;
    return files;
}

const OpenFiles &openFiles()
{
    OpenFiles &files = recordedOpenFiles();
    if (files.known && files.archive == engine::VAR_GBL.progetto_corrente
        && files.terraces == engine::VAR_GBL.archivio_terrazze)
        return files;
    files.known = true;
    files.archive = engine::VAR_GBL.progetto_corrente;
    files.terraces = engine::VAR_GBL.archivio_terrazze;
    files.archiveKey = files.archive ? keyOf(*files.archive) : FileKey {};
    files.terracesKey = files.terraces.isEmpty() ? FileKey {} : keyOf(files.terraces);
    return files;
}

bool isOpenArchive(const FileKey &key)
{
    const OpenFiles &files = openFiles();
    return files.archive && key.sameAs(files.archiveKey);
}

bool isOpenTerraces(const FileKey &key)
{
    const OpenFiles &files = openFiles();
    return files.archive && !files.terraces.isEmpty() && key.sameAs(files.terracesKey);
}

platform::archivewrites::Check writeCheck(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    const auto is = [&suffix](const char *extension) {
        return suffix.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
    };
    if (is("CDB"))
        return [key = keyOf(path)] { return isOpenArchive(key); };
    if (is("TER"))
        return [key = keyOf(path)] { return isOpenTerraces(key); };
    if (is("TSP")) {
        // An expense archive is the project's it records; one that records none, or a project
        // that is gone, is taken over by the project that uses it.
        const QString owner = platform::projectrecord::ownerOf(path);
        if (owner.isEmpty() || !QFileInfo::exists(owner))
            return {};
        return [key = keyOf(owner)] { return isOpenArchive(key); };
    }
    return {};
}

} // namespace

void installWriteRule()
{
    platform::archivewrites::setRule(&writeCheck);
}

bool closeWindows(const QString &notDone)
{
    // The project that follows is looked at afresh, even when its files bear the same names.
    recordedOpenFiles().known = false;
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
