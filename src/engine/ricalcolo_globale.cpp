// The global recalculation: every room of every unit recomputed (Recalculation does the arithmetic)
// and every unit's totals stored, in one transaction over one connection, with its question, its
// progress window and its messages. A write that fails, or a stop at incomplete data, ends the run
// and rolls every write back.

#include "engine/archive.h"
#include "engine/archivevalues.h"
#include "engine/databasefailure.h"
#include "engine/expressionvalues.h"
#include "engine/leftoutroom.h"
#include "engine/messagetitles.h"
#include "engine/quickexpression.h"
#include "engine/roomarithmetic.h"
#include "engine/roomtable.h"
#include "engine/var_gbl.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/messagelines.h"
#include "platform/progress.h"
#include "platform/vb.h"

#include <QStringList>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace zav::engine {

namespace {

using platform::FieldView;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using platform::StorageClass;
using V = ArchiveValues;

// What the user is told when a write fails: nothing of the run was kept, and why.
QString writeFailedText(const QString &failure)
{
    return QStringLiteral("Ricalcolo Globale non eseguito: nessun valore è stato cambiato.\n") + failure;
}

// What to do after a stop at a unit's incomplete data.
QString completeTheUnit()
{
    return QStringLiteral("completare i dati dell'unità indicata e ripetere il Ricalcolo Globale.");
}

// --- The run -----------------------------------------------------------------------------------

/** A unit of CODIF_PIANI as the recalculation reads it. */
struct Unit
{
    qint64 rowid = 0;
    QVariant owner, building, stair, interno;
    bool heightEmpty = true;
};

// A statement that cannot be prepared stays absent, with the archive's reason: its first use then
// fails as a write would.
void prepare(std::optional<platform::Statement> &statement, QString &failure, platform::Database &db,
    const QString &sql)
{
    try {
        statement.emplace(db.prepare(sql));
    } catch (const platform::DbError &error) {
        statement.reset();
        failure = databaseFailureText(error);
    } catch (const std::exception &) {
        statement.reset();
        failure = databaseFailureText(QString());
    }
}

// The reason of a write that failed, as the user reads it.
QString failureOf(const std::exception &error)
{
    if (const auto *dbError = dynamic_cast<const platform::DbError *>(&error))
        return databaseFailureText(*dbError);
    return databaseFailureText(QString());
}

// A long list of rooms left without a value names this many; the rest are counted.
constexpr int ListedRooms = 12;

/** A room the run left without one of its values, named in the closing message. */
struct LeftOut
{
    std::size_t unit = 0; ///< index of its unit in the run's units
    qint64 rowid = 0;
    int ordinal = 0; ///< its place among its unit's rooms, from 1
    unsigned missing = 0; ///< Recalculation::Missing values
    bool coefficients = false; ///< a coefficient is no number a coefficient can be
};

/** One run of the global recalculation: its connection, its statements and what it has met so far. */
class GlobalRecalculation : public Recalculation::Host
{
public:
    explicit GlobalRecalculation(VarGbl &state)
        : m_state(state)
    {
    }

    void run();

    std::optional<double> evaluate(const QString &expression) override
    {
        // An expression of numbers and the four operators is read sooner than looked up; rooms repeat
        // their other expressions.
        if (const std::optional<double> quick = quickExpressionValue(expression))
            return quick;
        return m_values.value(
            expression, [this](const QString &text) { return m_state.evaluateOnStacks(text); });
    }
    void nonFinite() override;

private:
    enum class Outcome { Continue, Stopped, Failed };

    bool open();
    void close(bool keep);
    QVariantList unitKey(const Unit &unit) const;
    Outcome recalculateUnit(std::size_t unitIndex, Recalculation &calculation);
    QStringList leftOutLines();
    QString describe(const LeftOut &room);
    void storeRooms();
    void advanceProgress();
    void stop(const QString &message, const QString &whatToDo);
    void writeFailed(const QString &failure);
    void fail();

    VarGbl &m_state;
    platform::Progress &m_progress = platform::progress();
    std::optional<platform::Database> m_db;
    std::optional<platform::Transaction> m_transaction;
    std::optional<platform::Statement> m_storeRoom;
    std::optional<platform::Statement> m_storeUnit;
    QString m_storeRoomUnprepared; ///< why m_storeRoom could not be prepared
    QString m_storeUnitUnprepared;
    std::vector<Unit> m_units;
    RoomTable m_rooms;
    bool m_roomsRead = false;
    RecalculationRoom m_room; ///< the room being recalculated, its texts reused room after room
    bool m_hasProjectRecord = false;
    archive::HeatingCriterion m_heating;
    std::optional<QString> m_writeFailure; ///< why the first failed write failed; the run then ends
    bool m_nonFiniteReported = false;
    std::vector<LeftOut> m_leftOut; ///< the rooms left without a value, in the order met
    ExpressionValues m_values;
    // The progress window's bar and count as the run last set them.
    int m_barValue = 0;
    int m_barMaximum = 0;
    int m_unitsDone = 0;
};

bool GlobalRecalculation::open()
{
    try {
        if (!m_state.progetto_corrente)
            return false;
        m_db.emplace(platform::Database::open(*m_state.progetto_corrente));
        // Every room is rewritten: room for all of them, so that none is written out twice.
        m_db->setPageCacheLimit(platform::Database::BulkPageCacheKiB);
        // The units in stored order, by field position; a field the table lacks reads as Null.
        platform::Statement units
            = m_db->prepare(QStringLiteral("SELECT rowid, * FROM CODIF_PIANI ORDER BY rowid"));
        units.forEach({}, [this](const platform::RowView &row) {
            const auto field = [&row](const archive::Field &unitField) {
                const int position = unitField.position + 1;
                return position < row.fieldCount() ? row.field(position) : FieldView();
            };
            Unit unit;
            unit.rowid = row.field(0).integer;
            unit.owner = field(archive::codifPiani::PROPRIETARIO).toVariant();
            unit.building = field(archive::codifPiani::NUM_PAL).toVariant();
            unit.stair = field(archive::codifPiani::SCALA).toVariant();
            unit.interno = field(archive::codifPiani::INTERNO).toVariant();
            const FieldView height = field(archive::codifPiani::HPIANO);
            unit.heightEmpty
                = height.isNull() || (height.storage == StorageClass::Text && height.bytes.isEmpty());
            m_units.push_back(std::move(unit));
        });
        const platform::Recordset project = m_db->table(archive::ANA_CONDO);
        m_hasProjectRecord = !project.isEmpty();
        m_heating = archive::heatingCriterion(project).value_or(archive::HeatingCriterion {});
        m_transaction.emplace(m_db->transaction());
    } catch (const std::exception &) {
        m_transaction.reset();
        m_db.reset();
        return false;
    }

    // Every room once, in stored order. Rooms that cannot be read leave every unit without rooms,
    // which stops the run at the first unit.
    try {
        m_rooms.read(*m_db);
        m_roomsRead = true;
    } catch (const std::exception &) {
        m_roomsRead = false;
    }
    prepare(m_storeRoom, m_storeRoomUnprepared, *m_db,
        QStringLiteral(
            "UPDATE ESPRESSIONI SET MQ = ?, TOT_COEF = ?, H_PIANO = ?, TOT_VOL = ?, TOT_ESPRES_RAD = ?, "
            "MQ_FINESTRA = ? WHERE rowid = ?"));
    prepare(m_storeUnit, m_storeUnitUnprepared, *m_db,
        QStringLiteral("UPDATE CODIF_PIANI SET TOT_SUP = ?, TOT_VOL = ?, TOT_VOL_RISC = ?, TOT_RAD_RISC = ? "
                       "WHERE rowid = ?"));
    return true;
}

// The values the rooms query binds for a unit.
QVariantList GlobalRecalculation::unitKey(const Unit &unit) const
{
    QVariantList key;
    for (const platform::Condition &condition :
        archive::roomsQuery(V::text(unit.owner), unit.building, V::text(unit.stair), unit.interno).where)
        key << condition.value;
    return key;
}

// Closing the connection commits what was stored when the run is to be kept and no write failed;
// otherwise the transaction is rolled back and the archive holds none of the run's writes. A commit
// that fails keeps none either.
void GlobalRecalculation::close(bool keep)
{
    if (m_db && m_transaction && keep && !m_writeFailure)
        storeRooms();
    m_storeRoom.reset();
    m_storeUnit.reset();
    if (m_db && m_transaction && keep && !m_writeFailure) {
        try {
            m_transaction->commit();
        } catch (const std::exception &error) {
            writeFailed(failureOf(error));
        }
    }
    // A transaction not committed is rolled back as it goes.
    m_transaction.reset();
    m_db.reset();
}

void GlobalRecalculation::writeFailed(const QString &failure)
{
    if (!m_writeFailure)
        m_writeFailure = failure;
}

// Incomplete data stops the run: nothing of it is kept, and the message says so and what to do.
void GlobalRecalculation::stop(const QString &message, const QString &whatToDo)
{
    close(false);
    // The run is over: the bar stands full, and goes before the closing messages.
    m_progress.setValue(m_progress.maximum());
    m_progress.close();
    platform::dialogs().msgBox(message + QStringLiteral("\nNessun dato è stato modificato: ") + whatToDo,
        MsgButtons::Ok, MsgIcon::Information, MessageTitle::ZavWarning);
    if (m_writeFailure)
        platform::dialogs().msgBox(
            writeFailedText(*m_writeFailure), MsgButtons::Ok, MsgIcon::Critical, MessageTitle::ZavWarning);
    m_progress.setBusy(false);
}

// A write failed: the run ends at once, with every write rolled back, and says why.
void GlobalRecalculation::fail()
{
    close(false);
    m_progress.setValue(m_progress.maximum());
    m_progress.setCountersVisible(false);
    m_progress.close();
    platform::dialogs().msgBox(writeFailedText(m_writeFailure.value_or(databaseFailureText(QString()))),
        MsgButtons::Ok, MsgIcon::Critical, MessageTitle::ZavWarning);
    m_progress.setBusy(false);
}

// The first value of a run that is not a finite number is reported; the others are stored as quietly.
void GlobalRecalculation::nonFinite()
{
    if (m_nonFiniteReported)
        return;
    m_nonFiniteReported = true;
    platform::dialogs().msgBox(
        QStringLiteral("Divisione per zero."), MsgButtons::Ok, MsgIcon::None, platform::programTitle());
}

void GlobalRecalculation::run()
{
    m_state.init_operatori();
    m_state.init_precedenze();

    if (platform::dialogs().msgBox(
            QStringLiteral("Questa operazione potrebbe richiedere alcuni minuti. Continuare ?"),
            MsgButtons::YesNo, MsgIcon::Information, MessageTitle::ZavWarning)
        != MsgResult::Yes)
        return;

    m_progress.setBusy(true);
    if (!open()) {
        platform::dialogs().msgBox(
            QStringLiteral("Impossibile aprire l'archivio del progetto. Ricalcolo non effettuato."),
            MsgButtons::Ok, MsgIcon::Critical, MessageTitle::ZavWarning);
        m_progress.setBusy(false);
        return;
    }

    // The window shows everything it starts with from its first drawing, and is drawn once for it.
    const int unitCount = int(m_units.size());
    m_progress.setMaximum(unitCount);
    m_progress.setTotal(QStringLiteral("su ") + QString::number(unitCount));
    m_progress.setCountersVisible(true);
    m_progress.setDone(QStringLiteral("0"));
    m_progress.setValue(1);
    m_barValue = m_progress.value();
    m_barMaximum = m_progress.maximum();
    m_unitsDone = 0;
    m_progress.setTask(QStringLiteral("Ricalcolo Globale Sup. Coeff e Vol."));
    m_progress.show();

    // The height in force is shared: it runs on from the last operation and is left to the next by
    // a run that is kept; a run that keeps nothing leaves it as it found it.
    Recalculation calculation(*this, m_heating, m_state.altezza_piano);
    for (std::size_t unit = 0; unit < m_units.size(); ++unit) {
        const Outcome outcome = recalculateUnit(unit, calculation);
        if (outcome == Outcome::Stopped)
            return;
        if (outcome == Outcome::Failed) {
            fail();
            return;
        }
        advanceProgress();
    }

    const QStringList leftOut = leftOutLines();
    close(true);
    if (m_writeFailure) {
        fail();
        return;
    }
    m_state.altezza_piano = calculation.heightInForce();
    // The run is over: the bar stands full, then goes before the closing message, which names the
    // rooms it left without a value.
    m_progress.setValue(m_progress.maximum());
    m_progress.setCountersVisible(false);
    m_progress.close();
    QString closing = QStringLiteral("Ricalcolo Globale Terminato");
    if (!leftOut.isEmpty())
        closing += QStringLiteral(
            ", ma questi vani sono rimasti senza un valore:\n- %1\n"
            "Correggere le espressioni, i coefficienti e le altezze indicati nella finestra dell'unità, poi "
            "ripetere il Ricalcolo Globale.")
                       .arg(platform::messageLines(leftOut, ListedRooms).join(QStringLiteral("\n- ")));
    platform::dialogs().msgBox(closing, MsgButtons::Ok,
        leftOut.isEmpty() ? MsgIcon::Information : MsgIcon::Exclamation, MessageTitle::ZavInformation);
    m_progress.setBusy(false);

    if (platform::dialogs().msgBox(QStringLiteral("Si vuole effettuare il Calcolo Millesimi ?"),
            MsgButtons::YesNo, MsgIcon::Information, MessageTitle::ZavInformation)
        == MsgResult::Yes) {
        m_progress.setBusy(true);
        m_state.calcolo_millesimi();
        m_progress.setBusy(false);
    }
}

void GlobalRecalculation::advanceProgress()
{
    // The bar moves on by one per unit and stops at its maximum; the count goes on with it. Both are
    // counted here: the window holds nothing else while the run goes on.
    m_barValue = std::min(m_barValue + 1, m_barMaximum);
    m_progress.setValue(m_barValue);
    m_progress.setDone(QString::number(++m_unitsDone));
}

GlobalRecalculation::Outcome GlobalRecalculation::recalculateUnit(
    std::size_t unitIndex, Recalculation &calculation)
{
    const Unit &unit = m_units[unitIndex];
    if (unit.heightEmpty) {
        stop(QStringLiteral("I dati del condomino ") + V::text(unit.owner) + QStringLiteral(" Pal.: ")
                + V::text(unit.building) + QStringLiteral(" Scala: ") + V::text(unit.stair)
                + QStringLiteral(" risultano incompleti. Impossibile continuare."),
            completeTheUnit());
        return Outcome::Stopped;
    }

    // The rooms of the unit, by its key. An empty unit number makes the key unusable.
    quint32 room = RoomTable::none;
    if (m_roomsRead && !V::isEmpty(unit.interno))
        room = m_rooms.firstRoom(unitKey(unit));
    if (room == RoomTable::none) {
        stop(QStringLiteral("In inserimento Espr./Coeff./Vol. i dati del condomino ") + V::text(unit.owner)
                + QStringLiteral(" Pal.: ") + V::text(unit.building) + QStringLiteral(" Scala: ")
                + V::text(unit.stair) + QStringLiteral(" Interno: ") + V::text(unit.interno)
                + QStringLiteral(" risultano incompleti. Impossibile continuare."),
            completeTheUnit());
        return Outcome::Stopped;
    }

    calculation.startUnit();
    int ordinal = 0;
    for (; room != RoomTable::none; room = m_rooms.next(room)) {
        ++ordinal;
        m_rooms.load(room, m_room);
        calculation.computeRoom(m_room);
        // A room left without a value is noted, to be named when the run ends.
        if (calculation.roomNumbers().missing != 0 || !m_room.coefficientsReadable)
            m_leftOut.push_back({ unitIndex, m_rooms.rowid(room), ordinal, calculation.roomNumbers().missing,
                !m_room.coefficientsReadable });
        // The project record is checked before each room is added: without it the run stops at the
        // first room, whose changes are dropped.
        if (!m_hasProjectRecord) {
            stop(QStringLiteral("Composizione palazzina non effettuata.Impossibile proseguire"),
                QStringLiteral("inserire i dati del progetto e la composizione delle palazzine, poi ripetere "
                               "il Ricalcolo Globale."));
            return Outcome::Stopped;
        }
        calculation.addRoom(m_room);
        // Stored at the end of the run; a unit sharing the key finds the room as this one left it.
        m_rooms.setNewValues(room, m_room);
    }

    const Recalculation::UnitValues totals = calculation.unitValues();
    if (!m_storeUnit) {
        writeFailed(m_storeUnitUnprepared);
        return Outcome::Failed;
    }
    try {
        m_storeUnit->exec({ totals.totSup, totals.totVol, totals.totVolRisc, totals.totRadRisc, unit.rowid });
    } catch (const std::exception &error) {
        writeFailed(failureOf(error));
        return Outcome::Failed;
    }
    return Outcome::Continue;
}

// The rooms left without a value, each as the closing message names it: the first ListedRooms
// described from the archive, the others only counted.
QStringList GlobalRecalculation::leftOutLines()
{
    QStringList lines;
    for (std::size_t i = 0; i < m_leftOut.size() && i < std::size_t(ListedRooms); ++i)
        lines << describe(m_leftOut[i]);
    lines.resize(qsizetype(m_leftOut.size()));
    return lines;
}

// The room in the closing message's words, with its description and coefficients as stored.
QString GlobalRecalculation::describe(const LeftOut &room)
{
    const Unit &unit = m_units[room.unit];
    platform::Recordset stored;
    try {
        stored = m_db->prepare(QStringLiteral("SELECT DESCRIZIONE, COEF1, COEF2, COEF3, COEF4, COEF5, COEF6, "
                                              "COEF7, COEF8, H_PIANO FROM ESPRESSIONI WHERE rowid = ?"))
                     .read({ room.rowid });
    } catch (const std::exception &) {
        stored = platform::Recordset();
    }
    const auto field = [&stored](int position) {
        return stored.isEmpty() || position >= stored.fieldCount() ? QVariant() : stored.value(0, position);
    };
    LeftOutRoom named { unit.owner, unit.building, unit.stair, unit.interno, room.ordinal, field(0),
        room.missing, room.coefficients, {}, field(9) };
    for (int k = 1; k <= 8; ++k)
        named.coefficientValues[std::size_t(k - 1)] = field(k);
    return named.describe();
}

// The rooms are stored at the end of the run in stored order, whatever the order of the units, so
// that rooms stored mixed between units cost what rooms in unit order cost; the run is one
// transaction, so nobody sees the difference. The first store that fails ends the storing, and the
// run is rolled back.
void GlobalRecalculation::storeRooms()
{
    m_rooms.takeNewValues([this](qint64 rowid, const RoomTable::NewValues &values) {
        if (m_writeFailure)
            return;
        if (!m_storeRoom) {
            writeFailed(m_storeRoomUnprepared);
            return;
        }
        try {
            platform::Statement &store = *m_storeRoom;
            for (int i = 0; i < RoomTable::newValueCount; ++i)
                store.bind(i + 1, values[size_t(i)]);
            store.bindInteger(RoomTable::newValueCount + 1, rowid);
            store.run();
        } catch (const std::exception &error) {
            writeFailed(failureOf(error));
        }
    });
}

} // namespace

void VarGbl::ricalcolo_globale()
{
    GlobalRecalculation(*this).run();
}

} // namespace zav::engine
