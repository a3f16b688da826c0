// An archive against the current format: the upgrade's failures and the departures from the
// format in words, and the upgrade command that ends with them.
#include "shell/project/archiveformat.h"

#include "engine/archivelayout.h"
#include "engine/databasefailure.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "shell/project/archiveoperations.h"
#include "shell/project/projectlayout.h"

#include <QDir>

namespace zav::shell::archiveoperations {

using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

const QString TitleUpdate = QStringLiteral("Update Archivio");

} // namespace

QString upgradeFailures(const UpgradeOutcome &outcome)
{
    QStringList lines;
    for (const UpgradeOutcome::Failure &failure : outcome.failures)
        lines << QStringLiteral("- campo %1 della tabella %2: %3")
                     .arg(failure.field, failure.table,
                         engine::databaseFailureText(failure.error).section(u'\n', 0, 0));
    if (!outcome.failures.isEmpty())
        lines << engine::databaseFailureText(outcome.failures.first().error).section(u'\n', 1);
    return lines.join(u'\n');
}

QString layoutProblems(const QString &archive)
{
    try {
        platform::Database db = platform::Database::open(archive);
        const QList<engine::archivelayout::Problem> problems
            = engine::archivelayout::check(db, projectlayout::format());
        if (problems.isEmpty())
            return QString();
        return QStringLiteral("- ") + engine::archivelayout::describe(problems).join(QStringLiteral("\n- "));
    } catch (const platform::DbError &error) {
        return engine::databaseFailureText(error);
    }
}

UpgradeOutcome upgrade(const QString &archive, bool silent)
{
    const UpgradeOutcome outcome = upgradeArchive(archive);
    if (silent)
        return outcome;
    const QString shown = QDir::toNativeSeparators(archive);
    switch (outcome.status) {
    case UpgradeOutcome::Status::Upgraded: {
        const QString problems = layoutProblems(archive);
        if (problems.isEmpty())
            dialogs().msgBox(
                QStringLiteral("Archivio Aggiornato"), MsgButtons::Ok, MsgIcon::Information, TitleUpdate);
        else
            dialogs().msgBox(
                QStringLiteral("L'archivio \"%1\" è aggiornato ma non ha la forma di un archivio di "
                               "progetto di Zav:\n%2")
                    .arg(shown, problems),
                MsgButtons::Ok, MsgIcon::Critical, TitleUpdate);
        break;
    }
    case UpgradeOutcome::Status::NotUpgraded:
        dialogs().msgBox(QStringLiteral("Impossibile aggiornare l'archivio \"%1\":\n%2")
                             .arg(shown,
                                 outcome.failures.isEmpty() ? engine::databaseFailureText(outcome.error)
                                                            : upgradeFailures(outcome)),
            MsgButtons::Ok, MsgIcon::Critical, TitleUpdate);
        break;
    case UpgradeOutcome::Status::NotAnArchive:
        dialogs().msgBox(
            QStringLiteral("Il file \"%1\" non è un archivio di progetto di Zav: manca la tabella ANA_CONDO.")
                .arg(shown),
            MsgButtons::Ok, MsgIcon::Critical, TitleUpdate);
        break;
    case UpgradeOutcome::Status::Unreadable:
        dialogs().msgBox(QStringLiteral("Il file \"%1\" non è un archivio di progetto leggibile.\n%2")
                             .arg(shown, engine::databaseFailureText(outcome.error)),
            MsgButtons::Ok, MsgIcon::Critical, TitleUpdate);
        break;
    }
    return outcome;
}

} // namespace zav::shell::archiveoperations
