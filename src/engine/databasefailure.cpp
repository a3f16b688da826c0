#include "engine/databasefailure.h"
#include "engine/messagetitles.h"

#include "platform/db.h"
#include "platform/dialogs.h"

#include <QRegularExpression>

namespace zav::engine {

namespace {

// What a database text says, by the fixed wording of SQLite's messages and of the archive layer's
// own. The first pattern that matches gives the sentence; %1 and %2 take its captured names. The
// sentence is all the user reads of SQLite's English text: the technical detail is said in it, in
// Italian. The archive layer's own texts, already Italian, follow a sentence that does not name
// what they name (the file not found).
struct Reading
{
    QRegularExpression pattern;
    QString sentence;
    bool keepText = false; ///< the text follows the sentence on its own line
};

const QList<Reading> &readings()
{
    static const QList<Reading> list {
        { QRegularExpression(QStringLiteral("table (\\S+) has no column named (\\S+)")),
            QStringLiteral("Nella tabella %1 dell'archivio manca il campo %2.") },
        { QRegularExpression(QStringLiteral("(?:no such table|tabella non trovata): *(\\S+)")),
            QStringLiteral("Nell'archivio manca la tabella %1.") },
        { QRegularExpression(QStringLiteral("(?:no such column|campo non trovato): *(\\S+)")),
            QStringLiteral("Nell'archivio manca il campo %1.") },
        { QRegularExpression(QStringLiteral("readonly|read-only|sola lettura")),
            QStringLiteral("L'archivio è di sola lettura: le modifiche non possono essere salvate.") },
        { QRegularExpression(QStringLiteral("database (?:table |schema )?is locked|locking protocol")),
            QStringLiteral("L'archivio è in uso da un'altra operazione: riprovare fra poco.") },
        { QRegularExpression(QStringLiteral("disk is full|disk full|no space left")),
            platform::diskFullText() },
        { QRegularExpression(QStringLiteral("not a database")),
            QStringLiteral("Il file non è un archivio di Zav: non è un database.") },
        { QRegularExpression(QStringLiteral("malformed|corrupt")),
            QStringLiteral("L'archivio è danneggiato.") },
        { QRegularExpression(QStringLiteral("database non trovato")),
            QStringLiteral("L'archivio non è stato trovato."), true },
        { QRegularExpression(QStringLiteral("unable to open database file|cannot open")),
            QStringLiteral(
                "Impossibile aprire l'archivio: il file o la sua cartella non sono accessibili.") },
        { QRegularExpression(QStringLiteral("disk i/o error")),
            QStringLiteral("Errore di lettura o scrittura sul disco.") },
        { QRegularExpression(QStringLiteral("constraint failed")),
            QStringLiteral("Un valore non rispetta un vincolo dell'archivio: è doppio, o manca dove è "
                           "richiesto.") },
        { QRegularExpression(QStringLiteral("datatype mismatch")),
            QStringLiteral("Un valore non è del tipo del campo dell'archivio.") },
        { QRegularExpression(QStringLiteral("too big|string or blob")),
            QStringLiteral("Il dato è troppo grande per l'archivio.") },
        { QRegularExpression(QStringLiteral("out of memory")), QStringLiteral("Memoria insufficiente.") },
        { QRegularExpression(QStringLiteral("interrupt|abort")),
            QStringLiteral("L'operazione sull'archivio è stata interrotta.") },
        { QRegularExpression(QStringLiteral("access permission denied|authorization denied")),
            QStringLiteral("Accesso all'archivio negato: controllare i permessi del file.") },
        { QRegularExpression(QStringLiteral("schema has changed")),
            QStringLiteral("L'archivio è stato modificato da un'altra operazione: riprovare.") },
    };
    return list;
}

// Whether a text is SQLite's own: one of its fixed messages, or a detail its parser and checks
// give. The archive layer's texts are Italian and match none.
bool isSqliteText(const QString &text)
{
    static const char *const english[] = { "not an error", "SQL logic error", "access permission denied",
        "query aborted", "out of memory", "interrupted", "unknown operation", "locking protocol",
        "schema has changed", "too big", "constraint failed", "datatype mismatch", "API misuse",
        "large file support", "authorization denied", "out of range", "notification message",
        "warning message", "unknown error", "row available", "rows available", "syntax error", "no such ",
        "unrecognized token", "ambiguous column", "too many ", "wrong number of arguments", "already exists",
        "cannot ", "unable to ", "near \"" };
    for (const char *words : english) {
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

QString databaseFailureText(const QString &databaseText)
{
    const QString raw = databaseText.trimmed();
    for (const Reading &reading : readings()) {
        QRegularExpression pattern = reading.pattern;
        pattern.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = pattern.match(raw);
        if (!match.hasMatch())
            continue;
        QString sentence = reading.sentence;
        for (int i = 1; i <= match.lastCapturedIndex(); ++i)
            sentence = sentence.arg(match.captured(i));
        return reading.keepText ? sentence + u'\n' + raw : sentence;
    }
    const QString sentence = QStringLiteral("Errore dell'archivio.");
    if (raw.isEmpty())
        return sentence;
    // Any other text of SQLite's (an instruction it could not read, a misuse) is no help to the
    // user in English: it is told as an internal failure. The archive layer's own texts are Italian.
    if (isSqliteText(raw))
        return sentence
            + QStringLiteral(" L'istruzione inviata all'archivio non è stata eseguita (errore interno del "
                             "programma).");
    return sentence + u'\n' + raw;
}

QString databaseFailureText(const platform::DbError &error)
{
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
