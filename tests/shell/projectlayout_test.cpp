// The archive format the project archives are checked against, read from the template's schema
// script built into the program.

#include "shell/project/projectlayout.h"

#include "engine/archive.h"
#include "platform/db.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace zav::shell;
using zav::engine::archivelayout::Table;

// The format is the template's: the same tables with the same fields in the same order as the
// template the build makes from the same script.
TEST(ProjectLayout, TheFormatIsTheTemplates)
{
    zav::platform::Database shipped
        = zav::platform::Database::open(zav::test::builtProgramFolder() + QStringLiteral("/ARCH_MIL.CLO"));
    QStringList names;
    for (const Table &table : projectlayout::format()) {
        names << table.name;
        EXPECT_EQ(table.fields, shipped.fields(table.name)) << table.name.toStdString();
    }
    QStringList shippedNames = shipped.tables();
    shippedNames.sort();
    names.sort();
    EXPECT_EQ(names, shippedNames);
    EXPECT_TRUE(zav::engine::archivelayout::check(shipped, projectlayout::format()).isEmpty());
}

// What the upgrade appends ends its tables in the format, in the upgrade's order.
TEST(ProjectLayout, TheUpgradesFieldsEndTheirTables)
{
    const auto fieldsOf = [](const char *name) {
        for (const Table &table : projectlayout::format()) {
            if (table.name == QLatin1String(name))
                return table.fields;
        }
        return QStringList();
    };
    EXPECT_EQ(fieldsOf("ANA_CONDO").mid(15), QStringList({ "NOTE", "RISC_50" }));
    for (const char *table :
        { "TEMPORANEO", "TEMPORANEO2", "MIL_RISC", "MIL_PORTIERATO", "MILLESIMI", "TEMP_VARIE" })
        EXPECT_EQ(fieldsOf(table).last(), QStringLiteral("RIGA")) << table;
    EXPECT_EQ(fieldsOf("CODIF_PIANI").at(9), QStringLiteral("HPIANO"));
}

// The fields the program reads by position stand at those positions in the format.
TEST(ProjectLayout, TheFieldsReadByPositionStandThere)
{
    namespace archive = zav::engine::archive;
    const struct
    {
        const char *table;
        archive::Field field;
    } cases[] = {
        { "ANA_CONDO", archive::anaCondo::NUM_PAL },
        { "ANA_CONDO", archive::anaCondo::CHECK_SUP },
        { "ANA_CONDO", archive::anaCondo::RISC_VOL },
        { "ANA_CONDO", archive::anaCondo::RISC_RAD },
        { "ANA_CONDO", archive::anaCondo::PORTIERATO },
        { "ANA_CONDO", archive::anaCondo::RISC_50 },
        { "CODIF_PIANI", archive::codifPiani::NUM_PAL },
        { "CODIF_PIANI", archive::codifPiani::SCALA },
        { "CODIF_PIANI", archive::codifPiani::RIGA },
        { "CODIF_PIANI", archive::codifPiani::SIGLA },
        { "CODIF_PIANI", archive::codifPiani::PROPRIETARIO },
        { "CODIF_PIANI", archive::codifPiani::HTERRA },
        { "CODIF_PIANI", archive::codifPiani::HPIANO },
        { "CODIF_PIANI", archive::codifPiani::HASCENSORE },
        { "CODIF_PIANI", archive::codifPiani::TOT_SUP },
        { "CODIF_PIANI", archive::codifPiani::TOT_VOL },
        { "CODIF_PIANI", archive::codifPiani::TOT_VOL_RISC },
        { "CODIF_PIANI", archive::codifPiani::TOT_RAD_RISC },
        { "CODIF_PIANI", archive::codifPiani::INTERNO },
    };
    for (const auto &c : cases) {
        QStringList fields;
        for (const Table &table : projectlayout::format()) {
            if (table.name == QLatin1String(c.table))
                fields = table.fields;
        }
        ASSERT_LT(c.field.position, fields.size()) << c.table << ' ' << c.field.name.data();
        EXPECT_EQ(fields.at(c.field.position), QString(c.field.name)) << c.table;
    }
}
