#include "engine/databasefailure.h"
#include "engine/messagetitles.h"

#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/failuretexts.h"

#include <QList>

namespace zav::engine {

namespace {

// What the user reads for each kind of failure text that the archive layer sorts out; %1 and %2 take
// the names the text gives. The sentence is all the user reads of SQLite's English text: the technical
// detail is said in it, in Italian. The archive layer's own texts, already Italian, follow a sentence
// that does not name what they name (the file not found).
struct Sentence
{
    platform::FailureKind kind;
    QString text;
    bool keepText = false; ///< the failure text follows the sentence on its own line
};

const QList<Sentence> &sentences()
{
    using platform::FailureKind;
    static const QList<Sentence> list {
        { FailureKind::MissingFieldOfTable,
            QStringLiteral("Nella tabella %1 dell'archivio manca il campo %2.") },
        { FailureKind::MissingTable, QStringLiteral("Nell'archivio manca la tabella %1.") },
        { FailureKind::MissingField, QStringLiteral("Nell'archivio manca il campo %1.") },
        { FailureKind::ReadOnly,
            QStringLiteral("L'archivio è di sola lettura: le modifiche non possono essere salvate.") },
        { FailureKind::InUse,
            QStringLiteral("L'archivio è in uso da un'altra operazione: riprovare fra poco.") },
        { FailureKind::DiskFull, platform::diskFullText() },
        { FailureKind::NotADatabase, QStringLiteral("Il file non è un archivio di Zav: non è un database.") },
        { FailureKind::Damaged, QStringLiteral("L'archivio è danneggiato.") },
        { FailureKind::NotFound, QStringLiteral("L'archivio non è stato trovato."), true },
        { FailureKind::CannotOpen,
            QStringLiteral(
                "Impossibile aprire l'archivio: il file o la sua cartella non sono accessibili.") },
        { FailureKind::DiskError, QStringLiteral("Errore di lettura o scrittura sul disco.") },
        { FailureKind::Constraint,
            QStringLiteral("Un valore non rispetta un vincolo dell'archivio: è doppio, o manca dove è "
                           "richiesto.") },
        { FailureKind::TypeMismatch, QStringLiteral("Un valore non è del tipo del campo dell'archivio.") },
        { FailureKind::TooBig, QStringLiteral("Il dato è troppo grande per l'archivio.") },
        { FailureKind::OutOfMemory, QStringLiteral("Memoria insufficiente.") },
        { FailureKind::Interrupted, QStringLiteral("L'operazione sull'archivio è stata interrotta.") },
        { FailureKind::AccessDenied,
            QStringLiteral("Accesso all'archivio negato: controllare i permessi del file.") },
        { FailureKind::SchemaChanged,
            QStringLiteral("L'archivio è stato modificato da un'altra operazione: riprovare.") },
    };
    return list;
}

} // namespace

QString databaseFailureText(const QString &databaseText)
{
    const QString raw = databaseText.trimmed();
    const platform::FailureReading reading = platform::readFailureText(raw);
    for (const Sentence &sentence : sentences()) {
        if (sentence.kind != reading.kind)
            continue;
        QString said = sentence.text;
        for (const QString &name : reading.names)
            said = said.arg(name);
        return sentence.keepText ? said + u'\n' + raw : said;
    }
    const QString sentence = QStringLiteral("Errore dell'archivio.");
    if (raw.isEmpty())
        return sentence;
    // Any other text of SQLite's (an instruction it could not read, a misuse) is no help to the
    // user in English: it is told as an internal failure. The archive layer's own texts are Italian.
    if (reading.kind == platform::FailureKind::OtherSqlite)
        return sentence
            + QStringLiteral(" L'istruzione inviata all'archivio non è stata eseguita (errore interno del "
                             "programma).");
    return sentence + u'\n' + raw;
}

QString databaseFailureText(const platform::DbError &error)
{
    if (const QString coded = platform::codedFailureText(error); !coded.isEmpty())
        return coded;
    if (error.code() == platform::DbErrorCode::DatabaseNotFound)
        return QStringLiteral("L'archivio non è stato trovato.\n") + error.message();
    return databaseFailureText(error.message());
}

QString databaseFailureText(const platform::DbError &error, const QString &unchanged)
{
    if (error.code() == platform::DbErrorCode::DiskFull)
        return platform::diskFullText(unchanged);
    return databaseFailureText(error);
}

void reportDatabaseFailure(const QString &databaseText)
{
    platform::dialogs().msgBox(databaseFailureText(databaseText), platform::MsgButtons::Ok,
        platform::MsgIcon::Critical, engine::MessageTitle::ZavWarning);
}

void reportDatabaseError(const platform::DbError &error)
{
    platform::dialogs().msgBox(databaseFailureText(error), platform::MsgButtons::Ok,
        platform::MsgIcon::Critical, engine::MessageTitle::ZavWarning);
}

} // namespace zav::engine
