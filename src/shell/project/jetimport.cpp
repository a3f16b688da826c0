// The archives of the Windows version brought into this program's format: the tables, fields and
// rows of a Jet file written into a new SQLite archive by the template's field kinds.
#include "shell/project/jetimport.h"

#include "engine/databasefailure.h"
#include "expenses/expensearchive.h"
#include "expenses/money.h"
#include "platform/archivefile.h"
#include "platform/db.h"
#include "platform/failuretexts.h"
#include "platform/ownedfiles.h"
#include "platform/programfolder.h"
#include "platform/workfolder.h"
#include "shell/project/archiveformat.h"
#include "shell/project/filesync.h"
#include "shell/project/projectfiles.h"
#include "shell/project/projectlayout.h"
#include "shell/project/upgrade.h"
#include "terraces/terracearchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <charconv>
#include <cmath>
#include <exception>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav::shell::jetimport {

using platform::JetError;
using platform::JetFile;
using platform::JetKind;
using platform::JetProblem;

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString kindName(ArchiveKind kind)
{
    switch (kind) {
    case ArchiveKind::Project:
        return QStringLiteral("un archivio di progetto");
    case ArchiveKind::Terraces:
        return QStringLiteral("un archivio delle terrazze");
    case ArchiveKind::Expenses:
        return QStringLiteral("un archivio spese");
    case ArchiveKind::UserData:
        return QStringLiteral("i dati utente");
    case ArchiveKind::Settings:
        return QStringLiteral("la password di avvio");
    }
    return QString();
}

QString templateName(ArchiveKind kind)
{
    switch (kind) {
    case ArchiveKind::Project:
        return projectfiles::ArchiveTemplate;
    case ArchiveKind::Terraces:
        return terraces::terracearchive::TemplateFile;
    case ArchiveKind::Expenses:
        return expenses::TemplateFile;
    case ArchiveKind::UserData:
        return QStringLiteral("UTENTE.MDB");
    case ArchiveKind::Settings:
        return QStringLiteral("vga.drv");
    }
    return QString();
}

/** Whether the kind is one of the program folder's own databases, its own template. */
bool isProgramDatabase(ArchiveKind kind)
{
    return kind == ArchiveKind::UserData || kind == ArchiveKind::Settings;
}

/** The tables of the kind's format: a Jet file with none of them is another program's. */
QStringList formatTables(ArchiveKind kind)
{
    QStringList names;
    switch (kind) {
    case ArchiveKind::Project:
        for (const engine::archivelayout::Table &table : projectlayout::format())
            names << table.name;
        break;
    case ArchiveKind::Terraces:
        for (const engine::archivelayout::Table &table : terraces::terracearchive::format())
            names << table.name;
        break;
    case ArchiveKind::Expenses:
        names = expenses::ExpenseArchive::tables();
        break;
    case ArchiveKind::UserData:
        names << QStringLiteral("DATI");
        break;
    case ArchiveKind::Settings:
        names << QStringLiteral("GEPA");
        break;
    }
    return names;
}

Outcome refused(JetProblem problem, const QString &text)
{
    return { Outcome::Status::Refused, problem, text };
}

} // namespace

QString refusalText(const QString &path, JetProblem problem)
{
    const QString file = shown(path);
    switch (problem) {
    case JetProblem::None:
        break;
    case JetProblem::Unreadable:
        return QStringLiteral("Il file \"%1\" non si può leggere: manca, non è un file o non si hanno i "
                              "permessi per leggerlo.")
            .arg(file);
    case JetProblem::NotJet:
        return QStringLiteral("Il file \"%1\" non è un archivio di Zav né un database di Access della "
                              "versione per Windows: non si può aprire.")
            .arg(file);
    case JetProblem::NewerAccess:
        return QStringLiteral("Il file \"%1\" è un database di Access 2007 o successivo (formato ACCDB), "
                              "non un archivio della versione per Windows, che usava il formato MDB: Zav "
                              "non lo legge. Se vi è stato salvato un archivio di Zav, salvarlo in Access "
                              "nel formato \"Access 2002-2003 (.mdb)\" e riprovare.")
            .arg(file);
    case JetProblem::Protected:
        return QStringLiteral("Il file \"%1\" è un database di Access protetto da una password o cifrato: "
                              "Zav non lo legge. Togliere la password o la cifratura in Access e "
                              "riprovare.")
            .arg(file);
    case JetProblem::Damaged:
        return QStringLiteral("Il file \"%1\" è un database di Access danneggiato: le sue pagine non si "
                              "leggono per intero. Ripararlo in Access con \"Compatta e ripristina "
                              "database\" e riprovare.")
            .arg(file);
    }
    return QString();
}

namespace {

/** A field of the template: its declaration and its kind. */
struct TemplateField
{
    QString declaration;
    FieldKind kind = FieldKind::Text;
};

/** The template of a kind: each table's fields by name (case-folded), and its indexes. */
struct Template
{
    QHash<QString, QHash<QString, TemplateField>> tables;
    QStringList indexes;
};

FieldKind kindOfDeclared(const QString &declared)
{
    const QString type = declared.toUpper();
    // The affinity rules of SQLite, with the program's own yes/no fields apart.
    if (type.startsWith(QLatin1String("BOOL")))
        return FieldKind::YesNo;
    if (type.contains(QLatin1String("INT")))
        return FieldKind::Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
        || type.contains(QLatin1String("TEXT")))
        return FieldKind::Text;
    if (type.contains(QLatin1String("BLOB")) || type.isEmpty())
        return FieldKind::Blob;
    return FieldKind::Number;
}

Template readTemplate(ArchiveKind kind)
{
    const QString path = platform::ProgramFolder::file(templateName(kind));
    // The user data and the settings converted where the program keeps them: no template there.
    if (isProgramDatabase(kind)
        && platform::ArchiveFile::inspect(path).kind() != platform::ArchiveFile::Kind::Database)
        return Template();
    if (!QFileInfo(path).isFile())
        throw platform::DbError(platform::DbErrorCode::DatabaseNotFound,
            QStringLiteral("Modello \"%1\" non trovato nella cartella del programma.")
                .arg(templateName(kind)));
    platform::Database db = platform::Database::open(path);
    Template result;
    for (const QString &table : db.tables()) {
        QHash<QString, TemplateField> &fields = result.tables[table.toUpper()];
        const platform::Recordset info
            = db.query(QStringLiteral("SELECT name, type, dflt_value FROM pragma_table_info(?)"), { table });
        for (int row = 0; row < info.recordCount(); ++row) {
            const QString type = info.value(row, 1).toString();
            TemplateField field;
            field.kind = kindOfDeclared(type);
            field.declaration = type;
            // Text compares without regard to case in every archive of the program.
            if (field.kind == FieldKind::Text)
                field.declaration += QStringLiteral(" COLLATE NOCASE");
            const QVariant byDefault = info.value(row, 2);
            if (!byDefault.isNull())
                field.declaration += QStringLiteral(" DEFAULT ") + byDefault.toString();
            fields.insert(info.value(row, 0).toString().toUpper(), field);
        }
    }
    const platform::Recordset indexes
        = db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                                  "ORDER BY rowid"));
    for (int row = 0; row < indexes.recordCount(); ++row)
        result.indexes << indexes.value(row, 0).toString();
    return result;
}

/** A field the template does not know, declared after its Jet kind as the program declares its own:
 * text by its size in an archive, as plain text in the program folder's databases. */
TemplateField fieldOfJetKind(const platform::JetColumn &column, ArchiveKind kind)
{
    switch (column.kind) {
    case JetKind::YesNo:
        return { QStringLiteral("BOOLEAN"), FieldKind::YesNo };
    case JetKind::Byte:
    case JetKind::Integer:
    case JetKind::Long:
        return { QStringLiteral("INTEGER"), FieldKind::Integer };
    case JetKind::Currency:
    case JetKind::Single:
    case JetKind::Double:
        return { QStringLiteral("DOUBLE"), FieldKind::Number };
    case JetKind::Binary:
        return { QStringLiteral("BLOB"), FieldKind::Blob };
    case JetKind::Text:
        if (column.size > 0 && !isProgramDatabase(kind))
            return { QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(column.size), FieldKind::Text };
        return { QStringLiteral("TEXT COLLATE NOCASE"), FieldKind::Text };
    case JetKind::DateTime:
    case JetKind::Memo:
    case JetKind::Other:
        break;
    }
    return { QStringLiteral("TEXT COLLATE NOCASE"), FieldKind::Text };
}

/** A name of the Jet file as an SQL identifier: quoted, whatever it holds. */
QString quoted(const QString &name)
{
    QString inner = name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

/** The shortest decimal text that reads back as this single-precision value ("0.1", not
 * "0.100000001490116"), in plain digits. */
QString singleText(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, float(value), std::chars_format::fixed);
    return QString::fromLatin1(buffer, end.ptr - buffer);
}

QString doubleText(double value)
{
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, end.ptr - buffer);
}

/** A number as the Windows version held numbers as text: with the decimal comma, no grouping. */
QString withComma(QString text)
{
    text.replace(u'.', u',');
    return text;
}

/** An amount in ten-thousandths, exactly, in plain digits: at most four decimals, none when whole. */
QString currencyText(qint64 units)
{
    const bool negative = units < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(units) : quint64(units);
    QString text = QString::number(magnitude / quint64(expenses::Money::Scale));
    QString decimals = QStringLiteral("%1").arg(
        qulonglong(magnitude % quint64(expenses::Money::Scale)), 4, 10, QChar(u'0'));
    while (decimals.endsWith(u'0'))
        decimals.chop(1);
    if (!decimals.isEmpty())
        text += u'.' + decimals;
    return negative ? u'-' + text : text;
}

} // namespace

std::optional<ArchiveKind> kindOfFile(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    if (suffix == QLatin1String("CDB"))
        return ArchiveKind::Project;
    if (suffix == QLatin1String("TER"))
        return ArchiveKind::Terraces;
    if (suffix == QLatin1String("TSP"))
        return ArchiveKind::Expenses;
    return std::nullopt;
}

QString originalName(const QString &fileName)
{
    return fileName + QStringLiteral(".mdb");
}

QString originalsFolderOf(const QString &archive)
{
    return QDir(QFileInfo(archive).absolutePath()).filePath(OriginalsFolder);
}

namespace {

constexpr int MaxKeptNames = 1000;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

/** Whether anything, a link included, stands at the path. */
bool taken(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(encoded(path).constData(), &status) == 0;
}

} // namespace

QString keptPath(const QString &archive, int n)
{
    const QString name = originalName(QFileInfo(archive).fileName());
    return QDir(originalsFolderOf(archive))
        .filePath(n == 1 ? name : platform::OwnedFiles::numberedName(name, n));
}

QString keptPath(const QString &archive)
{
    for (int n = 1; n <= MaxKeptNames; ++n) {
        const QString candidate = keptPath(archive, n);
        if (!taken(candidate))
            return candidate;
    }
    return keptPath(archive, 1);
}

int copyToFreeName(const QString &source, const QString &target)
{
    const int in = ::open(encoded(source).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int out = ::open(encoded(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (got == 0)
            break;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(out, buffer + written, size_t(got - written));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                error = errno;
                break;
            }
            written += put;
        }
        if (error)
            break;
    }
    if (!error && ::fsync(out) != 0)
        error = errno;
    ::close(out);
    ::close(in);
    if (error)
        ::unlink(encoded(target).constData());
    return error;
}

int keepOriginal(const QString &original, const QString &archive, Keeping keeping, QString &kept)
{
    const QString folder = originalsFolderOf(archive);
    if (::mkdir(encoded(folder).constData(), 0777) != 0 && errno != EEXIST)
        return errno;
    if (!QFileInfo(folder).isDir())
        return ENOTDIR;
    for (int n = 1; n <= MaxKeptNames; ++n) {
        const QString candidate = keptPath(archive, n);
        int error = 0;
        bool copy = keeping == Keeping::Copy;
        if (!copy && ::link(encoded(original).constData(), encoded(candidate).constData()) != 0) {
            error = errno;
            // A disk without second names, or none across its parts: a copy takes the name.
            copy = error == EXDEV || error == EPERM || error == EMLINK || error == ENOTSUP || error == ENOSYS;
        }
        if (copy)
            error = copyToFreeName(original, candidate);
        if (error == EEXIST)
            continue;
        if (error == 0) {
            kept = candidate;
            syncToDisk(folder, true);
        }
        return error;
    }
    return EEXIST;
}

std::optional<QVariant> storedValue(const QVariant &value, JetKind jet, FieldKind field)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (jet) {
    case JetKind::YesNo:
        return QVariant(qint64(value.toBool() ? 1 : 0));
    case JetKind::Byte:
    case JetKind::Integer:
    case JetKind::Long:
        return QVariant(value.toLongLong());
    case JetKind::Currency: {
        const qint64 units = value.toLongLong();
        if (field == FieldKind::Text)
            return QVariant(withComma(currencyText(units)));
        return QVariant(expenses::Money::fromUnits(units).toDouble());
    }
    case JetKind::Single:
    case JetKind::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        if (jet == JetKind::Double && field != FieldKind::Text)
            return QVariant(number);
        // A single is the number typed, not the float's binary neighbour of it.
        const QString text = jet == JetKind::Single ? singleText(number) : doubleText(number);
        if (field == FieldKind::Text)
            return QVariant(withComma(text));
        return QVariant(text.toDouble());
    }
    case JetKind::DateTime: {
        const QDateTime moment = value.toDateTime();
        if (!moment.isValid())
            return QVariant();
        return QVariant(moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    }
    case JetKind::Binary:
        return QVariant(value.toByteArray());
    case JetKind::Text:
    case JetKind::Memo:
    case JetKind::Other:
        break;
    }
    return QVariant(value.toString());
}

namespace {

/** Whether the open Jet file holds an archive of the kind: one table of its format at least. */
Outcome holdsArchive(const QList<platform::JetTable> &tables, const QString &jetPath, ArchiveKind kind)
{
    const QStringList wanted = formatTables(kind);
    for (const platform::JetTable &table : tables) {
        if (wanted.contains(table.name, Qt::CaseInsensitive))
            return { Outcome::Status::Converted, JetProblem::None, QString() };
    }
    const QString lacking = wanted.size() == 1
        ? QStringLiteral("la tabella %1").arg(wanted.first())
        : QStringLiteral("nessuna delle tabelle %1").arg(wanted.join(QStringLiteral(", ")));
    return refused(JetProblem::None,
        QStringLiteral("Il file \"%1\" è un database di Access che non contiene %2 di Zav (non contiene "
                       "%3): è il database di un altro programma.")
            .arg(shown(jetPath), kindName(kind), lacking));
}

} // namespace

Outcome check(const QString &jetPath, ArchiveKind kind)
{
    const JetProblem sniffed = JetFile::sniff(jetPath);
    if (sniffed != JetProblem::None)
        return refused(sniffed, refusalText(jetPath, sniffed));
    try {
        return holdsArchive(JetFile::open(jetPath).tables(), jetPath, kind);
    } catch (const JetError &error) {
        return refused(error.problem(), refusalText(jetPath, error.problem()));
    }
}

namespace {

/** The departures of a converted archive from the format of its kind, one a line; empty when none. */
QString departures(const QString &built, ArchiveKind kind)
{
    switch (kind) {
    case ArchiveKind::Project: {
        const QString before = archiveoperations::problemsBeforeUpgrade(built);
        if (!before.isEmpty())
            return before;
        const UpgradeOutcome upgraded = upgradeArchive(built, UpgradeMode::WholeOrNothing);
        if (!upgraded.succeeded())
            return upgraded.failures.isEmpty() ? upgraded.error
                                               : archiveoperations::upgradeFailures(upgraded);
        return archiveoperations::layoutProblems(built);
    }
    case ArchiveKind::Terraces: {
        const QStringList problems = terraces::terracearchive::problems(built);
        return problems.isEmpty() ? QString() : QStringLiteral("- ") + problems.join(QStringLiteral("\n- "));
    }
    case ArchiveKind::Expenses: {
        platform::Database db = platform::Database::open(built);
        QStringList problems;
        for (const QString &table : expenses::ExpenseArchive::missingTables(db))
            problems << QStringLiteral("manca la tabella %1").arg(table);
        problems << expenses::ExpenseArchive::missingFields(db);
        return problems.isEmpty() ? QString() : QStringLiteral("- ") + problems.join(QStringLiteral("\n- "));
    }
    case ArchiveKind::UserData:
    case ArchiveKind::Settings:
        break;
    }
    return QString();
}

/** Binds a value storedValue() gave to a placeholder of the insert. */
void bindStored(platform::Statement &insert, int position, const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::LongLong:
        insert.bindInteger(position, stored.toLongLong());
        return;
    case QMetaType::Double:
        insert.bindReal(position, stored.toDouble());
        return;
    case QMetaType::QString:
        insert.bindText(position, *static_cast<const QString *>(stored.constData()));
        return;
    case QMetaType::QByteArray: {
        platform::FieldView blob;
        blob.storage = platform::StorageClass::Blob;
        blob.bytes = *static_cast<const QByteArray *>(stored.constData());
        insert.bind(position, blob);
        return;
    }
    default:
        insert.bindNull(position);
        return;
    }
}

/** Thrown out of the row reader to end the conversion: how it ended. */
struct Ended
{
    Outcome outcome;
};

/** Writes every table of the Jet file into the new database, in one transaction. */
void writeTables(const JetFile &jet, const QList<platform::JetTable> &tables, const QString &jetPath,
    ArchiveKind kind, platform::Database &db, const ProgressReport &progress)
{
    const Template model = readTemplate(kind);
    platform::Transaction transaction = db.transaction();
    for (int t = 0; t < tables.size(); ++t) {
        const platform::JetTable &table = tables.at(t);
        const QHash<QString, TemplateField> known = model.tables.value(table.name.toUpper());
        QList<TemplateField> fields;
        QStringList declarations;
        QStringList placeholders;
        for (const platform::JetColumn &column : table.columns) {
            const TemplateField field = known.value(column.name.toUpper(), fieldOfJetKind(column, kind));
            fields << field;
            declarations << quoted(column.name) + u' ' + field.declaration;
            placeholders << QStringLiteral("?");
        }
        if (fields.isEmpty())
            continue;
        db.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                    .arg(quoted(table.name), declarations.join(QStringLiteral(", "))));
        platform::Statement insert
            = db.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                             .arg(quoted(table.name), placeholders.join(QStringLiteral(", "))));
        Progress where { table.name, t, int(tables.size()), 0 };
        if (progress && !progress(where))
            throw Ended { { Outcome::Status::Stopped, JetProblem::None, QString() } };

        std::optional<Ended> ended;
        std::exception_ptr failure;
        jet.readRows(table.name, [&](const QVariantList &row) {
            try {
                for (qsizetype i = 0; i < fields.size(); ++i) {
                    const QVariant &value = i < row.size() ? row.at(i) : QVariant();
                    const int position = int(i + 1);
                    const JetKind jetKind = table.columns.at(i).kind;
                    // Text is bound as it came, without a copy: most values of an archive are text.
                    if (value.typeId() == QMetaType::QString
                        && (jetKind == JetKind::Text || jetKind == JetKind::Memo
                            || jetKind == JetKind::Other)) {
                        insert.bindText(position, *static_cast<const QString *>(value.constData()));
                        continue;
                    }
                    const std::optional<QVariant> stored = storedValue(value, jetKind, fields.at(i).kind);
                    if (!stored) {
                        ended = Ended { { Outcome::Status::Failed, JetProblem::None,
                            QStringLiteral("Il file \"%1\": nella riga %2 della tabella %3 il campo %4 ha "
                                           "un valore che non è un numero (%5) e non si può scrivere.")
                                .arg(shown(jetPath))
                                .arg(where.rows + 1)
                                .arg(table.name, table.columns.at(i).name, value.toString()) } };
                        return false;
                    }
                    bindStored(insert, position, *stored);
                }
                insert.run();
                ++where.rows;
                if (progress && where.rows % 256 == 0 && !progress(where)) {
                    ended = Ended { { Outcome::Status::Stopped, JetProblem::None, QString() } };
                    return false;
                }
                return true;
            } catch (...) {
                failure = std::current_exception();
                return false;
            }
        });
        if (failure)
            std::rethrow_exception(failure);
        if (ended)
            throw *ended;
    }
    // The indexes after the rows: made once over every row rather than kept up row by row. One
    // whose table or fields the file lacks is left out, as the upgrade leaves it out.
    for (const QString &index : model.indexes) {
        try {
            db.exec(index);
        } catch (const platform::DbError &) {
        }
    }
    transaction.commit();
}

} // namespace

Outcome convertInto(
    const QString &jetPath, ArchiveKind kind, const QString &built, const ProgressReport &progress)
{
    const JetProblem sniffed = JetFile::sniff(jetPath);
    if (sniffed != JetProblem::None)
        return refused(sniffed, refusalText(jetPath, sniffed));
    const auto discard = [&](const Outcome &outcome) {
        QFile::remove(built);
        QFile::remove(built + QStringLiteral("-journal"));
        return outcome;
    };
    try {
        const JetFile jet = JetFile::open(jetPath);
        const QList<platform::JetTable> tables = jet.tables();
        if (const Outcome held = holdsArchive(tables, jetPath, kind); !held.converted())
            return held;
        {
            platform::Database db = platform::Database::create(built);
            db.setPageCacheLimit(platform::Database::BulkPageCacheKiB);
            // A file of its own that nobody reads until it is whole: its rollback kept in memory and
            // its pages not synced one commit at a time. It is synced once, whole, at the end, before
            // any caller gives it a name; a conversion that stops on the way is thrown away.
            db.query(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
            writeTables(jet, tables, jetPath, kind, db, progress);
        }
        const QString problems = departures(built, kind);
        if (!problems.isEmpty())
            return discard(refused(JetProblem::None,
                QStringLiteral("Il file \"%1\" è un database di Access che non ha la forma di %2 di Zav:\n%3")
                    .arg(shown(jetPath), kindName(kind), problems)));
        if (const int error = syncToDisk(built))
            return discard({ Outcome::Status::Failed, JetProblem::None,
                QStringLiteral("Impossibile convertire il file \"%1\":\n%2")
                    .arg(shown(jetPath), platform::systemFailureText(error)) });
    } catch (const Ended &ended) {
        return discard(ended.outcome);
    } catch (const JetError &error) {
        return discard(refused(error.problem(), refusalText(jetPath, error.problem())));
    } catch (const platform::DbError &error) {
        QString why = error.code() == platform::DbErrorCode::DiskFull
            ? platform::diskFullText(QStringLiteral("nessun archivio è stato scritto"))
            : engine::databaseFailureText(error);
        return discard({ Outcome::Status::Failed, JetProblem::None,
            QStringLiteral("Impossibile convertire il file \"%1\":\n%2").arg(shown(jetPath), why) });
    }
    return { Outcome::Status::Converted, JetProblem::None, QString() };
}

Outcome convertFile(
    const QString &jetPath, ArchiveKind kind, const QString &target, const ProgressReport &progress)
{
    const QString folder = QFileInfo(target).absolutePath();
    const auto failed = [&](const QString &why) {
        return Outcome { Outcome::Status::Failed, JetProblem::None,
            QStringLiteral("Impossibile convertire il file \"%1\" in \"%2\": %3")
                .arg(shown(jetPath), shown(target), why) };
    };
    const platform::WorkFolder work(folder, WorkPrefix);
    if (!work.isValid())
        return failed(platform::systemFailureText(work.error() ? work.error() : EACCES));
    const QString built = work.filePath(QFileInfo(target).fileName());
    const Outcome outcome = convertInto(jetPath, kind, built, progress);
    if (!outcome.converted())
        return outcome;
    if (const int error = platform::OwnedFiles::takeFreeName(built, target)) {
        if (error == EEXIST)
            return failed(QStringLiteral("un file con quel nome esiste già e non viene sostituito."));
        return failed(platform::systemFailureText(error));
    }
    syncToDisk(folder, true);
    return outcome;
}

} // namespace zav::shell::jetimport
