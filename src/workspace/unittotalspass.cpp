/*
 * Reads one unit's rooms from ESPRESSIONI in rowid order and recomputes them through
 * UnitTotals::compute, using the project's heating criterion from ANA_CONDO. It writes back only
 * the rooms whose cells changed, then stores the unit's four totals in its CODIF_PIANI row. run()
 * fills m_result, and leftOutLines() reads it, so leftOutLines() is only meaningful after run().
 * store() opens the archive, wraps both calls in one transaction, and turns the outcome, any
 * failure and any left-out rooms into message boxes.
 */
#include "workspace/unittotalspass.h"

#include "engine/archive.h"
#include "engine/databasefailure.h"
#include "engine/leftoutroom.h"
#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/messagelines.h"

#include <exception>

namespace zav::workspace {

using engine::MessageTitle::ZavWarning;
using platform::Database;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// A long list of rooms left without a value names this many; the rest are counted.
constexpr int ListedRooms = 12;

} // namespace

UnitTotalsPass::UnitTotalsPass(Database &db, const UnitKey &key)
    : m_db(db)
    , m_key(key)
{
}

UnitTotalsPass::Outcome UnitTotalsPass::run(const Options &options)
{
    // The rooms, in stored order, with the fields the totals work on.
    const platform::TableQuery rooms = m_key.rooms();
    // Each key condition is matched with IS rather than =, so a Null key value still matches rows
    // whose field is Null. The bound values are collected in the same order as their conditions.
    QStringList conditions;
    QVariantList values;
    for (const platform::Condition &condition : rooms.where) {
        conditions << Database::quoteName(condition.field) + QStringLiteral(" IS ?");
        values << condition.value;
    }
    // rowid is selected first so each row can be split: takeFirst() removes it, which leaves the
    // values in fieldNames() order, as fromValues() expects.
    const platform::Recordset read
        = m_db.query(QStringLiteral("SELECT rowid, ") + RoomCells::fieldNames().join(u',')
                + QStringLiteral(" FROM ") + Database::quoteName(rooms.table) + QStringLiteral(" WHERE ")
                + conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY rowid"),
            values);
    QVector<RoomCells> cells;
    cells.reserve(read.recordCount());
    for (int r = 0; r < read.recordCount(); ++r) {
        QVector<QVariant> row = read.row(r);
        const qint64 rowid = row.takeFirst().toLongLong();
        cells.append(RoomCells::fromValues(rowid, row));
    }

    UnitTotals::Input input;
    input.floorHeight = options.floorHeight;
    input.radiantShown = options.radiantShown;
    input.heating = engine::archive::heatingCriterion(m_db.table(engine::archive::ANA_CONDO));

    // When the caller gives no evaluator, expressions are evaluated by the shared VAR_GBL
    // evaluator.
    const UnitTotals::Evaluator evaluate = options.evaluate
        ? options.evaluate
        : UnitTotals::Evaluator([](const QString &text) { return engine::VAR_GBL.valuta_espressione(text); });
    m_result = UnitTotals::compute(cells, input, evaluate);

    // The rooms that changed go back to the archive.
    if (!m_result.rooms.isEmpty()) {
        // Joining the names with " = ?, " gives "F1 = ?, ..., Fn" without the last placeholder,
        // and the appended " = ?" supplies it. The bound values are room.values() followed by the
        // rowid.
        platform::Statement write = m_db.prepare(QStringLiteral("UPDATE ESPRESSIONI SET ")
            + RoomCells::fieldNames().join(QStringLiteral(" = ?, "))
            + QStringLiteral(" = ? WHERE rowid = ?"));
        // Result rooms are matched to the read rooms by index, so they must keep the input order.
        // Equality covers the rowid and every field, so a room left unchanged costs no write.
        for (int i = 0; i < m_result.rooms.size(); ++i) {
            const RoomCells &room = m_result.rooms.at(i);
            if (room == cells.at(i))
                continue;
            QVariantList fields = room.values();
            fields << room.rowid;
            write.exec(fields);
        }
    }
    // With no ANA_CONDO record, the rooms computed before the stop have already been written, but
    // no totals are stored.
    if (m_result.stoppedWithoutHeader)
        return Outcome::NoHeader;

    // A missing unit row is returned as an outcome rather than thrown, and the rooms stay written.
    const platform::Recordset unit = m_db.select(m_key.unitRow());
    if (unit.isEmpty())
        return Outcome::NoUnitRow;
    // The order is TOT_SUP, TOT_VOL, TOT_VOL_RISC, TOT_RAD_RISC, and a value that is not finite is
    // Null.
    const std::array<QVariant, 4> totals = m_result.storedTotals();
    m_db.update(engine::archive::CODIF_PIANI, unit.rowidAt(0),
        { { QStringLiteral("TOT_SUP"), totals[0] }, { QStringLiteral("TOT_VOL"), totals[1] },
            { QStringLiteral("TOT_VOL_RISC"), totals[2] }, { QStringLiteral("TOT_RAD_RISC"), totals[3] } });
    return Outcome::Stored;
}

// Once `described` lines exist, each further room adds an empty line, so the list length still
// counts every left-out room. For example, with described 12 and 15 rooms, the list holds 12
// descriptions and then 3 empty lines. It queries the archive, so it must run while m_db is open.
QStringList UnitTotalsPass::leftOutLines(int described)
{
    QStringList lines;
    for (const UnitTotals::Result::LeftOut &left : std::as_const(m_result.leftOut)) {
        if (lines.size() >= described) {
            lines << QString();
            continue;
        }
        const RoomCells &room = m_result.rooms.at(left.room);
        const platform::Recordset stored = m_db.query(
            QStringLiteral("SELECT DESCRIZIONE FROM ESPRESSIONI WHERE rowid = ?"), { room.rowid });
        // Rooms are numbered from 1 here. A room whose row is no longer found gets a Null
        // description.
        engine::LeftOutRoom named { m_key.owner, m_key.building, m_key.stair, m_key.interno, left.room + 1,
            stored.isEmpty() ? QVariant() : stored.value(0, 0), left.missing, left.coefficients, room.coef,
            room.hPiano };
        lines << named.describe();
    }
    return lines;
}

std::optional<UnitTotals::Result> UnitTotalsPass::store(
    const QString &archive, const UnitKey &key, const Options &options)
{
    std::optional<UnitTotals::Result> result;
    Outcome outcome = Outcome::Stored;
    QStringList leftOut;
    QString failure;
    // Opening, the pass, the line building and the commit all sit inside the try, so any throw
    // skips commit() and leaves `result` empty.
    try {
        Database db = Database::open(archive);
        platform::Transaction transaction = db.transaction();
        UnitTotalsPass pass(db, key);
        outcome = pass.run(options);
        leftOut = pass.leftOutLines(ListedRooms);
        transaction.commit();
        db.close();
        // The result is copied only after commit and close succeed, so a non-empty result means
        // the archive was written.
        result = pass.result();
    } catch (const platform::DbError &error) {
        failure = engine::databaseFailureText(error);
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    }

    // `failure` stays a null QString unless a catch assigned it. Reaching past this test therefore
    // means the try completed and `result` holds a value.
    if (!failure.isNull()) {
        platform::dialogs().msgBox(QStringLiteral("Impossibile memorizzare i totali del condomino ")
                + key.description() + QStringLiteral(".\n") + failure,
            MsgButtons::Ok, MsgIcon::Critical, ZavWarning);
        return std::nullopt;
    }
    // The non-finite warning comes before the outcome messages and is shown whatever the outcome.
    if (result->nonFinite)
        platform::dialogs().msgBox(
            QStringLiteral("Divisione per zero."), MsgButtons::Ok, MsgIcon::None, platform::programTitle());
    switch (outcome) {
    case Outcome::NoHeader:
        platform::dialogs().msgBox(
            QStringLiteral("Composizione palazzina non effettuata.Impossibile proseguire"), MsgButtons::Ok,
            MsgIcon::Information, ZavWarning);
        break;
    case Outcome::NoUnitRow:
        platform::dialogs().msgBox(QStringLiteral("Totali non memorizzati: il condomino ") + key.description()
                + QStringLiteral(" non risulta in Codifica Piani."),
            MsgButtons::Ok, MsgIcon::Information, ZavWarning);
        break;
    case Outcome::Stored:
        break;
    }
    // The empty lines past ListedRooms are kept in the list, and messageLines() is given the same
    // limit.
    if (!leftOut.isEmpty())
        platform::dialogs().msgBox(
            QStringLiteral(
                "Nel calcolo dei totali questi vani sono rimasti senza un valore, che manca anche nei "
                "totali:\n- %1\nCorreggere le espressioni, i coefficienti e le altezze indicati, poi premere "
                "di "
                "nuovo Ricalcola.")
                .arg(platform::messageLines(leftOut, ListedRooms).join(QStringLiteral("\n- "))),
            MsgButtons::Ok, MsgIcon::Exclamation, ZavWarning);
    // The result is also returned for NoHeader and NoUnitRow, since rooms were written in those
    // cases too.
    return result;
}

} // namespace zav::workspace
