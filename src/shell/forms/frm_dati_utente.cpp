/*
 * Builds six fixed-width boxes and two buttons, then loads the single record of table DATI from
 * UTENTE.MDB in the program folder. Form_Load opens the database; when that fails,
 * readWindowsRecord tries to read the file in its older format without writing, and the boxes turn
 * read-only. showRecord fills the boxes and keeps a snapshot in m_stored. storeRecord compares the
 * boxes with that snapshot and either updates the row m_rowid or inserts one. done stores on every
 * close, and elimina_Click removes the row and empties the boxes.
 */
#include "shell/forms/frm_dati_utente.h"

#include "engine/databasefailure.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/jetfile.h"
#include "platform/programfolder.h"
#include "platform/ui/formbutton.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zav::shell {

using platform::Database;
using platform::DbError;

namespace {

const QString tableName = QStringLiteral("DATI");

const QStringList &fieldNames()
{
    // The order here matches boxes(), the captions and BoxCharacters: index i ties one box to its
    // field and its width.
    static const QStringList names { QStringLiteral("RAG_SOC"), QStringLiteral("INDIRIZZO"),
        QStringLiteral("CAP"), QStringLiteral("CITTA"), QStringLiteral("MAIL"), QStringLiteral("TELEFONO") };
    return names;
}

QString databasePath()
{
    return platform::ProgramFolder::file(QStringLiteral("UTENTE.MDB"));
}

// How many characters each box shows whole: a firm's name and address, a postal code, a town, an
// e-mail address and a telephone number as people write them.
constexpr int BoxCharacters[] = { 50, 50, 7, 32, 40, 26 };

const QString NothingStored = QStringLiteral("Nessun dato utente è stato salvato: %1");

} // namespace

frm_dati_utente::frm_dati_utente(QWidget *parent)
    : QDialog(parent)
    , Text1(new QLineEdit(this))
    , Text2(new QLineEdit(this))
    , Text3(new QLineEdit(this))
    , Text4(new QLineEdit(this))
    , Text5(new QLineEdit(this))
    , Text6(new QLineEdit(this))
    , elimina(platform::formButton(QStringLiteral("elimina"), QStringLiteral("ELIMINA DATI"), this))
    , Command1(platform::formButton(QStringLiteral("Command1"), QStringLiteral("ESCI"), this))
{
    setObjectName(QStringLiteral("frm_dati_utente"));
    setWindowTitle(QStringLiteral("Dati Utente"));
    setModal(true);

    const QStringList names { QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Text3"),
        QStringLiteral("Text4"), QStringLiteral("Text5"), QStringLiteral("Text6") };
    const QStringList captions { QStringLiteral("Rag. Sociale:"), QStringLiteral("Indirizzo:"),
        QStringLiteral("Cap:"), QStringLiteral("Città:"), QStringLiteral("E-mail:"),
        QStringLiteral("Tel.:") };
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    const QList<QLineEdit *> all = boxes();
    for (int i = 0; i < all.size(); ++i) {
        all[i]->setObjectName(names[i]);
        // Wide enough for the field's usual content. A line edit's own width hint is 17 "x" and its
        // frame: the frame is kept and the text part widened.
        const QFontMetrics metrics = all[i]->fontMetrics();
        // Example: a size hint of 150 with an "x" advance of 7 leaves a frame of 150 - 119 = 31,
        // so a 50-character box with an average width of 7 becomes 31 + 350 = 381 wide.
        const int frame = all[i]->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
        all[i]->setFixedWidth(frame + BoxCharacters[i] * metrics.averageCharWidth());
        form->addRow(captions[i], all[i]);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(elimina);
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(elimina, &QPushButton::clicked, this, &frm_dati_utente::elimina_Click);
    connect(Command1, &QPushButton::clicked, this, &frm_dati_utente::Command1_Click);

    Form_Load();
}

QList<QLineEdit *> frm_dati_utente::boxes() const
{
    return { Text1, Text2, Text3, Text4, Text5, Text6 };
}

QStringList frm_dati_utente::texts() const
{
    QStringList values;
    for (const QLineEdit *box : boxes())
        values.append(box->text());
    return values;
}

void frm_dati_utente::showRecord(const QStringList &values)
{
    const QList<QLineEdit *> all = boxes();
    for (int i = 0; i < all.size(); ++i)
        all[i]->setText(values.value(i));
    // The snapshot is what lets storeRecord skip the write when the user changed nothing.
    m_stored = texts();
}

void frm_dati_utente::reportFailure(const QString &what)
{
    platform::dialogs().msgBox(
        what, platform::MsgButtons::Ok, platform::MsgIcon::Critical, platform::programTitle());
}

bool frm_dati_utente::readWindowsRecord(QStringList &values)
{
    const QString path = databasePath();
    // The file is checked before it is opened, so a file that is not in that format returns false
    // at once.
    if (platform::JetFile::sniff(path) != platform::JetProblem::None)
        return false;
    try {
        const platform::JetFile jet = platform::JetFile::open(path);
        for (const platform::JetTable &table : jet.tables()) {
            if (table.name.compare(tableName, Qt::CaseInsensitive) != 0)
                continue;
            jet.readRows(table.name, [&](const QVariantList &row) {
                for (const QString &field : fieldNames()) {
                    qsizetype at = 0;
                    // Columns are matched by name, ignoring case. A field with no column, or one
                    // past the row's end, gives an empty string, so values keeps one entry per
                    // field.
                    while (at < table.columns.size()
                        && table.columns.at(at).name.compare(field, Qt::CaseInsensitive) != 0)
                        ++at;
                    values.append(at < row.size() ? row.at(at).toString() : QString());
                }
                return false;
            });
        }
        // This is also true when no table named DATI exists; values then stays empty and the boxes
        // show blank.
        return true;
    } catch (const platform::JetError &) {
        // Cleared so that a read failing partway shows no half-filled record.
        values.clear();
        return false;
    }
}

void frm_dati_utente::Form_Load()
{
    // Reset so that a reload does not keep the id of a record read earlier.
    m_rowid.reset();
    QStringList values;
    try {
        Database db = Database::open(databasePath());
        const platform::Recordset record = db.table(tableName);
        if (!record.isEmpty()) {
            // Only row 0 is shown and stored; any further rows are left alone.
            m_rowid = record.rowidAt(0);
            for (const QString &field : fieldNames())
                values.append(record.value(0, record.fieldIndex(field)).toString());
        }
        // An empty table also counts as usable: the first store then inserts the record.
        m_usable = true;
    } catch (const DbError &error) {
        m_usable = false;
        if (readWindowsRecord(values)) {
            // Still the Windows version's (not converted when start-up offered it): shown as it is,
            // to be read only.
            m_unusableReason = QStringLiteral(
                "il file \"UTENTE.MDB\" della cartella del programma è ancora quello della versione per "
                "Windows. Per usarlo va convertito nel formato di Zav: riavviare il programma e "
                "rispondere \"Sì\" alla domanda di conversione.");
            reportFailure(
                QStringLiteral("I dati utente possono essere letti ma non modificati: ") + m_unusableReason);
        } else {
            // A missing file and an unreadable one get different explanations, and only the second
            // carries the database's own failure text.
            m_unusableReason = error.code() == platform::DbErrorCode::DatabaseNotFound
                ? QStringLiteral("il file \"UTENTE.MDB\" manca nella cartella del programma.")
                : QStringLiteral(
                      "il file \"UTENTE.MDB\" della cartella del programma non può essere letto.\n")
                    + engine::databaseFailureText(error);
            reportFailure(
                QStringLiteral("I dati utente non possono essere letti né salvati: ") + m_unusableReason);
        }
    }
    showRecord(values);
    for (QLineEdit *box : boxes())
        box->setReadOnly(!m_usable);
    elimina->setEnabled(m_usable);
}

bool frm_dati_utente::storeRecord()
{
    const QStringList current = texts();
    // Nothing to write counts as success. Example: the window opens and closes untouched, so
    // current equals m_stored and no connection is opened.
    if (!m_usable || current == m_stored)
        return true;
    QList<std::pair<QString, QVariant>> values;
    for (int i = 0; i < fieldNames().size(); ++i)
        values.append({ fieldNames()[i], current[i].isEmpty() ? QVariant() : QVariant(current[i]) });
    try {
        Database db = Database::open(databasePath());
        // Without a row id the record is inserted, and its new id is kept so that later stores
        // update that row rather than insert another.
        if (m_rowid)
            db.update(tableName, *m_rowid, values);
        else
            m_rowid = db.insert(tableName, values);
        // The snapshot moves only after the write succeeds, so a failed write is tried again at
        // the next store.
        m_stored = current;
        return true;
    } catch (const DbError &error) {
        reportFailure(NothingStored.arg(QStringLiteral("impossibile scrivere in \"UTENTE.MDB\".\n"))
            + engine::databaseFailureText(error));
        return false;
    }
}

// Every close passes through here, whether by ESCI, the window frame or Esc.
void frm_dati_utente::done(int result)
{
    // Without its database nothing the window shows can be kept: said as it closes, so that nothing
    // goes silently.
    if (!m_usable)
        reportFailure(NothingStored.arg(m_unusableReason));
    else
        storeRecord();
    QDialog::done(result);
}

void frm_dati_utente::elimina_Click()
{
    // The default is the second button, No, so Enter does not delete.
    if (platform::dialogs().msgBox(QStringLiteral("Sei sicuro di voler eliminare i dati utente?"),
            platform::MsgButtons::YesNo, platform::MsgIcon::Critical, QStringLiteral("Elimina i dati utente"),
            platform::MsgDefault::Second)
        != platform::MsgResult::Yes)
        return;
    // A record never stored has nothing to delete: the boxes simply start again empty.
    if (m_rowid) {
        try {
            Database db = Database::open(databasePath());
            db.remove(tableName, *m_rowid);
        } catch (const DbError &error) {
            reportFailure(QStringLiteral("Impossibile eliminare i dati utente.\n")
                + engine::databaseFailureText(error));
            return;
        }
    }
    // Cleared so that the next store inserts a new record instead of updating the removed row.
    m_rowid.reset();
    // This empties both the boxes and the snapshot, so closing without typing writes nothing.
    showRecord({});
}

// reject() goes through done(), and done() stores the record.
void frm_dati_utente::Command1_Click()
{
    // Closing the window is what stores the record.
    reject();
}

} // namespace zav::shell
