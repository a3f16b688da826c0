// A value stored in the project archive reads the same in every window: a building's number of
// stairs (COMPOS_PAL.NUM_SCALE), the base of the shares (ANA_CONDO.CHECK_SUP) and a yes/no field
// (COMPOS_PAL.ASCENSORE). Each stored value of the tables below goes through every window that
// reads it, under both decimal separators.
//
// The expected answers are worked out by hand from the thousandths calculation's rule. Stairs: the
// whole part of a count from 0 up (2.6 is 2, 0.6 is 0), at most the 21 letters of
// "ABCDEFGHILMNOPQRSTUVZ"; an empty value, a text that is no number in the separator in force or a
// negative number is no count, and the windows that list stairs say "Nessuna scala inserita".
// Base, and any yes/no value: true for true, a number other than 0 or the text "true" in any case
// (blanks aside); false for anything else ("Vero" and "no" included): the volume, a box not
// ticked, "No" printed, no lift.

#include "engine/var_gbl.h"
#include "expenses/expensearchive.h"
#include "platform/db.h"
#include "platform/report/reportcontent.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formregistry.h"
#include "platform/vb.h"
#include "printing/printingforms.h"
#include "printing/st_mil.h"
#include "register/frm_cod_piani.h"
#include "register/frm_comp_pal.h"
#include "register/unitregisterforms.h"
#include "shell/forms/frm_opt.h"
#include "tables/frm_copia_mil.h"
#include "terraces/terracethousandths.h"
#include "workspace/thousandthsviews.h"
#include "workspace/workspacefixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace zav::test {
namespace {

using platform::Database;

const QString AllLetters = QStringLiteral("ABCDEFGHILMNOPQRSTUVZ");
const QString NoStairs = QStringLiteral("Nessuna scala inserita nella palazzina n°: 1");

/** The first n stair letters. */
QStringList letters(int n)
{
    QStringList result;
    for (int k = 0; k < n; ++k)
        result << QString(AllLetters.at(k));
    return result;
}

/**
 * One building, 1, with one unit on each of the 21 stairs (weighted surface 10, volume 30, on floor
 * 1 at height 3 with a lift height of 2), a terrace table "T1" with a room of the first unit, and
 * every form that reads the values registered.
 */
class StoredValues : public WorkspaceTest, public ::testing::WithParamInterface<QChar>
{
protected:
    void SetUp() override
    {
        separator.emplace(GetParam());
        WorkspaceTest::SetUp();
        printing::registerForms();
        register_::registerUnitRegisterForms();
        project.header(false, false, false, 1);
        Database db = Database::open(project.path());
        platform::Transaction transaction = db.transaction();
        db.insert(QStringLiteral("COMPOS_PAL"),
            { { QStringLiteral("NUM_PAL"), 1 }, { QStringLiteral("ASCENSORE"), false } });
        for (int k = 0; k < AllLetters.size(); ++k) {
            const QString stair(AllLetters.at(k));
            db.insert(QStringLiteral("CODIF_PIANI"),
                { { QStringLiteral("NUM_PAL"), 1 }, { QStringLiteral("SCALA"), stair },
                    { QStringLiteral("SIGLA"), QStringLiteral("1") },
                    { QStringLiteral("PROPRIETARIO"), QStringLiteral("Scala ") + stair },
                    { QStringLiteral("HPIANO"), 3.0 }, { QStringLiteral("HTERRA"), 3.0 },
                    { QStringLiteral("HASCENSORE"), 2.0 }, { QStringLiteral("TOT_SUP"), 10.0 },
                    { QStringLiteral("TOT_VOL"), 30.0 }, { QStringLiteral("INTERNO"), k + 1 } });
        }
        transaction.commit();

        terraces = project.folder().copyOf(QStringLiteral("TERRAZZE.CLO"), QStringLiteral("PROVA.TER"));
        Database::open(terraces).insert(QStringLiteral("SUP_COEFF_VOL"),
            { { QStringLiteral("CODICE"), QStringLiteral("T1") },
                { QStringLiteral("NOME_CONDOMINO"), QStringLiteral("Scala A") },
                { QStringLiteral("PALAZ"), QStringLiteral("1") },
                { QStringLiteral("SCALA"), QStringLiteral("A") }, { QStringLiteral("INTERNO"), 1 },
                { QStringLiteral("DESCRIZ_VANO"), QStringLiteral("Terrazzo") },
                { QStringLiteral("SUP_CONVENZIONALE"), platform::vb::CStr(10.0) },
                { QStringLiteral("VOLUME"), platform::vb::CStr(30.0) } });
    }

    void TearDown() override
    {
        for (const QString &name : { printing::PrintFormName, register_::UnitRegisterFormName })
            platform::FormRegistry::unload(name);
        processDeletes();
        WorkspaceTest::TearDown();
        separator.reset();
    }

    void store(const char *table, const char *field, const QVariant &value)
    {
        Database::open(project.path())
            .exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(QLatin1String(table), QLatin1String(field)),
                { value });
    }

    /** Whether a window said that building 1 has no stairs; the boxes are cleared for the next. */
    bool saidNoStairs()
    {
        const bool said = boxes.messages().contains(NoStairs);
        boxes.clear();
        return said;
    }

    /** A stair box's entries, "Nessuna" first, as the letters after it; none when the box says no stairs. */
    static std::optional<QStringList> entriesAfterNessuna(const QComboBox *box, bool noStairs)
    {
        if (noStairs) {
            EXPECT_EQ(box->count(), 0);
            return std::nullopt;
        }
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        EXPECT_EQ(entries.value(0), QStringLiteral("Nessuna"));
        return entries.mid(1);
    }

    /** The stairs that the thousandths calculation gives rows of the stair table. */
    QStringList calculatedStairs()
    {
        engine::VAR_GBL.calcolo_millesimi();
        boxes.clear();
        const platform::Recordset rs
            = Database::open(project.path())
                  .query(QStringLiteral("SELECT SCALA FROM TEMPORANEO2 ORDER BY rowid"));
        QStringList stairs;
        for (int row = 0; row < rs.recordCount(); ++row)
            stairs << rs.value(row, 0).toString();
        return stairs;
    }

    /** The stair box of the workspace's stair view. */
    std::optional<QStringList> workspaceStairs()
    {
        auto *form = platform::FormRegistry::form<workspace::frm_ins_coeff>(
            QString::fromLatin1(workspace::frm_ins_coeff::FormName));
        EXPECT_TRUE(workspace::ThousandthsViews::enter(*form, 6));
        return entriesAfterNessuna(form->Combo2, saidNoStairs());
    }

    /** The stair box of the print form, building 1 chosen. */
    std::optional<QStringList> printStairs()
    {
        auto *form = qobject_cast<printing::ST_MIL *>(printing::stampa_mil());
        form->selectBuilding(form->Combo1->findText(QStringLiteral("1")));
        return entriesAfterNessuna(form->Combo2, saidNoStairs());
    }

    /** The stair box of the unit register, building 1 chosen. */
    std::optional<QStringList> registerStairs()
    {
        auto *form = platform::FormRegistry::form<register_::frm_cod_piani>(register_::UnitRegisterFormName);
        form->Combo1->setCurrentIndex(form->Combo1->findText(QStringLiteral("1")));
        form->Combo1_Click();
        return entriesAfterNessuna(form->Combo2, saidNoStairs());
    }

    /** The stair box of the thousandths copy, building 1 chosen. */
    std::optional<QStringList> copyStairs()
    {
        tables::frm_copia_mil form;
        EXPECT_FALSE(saidNoStairs()) << "nothing said at opening";
        form.Combo1->setCurrentIndex(form.Combo1->findText(QStringLiteral("1")));
        form.Combo1_Click();
        return entriesAfterNessuna(form.Combo2, saidNoStairs());
    }

    /** The stair rows that a new expense archive gets for building 1. */
    std::optional<QStringList> expenseStairs()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PROVA.RSP"));
        expenses::ExpenseArchive::copyTemplate(path);
        Database archive = Database::open(path);
        Database units = Database::open(project.path());
        const expenses::ExpenseArchive::FillOutcome outcome = expenses::ExpenseArchive::fill(archive, units);
        EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(u'\n').toStdString();
        QStringList stairs;
        for (const char *table : { "TAB_SPESE2", "TAB_SPESE4" }) {
            const platform::Recordset rs = archive.query(
                QStringLiteral("SELECT PALAZZINA, SCALA FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
            QStringList rows;
            for (int row = 0; row < rs.recordCount(); ++row)
                rows << rs.value(row, 0).toString() + u' ' + rs.value(row, 1).toString();
            if (table == std::string_view("TAB_SPESE2"))
                stairs = rows;
            else
                EXPECT_EQ(rows, stairs) << "both stair tables";
        }
        if (outcome.notice) {
            EXPECT_EQ(*outcome.notice, NoStairs);
            EXPECT_TRUE(stairs.isEmpty());
            return std::nullopt;
        }
        EXPECT_EQ(stairs.value(0), QStringLiteral("1 Nessuna"));
        QStringList result;
        for (const QString &row : stairs.mid(1))
            result << row.sliced(2);
        return result;
    }

    /** Whether the thousandths calculation shares building 1 on the weighted surface (MQ 10, not 30). */
    bool calculatedOnSurface()
    {
        engine::VAR_GBL.calcolo_millesimi();
        boxes.clear();
        const platform::Recordset rs
            = Database::open(project.path()).query(QStringLiteral("SELECT DISTINCT MQ FROM MILLESIMI"));
        EXPECT_EQ(rs.recordCount(), 1);
        return rs.value(0, 0).toDouble() == 10.0;
    }

    /** Whether the terrace thousandths share on the weighted surface. */
    bool terraceOnSurface()
    {
        return !terraces::TerraceThousandths::calculate(
            terraces, project.path(), QStringLiteral("T1"), QStringLiteral("Terrazzi"))
                    .byVolume;
    }

    /** Whether the options show "Superficie" ticked (and "Volume" not). */
    bool optionsOnSurface()
    {
        shell::frm_opt form;
        form.show();
        const bool surface = form.Check1->isChecked();
        EXPECT_NE(form.Check2->isChecked(), surface);
        form.close();
        return surface;
    }

    /** Whether the thousandths calculation gives stair A of building 1 a share of the lift. */
    bool calculatedLift()
    {
        engine::VAR_GBL.calcolo_millesimi();
        boxes.clear();
        const platform::Recordset rs
            = Database::open(project.path()).query(QStringLiteral("SELECT ASCENSORE FROM TEMPORANEO2"));
        EXPECT_EQ(rs.recordCount(), 1);
        return rs.value(0, 0).toDouble() != 0.0;
    }

    /** Whether the building form ticks "Ascensore" for building 1. */
    bool buildingFormTicksLift()
    {
        register_::frm_comp_pal form;
        EXPECT_EQ(form.Label4->text(), QStringLiteral("1"));
        return form.Check4->isChecked();
    }

    /** Whether the unit register shows the lift height column for building 1. */
    bool registerShowsLift()
    {
        auto *form = platform::FormRegistry::form<register_::frm_cod_piani>(register_::UnitRegisterFormName);
        form->Combo1->setCurrentIndex(form->Combo1->findText(QStringLiteral("1")));
        form->Combo1_Click();
        boxes.clear();
        for (int c = 0; c < form->TDBGrid1->columnCount(); ++c) {
            if (form->TDBGrid1->column(c).dataField == QLatin1String("HASCENSORE"))
                return form->TDBGrid1->column(c).visible;
        }
        ADD_FAILURE() << "no lift height column";
        return false;
    }

    /** A grid's check box in the ASCENSORE column of building 1: ticked or not, none when it shows none. */
    std::optional<bool> gridTicks()
    {
        platform::DataSource source;
        source.setDatabaseName(project.path());
        source.setRecordSource(QStringLiteral("COMPOS_PAL"));
        platform::DataGrid grid;
        grid.setDataSource(&source);
        grid.setColumns({ { QStringLiteral("ASCENSORE"), QStringLiteral("Ascensore") } });
        source.refresh();
        const QAbstractItemModel *model = grid.model();
        const QModelIndex cell = model->index(0, 0);
        const QVariant state = model->data(cell, Qt::CheckStateRole);
        if (!state.isValid() || !(model->flags(cell) & Qt::ItemIsUserCheckable))
            return std::nullopt;
        EXPECT_EQ(model->data(cell, Qt::DisplayRole).toString(), QString()) << "the box alone";
        return state.toInt() == Qt::Checked;
    }

    /** What a report of the buildings prints in its ASCENSORE column and in a heading line of it. */
    QString printed()
    {
        platform::ReportDefinition definition;
        definition.title = QStringLiteral("Palazzine");
        definition.header.slot = 0;
        definition.header.table = QStringLiteral("COMPOS_PAL");
        definition.headerLines = { QStringLiteral("Ascensore: {ASCENSORE}") };
        definition.detail = definition.header;
        platform::ReportColumn lift;
        lift.field = QStringLiteral("ASCENSORE");
        lift.heading = QStringLiteral("Ascensore");
        definition.columns = { lift };
        platform::ReportProperties report;
        report.DataFiles[0] = project.path();
        const platform::ReportContent content = platform::ReportContent::build(definition, report);
        EXPECT_EQ(content.rows.size(), 1);
        const QString cell = content.rows.value(0).value(0);
        EXPECT_EQ(content.headerLines, QStringList { QStringLiteral("Ascensore: ") + cell })
            << "heading line";
        return cell;
    }

    std::optional<platform::vb::DecimalSeparatorScope> separator;
    QString terraces;
};

TEST_P(StoredValues, AStairCountGivesTheSameStairsInEveryWindow)
{
    const bool comma = GetParam() == u',';
    const struct
    {
        const char *name;
        QVariant stored;
        std::optional<int> stairs; // under the separator in force
    } cases[] = {
        { "empty", QVariant(), std::nullopt },
        { "empty text", QString(), std::nullopt },
        { "blanks", QStringLiteral("  "), std::nullopt },
        { "a word", QStringLiteral("due"), std::nullopt },
        { "0: \"Nessuna\" alone", 0, 0 },
        { "2", 2, 2 },
        { "2.6: its whole part, not rounded", 2.6, 2 },
        { "3.5", 3.5, 3 },
        { "0.6", 0.6, 0 },
        { "a text with blanks", QStringLiteral(" 3 "), 3 },
        { "a text with the comma", QStringLiteral("2,6"), comma ? std::optional<int>(2) : std::nullopt },
        { "negative: no count", -1, std::nullopt },
        { "negative below 1", -0.4, std::nullopt },
        { "21", 21, 21 },
        { "23: the 21 letters", 23, 21 },
        { "a billion: the 21 letters", 1e9, 21 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store("COMPOS_PAL", "NUM_SCALE", c.stored);
        const std::optional<QStringList> expected
            = c.stairs ? std::optional<QStringList>(letters(*c.stairs)) : std::nullopt;
        EXPECT_EQ(calculatedStairs(), expected.value_or(QStringList())) << "thousandths calculation";
        EXPECT_EQ(workspaceStairs(), expected) << "thousandths views";
        EXPECT_EQ(printStairs(), expected) << "print form";
        EXPECT_EQ(registerStairs(), expected) << "unit register";
        EXPECT_EQ(copyStairs(), expected) << "thousandths copy";
        EXPECT_EQ(expenseStairs(), expected) << "expense archive";
    }
}

TEST_P(StoredValues, TheBaseOfTheSharesIsTheSameInEveryWindow)
{
    const bool comma = GetParam() == u',';
    const struct
    {
        const char *name;
        QVariant stored;
        bool surface;
    } cases[] = {
        { "empty", QVariant(), false },
        { "true", true, true },
        { "false", false, false },
        { "Vero", QStringLiteral("Vero"), false },
        { "no", QStringLiteral("no"), false },
        { "-1", QStringLiteral("-1"), true },
        { "True", QStringLiteral("True"), true },
        { "1", QStringLiteral("1"), true },
        { "0", QStringLiteral("0"), false },
        { "empty text", QString(), false },
        { "false as text", QStringLiteral("false"), false },
        { "blank before 1", QStringLiteral(" 1"), true },
        { "blanks around 0", QStringLiteral(" 0 "), false },
        { "0.5", 0.5, true },
        { "0,5 as text", QStringLiteral("0,5"), comma },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store("ANA_CONDO", "CHECK_SUP", c.stored);
        EXPECT_EQ(calculatedOnSurface(), c.surface) << "thousandths calculation";
        EXPECT_EQ(terraceOnSurface(), c.surface) << "terrace thousandths";
        EXPECT_EQ(optionsOnSurface(), c.surface) << "options";
    }
}

TEST_P(StoredValues, AYesNoValueReadsTheSameInEveryWindow)
{
    const bool comma = GetParam() == u',';
    store("COMPOS_PAL", "NUM_SCALE", 1);
    const struct
    {
        const char *name;
        QVariant stored;
        bool yes;
    } cases[] = {
        { "empty", QVariant(), false },
        { "true", true, true },
        { "false", false, false },
        { "Vero: no word but true", QStringLiteral("Vero"), false },
        { "no", QStringLiteral("no"), false },
        { "true as text, any case, blanks aside", QStringLiteral(" TRUE "), true },
        { "false as text", QStringLiteral("false"), false },
        { "-1", -1, true },
        { "2", 2, true },
        { "0", 0, false },
        { "0.5", 0.5, true },
        { "0.0 as text", QStringLiteral("0.0"), false },
        { "blanks around 0", QStringLiteral(" 0 "), false },
        { "0,0 as text", QStringLiteral("0,0"), false },
        { "0,5 as text", QStringLiteral("0,5"), comma },
        { "blanks", QStringLiteral("  "), false },
        { "empty text", QString(), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store("COMPOS_PAL", "ASCENSORE", c.stored);
        EXPECT_EQ(calculatedLift(), c.yes) << "thousandths calculation";
        EXPECT_EQ(buildingFormTicksLift(), c.yes) << "building form";
        EXPECT_EQ(registerShowsLift(), c.yes) << "unit register";
        EXPECT_EQ(gridTicks(), std::optional<bool>(c.yes)) << "grid";
        EXPECT_EQ(printed(), c.yes ? QStringLiteral("Sì") : QStringLiteral("No")) << "report";
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, StoredValues, ::testing::Values(QChar(u','), QChar(u'.')));

} // namespace
} // namespace zav::test
