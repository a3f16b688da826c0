/*
 * Checks and carries out the terrace archive's writes: validating a new table code, deleting a
 * table with everything filed under it, deleting a unit's rooms, and listing units. Every function
 * opens the archive by the name it is given; each one that writes does so inside one transaction
 * whose commit is its last step, after all its removals or inserts. removeRows is the shared step
 * that deletes, by rowid, whatever a query selects.
 */
#include "terraces/terraceoperations.h"

#include "engine/archivevalues.h"
#include "platform/db.h"
#include "terraces/terracearchive.h"

namespace zav::terraces::TerraceOperations {

using engine::ArchiveValues;
using platform::Database;
using platform::TableQuery;

namespace {

// Deletes the rows a query names, by rowid; returns how many went.
int removeRows(Database &db, const TableQuery &query)
{
    // The rows are read in full before any removal, so the count returned is the number selected:
    // three rooms selected gives 3.
    const platform::Recordset rows = db.select(query);
    for (int row = 0; row < rows.recordCount(); ++row)
        db.remove(query.table, rows.rowidAt(row));
    return rows.recordCount();
}

} // namespace

QString tableCode(const QString &typed)
{
    // The one rule for a stored code, dropping blanks at both ends; refusedCode, its duplicate
    // test and the grid's add-new all use it alike.
    return typed.trimmed();
}

// Returns the message explaining why a typed code cannot be a new table, or nullopt when it can.
// The checks run in order: empty, too long, control characters, then a scan of every stored code.
std::optional<QString> refusedCode(const QString &archive, const QString &typed)
{
    const QString code = tableCode(typed);
    if (code.isEmpty())
        return QStringLiteral("Il codice della tabella è vuoto: scrivere un codice prima della descrizione.");
    if (code.size() > terracearchive::CodeLength)
        return QStringLiteral(
            "Il codice della tabella è troppo lungo (%1 caratteri): può avere al massimo %2 "
            "caratteri. Scrivere un codice più corto.")
            .arg(code.size())
            .arg(terracearchive::CodeLength);
    for (const QChar c : code) {
        // A tab or line break typed into the grid cell is caught here, before it could be stored
        // in a code.
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("Il codice della tabella contiene caratteri di controllo (tabulazioni, "
                                  "ritorni a capo o simili): scrivere un codice fatto solo di lettere, cifre "
                                  "e segni.");
    }
    Database db = Database::open(archive);
    const platform::Recordset tables = db.table(terracearchive::CODICE);
    for (int row = 0; row < tables.recordCount(); ++row) {
        const QString existing = tables.value(row, 0).toString();
        // Null codes are skipped; stored codes are trimmed and compared ignoring case, so a typed
        // "a1" matches a stored " A1 ", and the message quotes the stored spelling.
        if (!tables.value(row, 0).isNull() && tableCode(existing).compare(code, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Esiste già la tabella con il codice \"%1\": scegliere un altro codice.")
                .arg(existing);
    }
    return std::nullopt;
}

void deleteTable(const QString &archive, qint64 codeRowid, const QString &code)
{
    Database db = Database::open(archive);
    platform::Transaction transaction = db.transaction();
    // Dependents go first: the list entries of the code, then its rooms in SUP_COEFF_VOL, and last
    // the code row itself by the rowid the caller read.
    removeRows(db, terracearchive::listOfCode(code));
    removeRows(db, { terracearchive::SUP_COEFF_VOL, { { QStringLiteral("CODICE"), code } }, {} });
    db.remove(terracearchive::CODICE, codeRowid);
    transaction.commit();
}

int deleteUnitRooms(const QString &archive, const ShownTerraceUnit &shown)
{
    Database db = Database::open(archive);
    platform::Transaction transaction = db.transaction();
    // The count is what the query selected, returned after the commit.
    const int removed = removeRows(db, shown.rooms());
    transaction.commit();
    return removed;
}

void removeListedUnit(const QString &archive, qint64 listRowid, const ShownTerraceUnit &shown)
{
    Database db = Database::open(archive);
    platform::Transaction transaction = db.transaction();
    // The unit's rooms are removed before its list row, in the same transaction.
    removeRows(db, shown.rooms());
    db.remove(terracearchive::ELENCO, listRowid);
    transaction.commit();
}

QList<TerraceUnit> listUnits(
    const QString &archive, const QString &code, const QString &description, const QList<TerraceUnit> &units)
{
    // Units that cannot be listed are returned to the caller instead of stopping the run; the rest
    // are inserted in one transaction.
    QList<TerraceUnit> leftOut;
    Database db = Database::open(archive);
    platform::Transaction transaction = db.transaction();
    for (const TerraceUnit &unit : units) {
        const QVariant interno = terracearchive::numberKey(unit.interno);
        // A unit with a blank floor code, or whose unit number's key stays text, is left out.
        if (unit.floorCode.trimmed().isEmpty() || interno.typeId() == QMetaType::QString) {
            leftOut << unit;
            continue;
        }
        db.insert(terracearchive::ELENCO,
            { { QStringLiteral("PROPRIETARIO"), terracearchive::textKey(unit.owner) },
                { QStringLiteral("NUM_PAL"),
                    unit.building.isNull() ? QVariant() : terracearchive::numberKey(unit.building) },
                { QStringLiteral("SCALA"), terracearchive::textKey(unit.stair) },
                { QStringLiteral("SIGLA"), unit.floorCode }, { QStringLiteral("INTERNO"), interno },
                { QStringLiteral("COD_TERRAZZE"), code },
                { QStringLiteral("DESCRIZIONE_TER"), description } });
    }
    transaction.commit();
    return leftOut;
}

QString describe(const TerraceUnit &unit)
{
    // The multi-argument arg fills all five places in one pass, so a % sign in an owner's name is
    // not taken as a place marker.
    return QStringLiteral("%1 Pal. %2 Scala %3 Piano %4 Int. %5")
        .arg(unit.owner, ArchiveValues::text(unit.building), unit.stair, unit.floorCode,
            ArchiveValues::text(unit.interno));
}

} // namespace zav::terraces::TerraceOperations
