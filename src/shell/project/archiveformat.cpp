// An archive against the current format: the upgrade's failures and the departures from the
// format in words, and the upgrade command that ends with them.
#include "shell/project/archiveformat.h"

#include "engine/archive.h"
#include "engine/archivelayout.h"
#include "engine/databasefailure.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "shell/project/archivemessages.h"
#include "shell/project/archiveoperations.h"
#include "shell/project/projectlayout.h"

#include <QDir>

#include <optional>

namespace zav::shell::archiveoperations {

using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

const QString TitleUpdate = QStringLiteral("Update Archivio");

} // namespace

// Each failed field gets one line carrying the first line of its error text. After those lines
// come the remaining lines of the first failure's text, once. With no failures, the result is
// empty.
QString upgradeFailures(const UpgradeOutcome &outcome)
{
    QStringList lines;
    for (const UpgradeOutcome::Failure &failure : outcome.failures)
        lines << QStringLiteral("- campo %1 della tabella %2: %3")
                     .arg(failure.field, failure.table,
                         engine::databaseFailureText(failure.error).section(u'\n', 0, 0));
    // Only the first failure's further lines are shown; the other failures contribute just their
    // first lines.
    if (!outcome.failures.isEmpty())
        lines << engine::databaseFailureText(outcome.failures.first().error).section(u'\n', 1);
    return lines.join(u'\n');
}

namespace {

// No problems gives an empty string, which callers test with isEmpty(). Otherwise each description
// becomes a "- " line.
QString described(const QList<engine::archivelayout::Problem> &problems)
{
    if (problems.isEmpty())
        return QString();
    return QStringLiteral("- ") + engine::archivelayout::describe(problems).join(QStringLiteral("\n- "));
}

// The departures from the format that the upgrade leaves: the format is checked without the fields
// the archive lacks and the upgrade appends, and each of those is appended after the table's last
// field, which must be its place in the format.
QList<engine::archivelayout::Problem> departuresAfterUpgrade(platform::Database &db)
{
    using engine::archivelayout::Problem;
    // This is a local copy of the format; fields are removed from its tables below without
    // touching projectlayout's list.
    QList<engine::archivelayout::Table> format = projectlayout::format();
    QList<Problem> misplaced;
    for (engine::archivelayout::Table &table : format) {
        // A table the archive lacks is left for check() to report.
        if (!db.hasTable(table.name))
            continue;
        const QStringList present = db.fields(table.name);
        // The value next is where the next appended field will sit: the table's current field
        // count, plus one for each field appended before it. For example, with 5 fields present
        // and two fields appended, the format must list them at 5 and 6. A format index of 7 is
        // reported as MisplacedField with position 7.
        qsizetype next = present.size();
        QStringList appended;
        for (const AppendedField &field : appendedFields()) {
            // The table name is compared ignoring case, and a field present in any case is not
            // appended.
            if (field.table.compare(table.name, Qt::CaseInsensitive) != 0
                || present.contains(field.field, Qt::CaseInsensitive))
                continue;
            // indexOf is case-sensitive. A field the format does not list gives -1, which never
            // equals next, so it is reported as misplaced at -1.
            const qsizetype position = table.fields.indexOf(field.field);
            if (position != next)
                misplaced.append({ Problem::Kind::MisplacedField, table.name, field.field, int(position) });
            ++next;
            appended << field.field;
        }
        // The appended fields are dropped from the copy so that check() does not report them
        // missing. Their placement is judged only by misplaced.
        for (const QString &field : std::as_const(appended))
            table.fields.removeAll(field);
    }
    // The problems from check() come first, then the misplaced fields.
    return engine::archivelayout::check(db, format) + misplaced;
}

} // namespace

// Unlike problemsBeforeUpgrade, this checks the full format against the archive as it stands now.
QString layoutProblems(const QString &archive)
{
    try {
        platform::Database db = platform::Database::open(archive);
        return described(engine::archivelayout::check(db, projectlayout::format()));
    } catch (const platform::DbError &error) {
        return engine::databaseFailureText(error);
    }
}

// This only reads; nothing is written to the archive.
QString problemsBeforeUpgrade(const QString &archive)
{
    try {
        platform::Database db = platform::Database::open(archive);
        return described(departuresAfterUpgrade(db));
    } catch (const platform::DbError &error) {
        return engine::databaseFailureText(error);
    }
}

UpgradeOutcome upgrade(const QString &archive, bool silent)
{
    const QString shown = QDir::toNativeSeparators(archive);
    // A project archive whose departures the upgrade would not mend is not touched: checked first.
    std::optional<QString> departures;
    // Departures are computed only for an archive with ANA_CONDO. Without that table, or when the
    // archive is unreadable, departures stays unset and upgradeArchive decides the status.
    try {
        platform::Database db = platform::Database::open(archive);
        if (db.hasTable(engine::archive::ANA_CONDO))
            departures = described(departuresAfterUpgrade(db));
    } catch (const platform::DbError &) {
        // Unreadable: the upgrade says so.
    }
    // The archive is not touched. The outcome is NotAnArchive with the departures as its error,
    // and silent hides only the dialog.
    if (departures && !departures->isEmpty()) {
        UpgradeOutcome refused;
        refused.status = UpgradeOutcome::Status::NotAnArchive;
        refused.error = *departures;
        if (!silent)
            dialogs().msgBox(
                notInTheFormText(archive, *departures, QStringLiteral("L'archivio non è stato aggiornato.")),
                MsgButtons::Ok, MsgIcon::Critical, TitleUpdate);
        return refused;
    }

    // In silent mode the outcome is returned with no dialog for any status.
    const UpgradeOutcome outcome = upgradeArchive(archive);
    if (silent)
        return outcome;
    switch (outcome.status) {
    case UpgradeOutcome::Status::Upgraded: {
        // After the upgrade, the archive is checked again against the whole format; departures
        // still left turn the success message into an error.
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
        // The per-field failures are shown when there are any; otherwise the outcome's single
        // error is shown.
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
