#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>

namespace zav::platform {

/** @brief What a field of an Access (Jet) table holds. */
enum class JetKind {
    YesNo, ///< a yes/no field: bool
    Byte, ///< whole numbers 0..255: qint64
    Integer, ///< 16-bit whole numbers: qint64
    Long, ///< 32-bit whole numbers (counters too): qint64
    Currency, ///< money, exact: qint64 in ten-thousandths of the unit
    Single, ///< single precision: double, the float's own value
    Double, ///< double precision: double
    /** date and time: QDateTime in Qt::UTC holding the date and time as stored, with no zone
        conversion (a local time could fall in a daylight-saving gap); take date() and time(), or
        format with toString("yyyy-MM-ddTHH:mm:ss") */
    DateTime,
    Binary, ///< binary and OLE objects: QByteArray
    Text, ///< text up to 255 characters: QString
    Memo, ///< long text: QString
    Other, ///< anything else (replication id, numeric, complex): QString as the library renders it
};

/** @brief One field of a Jet table, in the table's order. */
struct JetColumn
{
    QString name;
    JetKind kind = JetKind::Other;
    /** The field's size in bytes as the file declares it (a text field: its length in characters). */
    int size = 0;
};

/** @brief One table of a Jet file: its name and fields in their order. */
struct JetTable
{
    QString name;
    QList<JetColumn> columns;
};

/** @brief Why a file cannot be read as a Jet database. */
enum class JetProblem {
    None, ///< a Jet 3 or Jet 4 database that can be read
    Unreadable, ///< missing, not a plain file, or the user may not read it
    NotJet, ///< not an Access database at all (also: a SQLite file)
    NewerAccess, ///< an Access 2007 or later database (.accdb, ACE), not Jet
    Protected, ///< protected by a database password, or encrypted
    Damaged, ///< begins as a Jet database but its pages cannot be read whole
};

/** @brief A Jet file that could not be opened or read; `problem()` says why, `what()` in Italian. */
class JetError : public std::runtime_error
{
public:
    JetError(JetProblem problem, const QString &message);
    JetProblem problem() const { return m_problem; }
    /** @brief The message in Italian, naming what the file is ("è un database di Access 2007 …"). */
    QString message() const;
    /**
     * @brief What a file with the problem is, in Italian, to follow its name ("è protetto da una
     * password …"), saying what to do where something can be done; for `JetFile::sniff`'s answers.
     */
    static QString describe(JetProblem problem);

private:
    JetProblem m_problem;
};

/**
 * @brief An Access (Jet 3 or Jet 4) database read through mdbtools' libmdb: its tables, their
 * fields in order and their rows in stored order. Reading only: the file is never written.
 *
 * Text arrives as it was typed: Jet 3 text is read in the Windows-1252 code page, Jet 4 text from
 * UTF-16, compressed or not. Rows are streamed one at a time; the file is never held whole.
 */
class JetFile
{
public:
    /**
     * @brief What the file at the path is, from its first page alone: `None` for a Jet database
     * that can be opened. Never blocks (a pipe or device is `Unreadable`) and never writes.
     */
    static JetProblem sniff(const QString &path);

    /** @brief Opens the file for reading; throws JetError when it is no readable Jet database. */
    static JetFile open(const QString &path);

    JetFile(JetFile &&) noexcept;
    JetFile &operator=(JetFile &&) noexcept;
    ~JetFile();

    /** @brief 3 for Jet 3 (Access 97), 4 for Jet 4 (Access 2000-2003). */
    int jetVersion() const;

    /** @brief The user tables, in the file's catalogue order (system tables left out). */
    QList<JetTable> tables() const;

    /**
     * @brief Streams the rows of a table in stored order. `row` receives one value per field, in
     * the fields' order, each as `JetKind` says; an empty field is a null QVariant. `row` returns
     * false to stop. Throws JetError (Damaged) when a page cannot be read.
     */
    void readRows(const QString &table, const std::function<bool(const QVariantList &row)> &row) const;

private:
    struct Handle;
    explicit JetFile(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};

} // namespace zav::platform
