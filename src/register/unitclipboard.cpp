/*
 * Keeps up to Size unit rows of the register in one static array, copied from the grid and pasted
 * as new CODIF_PIANI rows under the building and stair chosen in the register. copia_Click turns
 * the selected grid rows into entries and hands them to UnitClipboard::copy, which stores them and
 * sets VAR_GBL.appunti_ultima_riga and appunti_pieni. incolla_Click checks the chosen building and
 * stair, has paste insert every held entry in one transaction, then clears appunti_pieni and
 * refreshes the register. paste reads only up to appunti_ultima_riga, so it relies on copy having
 * set it.
 */
#include "register/unitclipboard.h"

#include "engine/archive.h"
#include "engine/archivevalues.h"
#include "engine/databasefailure.h"
#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formregistry.h"
#include "platform/vb.h"
#include "register/frm_cod_piani.h"
#include "register/unitregisterforms.h"

#include <QComboBox>

#include <cmath>

namespace zav::register_ {

using engine::VAR_GBL;
using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Empty text goes in as Null, as a cleared cell of the register does.
QVariant textOrNull(const QString &value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}

// An absent height goes in as Null; a present one goes in as its number, zero included.
QVariant height(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// The unit number held as text goes back in as the whole number it reads as, else empty.
QVariant unitNumber(const QString &interno)
{
    // Text CDbl cannot read, a fraction such as "2.5", or a size past 9e15 gives an empty value,
    // while "12" gives 12. Below 9e15 every whole double is exact, so the cast loses nothing.
    const std::optional<double> number = platform::vb::CDbl(interno);
    if (!number || std::floor(*number) != *number || std::fabs(*number) > 9e15)
        return {};
    return qlonglong(*number);
}

frm_cod_piani *unitRegister()
{
    return platform::FormRegistry::loaded<frm_cod_piani>(UnitRegisterFormName);
}

} // namespace

UnitClipboard::Entries &UnitClipboard::appunti_unita()
{
    // A function-local static: one set of entries shared by every copy and paste in the process,
    // built on first use.
    static Entries entries;
    return entries;
}

int UnitClipboard::copy(const QList<ClipboardEntry> &rows)
{
    // A selection larger than Size keeps only its first Size rows; the count kept is returned so
    // the caller can say so.
    const int held = std::min(int(rows.size()), Size);
    // An empty selection sets the last index to -1, so a later paste inserts nothing.
    VAR_GBL.appunti_ultima_riga = held - 1;
    for (int i = 0; i < held; ++i) {
        appunti_unita()[std::size_t(i)] = rows.at(i);
        // The flag is set only here, never cleared here, so copying nothing leaves it as it was.
        VAR_GBL.appunti_pieni = true;
    }
    return held;
}

void UnitClipboard::paste(platform::Database &db, qint64 building, const QString &stair)
{
    for (int i = 0; i <= VAR_GBL.appunti_ultima_riga && i < Size; ++i) {
        const ClipboardEntry &entry = appunti_unita()[std::size_t(i)];
        // Building and stair come from the caller; every other field comes from the stored entry.
        db.insert(engine::archive::CODIF_PIANI,
            { { QStringLiteral("NUM_PAL"), qlonglong(building) }, { QStringLiteral("SCALA"), stair },
                { QStringLiteral("SIGLA"), textOrNull(entry.floorCode) },
                { QStringLiteral("INTERNO"), unitNumber(entry.interno) },
                { QStringLiteral("HTERRA"), height(entry.groundHeight) },
                { QStringLiteral("HPIANO"), height(entry.floorHeight) },
                { QStringLiteral("HASCENSORE"), height(entry.liftHeight) },
                { QStringLiteral("DESCRIZIONE"), textOrNull(entry.description) },
                { QStringLiteral("PROPRIETARIO"), textOrNull(entry.owner) } });
    }
}

void copia_Click()
{
    QList<ClipboardEntry> rows;
    if (frm_cod_piani *form = unitRegister()) {
        const platform::DataSource *data = form->Data1;
        // Rows are held in the order the user clicked them, and pasted in that order.
        for (qint64 rowid : form->TDBGrid1->selectedBookmarksInClickOrder()) {
            const int row = data->rowOf(rowid);
            // A bookmark that no longer maps to a row of the data is skipped.
            if (row < 0)
                continue;
            const auto field = [&](const char *name) { return data->value(row, QString::fromLatin1(name)); };
            rows.append(
                { engine::ArchiveValues::text(field("SIGLA")), engine::ArchiveValues::text(field("INTERNO")),
                    engine::ArchiveValues::text(field("PROPRIETARIO")),
                    engine::ArchiveValues::text(field("DESCRIZIONE")),
                    engine::ArchiveValues::number(field("HTERRA")),
                    engine::ArchiveValues::number(field("HPIANO")),
                    engine::ArchiveValues::number(field("HASCENSORE")) });
        }
    }
    const int held = UnitClipboard::copy(rows);
    if (held < rows.size())
        dialogs().msgBox(QStringLiteral("Sono state copiate solo le prime %1 righe selezionate.").arg(held),
            MsgButtons::Ok, MsgIcon::Information, platform::programTitle());
}

void incolla_Click()
{
    // Without the register there is no building and stair to paste into.
    frm_cod_piani *form = unitRegister();
    if (!form || !VAR_GBL.progetto_corrente)
        return;
    const QString building = form->Combo1->currentText();
    const QString stair = form->Combo2->currentText();
    const std::optional<double> number = platform::vb::CDbl(building);
    // With an empty clipboard the bad building or stair is not reported and the call just returns.
    if (!number || stair.isEmpty()) {
        if (VAR_GBL.appunti_pieni)
            dialogs().msgBox(QStringLiteral("Palazzina o Scala non inserita"), MsgButtons::Ok,
                MsgIcon::Critical, engine::MessageTitle::Warning);
        return;
    }
    if (VAR_GBL.appunti_pieni) {
        try {
            platform::Database db = platform::Database::open(*VAR_GBL.progetto_corrente);
            platform::Transaction transaction(db);
            // The cast drops any fraction: a building typed as "3.7" pastes into building 3.
            UnitClipboard::paste(db, qint64(*number), stair);
            transaction.commit();
            // Cleared only after a commit: on a DbError the commit is skipped and the flag stays
            // set, so the same entries can be pasted again.
            VAR_GBL.appunti_pieni = false;
        } catch (const platform::DbError &error) {
            dialogs().msgBox(QStringLiteral("Nessuna unità è stata incollata.\n%1")
                                 .arg(engine::databaseFailureText(error)),
                MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
        }
    }
    // The register shows the chosen building and stair again, with the new rows.
    form->Combo2_Click();
}

} // namespace zav::register_
