// "Ripartizione delle Spese" and its archive: which archive the form opens when it loads, how it
// binds the five tables to its grids, and "Crea Tabella", which makes the archive afresh.
#include "expenses/frm_ripart_spese.h"

#include "engine/databasefailure.h"
#include "engine/messageboxes.h"
#include "engine/typednames.h"
#include "engine/var_gbl.h"
#include "expenses/expensearchive.h"
#include "expenses/expenseformparts.h"
#include "expenses/thousandthscopy.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/steps.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>

#include <optional>

namespace zav::expenses {

using engine::reportFailure;
using engine::VAR_GBL;
using engine::warn;
using platform::Database;
using platform::DbError;
using platform::dialogs;

namespace {

QString project()
{
    return VAR_GBL.progetto_corrente.value_or(QString());
}

// Why the archive was not made, in Italian: the database's failures by their reading, the file
// steps' own messages (a missing template, a copy that cannot be written) as they are.
QString whyNotMade(const DbError &error)
{
    if (error.message().contains(QLatin1String("locked"), Qt::CaseInsensitive))
        return QStringLiteral("L'archivio è in uso da un'altra operazione: riprovare fra poco.");
    // The new archive is made aside: on a full disk the old one is still there as it was.
    if (error.code() == platform::DbErrorCode::DiskFull)
        return engine::databaseFailureText(error, QStringLiteral("nessun archivio è stato cambiato"));
    const QString reading = engine::databaseFailureText(error.message()).section(u'\n', 0, 0);
    if (error.code() == platform::DbErrorCode::DatabaseNotFound
        || error.code() == platform::DbErrorCode::PathFileAccess
        || reading == engine::databaseFailureText(QString()))
        return error.message();
    return reading;
}

} // namespace

QList<frm_ripart_spese::Binding> frm_ripart_spese::bindings() const
{
    const QStringList tables = ExpenseArchive::tables();
    return { { Data1, TDBGrid1, tables.at(0) }, { Data3, TDBGrid2, tables.at(1) },
        { Data4, TDBGrid3, tables.at(2) }, { Data5, TDBGrid4, tables.at(3) },
        { Data6, TDBGrid5, tables.at(4) } };
}

// --- Loading and binding ---------------------------------------------------------------------

void frm_ripart_spese::Form_Load()
{
    // What a "Crea Tabella" stopped half way left in "ARCHIVI" goes first.
    ExpenseArchive::removeStoppedRuns();
    // Only the project's own archive opens by itself: the one named after it, or one named apart
    // for it; any other needs "Crea Tabella". Another project's archive is never opened.
    if (!VAR_GBL.progetto_corrente)
        return;
    // An archive of the Windows version at the project's name is offered to be brought over; one
    // left as it is stays unopened.
    if (ExpenseArchive::offerWindowsArchive(VAR_GBL.nome_progetto)
        == ExpenseArchive::WindowsOffer::NotConverted)
        return;
    ExpenseArchive::Found found;
    platform::tryStep(
        [&] { found = ExpenseArchive::findForProject(VAR_GBL.nome_progetto, *VAR_GBL.progetto_corrente); });
    // An archive held by another operation is not bound: each grid would wait for it again.
    if (found.inUse) {
        reportFailure(QStringLiteral("Impossibile aprire l'archivio spese \"%1\": %2\nChiudere la finestra e "
                                     "riaprirla fra poco.")
                          .arg(QFileInfo(found.path).fileName(),
                              engine::databaseFailureText(QStringLiteral("database is locked"))));
        return;
    }
    if (found.path.isEmpty()) {
        if (!found.otherOwner.isEmpty())
            warn(QStringLiteral("L'archivio spese \"%1\" è del progetto \"%2\" e non viene aperto per "
                                "questo progetto. Per questo progetto creare la tabella con \"Crea "
                                "Tabella\", sotto un altro nome.")
                     .arg(QFileInfo(ExpenseArchive::pathFor(VAR_GBL.nome_progetto)).fileName(),
                         QDir::toNativeSeparators(found.otherOwner)));
        // This project's own archive under a second name too: what to do keeps its amounts.
        if (found.ownHardLinked) {
            warn(
                QStringLiteral("La tabella spese \"%1\" di questo progetto è anche un altro file: lo stesso "
                               "file ha un altro nome (un collegamento fisso), e ciò che si scrivesse "
                               "nell'uno cambierebbe anche l'altro. Il file non è stato cambiato e non viene "
                               "aperto.\nPer usarla, farne un file a sé: copiarla con un altro nome nella "
                               "stessa cartella, eliminare \"%1\" e dare alla copia il suo nome. Spostata "
                               "o rinominata soltanto, questa finestra resterebbe senza i suoi importi.")
                    .arg(QDir::toNativeSeparators(found.notAnArchive)));
            return;
        }
        // What bears the archive's name and is none (a user's file, a link) is left as it is.
        if (!found.notAnArchive.isEmpty())
            warn(QStringLiteral("Il file \"%1\" non è un archivio spese di Zav: %2. Il file non è stato "
                                "cambiato e non viene aperto.\nSpostarlo o rinominarlo (la finestra resterà "
                                "senza tabella spese finché non se ne crea una nuova, vuota, con \"Crea "
                                "Tabella\"), oppure creare la tabella spese di questo progetto con \"Crea "
                                "Tabella\" sotto un altro nome.")
                     .arg(QDir::toNativeSeparators(found.notAnArchive), found.notAnArchiveWhy));
        return;
    }
    // An archive made before archives named their project becomes this project's.
    if (found.claim == ExpenseArchive::Claim::Free) {
        platform::tryStep([&] {
            Database archive = Database::open(found.path);
            ExpenseArchive::setOwner(archive, *VAR_GBL.progetto_corrente);
        });
    }
    bindArchive(found.path);
}

void frm_ripart_spese::bindArchive(const QString &path)
{
    m_archive = path;
    QStringList missing;
    QString problem;
    for (const Binding &b : bindings()) {
        b.source->setDatabaseName(path);
        b.source->setRecordSource(b.table);
        try {
            b.source->refresh();
            b.grid->setDataSource(b.source);
        } catch (const DbError &error) {
            b.grid->setDataSource(nullptr);
            if (error.code() == platform::DbErrorCode::ItemNotFound)
                missing << b.table;
            else if (problem.isEmpty())
                problem = engine::databaseFailureText(error);
        }
    }
    const QString name = QFileInfo(path).fileName();
    QStringList fields;
    if (problem.isEmpty())
        platform::tryStep([&] {
            Database archive = Database::open(path);
            fields = ExpenseArchive::missingFields(archive);
        });
    if (!problem.isEmpty()) {
        reportFailure(QStringLiteral("Impossibile aprire l'archivio spese \"%1\": %2").arg(name, problem));
    } else if (!missing.isEmpty() || !fields.isEmpty()) {
        QStringList lines;
        if (!missing.isEmpty())
            lines << QStringLiteral("non contiene le tabelle: %1").arg(missing.join(QStringLiteral(", ")));
        lines << fields;
        reportFailure(
            QStringLiteral("L'archivio spese \"%1\" %2.").arg(name, lines.join(QStringLiteral("; "))));
    }
}

void frm_ripart_spese::unbindArchive()
{
    m_archive.clear();
    for (const Binding &b : bindings())
        b.grid->setDataSource(nullptr);
}

void frm_ripart_spese::projectOpened()
{
    unbindArchive();
    Frame1->hide();
    Form_Load();
}

// --- Crea Tabella ----------------------------------------------------------------------------

void frm_ripart_spese::Command1_Click()
{
    if (!VAR_GBL.progetto_corrente) {
        warn(QStringLiteral("Nessun progetto selezionato"));
        return;
    }
    const std::optional<QString> answer
        = dialogs().inputBox(QStringLiteral("Inserire il nome della Tabella."),
            QStringLiteral("Crea Tabella"), VAR_GBL.nome_progetto);
    // Only the spaces at the ends go: any other blank is the rule's to refuse, by its code.
    const QString name = engine::composedName(engine::trimmedName(answer.value_or(QString())));
    if (name.isEmpty())
        return;
    const QString problem = ExpenseArchive::nameProblem(name);
    if (!problem.isEmpty()) {
        warn(problem);
        return;
    }

    // An archive of the Windows version at the name is brought over and opened as it is, or left
    // as it is: never replaced by a new one unasked.
    QString windows;
    const ExpenseArchive::WindowsOffer offered = ExpenseArchive::offerWindowsArchive(name,
        QStringLiteral("Con Sì l'archivio convertito viene aperto com'è, con i suoi importi; per rifarlo "
                       "con i dati attuali del progetto premere di nuovo \"Crea Tabella\"."),
        &windows);
    if (offered == ExpenseArchive::WindowsOffer::NotConverted)
        return;
    if (offered == ExpenseArchive::WindowsOffer::Converted) {
        unbindArchive();
        platform::tryStep([&] {
            Database archive = Database::open(windows);
            ExpenseArchive::setOwner(archive, project());
        });
        bindArchive(windows);
        return;
    }

    // Another project's archive is never replaced; the name can be chosen apart.
    ExpenseArchive::Found target;
    try {
        target = ExpenseArchive::targetFor(name, project());
    } catch (const DbError &error) {
        // Held by another connection: said after the one wait, with the form left as it was.
        reportFailure(QStringLiteral("Tabella non creata. ") + whyNotMade(error));
        return;
    }
    if (target.path.isEmpty()) {
        reportFailure(ExpenseArchive::notReplacedText(ExpenseArchive::pathFor(name), target.otherOwner));
        return;
    }

    // The new archive is made whole aside and takes the old one's place only then: a failure
    // (no template, a full disk, an archive in use) leaves the old one as it was.
    const QString previous = m_archive;
    unbindArchive();
    ExpenseArchive::FillOutcome outcome;
    try {
        outcome = ExpenseArchive::create(target.path, project());
    } catch (const DbError &error) {
        reportFailure(QStringLiteral("Tabella non creata. ") + whyNotMade(error));
        // The archive shown before, while what has its name is still this project's archive.
        if (!previous.isEmpty()
            && ExpenseArchive::ownership(previous, project()).claim == ExpenseArchive::Claim::Own)
            bindArchive(previous);
        return;
    }
    bindArchive(target.path);
    if (outcome.notice)
        warn(*outcome.notice);
    if (!outcome.failures.isEmpty()) {
        reportFailure(QStringLiteral("Alcuni dati del progetto non sono stati copiati nella tabella:\n")
            + outcome.failures.join(u'\n'));
    }
}

void frm_ripart_spese::copy(const QString &operation)
{
    if (m_archive.isEmpty() || !VAR_GBL.progetto_corrente)
        return;
    formparts::attempt(QString(), [&] {
        ThousandthsCopy::runOn(
            project(), m_archive, platform::TableQuery { TAB_GENERALE, {}, {} }, operation);
    });
    platform::tryStep([this] { Data1->refresh(); });
}

} // namespace zav::expenses
