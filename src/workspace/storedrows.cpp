#include "workspace/storedrows.h"

#include "platform/db.h"
#include "platform/statement.h"
#include "platform/ui/datasource.h"

#include <QHash>

#include <cstring>
#include <optional>

namespace zav::workspace {

using platform::Database;
using platform::FieldView;
using platform::StorageClass;

namespace {

// A stored value against the one a recordset read from it: numbers bit for bit (0 and -0 are
// equal numbers but need not be written alike), text character for character, anything else as
// the recordset would read it.
bool sameValue(const QVariant &held, const FieldView &stored)
{
    switch (stored.storage) {
    case StorageClass::Real:
        return held.typeId() == QMetaType::Double
            && std::memcmp(held.constData(), &stored.real, sizeof(double)) == 0;
    case StorageClass::Integer:
        return held.typeId() == QMetaType::LongLong && held.toLongLong() == stored.integer;
    case StorageClass::Text: {
        if (held.typeId() != QMetaType::QString)
            return false;
        const QString &text = *static_cast<const QString *>(held.constData());
        // Text in plain ASCII reads the same in UTF-8 and in Latin-1: compared without a copy.
        if (platform::isPlainAscii(stored.bytes))
            return text == QLatin1StringView(stored.bytes.data(), stored.bytes.size());
        return text == QString::fromUtf8(stored.bytes);
    }
    default: {
        const QVariant read = stored.toVariant();
        return read.metaType() == held.metaType() && read == held;
    }
    }
}

// The positions of these fields among the source's, each a name that can be put in a query; none
// when one is missing.
std::optional<QList<int>> positionsOf(const platform::DataSource &source, const QStringList &fields)
{
    QList<int> positions;
    for (const QString &field : fields) {
        const int position = source.fieldIndex(field);
        if (position < 0 || !Database::isValidName(source.fieldNames().at(position)))
            return std::nullopt;
        positions << position;
    }
    return positions;
}

QString columnsOf(const platform::DataSource &source, const QList<int> &positions)
{
    QStringList columns { QStringLiteral("rowid") };
    for (const int position : positions)
        columns << Database::quoteName(source.fieldNames().at(position));
    return columns.join(QStringLiteral(", "));
}

// The rows of a whole table read in stored order, unsorted, each found among the source's by its
// rowid. With the fields the source's order rests on among those compared, rows that hold the
// same values sort the same (ties go by rowid): their order is the same without sorting them.
bool sameUnsorted(const platform::DataSource &source, const QList<int> &positions)
{
    const int rows = source.recordCount();
    QHash<qint64, int> rowOf;
    rowOf.reserve(rows);
    for (int row = 0; row < rows; ++row)
        rowOf.insert(source.rowid(row), row);

    Database db = Database::open(source.databaseName());
    platform::Statement select = db.prepare(
        QStringLiteral("SELECT %1 FROM %2")
            .arg(columnsOf(source, positions), Database::quoteName(source.recordSource().table)));
    int seen = 0;
    bool same = true;
    select.forEach({}, [&](const platform::RowView &stored) {
        if (!same)
            return;
        const auto found = rowOf.constFind(stored.field(0).integer);
        if (found == rowOf.constEnd()) {
            same = false;
            return;
        }
        const QVector<QVariant> &held = source.rowValues(found.value());
        for (qsizetype i = 0; i < positions.size() && same; ++i)
            same = sameValue(held.at(positions.at(i)), stored.field(int(i) + 1));
        ++seen;
    });
    return same && seen == rows;
}

// The source's own query, its rows in its order, cut down to the rowid and the fields compared.
bool sameSorted(const platform::DataSource &source, const QList<int> &positions)
{
    QVariantList values;
    QString sql = Database::selectStatement(source.recordSource(), values);
    const QString everyField = QStringLiteral("SELECT rowid, * FROM ");
    if (!sql.startsWith(everyField))
        return false;
    sql.replace(0, everyField.size(), QStringLiteral("SELECT %1 FROM ").arg(columnsOf(source, positions)));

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

} // namespace

bool StoredRows::unchanged(const platform::DataSource &source, const QStringList &fields)
{
    const std::optional<QList<int>> compared = positionsOf(source, fields);
    if (!compared)
        return false;
    // A whole table ordered by plain fields is compared without sorting it: the fields it is
    // ordered by are compared as well.
    const platform::TableQuery &query = source.recordSource();
    if (query.where.isEmpty()) {
        if (const std::optional<QList<int>> order = positionsOf(source, query.orderBy))
            return sameUnsorted(source, *compared + *order);
    }
    return sameSorted(source, *compared);
}

} // namespace zav::workspace
