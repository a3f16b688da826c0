/*
 * Keeps an in-memory copy of one table's rows, or of a TableQuery over it, together with their
 * rowids, and lets forms and grids read, move through, edit, add and delete them. refresh() reads
 * everything in one pass, then swaps the cached state and emits signals. Each write opens its own
 * Database, runs its statement, reads the affected row back by rowid and updates the cache before
 * emitting row signals. Bound widgets are filled from the record in hand under m_filling, so only
 * user input sets a Binding's changed flag. store() and boundValues() turn widgets back into field
 * values through toFieldValue(), and writes are gated by the archivewrites check taken when the
 * database is named and again on each refresh().
 */
#include "platform/ui/datasource.h"

#include "platform/vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace zav::platform {

namespace {

// The coarse classes that toFieldValue() converts typed text into; Other keeps text as text.
enum class Kind { Text, Integer, Real, Boolean, Other };

// The kind of a field from its declared type, by SQLite's own affinity rules (BOOLEAN apart).
Kind kindOf(const QString &declared)
{
    // Upper-cased once so every contains() test below ignores how the type was spelled.
    const QString type = declared.toUpper();
    if (type.contains(u"BOOL"))
        return Kind::Boolean;
    // Tests run in order and the first match wins: "FLOATING POINT" contains INT and counts as
    // Integer, while "VARCHAR(20)" counts as Text.
    if (type.contains(u"INT"))
        return Kind::Integer;
    if (type.contains(u"CHAR") || type.contains(u"CLOB") || type.contains(u"TEXT"))
        return Kind::Text;
    if (type.contains(u"REAL") || type.contains(u"FLOA") || type.contains(u"DOUB")
        || type.contains(u"NUMERIC") || type.contains(u"DECIMAL"))
        return Kind::Real;
    return Kind::Other;
}

/** Text a number field cannot hold: the runtime's message, then what was typed and how to write a number. */
[[noreturn]] void notANumber(const QString &typed)
{
    throw DbError(
        DbErrorCode::Failed, QStringLiteral("Tipo non corrispondente. ") + vb::notANumberMessage(typed));
}

// Shared by the accessors that need a row in range, so all of them raise the same NoCurrentRecord
// code.
[[noreturn]] void noCurrentRecord()
{
    throw DbError(DbErrorCode::NoCurrentRecord, QStringLiteral("Nessun record corrente."));
}

} // namespace

DataSource::DataSource(QObject *parent)
    : QObject(parent)
{
}

DataSource::~DataSource() = default;

void DataSource::setRecordSource(const QString &table)
{
    // The other two parts of the query are left empty, so the whole table is selected.
    m_recordSource = TableQuery { table, {}, {} };
}

void DataSource::setRecordSource(const TableQuery &query)
{
    m_recordSource = query;
}

void DataSource::setDatabaseName(const QString &path)
{
    m_databaseName = path;
    // The write check is taken again for the new path, so a source pointed at another file is
    // judged for that file.
    m_mayWrite = archivewrites::checkFor(path);
}

Database DataSource::openDatabase() const
{
    return Database::open(m_databaseName);
}

Database DataSource::openForWriting() const
{
    ensureWritable();
    return openDatabase();
}

void DataSource::refresh()
{
    // Everything is read before anything changes, so a failed read leaves the rows as they were.
    Database db = openDatabase();
    const Recordset rs = db.select(m_recordSource);
    // The archive read is the one the writes go to: the rule looks at it again as it is now.
    archivewrites::Check mayWrite = archivewrites::checkFor(m_databaseName);
    QStringList types;
    const Recordset info = db.query(
        QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), { m_recordSource.table });
    // Each selected column is matched to a declared type by name, ignoring case. A column with no
    // match gets an empty type, which kindOf() treats as Other.
    for (const QString &field : rs.fieldNames()) {
        QString type;
        for (int row = 0; row < info.recordCount(); ++row) {
            if (info.value(row, 0).toString().compare(field, Qt::CaseInsensitive) == 0)
                type = info.value(row, 1).toString();
        }
        types << type;
    }
    // The connection is closed before any state changes or signals go out.
    db.close();

    // Emitted while the old rows are still held, so listeners can still read them.
    emit aboutToRefresh();
    m_mayWrite = std::move(mayWrite);
    // The old fields, rows and rowids are moved aside rather than dropped, so fieldKept() can
    // compare them during the refreshed emission.
    m_fieldsBefore = std::exchange(m_fields, rs.fieldNames());
    m_rowsBefore = std::exchange(m_rows, {});
    m_rowidsBefore = std::exchange(m_rowids, {});
    m_fieldTypes = types;
    m_yesNo.clear();
    for (int field = 0; field < rs.fieldCount(); ++field)
        m_yesNo.append(rs.isYesNo(field));
    for (int row = 0; row < rs.recordCount(); ++row) {
        m_rows.append(rs.row(row));
        m_rowids.append(rs.rowidAt(row));
    }
    // A refresh always lands on the first row, or -1 when the result is empty.
    m_current = m_rows.isEmpty() ? -1 : 0;
    // A pending AddNew or Edit is abandoned; fillControls() below also clears every changed flag.
    m_mode = EditMode::None;
    // m_comparing is true only while refreshed is emitted. m_sameRows is reset so that the first
    // fieldKept() call in that window recomputes it.
    m_comparing = true;
    m_sameRows.reset();
    emit refreshed();
    m_comparing = false;
    // The before copies are released at once, and fieldKept() answers false from here on.
    m_fieldsBefore.clear();
    m_rowsBefore.clear();
    m_rowidsBefore.clear();
    fillControls();
    emit currentRowChanged(m_current);
}

bool DataSource::isYesNo(int field) const
{
    // An index out of range answers false rather than throwing.
    return field >= 0 && field < m_yesNo.size() && m_yesNo.at(field);
}

bool DataSource::fieldKept(int field) const
{
    if (!m_comparing || field < 0 || field >= fieldCount())
        return false;
    // The whole field and rowid lists are compared at most once per refresh and the result cached,
    // since listeners may ask for each field in turn.
    if (!m_sameRows)
        m_sameRows = m_fieldsBefore == m_fields && m_rowidsBefore == m_rowids;
    // Equal rowid lists also mean equal row counts, which keeps the m_rowsBefore lookups in the
    // loop below in range.
    if (!*m_sameRows)
        return false;
    const QMetaType real = QMetaType::fromType<double>();
    for (int row = 0; row < recordCount(); ++row) {
        const QVariant &before = m_rowsBefore.at(row).at(field);
        const QVariant &now = m_rows.at(row).at(field);
        // A change of type alone, such as qlonglong 3 to double 3.0, counts as a change.
        if (before.metaType() != now.metaType())
            return false;
        // Numbers bit for bit: 0 and -0 are equal numbers but need not be written alike.
        if (now.metaType() == real) {
            if (std::memcmp(before.constData(), now.constData(), sizeof(double)) != 0)
                return false;
        } else if (before != now) {
            return false;
        }
    }
    return true;
}

int DataSource::fieldIndex(const QString &name) const
{
    // Linear scan; when two fields differ only in case, the first one wins.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant DataSource::value(int row, int field) const
{
    // Row is checked before field, so a bad row reports NoCurrentRecord even when the field is bad
    // too.
    if (row < 0 || row >= recordCount())
        noCurrentRecord();
    if (field < 0 || field >= fieldCount())
        throw DbError(DbErrorCode::ItemNotFound, QStringLiteral("Campo %1 non trovato").arg(field));
    return m_rows.at(row).at(field);
}

QVariant DataSource::value(int row, const QString &field) const
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw DbError(DbErrorCode::ItemNotFound, QStringLiteral("Campo non trovato: %1").arg(field));
    return value(row, index);
}

qint64 DataSource::rowid(int row) const
{
    if (row < 0 || row >= recordCount())
        noCurrentRecord();
    return m_rowids.at(row);
}

int DataSource::rowOf(qint64 rowid) const
{
    // indexOf gives -1 for a rowid that is not held; the cast narrows Qt's qsizetype to int.
    return int(m_rowids.indexOf(rowid));
}

void DataSource::setCurrentRow(int row)
{
    // Both -1 and recordCount() mean no current row, so setCurrentRow(99) on 5 rows becomes 5,
    // past the last.
    row = std::clamp(row, -1, recordCount());
    // A call that would change nothing returns here, so no signal fires and the boxes keep their
    // text.
    if (row == m_current && m_mode == EditMode::None && !dataChanged())
        return;
    // Leaving the record in hand stores what was typed into it, as a data-bound form does.
    storePending();
    // Edit and AddNew do not survive a move, even when storePending() had nothing to store.
    m_mode = EditMode::None;
    m_current = row;
    fillControls();
    emit currentRowChanged(m_current);
}

QVariant DataSource::currentValue(const QString &field) const
{
    // A current row of -1 or recordCount() fails value()'s row check and throws NoCurrentRecord.
    return value(m_current, field);
}

QVariant DataSource::toFieldValue(int field, const QVariant &value) const
{
    // An invalid QVariant is what stores Null.
    if (!value.isValid() || value.isNull())
        return QVariant();
    // Only text is converted: a bool from a check box or a number from a grid passes through
    // unchanged.
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    // Empty text is Null for every kind, text fields included, so an empty string cannot be stored
    // through here.
    if (text.isEmpty())
        return QVariant();
    // A field index out of range counts as Other, so the text is kept as it is.
    const Kind kind
        = field >= 0 && field < m_fieldTypes.size() ? kindOf(m_fieldTypes.at(field)) : Kind::Other;
    switch (kind) {
    case Kind::Text:
    case Kind::Other:
        return text;
    case Kind::Boolean: {
        // Either language's word is accepted in any case, e.g. "vero" or "FALSE".
        if (text.compare(u"Vero", Qt::CaseInsensitive) == 0
            || text.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"Falso", Qt::CaseInsensitive) == 0
            || text.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        // Any other text must read as a number: "0" stores false, while "2" or "-1" stores true.
        const std::optional<double> number = vb::CDbl(text);
        if (!number)
            throw DbError(DbErrorCode::Failed,
                QStringLiteral(
                    "Tipo non corrispondente. \"%1\" non è un valore ammesso: scrivere Vero, Falso "
                    "o un numero.")
                    .arg(text.trimmed()));
        return *number != 0.0;
    }
    case Kind::Integer: {
        // The text is read as a double first and then handed to CLng; an overflow_error from CLng
        // becomes a DbError with an Overflow message.
        const std::optional<double> number = vb::CDbl(text);
        if (!number)
            notANumber(text);
        try {
            return QVariant(qlonglong(vb::CLng(*number)));
        } catch (const std::overflow_error &) {
            throw DbError(DbErrorCode::Failed, QStringLiteral("Overflow."));
        }
    }
    case Kind::Real: {
        const std::optional<double> number = vb::CDbl(text);
        // Infinite and NaN results are refused as well as unreadable text.
        if (!number || !std::isfinite(*number))
            notANumber(text);
        return *number;
    }
    }
    return text;
}

void DataSource::setValue(int row, int field, const QVariant &value)
{
    // rowid() checks the row first, so a bad row throws NoCurrentRecord before the field is
    // checked.
    const qint64 id = rowid(row);
    if (field < 0 || field >= fieldCount())
        throw DbError(DbErrorCode::ItemNotFound, QStringLiteral("Campo %1 non trovato").arg(field));
    // The stored name comes from m_fields, so it has the column's real case.
    updateRow(row, id, { { m_fields.at(field), toFieldValue(field, value) } });
}

void DataSource::setValues(int row, const QList<std::pair<QString, QVariant>> &values)
{
    const qint64 id = rowid(row);
    // Every value is converted before updateRow(), so one bad value throws with nothing written.
    const QList<std::pair<QString, QVariant>> stored = fieldValues(values);
    // An empty list writes nothing and emits nothing.
    if (!stored.isEmpty())
        updateRow(row, id, stored);
}

QList<std::pair<QString, QVariant>> DataSource::fieldValues(
    const QList<std::pair<QString, QVariant>> &values) const
{
    QList<std::pair<QString, QVariant>> stored;
    for (const auto &[name, value] : values) {
        const int field = fieldIndex(name);
        if (field < 0)
            throw DbError(DbErrorCode::ItemNotFound, QStringLiteral("Campo %1 non trovato").arg(name));
        stored.append({ m_fields.at(field), toFieldValue(field, value) });
    }
    return stored;
}

void DataSource::writeRow(int row, qint64 rowid, const QList<std::pair<QString, QVariant>> &stored)
{
    // openForWriting() throws before any connection is opened when writes are refused.
    Database db = openForWriting();
    db.update(m_recordSource.table, rowid, stored);
    const Recordset rs
        = db.select(TableQuery { m_recordSource.table, { { QStringLiteral("rowid"), rowid } }, {} });
    // If the rowid is not found, the cached values stay as they were, but rowChanged is still
    // emitted.
    if (!rs.isEmpty())
        m_rows[row] = rs.row(0);
    emit rowChanged(row);
}

void DataSource::updateRow(int row, qint64 rowid, const QList<std::pair<QString, QVariant>> &stored)
{
    writeRow(row, rowid, stored);
    // The boxes are refilled only when they show this row and hold nothing typed, so a grid write
    // does not wipe a form's pending edits.
    if (row == m_current && m_mode == EditMode::None && !dataChanged())
        fillControls();
}

qint64 DataSource::insertRow(const QList<std::pair<QString, QVariant>> &values)
{
    const QList<std::pair<QString, QVariant>> stored = fieldValues(values);
    Database db = openForWriting();
    // The rowid returned by insert is read back by appendStoredRow(), which puts the row at the
    // end whatever the source's ordering.
    const qint64 id = db.insert(m_recordSource.table, stored);
    appendStoredRow(db, id);
    return id;
}

void DataSource::addNew()
{
    // Typing pending on the row being left is stored before the boxes are emptied for the new
    // record.
    storePending();
    m_mode = EditMode::AddNew;
    fillControls();
}

void DataSource::edit()
{
    // Only the mode changes; nothing is read here.
    if (noCurrentRow())
        noCurrentRecord();
    m_mode = EditMode::Edit;
}

void DataSource::update()
{
    // Passing false makes boundValues() collect only changed boxes; updateRecord() passes true to
    // collect them all.
    store(false);
}

void DataSource::updateRecord()
{
    // A new record needs no current row; anything else does.
    if (m_mode != EditMode::AddNew && noCurrentRow())
        noCurrentRecord();
    store(true);
}

void DataSource::store(bool allBound)
{
    // When writes are refused and there is something to store, the pending edits are discarded and
    // the boxes refilled before ensureWritable() throws. With nothing to store, a refusal does not
    // throw here.
    if (!archivewrites::allows(m_mayWrite) && (m_mode == EditMode::AddNew || dataChanged())) {
        // Nothing typed here can be stored: the boxes show the record in hand again.
        m_mode = EditMode::None;
        fillControls();
        ensureWritable();
    }
    if (m_mode == EditMode::AddNew) {
        // A new record takes every bound box, changed or not: what it shows is what it holds.
        const QList<std::pair<QString, QVariant>> values = boundValues(false);
        Database db = openForWriting();
        const qint64 id = db.insert(m_recordSource.table, values);
        appendStoredRow(db, id);
        // After the insert, m_current is unchanged, so the boxes show the current row again, not
        // the new one.
        m_mode = EditMode::None;
        fillControls();
        return;
    }
    // With no current row, typed changes have nowhere to go and raise NoCurrentRecord; otherwise
    // only the mode is cleared.
    if (noCurrentRow()) {
        if (dataChanged())
            noCurrentRecord();
        m_mode = EditMode::None;
        return;
    }
    // When only changed boxes are collected, an untouched form yields an empty list and writes
    // nothing.
    const QList<std::pair<QString, QVariant>> values = boundValues(!allBound);
    if (!values.isEmpty())
        writeRow(m_current, m_rowids.at(m_current), values);
    m_mode = EditMode::None;
    fillControls();
}

void DataSource::appendStoredRow(Database &db, qint64 rowid)
{
    const Recordset rs
        = db.select(TableQuery { m_recordSource.table, { { QStringLiteral("rowid"), rowid } }, {} });
    // A row that cannot be read back is not added, and no insert signals fire.
    if (rs.isEmpty())
        return;
    // Taken before the append, so both signals carry the new row's position.
    const int row = recordCount();
    emit rowAboutToBeInserted(row);
    m_rows.append(rs.row(0));
    m_rowids.append(rowid);
    emit rowInserted(row);
}

void DataSource::cancelUpdate()
{
    // Pending edits are dropped by fillControls(), which clears every changed flag.
    m_mode = EditMode::None;
    fillControls();
}

void DataSource::deleteCurrent()
{
    if (noCurrentRow())
        noCurrentRecord();
    const int row = m_current;
    {
        // The connection lives in its own scope, so it closes before any signal. If remove()
        // throws, the rows and signals are untouched.
        Database db = openForWriting();
        db.remove(m_recordSource.table, m_rowids.at(row));
    }
    m_mode = EditMode::None;
    emit rowAboutToBeRemoved(row);
    m_rows.removeAt(row);
    m_rowids.removeAt(row);
    emit rowRemoved(row);
    // The row that followed takes the place of the deleted one.
    m_current = std::min(row, recordCount() - 1);
    fillControls();
    emit currentRowChanged(m_current);
}

void DataSource::updateControls()
{
    fillControls();
}

void DataSource::storePending()
{
    // A new record with no box changed is not stored by this call.
    if (dataChanged())
        update();
}

bool DataSource::dataChanged() const
{
    for (const Binding &binding : m_bindings) {
        // Bindings whose widget has been destroyed, so that the QPointer is null, are ignored.
        if (binding.control && binding.changed)
            return true;
    }
    return false;
}

void DataSource::bind(QWidget *control, const QString &field)
{
    if (!control)
        return;
    m_bindings.append(Binding { control, field, false });
    // A QLabel gets no connection and is never marked changed; other widget types are bound
    // without one too.
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { markChanged(edit); });
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        connect(check, &QCheckBox::toggled, this, [this, check] { markChanged(check); });
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        connect(combo, &QComboBox::currentTextChanged, this, [this, combo] { markChanged(combo); });
    }
    // The new binding is filled at once from the record in hand. m_filling is set around this so
    // the text set here does not mark it changed.
    Binding &added = m_bindings.last();
    // The previous value is restored rather than cleared, so a bind() made while a fill is running
    // leaves that fill's guard in place.
    const bool filling = m_filling;
    m_filling = true;
    const int index = fieldIndex(field);
    const bool shown = m_mode != EditMode::AddNew && !noCurrentRow() && index >= 0;
    showInControl(added, shown ? m_rows.at(m_current).at(index) : QVariant());
    m_filling = filling;
}

void DataSource::markChanged(QWidget *control)
{
    // Signals raised while the code itself sets the widgets are ignored.
    if (m_filling)
        return;
    // Every binding of the same widget is marked, in case it was bound more than once.
    for (Binding &binding : m_bindings) {
        if (binding.control == control)
            binding.changed = true;
    }
}

void DataSource::fillControls()
{
    m_filling = true;
    for (Binding &binding : m_bindings) {
        if (!binding.control)
            continue;
        const int index = fieldIndex(binding.field);
        // In AddNew mode, with no current row or with an unknown field, the box is emptied.
        const bool shown = m_mode != EditMode::AddNew && !noCurrentRow() && index >= 0;
        showInControl(binding, shown ? m_rows.at(m_current).at(index) : QVariant());
        binding.changed = false;
    }
    m_filling = false;
}

void DataSource::showInControl(Binding &binding, const QVariant &value)
{
    QString text;
    // Null shows as empty text. Doubles and floats go through vb::CStr, and everything else
    // through QVariant::toString().
    if (value.isValid() && !value.isNull()) {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            text = vb::CStr(value.toDouble());
            break;
        default:
            text = value.toString();
        }
    }
    QWidget *control = binding.control;
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(text);
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        // A box shows a value as every stored yes/no is read: an empty field counts as false.
        check->setChecked(vb::isTrue(value));
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->setCurrentText(text);
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        // Widgets of any other type are bound but never shown.
        label->setText(text);
    }
}

QVariant DataSource::controlValue(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *check = qobject_cast<const QCheckBox *>(control))
        return check->isChecked();
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    // A label or unknown widget gives an invalid QVariant, which toFieldValue() turns into Null.
    return QVariant();
}

QList<std::pair<QString, QVariant>> DataSource::boundValues(bool changedOnly) const
{
    QList<std::pair<QString, QVariant>> values;
    for (const Binding &binding : m_bindings) {
        // Labels are skipped, so a label bound to a field never writes it.
        if (!binding.control || qobject_cast<const QLabel *>(binding.control.data()))
            continue;
        if (changedOnly && !binding.changed)
            continue;
        const int index = fieldIndex(binding.field);
        // A box bound to a field the rows do not have throws here, before any value is written.
        if (index < 0)
            throw DbError(
                DbErrorCode::ItemNotFound, QStringLiteral("Campo non trovato: %1").arg(binding.field));
        values.append({ m_fields.at(index), toFieldValue(index, controlValue(binding.control)) });
    }
    return values;
}

} // namespace zav::platform
