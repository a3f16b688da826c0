/*
 * Computes the thousandths shares of a project and rewrites its five result tables. run reads the
 * project record, the units of CODIF_PIANI and the buildings of COMPOS_PAL, and refuses an
 * impossible building count. It then empties the tables and builds one general row per unit,
 * sharing by surface or by volume as CHECK_SUP decides. It writes those rows and, only when their
 * running sum is nonzero, goes on through porterTable, buildingTable, stairFirstHalf, stairSlots
 * and heatingTable before writeOthers stores the remaining tables. Rows hold pointers into
 * m_units, which readInputs fills once before any row is built. VarGbl::calcolo_millesimi runs all
 * of this inside one transaction and tells the user how it ended.
 */
#include "engine/millesimi.h"

#include "engine/archive.h"
#include "engine/databasefailure.h"
#include "engine/messagetitles.h"
#include "engine/roomlimits.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zav::engine {

namespace vb = platform::vb;
using platform::Database;
using platform::Recordset;
using V = ArchiveValues;

namespace {

// Field position by name, -1 when the table lacks it (its value then reads as empty).
int fieldAt(const Recordset &rs, const QString &name)
{
    // Returning -1 makes valueAt give a null QVariant, so a table without the column reads as
    // empty values in every row.
    return rs.hasField(name) ? rs.fieldIndex(name) : -1;
}

QVariant valueAt(const Recordset &rs, int row, int position)
{
    return position < 0 ? QVariant() : rs.value(row, position);
}

} // namespace

QVariant Millesimi::Row::amountValue() const
{
    // Chooses what the MQ or VOLUME column stores. Surface and the two heating amounts give the
    // value exactly as stored, while Volume gives the parsed number, with a null or unreadable one
    // written as 0.
    switch (amount) {
    case Amount::None:
        return QVariant();
    case Amount::Surface:
        return unit->totSupRaw;
    case Amount::Volume:
        return QVariant(unit->totVol.value_or(0.0));
    case Amount::HeatedVolume:
        return unit->totVolRisc;
    case Amount::RadiantSurface:
        return unit->totRadRisc;
    }
    return QVariant();
}

Millesimi::Millesimi(Database &db)
    : m_db(db)
{
}

Millesimi::Outcome Millesimi::run()
{
    readInputs();
    // A building count no project has (0, below 0, beyond the most, not a whole number: written by
    // another program) is refused before anything is written. An empty one (the buildings not yet
    // composed) is no count: the buildings are those of COMPOS_PAL.
    if (!V::isEmpty(m_buildingCount)) {
        const std::optional<qint64> count = V::wholeNumber(m_buildingCount);
        if (!count || *count < 1 || *count > MaxBuildings)
            return Outcome::RefusedBuildingCount;
    }
    // Emptying comes only after the count check. Even so, the caller rolls back on either stop, so
    // a stopped run leaves the tables as they were.
    clearTables();

    // An empty floor height stops the run after the tables were emptied. stopOwner keeps that
    // unit's owner for the message.
    if (!generalTable())
        return Outcome::StoppedFloorHeight;
    writeGeneral();
    // With a zero sum, the general table is already written and the other tables stay empty. The
    // caller commits this outcome.
    if (runningSumIsZero())
        return Outcome::StoppedZeroSum;

    porterTable();
    buildingTable();
    stairFirstHalf();
    stairSlots();
    heatingTable();
    writeOthers();
    return Outcome::Completed;
}

void Millesimi::readInputs()
{
    // The project record: its first row; a project without one reads as all fields empty.
    const Recordset ana = m_db.table(archive::ANA_CONDO);
    if (!ana.isEmpty()) {
        m_buildingCount = valueAt(ana, 0, fieldAt(ana, archive::anaCondo::NUM_PAL.name));
        m_checkSup = valueAt(ana, 0, fieldAt(ana, archive::anaCondo::CHECK_SUP.name));
        m_porterFlag = valueAt(ana, 0, fieldAt(ana, archive::anaCondo::PORTIERATO.name));
    }
    // When heatingCriterion gives nothing, a default-constructed criterion is used.
    m_heating = archive::heatingCriterion(ana).value_or(archive::HeatingCriterion {});

    // Units in stored order, read row by row: only the fields used are kept.
    const QStringList fields = m_db.fields(archive::CODIF_PIANI);
    // Names are matched case-insensitively against the table's own field list. A name that is not
    // found gives -1, and its value reads as null.
    const auto position = [&fields](const char *name) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields.at(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    };
    const int fNumPal = position("NUM_PAL");
    const int fScala = position("SCALA");
    const int fRiga = position("RIGA");
    const int fSigla = position("SIGLA");
    const int fProprietario = position("PROPRIETARIO");
    const int fHterra = position("HTERRA");
    const int fHpiano = position("HPIANO");
    const int fHascensore = position("HASCENSORE");
    const int fTotSup = position("TOT_SUP");
    const int fTotVol = position("TOT_VOL");
    const int fVolRisc = position("TOT_VOL_RISC");
    const int fRadRisc = position("TOT_RAD_RISC");
    const int fInterno = position("INTERNO");
    // Ordering by rowid keeps units in stored order, which the general rows then follow.
    platform::Statement units = m_db.prepare(QStringLiteral("SELECT * FROM CODIF_PIANI ORDER BY rowid"));
    units.forEach({}, [&](const platform::RowView &row) {
        const auto valueAt = [&row](int index) {
            // Guards both a field missing from the table and a row shorter than the field list.
            return index < 0 || index >= row.fieldCount() ? QVariant() : row.field(index).toVariant();
        };
        Unit u;
        u.numPal = valueAt(fNumPal);
        u.scala = valueAt(fScala);
        u.riga = valueAt(fRiga);
        u.sigla = valueAt(fSigla);
        u.proprietario = valueAt(fProprietario);
        u.hpiano = valueAt(fHpiano);
        u.interno = valueAt(fInterno);
        u.totSupRaw = valueAt(fTotSup);
        u.totVolRisc = valueAt(fVolRisc);
        u.totRadRisc = valueAt(fRadRisc);
        // palaz is null when NUM_PAL is empty, and otherwise the building number as V::text writes
        // it.
        u.palaz = V::isEmpty(u.numPal) ? QVariant() : QVariant(V::text(u.numPal));
        // Only a whole number is kept here: 1.5, or a text that is not a number, leaves building
        // empty.
        u.building = V::wholeNumber(u.numPal);
        // floorSlot is 1 to 30 for a plain numeric floor and 0 otherwise. special is 0 to 11 for a
        // special code and -1 otherwise.
        u.floorSlot = V::floorSlot(u.sigla);
        u.special = V::specialIndex(u.sigla);
        u.hterra = V::number(valueAt(fHterra));
        u.hascensore = V::number(valueAt(fHascensore));
        u.totSup = V::number(u.totSupRaw);
        u.totVol = V::number(valueAt(fTotVol));
        u.volRisc = V::number(u.totVolRisc);
        u.radRisc = V::number(u.totRadRisc);
        m_units.push_back(std::move(u));
    });

    // Buildings in building number order (empty numbers first, ties in stored order).
    const Recordset cps = m_db.table(archive::COMPOS_PAL);
    const int bNumPal = fieldAt(cps, QStringLiteral("NUM_PAL"));
    const int bNumScale = fieldAt(cps, QStringLiteral("NUM_SCALE"));
    const int bRisc = fieldAt(cps, QStringLiteral("RISCALDAMENTO"));
    const int bAsc = fieldAt(cps, QStringLiteral("ASCENSORE"));
    std::vector<std::pair<Num, Building>> buildings;
    for (int r = 0; r < cps.recordCount(); ++r) {
        const QVariant numPal = valueAt(cps, r, bNumPal);
        Building b;
        b.numPal = V::wholeNumber(numPal);
        b.numScale = valueAt(cps, r, bNumScale);
        b.riscaldamento = valueAt(cps, r, bRisc);
        b.ascensore = valueAt(cps, r, bAsc);
        // The sort key is the plain numeric reading of NUM_PAL, while b.numPal keeps only a whole
        // number.
        buildings.emplace_back(V::number(numPal), std::move(b));
    }
    // Empty keys count as less than any number. Equal keys, including two empty ones, keep their
    // stored order because the sort is stable. For example, keys 3, empty, 1, 3 sort as empty, 1,
    // 3, 3, with the two 3s in stored order.
    std::stable_sort(buildings.begin(), buildings.end(), [](const auto &a, const auto &b) {
        if (!a.first || !b.first)
            return !a.first && b.first;
        return *a.first < *b.first;
    });
    for (auto &entry : buildings)
        m_buildings.push_back(std::move(entry.second));
}

const Millesimi::Building *Millesimi::building(qint64 number) const
{
    // The search is linear and returns the first match in sorted order, or nullptr when none
    // matches. Buildings whose number is not whole never match.
    for (const Building &b : m_buildings) {
        if (b.numPal && *b.numPal == number)
            return &b;
    }
    return nullptr;
}

void Millesimi::clearTables()
{
    // A result table that cannot be emptied cannot be rebuilt either: the error ends the run, which
    // is then rolled back and reported rather than half done and announced as done.
    for (const char *table : { "MILLESIMI", "TEMPORANEO", "TEMPORANEO2", "MIL_RISC", "MIL_PORTIERATO" })
        m_db.clear(QString::fromLatin1(table));
}

bool Millesimi::generalTable()
{
    // Totals over every unit, including the units the checks below leave out.
    double totalVolume = 0.0;
    double totalSurface = 0.0;
    for (const Unit &u : m_units) {
        totalVolume += u.totVol.value_or(0.0);
        totalSurface += u.totSup.value_or(0.0);
    }
    const bool bySurface = archive::sharesOnSurface(m_checkSup);

    m_runningSum.clear();
    m_generale.reserve(qsizetype(m_units.size()));
    for (const Unit &u : m_units) {
        // The scan stops at the first empty height; rows already appended stay in m_generale, but
        // run returns before writing them.
        if (V::isEmpty(u.hpiano)) {
            m_stopOwner = V::text(u.proprietario);
            return false;
        }
        // A floor height no floor has is not carried on as the height in force.
        if (const Num h = V::number(u.hpiano); h && RoomLimits::admits(RoomLimits::Kind::Height, *h))
            VAR_GBL.altezza_piano = *h;

        // A unit without a readable surface is announced and skipped even when shares go by
        // volume.
        if (!u.totSup) {
            platform::dialogs().msgBox(QStringLiteral("I Mq. del condomino ") + V::text(u.proprietario)
                    + QStringLiteral(" Pal. ") + V::text(u.numPal) + QStringLiteral("Scala ")
                    + V::text(u.scala) + QStringLiteral("Interno ") + V::text(u.interno)
                    + QStringLiteral(" risultano non corretti o vuoti"),
                platform::MsgButtons::Ok, platform::MsgIcon::Information, MessageTitle::ZavWarning);
            continue;
        }
        const double volume = u.totVol.value_or(0.0);
        const double surface = *u.totSup;
        const double value = bySurface ? surface : volume;
        const double total = bySurface ? totalSurface : totalVolume;
        // A unit whose amount is zero gets no row at all.
        if (value == 0.0)
            continue;

        // Cut, not rounded, to three decimals, in this order of operations.
        Num share;
        // For example, value 1 over a total of 3 gives 333.333… and then 333333.33, which Int cuts
        // to 333333, a share of 333.333. A total of zero with a nonzero value is not finite, so
        // the share stays empty and the row is written with a null MILLESIMI.
        const double scaled = ((1000.0 * value) / total) * 1000.0;
        if (std::isfinite(scaled))
            share = vb::Int(scaled) / 1000.0;

        // The running sum is kept as formatted text and read back before each addition. A share
        // that cannot be computed (a total of zero) adds nothing.
        if (share) {
            const double previous = m_runningSum.isEmpty() ? 0.0 : vb::CDbl(m_runningSum).value_or(0.0);
            // The pattern keeps at least one and at most three decimals, in the system separator,
            // and CDbl reads the text back before the next addition. For example, 333.333 plus
            // 333.333 becomes "666,666".
            m_runningSum = vb::Format(previous + *share, QStringLiteral("####0.0##"));
        }

        Row row;
        // The pointer is into m_units, which is not resized once rows start taking addresses.
        row.unit = &u;
        row.amount = bySurface ? Row::Amount::Surface : Row::Amount::Volume;
        row.millesimi = share;
        m_generale.append(row);
    }
    return true;
}

bool Millesimi::runningSumIsZero() const
{
    // A sum that no share ever added to counts as zero, so a project where every share is empty
    // also stops here.
    return m_runningSum.isEmpty() || vb::CDbl(m_runningSum).value_or(0.0) == 0.0;
}

void Millesimi::porterTable()
{
    // The porter rows are a copy of the general rows, made only when PORTIERATO reads as true.
    // Otherwise m_portierato stays empty and writeTable skips it.
    if (!V::isTrue(m_porterFlag))
        return;
    m_portierato = m_generale;
    for (Row &row : m_portierato) {
        row.internoNull = V::isEmpty(row.unit->interno);
    }
}

void Millesimi::writeTable(const QString &table, const QVector<Row> &rows, const QList<Column> &columns)
{
    // An empty row list prepares no statement and writes nothing.
    if (rows.isEmpty())
        return;
    // Only the fields the table has are written: a missing field is passed over, the rest of the
    // row still stored. A table that cannot be read or written at all ends the run (see clearTables).
    const QStringList present = m_db.fields(table);
    QList<Column> used;
    QStringList names;
    QStringList marks;
    for (const Column &column : columns) {
        // Column names are compared case-insensitively with the table's fields. Each kept name is
        // quoted with its own placeholder, so names, marks and used stay aligned.
        if (present.contains(column.first, Qt::CaseInsensitive)) {
            used.append(column);
            names.append(Database::quoteName(column.first));
            marks.append(QStringLiteral("?"));
        }
    }
    // A table that has none of the columns is left untouched.
    if (used.isEmpty())
        return;
    platform::Statement insert
        = m_db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(Database::quoteName(table), names.join(u','), marks.join(u',')));
    QVariantList values;
    values.reserve(used.size());
    for (const Row &row : rows) {
        values.clear();
        // Each column's getter runs once per row, in the same order as the names, so values line
        // up with the placeholders.
        for (const Column &column : used)
            values.append(column.second(row));
        try {
            insert.exec(values);
        } catch (const platform::DbError &) {
            // A row that cannot be stored is skipped; the rows written so far stay.
        }
    }
}

QList<Millesimi::Column> Millesimi::generalColumns()
{
    // This order is the column order of the insert. writeOthers reuses the list and appends four
    // columns for TEMPORANEO2.
    return {
        { QStringLiteral("CONDOMINO"), [](const Row &r) { return r.condomino(); } },
        { QStringLiteral("PALAZ"), [](const Row &r) { return r.palaz(); } },
        { QStringLiteral("SCALA"), [](const Row &r) { return r.scala(); } },
        { QStringLiteral("MQ"), [](const Row &r) { return r.amountValue(); } },
        { QStringLiteral("MILLESIMI"), [](const Row &r) { return V::field(r.millesimi); } },
        { QStringLiteral("PIANO"), [](const Row &r) { return r.piano(); } },
        { QStringLiteral("INTERNO"), [](const Row &r) { return r.interno(); } },
        { QStringLiteral("RIGA"), [](const Row &r) { return r.riga(); } },
    };
}

void Millesimi::writeGeneral()
{
    writeTable(archive::MILLESIMI, m_generale, generalColumns());
}

void Millesimi::writeOthers()
{
    const QList<Column> general = generalColumns();
    writeTable(archive::MIL_PORTIERATO, m_portierato, general);
    writeTable(archive::TEMPORANEO, m_palazzine, general);

    QList<Column> stair = general;
    // Stair rows add MIL_B, MEDIA, ASCENSORE and MEDIA_ASC to the general columns; an empty Num
    // becomes a null field.
    stair.append({ QStringLiteral("MIL_B"), [](const Row &r) { return V::field(r.milB); } });
    stair.append({ QStringLiteral("MEDIA"), [](const Row &r) { return V::field(r.media); } });
    stair.append({ QStringLiteral("ASCENSORE"), [](const Row &r) { return V::field(r.ascensore); } });
    stair.append({ QStringLiteral("MEDIA_ASC"), [](const Row &r) { return V::field(r.mediaAsc); } });
    writeTable(archive::TEMPORANEO2, m_scale, stair);

    // The heating table has its own column set and order, with the amount stored under VOLUME
    // instead of MQ.
    const QList<Column> heating = {
        { QStringLiteral("CONDOMINO"), [](const Row &r) { return r.condomino(); } },
        { QStringLiteral("PALAZ"), [](const Row &r) { return r.palaz(); } },
        { QStringLiteral("SCALA"), [](const Row &r) { return r.scala(); } },
        { QStringLiteral("PIANO"), [](const Row &r) { return r.piano(); } },
        { QStringLiteral("VOLUME"), [](const Row &r) { return r.amountValue(); } },
        { QStringLiteral("MILLESIMI"), [](const Row &r) { return V::field(r.millesimi); } },
        { QStringLiteral("INTERNO"), [](const Row &r) { return r.interno(); } },
        { QStringLiteral("RIGA"), [](const Row &r) { return r.riga(); } },
    };
    writeTable(archive::MIL_RISC, m_riscaldamento, heating);
}

void VarGbl::calcolo_millesimi()
{
    // Without a current project, nothing happens and no message is shown.
    if (!progetto_corrente)
        return;

    Millesimi::Outcome outcome = Millesimi::Outcome::Completed;
    QString stopOwner;
    QVariant buildingCount;
    QString failure;
    try {
        Database db = Database::open(*progetto_corrente);
        // The five tables are rewritten whole: room for their pages, so that none is written twice.
        db.setPageCacheLimit(Database::BulkPageCacheKiB);
        // Emptying and every insert happen inside this one transaction.
        platform::Transaction transaction = db.transaction();
        Millesimi calculation(db);
        outcome = calculation.run();
        // Only the two stops roll back. StoppedZeroSum commits, which keeps the emptied tables and
        // the general rows written.
        if (outcome == Millesimi::Outcome::StoppedFloorHeight
            || outcome == Millesimi::Outcome::RefusedBuildingCount) {
            // A stop leaves every table as it was before the calculation.
            transaction.rollback();
            stopOwner = calculation.stopOwner();
            buildingCount = calculation.buildingCount();
        } else {
            transaction.commit();
        }
        db.close();
    } catch (const platform::DbError &error) {
        // Any DbError, such as a table that cannot be emptied, leaves the block before commit is
        // reached. The user reads the archive failure text after the heading.
        failure = databaseFailureText(error);
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    }

    // failure is set only in the catch blocks, so a completed or stopped run skips this message.
    if (!failure.isNull()) {
        platform::dialogs().msgBox(QStringLiteral("Calcolo Millesimi non effettuato.\n") + failure,
            platform::MsgButtons::Ok, platform::MsgIcon::Critical, MessageTitle::ZavWarning);
        return;
    }
    switch (outcome) {
    case Millesimi::Outcome::StoppedFloorHeight:
        platform::dialogs().msgBox(QStringLiteral("E' stata trovata l'altezza di piano vuota del condomino ")
                + stopOwner + QStringLiteral(". Controllare e ripetere l'operazione"),
            platform::MsgButtons::Ok, platform::MsgIcon::Information, MessageTitle::ZavWarning);
        break;
    case Millesimi::Outcome::RefusedBuildingCount:
        // The message quotes the stored count as V::text writes it, together with the highest
        // count accepted.
        platform::dialogs().msgBox(
            QStringLiteral("I dati del progetto indicano \"%1\" palazzine, ma un progetto ne ha da 1 a %2. "
                           "Calcolo Millesimi non effettuato: nessun dato è stato modificato. Correggere il "
                           "numero delle palazzine in \"Composizione palazzine\" (aggiungendo o eliminando "
                           "una palazzina il numero viene riscritto) e ripetere il Calcolo Millesimi.")
                .arg(V::text(buildingCount))
                .arg(Millesimi::MaxBuildings),
            platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, MessageTitle::ZavWarning);
        break;
    case Millesimi::Outcome::StoppedZeroSum:
        // A zero sum ends with no message at all.
        break;
    case Millesimi::Outcome::Completed:
        platform::dialogs().msgBox(QStringLiteral("Calcolo Millesimi effettuato"), platform::MsgButtons::Ok,
            platform::MsgIcon::Information, MessageTitle::ZavInformation);
        break;
    }
}

} // namespace zav::engine
