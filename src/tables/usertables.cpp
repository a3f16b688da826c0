/*
 * Manages the tables a user adds to a project archive. Each one gets the same ten fields and a row
 * naming it in NEW_TAB. A new name first passes nameProblem() for its characters and length.
 * refusal() then tests it against SQLite's prefix, the fixed archive tables, the tables present
 * and names that look alike. create() and drop() each write the table and its list row in one
 * transaction. archiveTables() is built once and keeps create, drop and isListedTable away from
 * the archive's own tables.
 */
#include "tables/usertables.h"

#include "engine/archive.h"
#include "engine/typednames.h"

namespace zav::tables {

using platform::Database;
using platform::FieldDef;
using platform::FieldType;

namespace {

// The NEW_TAB column that holds a user table's name. create() writes it and isListedTable()
// filters on it.
const QString kNameField = QStringLiteral("NOME_TABELLA");

} // namespace

const QList<FieldDef> &UserTables::fields()
{
    // Built on the first call. This order is the column order of every user table.
    static const QList<FieldDef> list {
        { QStringLiteral("CONDOMINO"), FieldType::Text, 150 },
        { QStringLiteral("PALAZ"), FieldType::Text, 3 },
        { QStringLiteral("SCALA"), FieldType::Text, 10 },
        { QStringLiteral("MQ"), FieldType::Double },
        { QStringLiteral("MILLESIMI"), FieldType::Double },
        { QStringLiteral("PIANO"), FieldType::Text, 3 },
        { QStringLiteral("NOME_CONDO"), FieldType::Text, 50 },
        { QStringLiteral("INPUT"), FieldType::Double },
        { QStringLiteral("INTERNO"), FieldType::Integer },
        { QStringLiteral("RIGA"), FieldType::Double },
    };
    return list;
}

const QStringList &UserTables::archiveTables()
{
    namespace archive = engine::archive;
    // Filled once by the lambda: the fixed archive tables first, then every coefficient table.
    static const QStringList names = [] {
        QStringList list;
        for (const QLatin1String name :
            { archive::ANA_CONDO, archive::COMPOS_PAL, archive::CODIF_PIANI, archive::ESPRESSIONI,
                archive::MILLESIMI, archive::MIL_PORTIERATO, archive::TEMPORANEO, archive::TEMPORANEO2,
                archive::MIL_RISC, archive::NEW_TAB, archive::TEMP_VARIE, archive::TAB_WINDOW })
            list << QString(name);
        list << archive::coefficientTables();
        return list;
    }();
    return names;
}

QString UserTables::nameOf(const QString &typed)
{
    // The text is trimmed, then upper-cased, then composed, so " abc " gives the composed form of
    // "ABC".
    return engine::composedName(engine::trimmedName(typed).toUpper());
}

std::optional<QString> UserTables::nameProblem(const QString &name)
{
    const QString invalid
        = QStringLiteral("Nome di tabella non valido: usare solo lettere, cifre, spazi e \"_\", al più %1 "
                         "caratteri.")
              .arg(MaxNameLength);
    // The shown length is tested first, so an overlong name gets the general message rather than
    // one from the typed-name rule.
    if (engine::shownLength(name) > MaxNameLength)
        return invalid;
    if (std::optional<QString> problem = engine::typedNameProblem(
            name, MaxNameLength, QStringLiteral("della tabella"), QStringLiteral("di tabella")))
        return problem;
    // Last comes the database's own rule for identifiers. A failure here gives the same general
    // message.
    if (!Database::isValidName(name))
        return invalid;
    return std::nullopt;
}

std::optional<UserTables::Refusal> UserTables::refusal(Database &db, const QString &name)
{
    // Checks run from those that need no database to those that read it. The first check that
    // fails is the reason returned.
    if (engine::trimmedName(name).isEmpty())
        return Refusal::Empty;
    if (nameProblem(name))
        return Refusal::Invalid;
    // The database keeps its own tables under this prefix.
    if (name.startsWith(QStringLiteral("SQLITE_"), Qt::CaseInsensitive)
        || archiveTables().contains(name, Qt::CaseInsensitive) || db.hasTable(name))
        return Refusal::Exists;
    if (lookAlike(db, name))
        return Refusal::LooksLike;
    return std::nullopt;
}

std::optional<QString> UserTables::lookAlike(Database &db, const QString &name)
{
    // The name is compared with this archive's tables and the fixed list together, so a fixed
    // table missing from this archive still counts.
    return engine::lookAlikeOf(name, db.tables() + archiveTables());
}

std::optional<UserTables::Refusal> UserTables::create(const QString &archive, const QString &name)
{
    Database db = Database::open(archive);
    // A refusal returns before any transaction starts, so nothing is written.
    if (const std::optional<Refusal> refused = refusal(db, name))
        return refused;
    platform::Transaction transaction = db.transaction();
    try {
        db.createTable(name, fields());
    } catch (const platform::DbError &error) {
        // A table-exists error from the database becomes the Exists refusal. Any other error is
        // rethrown to the caller before the list row is written.
        if (error.code() == platform::DbErrorCode::TableExists)
            return Refusal::Exists;
        throw;
    }
    // The list row is written only after the table is created, and both are committed together.
    db.insert(QString(engine::archive::NEW_TAB), { { kNameField, name } });
    transaction.commit();
    return std::nullopt;
}

UserTables::Dropped UserTables::drop(const QString &archive, const QString &name, qint64 listRow)
{
    Database db = Database::open(archive);
    // A name that cannot be a table name never reaches SQL; its list row goes, there being no table.
    const bool present = Database::isValidName(name) && db.hasTable(name);
    // Only a table of the user's: the list could name one of the archive's own tables.
    if (present && archiveTables().contains(name, Qt::CaseInsensitive))
        throw platform::DbError(platform::DbErrorCode::Failed,
            QStringLiteral("La tabella %1 è una tabella dell'archivio e non può essere eliminata.")
                .arg(name));
    platform::Transaction transaction = db.transaction();
    if (present)
        db.dropTable(name);
    // The list row goes whether or not the table was there. listRow identifies the row in NEW_TAB
    // as the caller gives it.
    db.remove(QString(engine::archive::NEW_TAB), listRow);
    transaction.commit();
    // Tells the caller whether a table was dropped or only a list row without its table.
    return present ? Dropped::Table : Dropped::ListRowOnly;
}

bool UserTables::isListedTable(Database &db, const QString &name)
{
    // An invalid name or a fixed archive table never counts as a listed user table, even when
    // NEW_TAB names it.
    if (!Database::isValidName(name) || archiveTables().contains(name, Qt::CaseInsensitive)
        || !db.hasTable(name))
        return false;
    const platform::Recordset listed
        = db.select({ QString(engine::archive::NEW_TAB), { { kNameField, name } }, {} });
    // Any matching row counts, so duplicate rows in NEW_TAB change nothing.
    return !listed.isEmpty();
}

} // namespace zav::tables
