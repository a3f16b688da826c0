#include "shell/project/startupfiles.h"

#include "engine/databasefailure.h"
#include "engine/messagetitles.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/failuretexts.h"
#include "platform/jetfile.h"
#include "platform/ownedfiles.h"
#include "platform/programfolder.h"
#include "platform/workfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zav::shell::startupfiles {

using platform::JetError;
using platform::JetFile;
using platform::JetKind;
using platform::JetProblem;

namespace {

/** Beside the program's databases, the originals of the Windows version; its work folders. */
const QString OriginalsFolderName = QStringLiteral("Originali Windows");
const QString WorkPrefix = QStringLiteral(".zav-windows-");

/** What each database holds, for the question and the messages. */
QString contentOf(const QString &name)
{
    return name.compare(QStringLiteral("vga.drv"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("la password di avvio")
        : QStringLiteral("i dati dell'utente");
}

/** The table each database must hold to be the Windows version's. */
QString tableOf(const QString &name)
{
    return name.compare(QStringLiteral("vga.drv"), Qt::CaseInsensitive) == 0 ? QStringLiteral("GEPA")
                                                                             : QStringLiteral("DATI");
}

/** The declared type of a field of this kind, as the program's own databases declare them. */
QString declaredType(JetKind kind)
{
    switch (kind) {
    case JetKind::YesNo:
        return QStringLiteral("BOOLEAN");
    case JetKind::Byte:
    case JetKind::Integer:
    case JetKind::Long:
        return QStringLiteral("INTEGER");
    case JetKind::Currency:
    case JetKind::Single:
    case JetKind::Double:
        return QStringLiteral("NUMERIC");
    case JetKind::Binary:
        return QStringLiteral("BLOB");
    case JetKind::DateTime:
    case JetKind::Text:
    case JetKind::Memo:
    case JetKind::Other:
        break;
    }
    return QStringLiteral("TEXT COLLATE NOCASE");
}

/** A value of the Jet file as the program keeps it. */
QVariant storedValue(const QVariant &value, JetKind kind)
{
    if (value.isNull())
        return QVariant();
    switch (kind) {
    case JetKind::YesNo:
        return QVariant(qint64(value.toBool() ? 1 : 0));
    case JetKind::Currency:
        return QVariant(double(value.toLongLong()) / 10000.0);
    case JetKind::DateTime:
        return QVariant(value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    default:
        return value;
    }
}

/** Syncs a file, or a folder so that its new names last; the system's error, or 0. */
int syncPath(const QString &path, bool folder)
{
    const int fd = ::open(
        QFile::encodeName(path).constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

/**
 * Gives the original a second name in the originals folder, the first of keptPath()'s names that
 * is free; where the disk has no second names, a copy byte for byte takes it. The system's error, or 0.
 */
int keepOriginal(const QString &path, const QString &scratch, QString &kept)
{
    if (!QDir().mkpath(originalsFolder()))
        return errno ? errno : EACCES;
    const QString name = QFileInfo(path).fileName() + QStringLiteral(".mdb");
    for (int n = 1; n < 1000; ++n) {
        kept = QDir(originalsFolder()).filePath(n == 1 ? name : platform::OwnedFiles::numberedName(name, n));
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) == 0)
            return 0;
        if (errno == EEXIST)
            continue;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK)
            return errno;
        QFile::remove(scratch);
        if (!QFile::copy(path, scratch))
            return EIO;
        if (const int error = syncPath(scratch, false))
            return error;
        const int taken = platform::OwnedFiles::takeFreeName(scratch, kept);
        if (taken != EEXIST)
            return taken;
    }
    return EEXIST;
}

/** The work of one database: the question, the conversion, the original kept, the replacement. */
void offer(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const QString shown = QDir::toNativeSeparators(path);
    auto &boxes = platform::dialogs();
    const auto refuse = [&](const QString &what) {
        const QString meanwhile = tableOf(name) == QStringLiteral("GEPA")
            ? QStringLiteral("finché resta così, all'avvio non viene chiesta alcuna password")
            : QStringLiteral("finché resta così, i dati utente non possono essere letti né salvati");
        boxes.msgBox(
            QStringLiteral("Il file \"%1\" della cartella del programma (%2) %3.\n\nResta com'è e il "
                           "programma non lo usa: %4.")
                .arg(shown, contentOf(name), what, meanwhile),
            platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, engine::MessageTitle::ZavWarning);
    };
    const auto fail = [&](const QString &why) {
        boxes.msgBox(QStringLiteral("Il file \"%1\" non è stato convertito: %2\nIl file resta com'era.")
                         .arg(shown, why),
            platform::MsgButtons::Ok, platform::MsgIcon::Critical, engine::MessageTitle::ZavWarning);
    };

    const std::optional<platform::OwnedFiles::Identity> original = platform::OwnedFiles::plainFile(path);
    if (!original)
        return refuse(QStringLiteral("è un collegamento, che non viene sostituito"));
    // Read whole before anything is asked: a file that cannot be converted is refused at once.
    try {
        const JetFile jet = JetFile::open(path);
        bool found = false;
        for (const platform::JetTable &table : jet.tables()) {
            found = found || table.name.compare(tableOf(name), Qt::CaseInsensitive) == 0;
            jet.readRows(table.name, [](const QVariantList &) { return true; });
        }
        // Another program's database under the same name is no settings of this program's.
        if (!found)
            return refuse(QStringLiteral("è un database di Access che non contiene la tabella %1, quindi non "
                                         "di questo programma")
                              .arg(tableOf(name)));
    } catch (const JetError &error) {
        return refuse(error.message());
    }

    const QString kept = keptPath(path);
    const platform::MsgResult answer = boxes.msgBox(
        QStringLiteral(
            "Il file \"%1\" della cartella del programma (%2) è ancora nel formato della versione per "
            "Windows.\n\nConvertirlo nel formato di Zav? Il file originale resta com'è, conservato "
            "in \"%3\".")
            .arg(shown, contentOf(name), QDir::toNativeSeparators(kept)),
        platform::MsgButtons::YesNo, platform::MsgIcon::Question, engine::MessageTitle::ZavWarning);
    if (answer != platform::MsgResult::Yes)
        return;

    const platform::WorkFolder work(platform::ProgramFolder::path(), WorkPrefix);
    if (!work.isValid())
        return fail(platform::systemFailureText(work.error()));
    const QString built = work.filePath(name);
    try {
        convertInto(path, built);
    } catch (const JetError &error) {
        return refuse(error.message());
    } catch (const platform::DbError &error) {
        if (error.code() == platform::DbErrorCode::DiskFull)
            return fail(platform::diskFullText());
        return fail(engine::databaseFailureText(error));
    }
    if (const int error = syncPath(built, false))
        return fail(platform::systemFailureText(error));

    QString keptAt;
    if (const int error = keepOriginal(path, work.filePath(QStringLiteral("originale")), keptAt))
        return fail(platform::systemFailureText(error));
    syncPath(originalsFolder(), true);
    // The converted database takes the original's name only while that is still the file asked
    // about; the original stays whole under its kept name.
    if (const int error = platform::OwnedFiles::replaceChecked(
            built, path, *original, [](const QString &) { return true; })) {
        if (platform::OwnedFiles::plainFile(keptAt) == original)
            QFile::remove(keptAt);
        return fail(platform::systemFailureText(error));
    }
    syncPath(platform::ProgramFolder::path(), true);
}

} // namespace

QStringList names()
{
    return { QStringLiteral("vga.drv"), QStringLiteral("UTENTE.MDB") };
}

QString originalsFolder()
{
    return QDir(platform::ProgramFolder::path()).filePath(OriginalsFolderName);
}

QString keptPath(const QString &path)
{
    const QString name = QFileInfo(path).fileName() + QStringLiteral(".mdb");
    const QDir folder(originalsFolder());
    for (int n = 1;; ++n) {
        const QString candidate
            = folder.filePath(n == 1 ? name : platform::OwnedFiles::numberedName(name, n));
        if (!QFileInfo(candidate).exists() && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

void convertInto(const QString &jetPath, const QString &built)
{
    const JetFile jet = JetFile::open(jetPath);
    const QList<platform::JetTable> tables = jet.tables();
    try {
        platform::Database db = platform::Database::create(built);
        platform::Transaction transaction = db.transaction();
        for (const platform::JetTable &table : tables) {
            QStringList fields;
            QStringList marks;
            for (const platform::JetColumn &column : table.columns) {
                fields << platform::Database::quoteName(column.name) + u' ' + declaredType(column.kind);
                marks << QStringLiteral("?");
            }
            const QString quoted = platform::Database::quoteName(table.name);
            db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted, fields.join(QStringLiteral(", "))));
            platform::Statement insert = db.prepare(
                QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted, marks.join(QStringLiteral(", "))));
            QVariantList values;
            jet.readRows(table.name, [&](const QVariantList &row) {
                values.clear();
                for (qsizetype c = 0; c < row.size(); ++c)
                    values << storedValue(row.at(c), table.columns.at(c).kind);
                insert.exec(values);
                return true;
            });
        }
        transaction.commit();
    } catch (...) {
        QFile::remove(built);
        throw;
    }
}

void offerConversions()
{
    for (const QString &name : names()) {
        const QString path = platform::ProgramFolder::file(name);
        // Only a database of Access is the Windows version's: a database of this program, or no
        // file at all, is left to the forms that read it.
        const JetProblem problem = JetFile::sniff(path);
        if (problem == JetProblem::NotJet || problem == JetProblem::Unreadable)
            continue;
        offer(path);
    }
}

} // namespace zav::shell::startupfiles
