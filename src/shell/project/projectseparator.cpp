// A project's numbers against the system's decimal separator: converted aside in a new project's
// template, offered for conversion when a project opens.
#include "shell/project/projectseparator.h"

#include "engine/databasefailure.h"
#include "engine/messagetitles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/steps.h"
#include "platform/vb.h"
#include "shell/project/decimalconversion.h"
#include "shell/project/projectfiles.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace zav::shell::archiveoperations {

using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

// Any character other than a comma is named "punto"; the callers pass only the system separator or
// its opposite, so that is a comma or a period.
QString separatorName(QChar separator)
{
    return separator == u',' ? QStringLiteral("virgola") : QStringLiteral("punto");
}

} // namespace

// The conversion works on a copy in `scratch`, so the template itself is never rewritten;
// `archive` is pointed at the copy only when the whole conversion succeeds.
bool templateInSystemSeparator(QString &archive, const QTemporaryDir &scratch)
{
    const QChar separator = platform::vb::decimalSeparator();
    try {
        // A missing template, or one already in the system separator, needs no copy: `archive`
        // stays the template.
        if (!QFileInfo(archive).isFile() || !DecimalConversion::holdsOtherSeparator(archive, separator))
            return true;
    } catch (const platform::DbError &) {
        // A template that cannot be read is left unchanged here; the later copy of the project
        // reports the failure.
        return true;
    }
    QString problem;
    const QString copy = projectfiles::copyAside(archive, scratch, problem);
    // copyAside gives an empty path on failure and its reason in `problem`, which is wrapped into
    // the message.
    if (copy.isEmpty()) {
        problem = QStringLiteral("impossibile copiare l'archivio principale in una cartella temporanea (%1).")
                      .arg(problem);
    } else {
        try {
            const DecimalConversion::Result result
                = DecimalConversion::convertArchive(copy, DecimalConversion::towards(separator));
            // A partial conversion counts as a failure, and the message lists the tables that were
            // not converted.
            if (!result.complete())
                problem = QStringLiteral("tabelle non convertite: ")
                    + result.failedTables.join(QStringLiteral(", "));
        } catch (const platform::DbError &error) {
            problem = engine::databaseFailureText(error);
        }
    }
    // Any problem stops the new project: returning false means it is not created, and the user is
    // pointed to "Conversione Dati".
    if (!problem.isEmpty()) {
        dialogs().msgBox(
            QStringLiteral(
                "Impossibile scrivere i numeri del nuovo progetto con il separatore decimale del "
                "sistema (%1): %2\nIl progetto non è stato creato. Convertire l'archivio principale "
                "con \"Conversione Dati\" e ripetere.")
                .arg(separatorName(separator), problem),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        return false;
    }
    // The converted copy lives in `scratch`, so the caller must keep `scratch` alive while it uses
    // `archive`.
    archive = copy;
    return true;
}

void offerConversion(const QString &archive)
{
    const QChar separator = platform::vb::decimalSeparator();
    bool other = false;
    // If the check does not complete, `other` stays false and nothing is offered.
    platform::tryStep([&] { other = DecimalConversion::holdsOtherSeparator(archive, separator); });
    if (!other)
        return;
    // The separator the tables hold is the opposite of the system's: a system comma means the
    // tables hold a period.
    const QChar held = separator == u',' ? u'.' : u',';
    // With a system comma, the example reads "0.84 non vale 0,84", showing how the numbers are
    // misread.
    const QString question
        = QStringLiteral("I coefficienti di questo progetto sono scritti con il separatore decimale \"%1\" "
                         "(%2), ma il sistema usa \"%3\" (%4): così non sono letti come sono scritti "
                         "(%5 non vale %6).\nConvertire ora i numeri del progetto al separatore \"%3\"?\n"
                         "Con No il progetto si apre com'è; si potrà convertire in seguito con "
                         "\"Conversione Dati\".")
              .arg(QString(held), separatorName(held), QString(separator), separatorName(separator),
                  QStringLiteral("0") + held + QStringLiteral("84"),
                  QStringLiteral("0") + separator + QStringLiteral("84"));
    // Any answer but Yes leaves the project unconverted and lets it open as it is.
    if (dialogs().msgBox(question, MsgButtons::YesNo, MsgIcon::Question, engine::MessageTitle::ZavWarning)
        != MsgResult::Yes)
        return;
    QString problem;
    try {
        // Unlike the template, the project's own archive is converted in place.
        const DecimalConversion::Result result
            = DecimalConversion::convertArchive(archive, DecimalConversion::towards(separator));
        if (!result.complete())
            problem
                = QStringLiteral("tabelle non convertite: ") + result.failedTables.join(QStringLiteral(", "));
    } catch (const platform::DbError &error) {
        problem = engine::databaseFailureText(error);
    }
    // A failed conversion only warns the user: the project still opens.
    if (!problem.isEmpty()) {
        dialogs().msgBox(
            QStringLiteral("Conversione non riuscita: %1\nIl progetto si apre com'è: ripetere la "
                           "conversione con \"Conversione Dati\".")
                .arg(problem),
            MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
    }
}

} // namespace zav::shell::archiveoperations
