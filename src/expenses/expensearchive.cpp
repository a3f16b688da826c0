#include "expenses/expensearchive.h"

#include "engine/archive.h"
#include "engine/databasefailure.h"
#include "engine/typednames.h"
#include "expenses/thousandthscopy.h"
#include "platform/archivefile.h"
#include "platform/diskspace.h"
#include "platform/failuretexts.h"
#include "platform/ownedfiles.h"
#include "platform/programfolder.h"
#include "platform/projectrecord.h"
#include "platform/vb.h"
#include "platform/workfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace zav::expenses {

using platform::Database;
using platform::DbError;
using platform::Recordset;
using platform::TableQuery;
namespace DbErrorCode = platform::DbErrorCode;
namespace vb = platform::vb;

namespace {

// The longest file name the file systems we run on accept, in bytes.
constexpr qsizetype MaxFileNameBytes = 255;
// The name a "Crea Tabella" run's own work folder in "ARCHIVI" starts with: the archive is built
// there, under its own name, beside its journal.
const QString WorkPrefix = QStringLiteral(".zav-spese-");

/** A whole number from a stored value (a number, or text read as one), rounded; none otherwise. */
std::optional<qint64> wholeNumber(const QVariant &value)
{
    const std::optional<double> number = vb::CDbl(value);
    if (!number)
        return std::nullopt;
    try {
        return vb::CLng(*number);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

/**
 * Notes the failure of one step of the fill, which goes on with the next step. A failure to write
 * (a full disk, a disk error, an archive read-only or in use) ends the fill: the database has
 * undone the whole transaction, and every step after it would fail as well.
 */
void skip(ExpenseArchive::FillOutcome &outcome, const DbError &error)
{
    qWarning() << "expense archive: step skipped:" << error.message();
    if (error.code() == DbErrorCode::DiskFull || error.code() == DbErrorCode::DiskError
        || error.code() == DbErrorCode::PermissionDenied)
        throw error;
    outcome.failures << engine::databaseFailureText(error).section(u'\n', 0, 0);
}

/** Runs one step of the fill; a failure is passed to skip(). */
void step(ExpenseArchive::FillOutcome &outcome, const std::function<void()> &work)
{
    try {
        work();
    } catch (const DbError &error) {
        skip(outcome, error);
    }
}

/**
 * The archives of "ARCHIVI" named NAME.TSP in whatever case, the upper-cased name first; entries
 * of the kinds `filters` gives (files and links to files unless told).
 */
QStringList archivesNamed(const QString &name, QDir::Filters filters = QDir::Files | QDir::Hidden)
{
    const QString wanted = name.toUpper() + ArchiveExtension;
    const QDir folder(ExpenseArchive::archivesFolder());
    const QStringList entries = folder.entryList(filters, QDir::Name);
    QStringList named;
    if (entries.contains(wanted))
        named << folder.filePath(wanted);
    for (const QString &entry : entries) {
        if (entry != wanted && entry.compare(wanted, Qt::CaseInsensitive) == 0)
            named << folder.filePath(entry);
    }
    return named;
}

/** Whose an archive recording the project archive `owner` is, seen from the project of `projectArchive`. */
ExpenseArchive::Claim claimOf(const QString &owner, const QString &projectArchive)
{
    const QString ownerFile = owner.isEmpty() ? QString() : QFileInfo(owner).canonicalFilePath();
    if (ownerFile.isEmpty())
        return ExpenseArchive::Claim::Free; // none recorded, or the project is gone
    return platform::OwnedFiles::sameFile(ownerFile, projectArchive) ? ExpenseArchive::Claim::Own
                                                                     : ExpenseArchive::Claim::Other;
}

/**
 * Whose the database `file` is, seen from the project of `projectArchive`: no project's
 * when it holds none of the expense tables (the user's database), whatever project it records.
 */
ExpenseArchive::Ownership ownershipOf(const platform::ArchiveFile &file, const QString &projectArchive)
{
    if (file.missingTables(ExpenseArchive::tables()).size() == ExpenseArchive::tables().size())
        return {};
    // Whose it is, as the look at it read it: nothing of a user's database is opened again.
    return { claimOf(file.owner(), projectArchive), file.owner(), false };
}

/**
 * Whether "Crea Tabella" may replace a database whose claim is `claim` and which lacks the expense
 * tables `missing`: this project's archive when it holds one of them at least (a damaged one is
 * made anew), one of no project's only when it holds all five, as the form asks of one it takes
 * over; another project's never.
 */
bool replaceable(ExpenseArchive::Claim claim, const QStringList &missing)
{
    switch (claim) {
    case ExpenseArchive::Claim::Own:
        return missing.size() < ExpenseArchive::tables().size();
    case ExpenseArchive::Claim::Free:
        return missing.isEmpty();
    case ExpenseArchive::Claim::Other:
        break;
    }
    return false;
}

/** A file of the table's name that "Crea Tabella" leaves as it is: said, as a DbError. */
[[noreturn]] void throwNotReplaced(const QString &path, const QString &owner, const QString &why = {})
{
    throw DbError(DbErrorCode::PathFileAccess, ExpenseArchive::notReplacedText(path, owner, why));
}

/** The file at `path`, of no other project's, is no expense table "Crea Tabella" replaces: said with
 * what it is, looked at anew (without a link followed or anything written). */
[[noreturn]] void throwNoExpenseTable(const QString &path)
{
    throwNotReplaced(
        path, QString(), platform::ArchiveFile::inspect(path).problemAsArchiveOf(ExpenseArchive::tables()));
}

/** DbError PermissionDenied, "database is locked": the archive is held by another connection. */
[[noreturn]] void throwInUse()
{
    throw DbError(DbErrorCode::PermissionDenied, QStringLiteral("database is locked"));
}

/**
 * Gives the archive built aside at `built` the name `path`, looking at the name again as it does. A
 * name with no file is taken only while none has it. An earlier archive is replaced only while no
 * one else holds it (the lock taken here keeps others out until the new file has its name), while
 * it is the very file found, and while it is still one "Crea Tabella" replaces (see replaceable()).
 * Anything else there now (made meanwhile by another window or program, a link, a folder, a
 * database without the tables) stays as it is: DbError PathFileAccess, saying whose or what it is.
 */
void placeArchive(const QString &built, const QString &path, const QString &projectArchive)
{
    using platform::OwnedFiles;
    // A name taken or changed between its look and the rename is looked at again, a few times.
    for (int looks = 0; looks < 4; ++looks) {
        int error = 0;
        const std::optional<OwnedFiles::Identity> earlier = OwnedFiles::plainFile(path);
        if (!earlier) {
            const QFileInfo there(path);
            if (there.exists() || there.isSymLink())
                throwNoExpenseTable(path);
            error = OwnedFiles::takeFreeName(built, path);
        } else {
            std::optional<Database> old;
            try {
                old.emplace(Database::open(path));
                old->query(QStringLiteral("PRAGMA busy_timeout = 0"));
                old->exec(QStringLiteral("BEGIN EXCLUSIVE"));
            } catch (const DbError &failure) {
                if (failure.message().contains(QLatin1String("locked"), Qt::CaseInsensitive))
                    throw;
                old.reset();
                throwNoExpenseTable(path); // no database at all
            }
            // What the file is, read under the lock, once it is known to be the file found; it is
            // said once the lock is let go.
            if (OwnedFiles::plainFile(path) != earlier)
                continue;
            const QStringList missing = ExpenseArchive::missingTables(*old);
            // A database without any expense table (the user's) is no project's archive, whatever
            // it holds.
            const QString owner = missing.size() < ExpenseArchive::tables().size()
                ? platform::projectrecord::read(*old)
                : QString();
            const ExpenseArchive::Claim claim = claimOf(owner, projectArchive);
            if (claim == ExpenseArchive::Claim::Other)
                throwNotReplaced(path, owner);
            if (!replaceable(claim, missing)) {
                old.reset();
                throwNoExpenseTable(path);
            }
            error = OwnedFiles::replaceChecked(built, path, *earlier, [](const QString &) { return true; });
        }
        if (error == 0)
            return;
        if (error == OwnedFiles::ReplacedMeanwhile) {
            QString what = platform::takenMeanwhileText(
                QDir::toNativeSeparators(path), QStringLiteral("la nuova tabella"));
            what[0] = what.at(0).toUpper();
            throw DbError(DbErrorCode::PathFileAccess,
                what + QStringLiteral(". Controllare quel file e ripetere \"Crea Tabella\"."));
        }
        // A name that was free is not "replaced" when it cannot be taken.
        if (error != EEXIST) {
            throw DbError(DbErrorCode::PathFileAccess,
                (earlier ? QStringLiteral("Impossibile sostituire \"%1\": %2")
                         : QStringLiteral("Impossibile creare \"%1\": %2"))
                    .arg(QDir::toNativeSeparators(path), platform::systemFailureText(error)));
        }
    }
    throw DbError(DbErrorCode::PathFileAccess,
        QStringLiteral("Il file \"%1\" è cambiato più volte mentre la tabella veniva preparata: riprovare.")
            .arg(QDir::toNativeSeparators(path)));
}

/** The template's bytes. DbError DatabaseNotFound without it. */
QByteArray templateContent()
{
    QFile source(platform::ProgramFolder::file(TemplateFile));
    if (!source.open(QIODevice::ReadOnly)) {
        throw DbError(DbErrorCode::DatabaseNotFound,
            QStringLiteral("Modello \"%1\" non trovato nella cartella del programma.").arg(TemplateFile));
    }
    return source.readAll();
}

/** A file that could not be written, said in Italian with the system's reason. */
[[noreturn]] void throwWriteFailure(const QString &path, const QFileDevice &file)
{
    const int code = file.error() == QFileDevice::ResourceError || platform::isDiskFull(path)
        ? DbErrorCode::DiskFull
        : DbErrorCode::PathFileAccess;
    throw DbError(code,
        QStringLiteral("Impossibile scrivere \"%1\": %2")
            .arg(QDir::toNativeSeparators(path), platform::fileFailureText(file)));
}

} // namespace

QStringList ExpenseArchive::tables()
{
    return { TAB_GENERALE, TAB_SPESE1, TAB_SPESE2, TAB_SPESE3, TAB_SPESE4 };
}

QString ExpenseArchive::archivesFolder()
{
    return platform::ProgramFolder::file(QStringLiteral("ARCHIVI"));
}

QString ExpenseArchive::nameProblem(const QString &typed)
{
    const QString name = engine::composedName(typed);
    // The rule of every typed name: a length the file system takes, whatever the characters, and no
    // character that shows nothing, reverses the text or shows as a blank without being the space.
    if (const std::optional<QString> problem = engine::typedNameProblem(
            name, MaxNameLength, QStringLiteral("della tabella"), QStringLiteral("di tabella")))
        return *problem;
    // A name starting with a dot would make a hidden file (".", "..." among them).
    if (name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\')
        || name.contains(QLatin1String("..")) || name.contains(u':')) {
        return QStringLiteral("\"%1\" non è un nome di tabella valido: il nome non può cominciare con il "
                              "punto (\".\") né contenere \"..\", \"/\", \"\\\" o \":\".")
            .arg(name);
    }
    // A name that differs from an archive's only where the two look the same would stand beside it
    // in every list.
    QStringList existing;
    for (const QString &entry : QDir(archivesFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.endsWith(ArchiveExtension, Qt::CaseInsensitive))
            existing << entry.chopped(ArchiveExtension.size());
    }
    if (const std::optional<QString> alike = engine::lookAlikeOf(name, existing))
        return engine::lookAlikeText(name, *alike, QStringLiteral("tabella"));
    // The archive is built beside its journal, whose name is longer: each must fit.
    if ((QFileInfo(pathFor(name)).fileName() + QStringLiteral("-journal")).toUtf8().size() > MaxFileNameBytes)
        return QStringLiteral("Il nome della tabella è troppo lungo per un nome di file: le sue lettere "
                              "accentate o i suoi simboli occupano più spazio. Scrivere un nome più corto.");
    return QString();
}

QString ExpenseArchive::pathFor(const QString &name)
{
    // Upper-cased, a letter may come apart from its accent ("ΐ"): composed again.
    return QDir(archivesFolder()).filePath(engine::composedName(name.toUpper()) + ArchiveExtension);
}

ExpenseArchive::Ownership ExpenseArchive::ownership(const QString &path, const QString &projectArchive)
{
    Ownership result;
    try {
        Database archive = Database::open(path);
        result.owner = platform::projectrecord::read(archive);
    } catch (const DbError &error) {
        // An archive that cannot be read names no project; opening it will say what is wrong.
        result.inUse = error.code() == DbErrorCode::PermissionDenied
            && error.message().contains(QLatin1String("locked"), Qt::CaseInsensitive);
        return result;
    }
    result.claim = claimOf(result.owner, projectArchive);
    return result;
}

void ExpenseArchive::setOwner(Database &archive, const QString &projectArchive)
{
    platform::projectrecord::write(archive, projectArchive);
}

ExpenseArchive::Found ExpenseArchive::findForProject(
    const QString &projectName, const QString &projectArchive)
{
    Found found;
    if (projectName.isEmpty())
        return found;
    // Every entry of the name, links and folders too: what is no archive is told, never opened.
    const QStringList named
        = archivesNamed(projectName, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const auto notAnArchive = [&](const QString &path, const QString &why) {
        if (found.notAnArchive.isEmpty()) {
            found.notAnArchive = path;
            found.notAnArchiveWhy = why;
        }
    };
    QString free;
    for (const QString &path : named) {
        const platform::ArchiveFile file = platform::ArchiveFile::inspect(path, projectArchive);
        if (file.kind() == platform::ArchiveFile::Kind::Other) {
            if (found.notAnArchive.isEmpty() && file.isHardLinked()
                && claimOf(file.owner(), projectArchive) == Claim::Own)
                found.ownHardLinked = true;
            notAnArchive(path, file.problem());
            continue;
        }
        const Ownership owned = file.kind() == platform::ArchiveFile::Kind::InUse
            ? Ownership { Claim::Free, QString(), true }
            : ownershipOf(file, projectArchive);
        if (owned.inUse) {
            found.path = path;
            found.inUse = true;
            return found;
        }
        if (owned.claim == Claim::Own)
            return { path, Claim::Own, {} };
        // One of no project's is taken over only when it has the five tables: a user's database
        // that records no project is none of the program's.
        if (owned.claim == Claim::Free && free.isEmpty()) {
            QString why = file.problemAsArchiveOf(tables());
            // Nor is one whose tables have the names but none of the fields of an expense table: taken
            // over, it would be changed (its record of the project added) for nothing. One that lacks
            // a field or two is an archive of an earlier version, and is told so once opened.
            if (why.isEmpty())
                why = foreignTable(file);
            if (why.isEmpty())
                free = path;
            else
                notAnArchive(path, why);
        }
        if (owned.claim == Claim::Other && found.otherOwner.isEmpty())
            found.otherOwner = owned.owner;
    }

    // One named apart for this project, when the name was another project's; never through a link.
    const QDir folder(ExpenseArchive::archivesFolder());
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &entry : entries) {
        const QString path = folder.filePath(entry);
        if (!entry.endsWith(ArchiveExtension, Qt::CaseInsensitive) || named.contains(path))
            continue;
        const platform::ArchiveFile file = platform::ArchiveFile::inspect(path, projectArchive);
        if (file.kind() == platform::ArchiveFile::Kind::Database
            && ownershipOf(file, projectArchive).claim == Claim::Own)
            return { path, Claim::Own, {} };
    }
    if (!free.isEmpty())
        return { free, Claim::Free, {} };
    return found;
}

namespace {

ExpenseArchive::WindowsArchiveOffer &windowsArchiveOffer()
{
    static ExpenseArchive::WindowsArchiveOffer offer;
    return offer;
}

} // namespace

void ExpenseArchive::setWindowsArchiveOffer(WindowsArchiveOffer offer)
{
    windowsArchiveOffer() = std::move(offer);
}

ExpenseArchive::WindowsOffer ExpenseArchive::offerWindowsArchive(
    const QString &name, const QString &note, QString *offered)
{
    if (!windowsArchiveOffer() || name.isEmpty())
        return WindowsOffer::NotWindows;
    for (const QString &path : archivesNamed(name)) {
        const WindowsOffer outcome = windowsArchiveOffer()(path, note);
        if (outcome != WindowsOffer::NotWindows) {
            if (offered)
                *offered = path;
            return outcome;
        }
    }
    return WindowsOffer::NotWindows;
}

ExpenseArchive::Found ExpenseArchive::targetFor(const QString &name, const QString &projectArchive)
{
    Found target { pathFor(name), Claim::Free, {} };
    // Every entry of the name, links and folders too, looked at without a link followed.
    const QStringList named
        = archivesNamed(name, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &path : named) {
        const platform::ArchiveFile file = platform::ArchiveFile::inspect(path, projectArchive);
        if (file.kind() == platform::ArchiveFile::Kind::Missing)
            continue; // gone since the folder was listed
        if (file.kind() == platform::ArchiveFile::Kind::InUse)
            throwInUse();
        // Only an expense table is replaced: a file of the user's, a link, a folder stays as it is.
        if (file.kind() == platform::ArchiveFile::Kind::Other)
            throwNotReplaced(path, QString(), file.problem());
        const QStringList missing = file.missingTables(tables());
        const Ownership owned = ownershipOf(file, projectArchive);
        if (owned.inUse)
            throwInUse();
        if (owned.claim == Claim::Other)
            return { QString(), Claim::Other, owned.owner };
        if (!replaceable(owned.claim, missing))
            throwNotReplaced(path, QString(), file.problemAsArchiveOf(tables()));
        if (target.path == pathFor(name) && !QFileInfo::exists(target.path))
            target = { path, owned.claim, {} };
    }
    return target;
}

void ExpenseArchive::copyTemplate(const QString &path)
{
    const QByteArray content = templateContent();
    // Written beside the target and renamed over it, so that a failure keeps the old file whole.
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly) || target.write(content) != content.size() || !target.commit())
        throwWriteFailure(path, target);
}

void ExpenseArchive::removeStoppedRuns()
{
    platform::WorkFolder::removeStopped(archivesFolder(), WorkPrefix);
}

ExpenseArchive::FillOutcome ExpenseArchive::create(const QString &path, const QString &projectArchive)
{
    const QByteArray content = templateContent();

    // The new archive is made whole in a folder of this run's own beside the old one, which no form
    // lists and which goes with the run; one that a stopped run left goes now (see removeStoppedRuns).
    const platform::WorkFolder work(QFileInfo(path).absolutePath(), WorkPrefix);
    if (!work.isValid()) {
        const int error
            = work.error() ? work.error() : platform::folderWriteError(QFileInfo(path).absolutePath());
        throw DbError(
            error == ENOSPC || error == EDQUOT ? DbErrorCode::DiskFull : DbErrorCode::PathFileAccess,
            platform::folderFailureText(QFileInfo(path).absolutePath(), error));
    }
    QFile aside(work.filePath(QFileInfo(path).fileName()));
    if (!aside.open(QIODevice::WriteOnly | QIODevice::NewOnly) || aside.write(content) != content.size()
        || !aside.flush())
        throwWriteFailure(path, aside);
    // It takes the permissions of the file it replaces, or a new file's.
    aside.setPermissions(QFileInfo::exists(path)
            ? QFile::permissions(path)
            : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // SQLite's locks are lost when another descriptor of the file closes: ours goes first.
    aside.close();
    const QString built = aside.fileName();

    FillOutcome outcome;
    {
        Database archive = Database::open(built);
        Database project = Database::open(projectArchive);
        outcome = fill(archive, project);
        setOwner(archive, projectArchive);
    }

    placeArchive(built, path, projectArchive);
    return outcome;
}

QString ExpenseArchive::notReplacedText(const QString &path, const QString &owner, const QString &why)
{
    const QFileInfo file(path);
    if (!owner.isEmpty()) {
        return QStringLiteral(
            "La tabella \"%1\" è l'archivio spese del progetto \"%2\" e non viene sostituita. "
            "Scegliere un altro nome.")
            .arg(file.fileName(), QDir::toNativeSeparators(owner));
    }
    return QStringLiteral(
        "Il file \"%1\" della cartella \"%2\" non è una tabella spese%3. Il file non è stato "
        "cambiato. Scegliere un altro nome per la tabella.")
        .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()),
            why.isEmpty() ? QString() : QStringLiteral(": ") + why);
}

TableQuery ExpenseArchive::unitQuery()
{
    return TableQuery { engine::archive::CODIF_PIANI, {},
        { QStringLiteral("NUM_PAL"), QStringLiteral("SCALA"), QStringLiteral("INTERNO"),
            QStringLiteral("PROPRIETARIO") } };
}

int ExpenseArchive::appendUnits(Database &archive, Database &project)
{
    const Recordset units = project.select(unitQuery());
    const int owner = units.fieldIndex(QStringLiteral("PROPRIETARIO"));
    const int building = units.fieldIndex(QStringLiteral("NUM_PAL"));
    const int stair = units.fieldIndex(QStringLiteral("SCALA"));
    const int floor = units.fieldIndex(QStringLiteral("SIGLA"));
    const int number = units.fieldIndex(QStringLiteral("INTERNO"));
    const int description = units.fieldIndex(QStringLiteral("DESCRIZIONE"));
    platform::Statement insert = archive.prepare(
        QStringLiteral("INSERT INTO TAB_GENERALE (nome_condomino, PAL, SCALA, PIANO, INTERNO, DESCRIZIONE) "
                       "VALUES (?, ?, ?, ?, ?, ?)"));
    for (int row = 0; row < units.recordCount(); ++row) {
        // The building goes in as the text of its number ("12"); an empty one stays empty.
        const QVariant buildingNumber = units.value(row, building);
        const std::optional<double> asNumber = vb::CDbl(buildingNumber);
        const QVariant buildingText = asNumber ? QVariant(vb::CStr(*asNumber)) : QVariant();
        insert.exec({ units.value(row, owner), buildingText, units.value(row, stair), units.value(row, floor),
            units.value(row, number), units.value(row, description) });
    }
    return units.recordCount();
}

std::optional<QString> ExpenseArchive::fillBuildingsAndStairs(Database &archive, Database &project)
{
    const Recordset header = project.table(engine::archive::ANA_CONDO);
    if (header.isEmpty())
        return std::nullopt;
    // Without the number of buildings no row is made.
    const std::optional<qint64> count
        = wholeNumber(header.value(0, engine::archive::anaCondo::NUM_PAL.position));
    if (!count)
        return std::nullopt;

    platform::Statement building
        = archive.prepare(QStringLiteral("INSERT INTO TAB_SPESE1 (PALAZZINA) VALUES (?)"));
    const Recordset composition = project.table(engine::archive::COMPOS_PAL);
    if (composition.isEmpty()) {
        for (qint64 b = 1; b <= *count; ++b)
            building.exec({ b });
        return QStringLiteral("Non sono ancora state inserite palazzine");
    }

    // The buildings as composed, by number: each number once, with the stairs of its first row.
    QMap<qint64, QVariant> stairsOf;
    const int numberField = composition.fieldIndex(QStringLiteral("NUM_PAL"));
    const int stairsField = composition.fieldIndex(QStringLiteral("NUM_SCALE"));
    for (int row = 0; row < composition.recordCount(); ++row) {
        const std::optional<double> number = vb::CDbl(composition.value(row, numberField));
        if (!number || *number != vb::Int(*number) || std::abs(*number) > 2.0e9)
            continue;
        if (!stairsOf.contains(qint64(*number)))
            stairsOf.insert(qint64(*number), composition.value(row, stairsField));
    }
    for (auto it = stairsOf.cbegin(); it != stairsOf.cend(); ++it)
        building.exec({ it.key() });

    platform::Statement stair2
        = archive.prepare(QStringLiteral("INSERT INTO TAB_SPESE2 (PALAZZINA, SCALA) VALUES (?, ?)"));
    platform::Statement stair4
        = archive.prepare(QStringLiteral("INSERT INTO TAB_SPESE4 (PALAZZINA, SCALA) VALUES (?, ?)"));
    for (auto it = stairsOf.cbegin(); it != stairsOf.cend(); ++it) {
        const QStringList stairs = engine::archive::stairEntries(it.value());
        if (stairs.isEmpty())
            return QStringLiteral("Nessuna scala inserita nella palazzina n°: ") + QString::number(it.key());
        for (const QString &stair : stairs) {
            stair2.exec({ it.key(), stair });
            stair4.exec({ it.key(), stair });
        }
    }
    return std::nullopt;
}

ExpenseArchive::FillOutcome ExpenseArchive::fill(Database &archive, Database &project)
{
    FillOutcome outcome;
    platform::Transaction transaction = archive.transaction();
    step(outcome, [&] { outcome.units = appendUnits(archive, project); });
    // The five copies, each a step of its own, write each unit row once.
    step(outcome, [&] {
        ThousandthsCopy::run(project, archive, TableQuery { TAB_GENERALE, {}, {} },
            ThousandthsCopy::sources(), [&](const DbError &error) { skip(outcome, error); });
    });
    step(outcome, [&] { outcome.notice = fillBuildingsAndStairs(archive, project); });
    transaction.commit();
    return outcome;
}

void ExpenseArchive::empty(Database &archive)
{
    platform::Transaction transaction = archive.transaction();
    for (const QString &table : tables())
        archive.clear(table);
    transaction.commit();
}

namespace {

/** The fields of each expense table that the forms read and write. */
const QList<std::pair<QString, QStringList>> &fieldLayout()
{
    static const QList<std::pair<QString, QStringList>> layout {
        { TAB_GENERALE,
            { "nome_condomino", "PAL", "SCALA", "PIANO", "INTERNO", "DESCRIZIONE", "millesimi_generali",
                "millesimi_palazzina", "millesimi_scala", "millesimi_ascensore", "millesimi_riscaldamento",
                "millesimi_portierato", "TAB_A", "TAB_B", "TAB_C", "TAB_D", "TAB_E", "TAB_F", "totale" } },
        { TAB_SPESE1, { "PALAZZINA", "importo" } },
        { TAB_SPESE2, { "PALAZZINA", "SCALA", "importo" } },
        { TAB_SPESE3, { "tabella", "importo" } },
        { TAB_SPESE4, { "PALAZZINA", "SCALA", "importo" } },
    };
    return layout;
}

/** The fields of `layout` that a table's `present` fields lack, said one each. */
QStringList lacking(const QString &table, const QStringList &wanted, const QStringList &present)
{
    QStringList missing;
    for (const QString &field : wanted) {
        if (!present.contains(field, Qt::CaseInsensitive))
            missing << QStringLiteral("nella tabella %1 manca il campo %2").arg(table, field);
    }
    return missing;
}

} // namespace

QStringList ExpenseArchive::missingFields(Database &archive)
{
    QStringList missing;
    for (const auto &[table, wanted] : fieldLayout()) {
        if (archive.hasTable(table))
            missing << lacking(table, wanted, archive.fields(table));
    }
    return missing;
}

QString ExpenseArchive::foreignTable(const platform::ArchiveFile &file)
{
    for (const auto &[table, wanted] : fieldLayout()) {
        if (!file.tables().contains(table, Qt::CaseInsensitive))
            continue;
        const QStringList present = file.fields(table);
        if (std::none_of(wanted.cbegin(), wanted.cend(),
                [&](const QString &field) { return present.contains(field, Qt::CaseInsensitive); }))
            return QStringLiteral("nella tabella %1 non c'è nessuno dei campi di una tabella spese (come %2)")
                .arg(table, wanted.first());
    }
    return QString();
}

QStringList ExpenseArchive::missingTables(Database &archive)
{
    QStringList missing;
    for (const QString &table : tables()) {
        if (!archive.hasTable(table))
            missing << table;
    }
    return missing;
}

} // namespace zav::expenses
