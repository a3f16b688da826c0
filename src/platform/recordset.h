// Rows read from the database: a Recordset holds them in full, fields reached by position or name;
// a RowView shows the current row of a statement in place, field by field.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

struct sqlite3_stmt;

namespace zav::platform {

class ColumnLayout;

/**
 * @brief Rows read in full from a query; the statement is released at once.
 *
 * Fields are reached by position or by name (without regard to case); Null stays apart from "":
 * a Null field reads as an invalid QVariant, an empty text as an empty QString. A yes/no field (one
 * declared BOOLEAN or BOOL) reads as a bool whatever it holds but Null, as vb::isTrue reads it: a
 * number other than 0 or a text "true" is true, "Vero", "no" or "0,0" false. When read from a table
 * (Database::table, Database::select) each row also carries its rowid, through which it can be
 * edited or deleted; the rowid is not one of the fields.
 */
class Recordset
{
public:
    Recordset() = default;

    int fieldCount() const { return int(m_fields.size()); }
    QString fieldName(int position) const;
    const QStringList &fieldNames() const { return m_fields; }
    /** @brief Position of a field; DbError ItemNotFound when missing. */
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const;
    /** @brief Whether a field is a yes/no field, whose values read as bool or Null. */
    bool isYesNo(int position) const;

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    /**
     * @brief A field of a row (both counted from 0); DbError NoCurrentRecord when there is no such
     * row, ItemNotFound when there is no such field.
     */
    QVariant value(int row, int position) const;
    /** @brief A field of the first row by name; errors as value(int, int). */
    QVariant value(const QString &name) const;
    /** @brief Rowid of a row (-1 when not read from a table); DbError NoCurrentRecord when there is none. */
    qint64 rowidAt(int row) const;
    const QVector<QVariant> &row(int row) const { return m_rows.at(row); }

private:
    friend class Database;
    friend class Statement;
    /**
     * @brief Steps a bound statement through every row (first column = rowid if asked); the caller
     * resets or finalizes it. A layout kept from an earlier run is reused while it still fits, and
     * kept for the next one.
     */
    static Recordset readAll(
        sqlite3_stmt *statement, bool withRowid, std::unique_ptr<ColumnLayout> *kept = nullptr);
    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;
    QVector<qint64> m_rowids;
    QHash<QString, int> m_index; ///< case-folded field name -> first position with that name
    QVector<bool> m_yesNo; ///< per field, whether it is a yes/no field
};

/** @brief How SQLite holds a value. */
enum class StorageClass { Null, Integer, Real, Text, Blob };

/**
 * @brief A value as SQLite holds it, seen in place without boxing it in a QVariant: its storage
 * class and its content. The bytes (text in UTF-8, or a blob) are a view: they stay valid only as
 * long as what they view.
 */
struct FieldView
{
    StorageClass storage = StorageClass::Null;
    qint64 integer = 0; ///< an Integer's value
    double real = 0.0; ///< a Real's value
    QByteArrayView bytes; ///< a Text's UTF-8 bytes or a Blob's bytes

    bool isNull() const { return storage == StorageClass::Null; }
    /** @brief The value as a Recordset reads it (yes/no fields aside): Null, qlonglong, double, QString
     * or QByteArray. */
    QVariant toVariant() const;
};

/** @brief Whether text bytes are all plain ASCII: the same characters in UTF-8 as in Latin-1. */
inline bool isPlainAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

/**
 * @brief Whether two values are stored alike: the same storage class and the same content, a number
 * to the bit (0 and -0 are told apart, as two values stored differently), text and blobs byte for byte.
 */
bool storedAlike(const FieldView &a, const FieldView &b);

/**
 * @brief The current row of a statement that Statement::forEach steps through: its fields read in
 * place. It and the views it hands out are valid only during the call that receives the row.
 */
class RowView
{
public:
    int fieldCount() const;
    /** @brief A field by position (from 0); DbError ItemNotFound when there is none. */
    FieldView field(int position) const;

private:
    friend class Statement;
    explicit RowView(sqlite3_stmt *statement);
    sqlite3_stmt *m_statement;
    int m_columns; // the statement's, the same for each of its rows
};

} // namespace zav::platform
