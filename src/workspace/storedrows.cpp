#include "workspace/storedrows.h"

#include "platform/db.h"
#include "platform/statement.h"
#include "platform/ui/datasource.h"

#include <cstring>

namespace zav::workspace {

using platform::Database;
using platform::FieldView;
using platform::StorageClass;

namespace {

// A stored value against the one a recordset read from it: numbers bit for bit (0 and -0 are
// equal numbers but need not be written alike), anything else as the recordset would read it.
bool sameValue(const QVariant &held, const FieldView &stored)
{
    if (stored.storage == StorageClass::Real) {
        return held.typeId() == QMetaType::Double
            && std::memcmp(held.constData(), &stored.real, sizeof(double)) == 0;
    }
    const QVariant read = stored.toVariant();
    return read.metaType() == held.metaType() && read == held;
}

} // namespace

bool StoredRows::unchanged(const platform::DataSource &source, const QStringList &fields)
{
    QList<int> positions;
    QStringList columns { QStringLiteral("rowid") };
    for (const QString &field : fields) {
        const int position = source.fieldIndex(field);
        if (position < 0 || !Database::isValidName(source.fieldNames().at(position)))
            return false;
        positions << position;
        columns << Database::quoteName(source.fieldNames().at(position));
    }
    // The source's own query, its rows in its order, with only the rowid and the fields compared.
    QVariantList values;
    QString sql = Database::selectStatement(source.recordSource(), values);
    const QString everyField = QStringLiteral("SELECT rowid, * FROM ");
    if (!sql.startsWith(everyField))
        return false;
    sql.replace(
        0, everyField.size(), QStringLiteral("SELECT %1 FROM ").arg(columns.join(QStringLiteral(", "))));

    Database db = Database::open(source.databaseName());
    platform::Statement select = db.prepare(sql);
    const int rows = source.recordCount();
    int row = 0;
    bool same = true;
    select.forEach(values, [&](const platform::RowView &stored) {
        if (!same)
            return;
        if (row >= rows || stored.field(0).integer != source.rowid(row)) {
            same = false;
            return;
        }
        const QVector<QVariant> &held = source.rowValues(row);
        for (qsizetype i = 0; i < positions.size() && same; ++i)
            same = sameValue(held.at(positions.at(i)), stored.field(int(i) + 1));
        ++row;
    });
    return same && row == rows;
}

} // namespace zav::workspace
