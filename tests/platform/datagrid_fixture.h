// The grid's shared test fixture: a floors table of three rows shown through five columns, and the
// refusal a number field gives.
#pragma once

#include "platform/db.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/vb.h"
#include "support/scripteddialogs.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace zav::test {

using namespace zav::platform;

/** The refusal of text a number field cannot hold, as the user reads it under the separator in force. */
inline QString notANumber(const QString &typed)
{
    const QString form = vb::decimalSeparator() == u','
        ? QStringLiteral("scrivere i decimali dopo la virgola e il punto solo fra gruppi di tre cifre della "
                         "parte intera, per esempio 1.234,5")
        : QStringLiteral("scrivere i decimali dopo il punto e la virgola solo fra gruppi di tre cifre della "
                         "parte intera, per esempio 1,234.5");
    return QStringLiteral("Tipo non corrispondente. \"%1\" non è un numero: %2.").arg(typed, form);
}

class DataGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.filePath(QStringLiteral("PROVA.CDB"));
        Database db = Database::create(m_path);
        db.createTable(QStringLiteral("CODIF_PIANI"),
            { { QStringLiteral("ID"), FieldType::Integer }, { QStringLiteral("NUM_PAL"), FieldType::Integer },
                { QStringLiteral("SCALA"), FieldType::Text },
                { QStringLiteral("PROPRIETARIO"), FieldType::Text },
                { QStringLiteral("HPIANO"), FieldType::Double } });
        for (const char *owner : { "Rossi", "Bianchi", "Verdi" })
            db.insert(QStringLiteral("CODIF_PIANI"),
                { { QStringLiteral("NUM_PAL"), 1 }, { QStringLiteral("SCALA"), QStringLiteral("A") },
                    { QStringLiteral("PROPRIETARIO"), QString::fromLatin1(owner) },
                    { QStringLiteral("HPIANO"), 3.0 } });
        source.setDatabaseName(m_path);
        source.setRecordSource(QStringLiteral("CODIF_PIANI"));
        grid.setDataSource(&source);
        grid.setColumns({ { QStringLiteral("NUM_PAL"), QStringLiteral("N° Pal.") },
            { QStringLiteral("SCALA"), QStringLiteral("Scala") },
            { QStringLiteral("PROPRIETARIO"), QStringLiteral("Proprietario"), 200, true, true },
            { QStringLiteral("HPIANO"), QStringLiteral("H. Piano") },
            { QStringLiteral("ID"), QString(), -1, false } });
        source.refresh();
    }

    /**
     * Rows holding only these values in the field of a column, added after the three; the column
     * narrowed to the least width and a short caption; the grid shown on every row.
     */
    void showNarrowed(int column, const QString &caption, const QVariantList &values)
    {
        DataGridColumn narrow = grid.column(column);
        {
            Database db = Database::open(m_path);
            for (const QVariant &value : values)
                db.insert(QStringLiteral("CODIF_PIANI"), { { narrow.dataField, value } });
        }
        narrow.width = 5;
        narrow.caption = caption;
        grid.setColumn(column, narrow);
        grid.resize(300, 200);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        source.refresh();
    }

    QVariant stored(int row, const QString &field)
    {
        Database db = Database::open(m_path);
        const Recordset rs = db.table(QStringLiteral("CODIF_PIANI"));
        return rs.value(row, rs.fieldIndex(field));
    }

    QTemporaryDir m_dir;
    QString m_path;
    DataSource source;
    DataGrid grid;
    ScriptedDialogs boxes;
};

} // namespace zav::test
