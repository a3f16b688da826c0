/*
 * Finds rows of a project table whose building, stair or unit key is empty and, asking once per
 * empty key, deletes them. units() and rooms() each pair a table with its key fields and the
 * question asked for each. verify() reads the rows once into a snapshot, walks it, and keeps the
 * snapshot in step with each deletion. verifyDataSource() runs verify() on a data source's archive
 * and query, then refreshes the source and reports completion. deleteCurrentRow() asks before
 * deleting a data source's current row.
 */
#include "shell/project/archivechecks.h"
#include "engine/archivevalues.h"
#include "engine/messagetitles.h"

#include "engine/databasefailure.h"

#include "engine/archive.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/steps.h"
#include "platform/ui/datasource.h"

#include <QVector>

#include <stdexcept>

namespace zav::shell {

using platform::Database;

namespace {

// The three questions are shared by both tables, and each is keyed to its field in units() and
// rooms().
const QString buildingQuestion = QStringLiteral(
    "Attenzione in questo record la Palazzina risulta nulla. Se non si elimina potrebbe causare qualche "
    "problema nel calcolo dei millesimi. Vuoi eliminare il record?");
const QString stairQuestion = QStringLiteral(
    "Attenzione in questo record la Scala risulta nulla. Se non si elimina potrebbe causare qualche "
    "problema nel calcolo dei millesimi. Vuoi eliminare il record?");
const QString unitQuestion = QStringLiteral(
    "Attenzione in questo record l'Interno risulta nullo. Se non si inserisce potrebbe causare qualche "
    "problema nel calcolo dei millesimi. Vuoi eliminare il record?");

} // namespace

const ArchiveChecks::Table &ArchiveChecks::units()
{
    // A function-local static is built on the first call and returned by reference. The order of
    // the keys is the order in which a row's keys are tested and asked about.
    static const Table table { engine::archive::CODIF_PIANI,
        { { QStringLiteral("NUM_PAL"), buildingQuestion }, { QStringLiteral("SCALA"), stairQuestion },
            { QStringLiteral("INTERNO"), unitQuestion } } };
    return table;
}

const ArchiveChecks::Table &ArchiveChecks::rooms()
{
    // These are the same questions as units(), but the building field here is PALAZ, not NUM_PAL.
    static const Table table { engine::archive::ESPRESSIONI,
        { { QStringLiteral("PALAZ"), buildingQuestion }, { QStringLiteral("SCALA"), stairQuestion },
            { QStringLiteral("INTERNO"), unitQuestion } } };
    return table;
}

QString ArchiveChecks::questionTitle()
{
    return QStringLiteral("Rigenerazione indici");
}

int ArchiveChecks::verify(const QString &archive, const Table &table, const platform::TableQuery &rows)
{
    Database db = Database::open(archive);
    const platform::Recordset rs
        = db.select(rows.table.isEmpty() ? platform::TableQuery { table.name, {}, {} } : rows);
    // Each entry is the recordset column of table.keys[k], so keys[row][k] below is the value of
    // that key.
    QList<int> positions;
    for (const Key &key : table.keys)
        positions << rs.fieldIndex(key.field);

    // The rows still in the table, in stored order: their rowids and key values.
    QVector<qint64> rowids;
    QVector<QVector<QVariant>> keys;
    // The recordset is read only here; later deletions change rowids and keys, never rs.
    for (int row = 0; row < rs.recordCount(); ++row) {
        rowids << rs.rowidAt(row);
        QVector<QVariant> values;
        for (int position : positions)
            values << rs.value(row, position);
        keys << values;
    }

    int deleted = 0;
    int current = 0;
    // After a deletion, removeAt moves the next row into the current slot, and the decrement makes
    // ++current land on it. For example, with three rows and row 1 deleted, the old row 2 becomes
    // index 1, current goes to 0, and ++ brings it to 1.
    while (current < rowids.size()) {
        for (int k = 0; k < table.keys.size(); ++k) {
            // Continue-on-error: a test with no row in hand (the first row was deleted) or a
            // deletion that fails is skipped.
            platform::tryStep([&] {
                if (current < 0)
                    throw std::out_of_range("no current row");
                if (!engine::ArchiveValues::isEmpty(keys.at(current).at(k)))
                    return;
                // MsgDefault::Second makes No the default button, so pressing Enter keeps the row.
                const platform::MsgResult answer
                    = platform::dialogs().msgBox(table.keys.at(k).question, platform::MsgButtons::YesNo,
                        platform::MsgIcon::Critical, questionTitle(), platform::MsgDefault::Second);
                if (answer != platform::MsgResult::Yes)
                    return;
                // The database row goes first, so a removal that throws leaves the snapshot and
                // the count unchanged.
                db.remove(table.name, rowids.at(current));
                rowids.removeAt(current);
                keys.removeAt(current);
                ++deleted;
                --current;
            });
        }
        ++current;
    }
    return deleted;
}

void ArchiveChecks::verifyDataSource(platform::DataSource &source, const Table &table)
{
    // A DbError from the refresh, from opening the archive or from the select ends the check: the
    // error is reported and no completion message appears.
    try {
        source.refresh();
        verify(source.databaseName(), table, source.recordSource());
    } catch (const platform::DbError &error) {
        engine::reportDatabaseError(error);
        return;
    }
    // The second refresh shows the rows that were removed. If it fails, tryStep passes over the
    // failure and the completion message still appears.
    platform::tryStep([&] { source.refresh(); });
    platform::dialogs().msgBox(QStringLiteral("Rigenerazione Completata"), platform::MsgButtons::Ok,
        platform::MsgIcon::Information, QStringLiteral("Zav"));
}

void ArchiveChecks::deleteCurrentRow(platform::DataSource &source)
{
    // No is the default button, so the row is deleted only on an explicit Yes.
    const platform::MsgResult answer = platform::dialogs().msgBox(
        QStringLiteral("Vuoi Eliminare la riga selezionata?"), platform::MsgButtons::YesNo,
        platform::MsgIcon::Critical, engine::MessageTitle::DeleteRow, platform::MsgDefault::Second);
    if (answer != platform::MsgResult::Yes)
        return;
    try {
        // If deleteCurrent throws, the refresh is skipped. A DbError from either call is reported.
        source.deleteCurrent();
        source.refresh();
    } catch (const platform::DbError &error) {
        engine::reportDatabaseError(error);
    }
}

} // namespace zav::shell
