// The archive layer's failures: the error with its code, the wording installed for the user, and the
// sorting of the database's failure texts.
#include "platform/dberror.h"

#include <QLatin1String>
#include <QList>
#include <QRegularExpression>

#include <optional>
#include <utility>

namespace zav::platform {

DbError::DbError(int code, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_code(code)
{
}

namespace {

std::function<QString(const DbError &)> &failureWording()
{
    static std::function<QString(const DbError &)> wording;
    return wording;
}

// What one wording of a failure text means, found in the text without regard to case: SQLite's
// messages are fixed English texts, so their wording is a reliable key. A wording tells what the user
// is told, or the code callers branch on, or both (one without a code is a failure callers do not
// tell apart: Failed). A text takes its kind from the first rule that tells one, with the names that
// rule captures, and its code from the first rule that gives one.
struct Rule
{
    QRegularExpression pattern;
    std::optional<FailureKind> kind;
    std::optional<int> code;
};

QRegularExpression caseless(const char *pattern)
{
    return QRegularExpression(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption);
}

const QList<Rule> &rules()
{
    using namespace DbErrorCode;
    constexpr std::nullopt_t none = std::nullopt;
    static const QList<Rule> list {
        // Missing tables and fields, named in SQLite's wording or in this layer's own; the code holds
        // for SQLite's wordings whether they name them or not.
        { caseless("table (\\S+) has no column named (\\S+)"), FailureKind::MissingFieldOfTable, none },
        { caseless("(?:no such table|tabella non trovata): *(\\S+)"), FailureKind::MissingTable, none },
        { caseless("(?:no such column|campo non trovato): *(\\S+)"), FailureKind::MissingField, none },
        { caseless("no such table|no such column|has no column named"), none, ItemNotFound },
        { caseless("duplicate column name"), none, FieldExists },
        { caseless("table[\\s\\S]*already exists|already exists[\\s\\S]*table"), none, TableExists },
        { caseless("readonly database"), FailureKind::ReadOnly, PermissionDenied },
        { caseless("readonly|read-only|sola lettura"), FailureKind::ReadOnly, none },
        // Another connection holds the database; a table locked inside one is not that failure.
        { caseless("database is locked"), FailureKind::InUse, PermissionDenied },
        { caseless("database (?:table |schema )is locked|locking protocol"), FailureKind::InUse, none },
        { caseless("disk is full"), FailureKind::DiskFull, DiskFull },
        { caseless("disk full|no space left"), FailureKind::DiskFull, none },
        { caseless("not a database"), FailureKind::NotADatabase, none },
        { caseless("malformed|corrupt"), FailureKind::Damaged, none },
        { caseless("database non trovato"), FailureKind::NotFound, none },
        { caseless("unable to open database file|cannot open"), FailureKind::CannotOpen, none },
        { caseless("disk i/o error"), FailureKind::DiskError, DiskError },
        { caseless("constraint failed"), FailureKind::Constraint, none },
        { caseless("datatype mismatch"), FailureKind::TypeMismatch, none },
        { caseless("too big|string or blob"), FailureKind::TooBig, none },
        { caseless("out of memory"), FailureKind::OutOfMemory, none },
        { caseless("interrupt|abort"), FailureKind::Interrupted, none },
        { caseless("access permission denied|authorization denied"), FailureKind::AccessDenied, none },
        { caseless("schema has changed"), FailureKind::SchemaChanged, none },
    };
    return list;
}

// Whether a text is SQLite's own: one of its fixed messages, or a detail its parser and checks
// give. This layer's texts are Italian and match none.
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

QString failureText(const DbError &error)
{
    return failureWording() ? failureWording()(error) : error.message();
}

void setFailureWording(std::function<QString(const DbError &)> wording)
{
    failureWording() = std::move(wording);
}

FailureReading readFailureText(const QString &text)
{
    std::optional<FailureKind> kind;
    std::optional<int> code;
    QStringList names;
    for (const Rule &rule : rules()) {
        if ((kind || !rule.kind) && (code || !rule.code))
            continue;
        const QRegularExpressionMatch match = rule.pattern.match(text);
        if (!match.hasMatch())
            continue;
        if (!kind && rule.kind) {
            kind = rule.kind;
            for (int i = 1; i <= match.lastCapturedIndex(); ++i)
                names << match.captured(i);
        }
        if (!code && rule.code)
            code = rule.code;
        if (kind && code)
            break;
    }
    if (!kind)
        kind = isSqliteText(text) ? FailureKind::OtherSqlite : FailureKind::Other;
    return { *kind, code.value_or(DbErrorCode::Failed), names };
}

} // namespace zav::platform
