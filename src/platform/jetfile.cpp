#include "platform/jetfile.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <QtEndian>

#include <mdbtools.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zav::platform {

namespace {

/** The first page of a Jet 3 database, the smaller of the two page sizes. */
constexpr qsizetype Jet3PageSize = 2048;
constexpr qsizetype Jet4PageSize = 4096;

/** Where the header page keeps what tells one database from another. */
constexpr qsizetype VersionOffset = 0x14;
constexpr qsizetype MaskedOffset = 0x18;
constexpr qsizetype EncodingKeyOffset = 0x3e;
constexpr qsizetype PasswordOffset = 0x42;
constexpr qsizetype CreationDateOffset = 0x72;

/** The opening bytes of a Jet database, and of an Access 2007 (ACE) one. */
constexpr char JetMagic[] = "\x00\x01\x00\x00Standard Jet DB";
constexpr char AceMagic[] = "\x00\x01\x00\x00Standard ACE DB";
constexpr qsizetype MagicSize = sizeof JetMagic; // with the closing zero byte

/**
 * Flags of a row's place in its page. A row that grew too large for its page moved: its old place
 * says where it went and keeps its turn in the table's order, and the new place is reached only
 * from there. A deleted row carries both flags.
 */
constexpr int RowMoved = 0x4000;
constexpr int RowReachedFromOldPlace = 0x8000;
constexpr int RowOffsetMask = 0x1fff;

/** The page of the catalogue's table definition, and the most fields a table may have. */
constexpr gulong CataloguePage = 2;
constexpr guint MaxColumns = 255;

/** The flags in the length word of a memo or OLE value: kept in the row, or on one page. */
constexpr quint32 LongValueInline = 0x80000000u;
constexpr quint32 LongValueOnePage = 0x40000000u;
constexpr quint32 LongValueLengthMask = 0x3fffffffu;

/**
 * The bytes from MaskedOffset on are hidden under a fixed RC4 key stream; the stream of the key
 * 0x6b39dac7 (little-endian), as long as the header needs.
 */
QByteArray headerKeyStream(qsizetype length)
{
    const std::array<quint8, 4> key = { 0xc7, 0xda, 0x39, 0x6b };
    std::array<quint8, 256> state {};
    for (int i = 0; i < 256; ++i)
        state[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + key[i % key.size()]) & 0xff;
        std::swap(state[i], state[j]);
    }
    QByteArray stream(length, Qt::Uninitialized);
    for (qsizetype n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xff;
        j = (j + state[i]) & 0xff;
        std::swap(state[i], state[j]);
        stream[n] = char(state[(state[i] + state[j]) & 0xff]);
    }
    return stream;
}

/** What the header page says of the database: its problem, and its Jet version when it has none. */
JetProblem readHeader(const QByteArray &page, qint64 fileSize, int &version)
{
    if (page.size() < MagicSize + 4)
        return JetProblem::NotJet;
    if (std::memcmp(page.constData(), AceMagic, MagicSize) == 0)
        return JetProblem::NewerAccess;
    if (std::memcmp(page.constData(), JetMagic, MagicSize) != 0)
        return JetProblem::NotJet;
    const quint8 versionByte = quint8(page.at(VersionOffset));
    if (versionByte >= 2 && versionByte <= 6)
        return JetProblem::NewerAccess;
    if (versionByte > 1)
        return JetProblem::Damaged;
    version = versionByte == 0 ? 3 : 4;
    const qsizetype pageSize = version == 3 ? Jet3PageSize : Jet4PageSize;
    if (fileSize < pageSize || page.size() < pageSize)
        return JetProblem::Damaged;

    const qsizetype maskedLength = version == 3 ? 126 : 128;
    QByteArray header = page.left(MaskedOffset + maskedLength);
    const QByteArray stream = headerKeyStream(maskedLength);
    for (qsizetype i = 0; i < maskedLength; ++i)
        header[MaskedOffset + i] = char(header.at(MaskedOffset + i) ^ stream.at(i));

    // A key for the pages: the database is encrypted.
    if (qFromLittleEndian<quint32>(header.constData() + EncodingKeyOffset) != 0)
        return JetProblem::Protected;
    // The database password: zero bytes when there is none. Jet 4 hides it further under the
    // whole part of the creation date.
    std::array<quint8, 4> dateMask = { 0, 0, 0, 0 };
    if (version == 4) {
        const double created = qFromLittleEndian<double>(header.constData() + CreationDateOffset);
        const qint32 whole = std::isfinite(created) && std::abs(created) < 2e9 ? qint32(created) : 0;
        qToLittleEndian<qint32>(whole, dateMask.data());
    }
    const qsizetype passwordLength = version == 3 ? 20 : 40;
    for (qsizetype i = 0; i < passwordLength; ++i) {
        if ((quint8(header.at(PasswordOffset + i)) ^ dateMask[i % 4]) != 0)
            return JetProblem::Protected;
    }
    return JetProblem::None;
}

/**
 * Opens the file for reading without waiting: only a plain file is opened, and the open itself
 * cannot block. Returns the descriptor, or -1 with `problem` set.
 */
int openPlainFile(const QString &path, JetProblem &problem, QString &why)
{
    problem = JetProblem::Unreadable;
    const QByteArray name = QFile::encodeName(path);
    struct stat entry = {};
    if (path.isEmpty() || ::stat(name.constData(), &entry) != 0) {
        why = errno == ENOENT || errno == ENOTDIR || path.isEmpty()
            ? QStringLiteral("non esiste")
            : QStringLiteral("non può essere letto (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    if (S_ISDIR(entry.st_mode)) {
        why = QStringLiteral("è una cartella, non un database");
        return -1;
    }
    if (!S_ISREG(entry.st_mode)) {
        why = QStringLiteral("non è un file ma un dispositivo, una pipe o un socket");
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = errno == EACCES
            ? QStringLiteral("non può essere letto: mancano i permessi di lettura")
            : QStringLiteral("non può essere letto (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    // What was opened may have been put in place of what was looked at.
    if (::fstat(fd, &entry) != 0 || !S_ISREG(entry.st_mode)) {
        ::close(fd);
        why = QStringLiteral("non è un file ma un dispositivo, una pipe o un socket");
        return -1;
    }
    problem = JetProblem::None;
    return fd;
}

/** Reads the first page of the open file (as much of it as there is). */
QByteArray readFirstPage(int fd, bool &ok)
{
    QByteArray page(Jet4PageSize, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < page.size()) {
        const ssize_t n = ::pread(fd, page.data() + got, size_t(page.size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            return {};
        }
        if (n == 0)
            break;
        got += n;
    }
    ok = true;
    page.truncate(got);
    return page;
}

/** Sniffs the file behind an open descriptor. */
JetProblem sniffOpen(int fd, int &version)
{
    struct stat entry = {};
    bool ok = false;
    const QByteArray page = readFirstPage(fd, ok);
    if (!ok || ::fstat(fd, &entry) != 0)
        return JetProblem::Unreadable;
    return readHeader(page, qint64(entry.st_size), version);
}

QString problemText(JetProblem problem)
{
    switch (problem) {
    case JetProblem::None:
        return QStringLiteral("è un database di Access leggibile");
    case JetProblem::Unreadable:
        return QStringLiteral("non può essere letto");
    case JetProblem::NotJet:
        return QStringLiteral("non è un database di Access");
    case JetProblem::NewerAccess:
        return QStringLiteral("è un database di Access 2007 o successivo (.accdb), che non può essere "
                              "letto: salvarlo da Access nel formato Access 2000-2003 (.mdb) e riprovare");
    case JetProblem::Protected:
        return QStringLiteral("è protetto da una password di database di Access o crittografato: "
                              "toglierne la password o la crittografia in Access e riprovare");
    case JetProblem::Damaged:
        return QStringLiteral("è un database di Access danneggiato, che non può essere letto per "
                              "intero: ripararlo in Access (\"Compatta e ripristina database\") e "
                              "riprovare");
    }
    return QString();
}

[[noreturn]] void throwDamaged(const QString &detail = QString())
{
    QString text = problemText(JetProblem::Damaged);
    if (!detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(detail);
    throw JetError(JetProblem::Damaged, text);
}

JetKind kindOf(int type)
{
    switch (type) {
    case MDB_BOOL:
        return JetKind::YesNo;
    case MDB_BYTE:
        return JetKind::Byte;
    case MDB_INT:
        return JetKind::Integer;
    case MDB_LONGINT:
        return JetKind::Long;
    case MDB_MONEY:
        return JetKind::Currency;
    case MDB_FLOAT:
        return JetKind::Single;
    case MDB_DOUBLE:
        return JetKind::Double;
    case MDB_DATETIME:
        return JetKind::DateTime;
    case MDB_BINARY:
    case MDB_OLE:
        return JetKind::Binary;
    case MDB_TEXT:
        return JetKind::Text;
    case MDB_MEMO:
        return JetKind::Memo;
    default:
        return JetKind::Other;
    }
}

/** The bytes a fixed-size field of the kind takes in a row; 0 for a field of varying size. */
int fixedSize(int type)
{
    switch (type) {
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_FLOAT:
    case MDB_COMPLEX:
        return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME:
        return 8;
    case MDB_REPID:
        return 16;
    case MDB_NUMERIC:
        return 17;
    default:
        return 0;
    }
}

/** A day count of the Jet calendar (days since 30 December 1899, the fraction the time of day). */
QDateTime dateTimeOf(double stored)
{
    if (!std::isfinite(stored) || std::abs(stored) > 3.0e6)
        return QDateTime();
    // The whole part counts days either way from the epoch; the fraction is always the time
    // after midnight of that day, also before 1900.
    const double days = std::trunc(stored);
    qint64 msecs = qint64(std::llround(std::abs(stored - days) * 86400000.0));
    qint64 day = qint64(days);
    if (msecs >= 86400000) {
        msecs -= 86400000;
        day += stored < 0 ? -1 : 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(day);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::UTC);
}

/** Frees a table definition of libmdb. */
struct TableDefDeleter
{
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};
using TableDefPtr = std::unique_ptr<MdbTableDef, TableDefDeleter>;

} // namespace

JetError::JetError(JetProblem problem, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_problem(problem)
{
}

QString JetError::message() const
{
    return QString::fromStdString(what());
}

QString JetError::describe(JetProblem problem)
{
    return problemText(problem);
}

struct JetFile::Handle
{
    MdbHandle *mdb = nullptr;
    int version = 0;
    /** Text converted to UTF-8, and the pieces of a long value, reused from value to value. */
    mutable std::vector<char> text;
    mutable std::vector<char> chunk;
    mutable QByteArray longValue;
    /** The objects of the database as its catalogue lists them, in its order. */
    std::vector<std::unique_ptr<MdbCatalogEntry>> catalogue;

    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }

    void readCatalogue();
    MdbCatalogEntry *userTable(const QString &name) const;
    TableDefPtr readTable(MdbCatalogEntry *entry) const;
    QString decodeText(const char *bytes, size_t length) const;
    const QByteArray &readLongValue(MdbColumn *column, const MdbField &field) const;
    QVariant value(MdbColumn *column, const MdbField &field) const;
    void walkRows(MdbTableDef *table, std::function<bool(const MdbField *)> row) const;
};

/**
 * Reads the catalogue, itself a table on the database's third page, whole and with the checks of
 * every table: libmdb's own reader of it passes over rows it cannot read and may lose itself in a
 * damaged one. Only what tells the objects apart is read (their properties are not wanted).
 */
void JetFile::Handle::readCatalogue()
{
    MdbCatalogEntry objects = {};
    objects.mdb = mdb;
    objects.object_type = MDB_TABLE;
    objects.table_pg = CataloguePage;
    std::strcpy(objects.object_name, "MSysObjects");
    const TableDefPtr table = readTable(&objects);
    std::array<int, 4> wanted = { -1, -1, -1, -1 };
    const std::array<const char *, 4> names = { "Id", "Name", "Type", "Flags" };
    for (guint c = 0; c < table->num_cols; ++c) {
        const auto *column = static_cast<const MdbColumn *>(g_ptr_array_index(table->columns, c));
        for (size_t n = 0; n < names.size(); ++n) {
            if (g_ascii_strcasecmp(column->name, names[n]) == 0)
                wanted[n] = int(c);
        }
    }
    if (std::find(wanted.begin(), wanted.end(), -1) != wanted.end())
        throwDamaged(QStringLiteral("l'elenco delle tabelle non può essere letto"));
    std::vector<MdbColumn *> columns;
    for (int c : wanted)
        columns.push_back(static_cast<MdbColumn *>(g_ptr_array_index(table->columns, guint(c))));
    walkRows(table.get(), [&](const MdbField *fields) {
        const QVariant id = value(columns[0], fields[wanted[0]]);
        const QVariant name = value(columns[1], fields[wanted[1]]);
        const QVariant type = value(columns[2], fields[wanted[2]]);
        const QVariant flags = value(columns[3], fields[wanted[3]]);
        auto entry = std::make_unique<MdbCatalogEntry>();
        *entry = {};
        entry->mdb = mdb;
        const QByteArray utf8 = name.toString().toUtf8();
        std::strncpy(entry->object_name, utf8.constData(), MDB_MAX_OBJ_NAME);
        entry->object_type = int(type.toLongLong() & 0x7f);
        entry->table_pg = gulong(id.toLongLong() & 0x00ffffff);
        entry->flags = int(flags.toLongLong());
        catalogue.push_back(std::move(entry));
        return true;
    });
}

MdbCatalogEntry *JetFile::Handle::userTable(const QString &name) const
{
    for (const auto &entry : catalogue) {
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry.get())
            && QString::fromUtf8(entry->object_name) == name)
            return entry.get();
    }
    return nullptr;
}

TableDefPtr JetFile::Handle::readTable(MdbCatalogEntry *entry) const
{
    TableDefPtr table(mdb_read_table(entry));
    if (!table)
        throwDamaged(
            QStringLiteral("la tabella %1 non può essere letta").arg(QString::fromUtf8(entry->object_name)));
    // A table has at most 255 fields: more is a damaged definition, not read further.
    if (table->num_cols == 0 || table->num_cols > MaxColumns || !mdb_read_columns(table.get())
        || table->num_cols != table->columns->len)
        throwDamaged(QStringLiteral("i campi della tabella %1 non possono essere letti")
                         .arg(QString::fromUtf8(entry->object_name)));
    return table;
}

QString JetFile::Handle::decodeText(const char *bytes, size_t length) const
{
    if (length == 0)
        return QString(QLatin1String(""));
    // Every stored byte becomes at most three bytes of UTF-8 (a compressed Jet 4 character, or a
    // character of the Windows code page).
    const size_t needed = length * 3 + 4;
    if (text.size() < needed)
        text.resize(needed);
    const int got = mdb_unicode2ascii(mdb, bytes, length, text.data(), text.size());
    return QString::fromUtf8(text.data(), got);
}

const QByteArray &JetFile::Handle::readLongValue(MdbColumn *column, const MdbField &field) const
{
    longValue.clear();
    if (field.siz == 0)
        return longValue;
    if (field.siz < MDB_MEMO_OVERHEAD)
        throwDamaged();
    // The value's first bytes say where it is and how long; libmdb follows its pages. The
    // length stated is checked against what was found, so that a broken chain of pages (or
    // one that turns on itself) is a damaged file, never a value cut short or a read without end.
    std::array<char, MDB_MEMO_OVERHEAD> head {};
    std::memcpy(head.data(), mdb->pg_buf + field.start, head.size());
    const quint32 word = qFromLittleEndian<quint32>(head.data());
    const size_t length = word & LongValueLengthMask;
    if (word & LongValueInline) {
        if (length != size_t(field.siz - MDB_MEMO_OVERHEAD))
            throwDamaged();
        longValue.append(
            reinterpret_cast<const char *>(mdb->pg_buf) + field.start + MDB_MEMO_OVERHEAD, qsizetype(length));
        return longValue;
    }
    if (chunk.size() < size_t(2 * MDB_PGSIZE))
        chunk.resize(2 * MDB_PGSIZE);
    column->cur_value_start = field.start;
    column->cur_value_len = field.siz;
    void *bound = column->bind_ptr;
    column->bind_ptr = chunk.data();
    size_t got = mdb_ole_read(mdb, column, head.data(), chunk.size());
    while (got > 0 && size_t(longValue.size()) + got <= length) {
        longValue.append(chunk.data(), qsizetype(got));
        if (word & LongValueOnePage)
            break;
        got = mdb_ole_read_next(mdb, column, head.data());
    }
    column->bind_ptr = bound;
    if (size_t(longValue.size()) != length)
        throwDamaged();
    return longValue;
}

QVariant JetFile::Handle::value(MdbColumn *column, const MdbField &field) const
{
    const int type = column->col_type;
    if (type == MDB_BOOL)
        return QVariant(!field.is_null);
    if (field.is_null)
        return QVariant();
    const int size = fixedSize(type);
    if (size != 0 && field.siz < size)
        throwDamaged();
    const char *bytes = reinterpret_cast<const char *>(mdb->pg_buf) + field.start;
    switch (type) {
    case MDB_BYTE:
        return QVariant(qint64(quint8(bytes[0])));
    case MDB_INT:
        return QVariant(qint64(qFromLittleEndian<qint16>(bytes)));
    case MDB_LONGINT:
        return QVariant(qint64(qFromLittleEndian<qint32>(bytes)));
    case MDB_MONEY:
        return QVariant(qFromLittleEndian<qint64>(bytes));
    case MDB_FLOAT:
        return QVariant(double(qFromLittleEndian<float>(bytes)));
    case MDB_DOUBLE:
        return QVariant(qFromLittleEndian<double>(bytes));
    case MDB_DATETIME: {
        const QDateTime when = dateTimeOf(qFromLittleEndian<double>(bytes));
        if (!when.isValid())
            throwDamaged(QStringLiteral("una data fuori misura"));
        return QVariant(when);
    }
    case MDB_BINARY:
        return QVariant(QByteArray(bytes, field.siz));
    case MDB_TEXT:
        return QVariant(decodeText(bytes, size_t(field.siz)));
    case MDB_MEMO: {
        const QByteArray &stored = readLongValue(column, field);
        return QVariant(decodeText(stored.constData(), size_t(stored.size())));
    }
    case MDB_OLE:
        return QVariant(QByteArray(readLongValue(column, field)));
    case MDB_COMPLEX:
        return QVariant(QString::number(qFromLittleEndian<qint32>(bytes)));
    case MDB_REPID:
    case MDB_NUMERIC: {
        char *rendered = type == MDB_REPID
            ? mdb_uuid_to_string(mdb->pg_buf, field.start)
            : mdb_numeric_to_string(mdb, field.start, column->col_scale, column->col_prec);
        const QString result = QString::fromUtf8(rendered);
        g_free(rendered);
        return QVariant(result);
    }
    default:
        return QVariant(QString());
    }
}

/**
 * Walks the rows of the table in stored order, page by page, handing each one's fields to `row`
 * (which returns false to stop). Rows that libmdb would pass over in silence (a row whose place or
 * fields cannot be read, a page that cannot be read) make the file damaged instead: the rows found
 * must be as many as the table declares.
 */
void JetFile::Handle::walkRows(MdbTableDef *table, std::function<bool(const MdbField *)> row) const
{
    std::vector<MdbField> fields(std::max<guint>(table->num_cols, 1));
    mdb_rewind_table(table);
    table->cur_pg_num = 1;
    guint64 found = 0;
    while (mdb_read_next_dpg(table)) {
        const int rows = mdb_get_int16(mdb->pg_buf, mdb->fmt->row_count_offset);
        if (rows < 0 || rows > mdb->fmt->pg_size / 2)
            throwDamaged();
        for (int r = 0; r < rows; ++r) {
            int start = 0;
            size_t size = 0;
            int placed = mdb_find_row(mdb, r, &start, &size);
            if (start & RowReachedFromOldPlace)
                continue;
            if (placed != 0 || size == 0)
                throwDamaged();
            const bool moved = start & RowMoved;
            if (moved) {
                // The old place holds the row's new one: its page, and its number there.
                if (size < 4)
                    throwDamaged();
                const gulong to = gulong(mdb_get_int32(mdb->pg_buf, start & RowOffsetMask));
                if (mdb_read_pg(mdb, to >> 8) != mdb->fmt->pg_size)
                    throwDamaged();
                placed = mdb_find_row(mdb, int(to & 0xff), &start, &size);
                if (placed != 0 || size == 0
                    || (start & (RowMoved | RowReachedFromOldPlace)) != RowReachedFromOldPlace)
                    throwDamaged();
            }
            if (mdb_crack_row(table, start & RowOffsetMask, size, fields.data()) < 0)
                throwDamaged();
            for (guint c = 0; c < table->num_cols; ++c) {
                if (fields[c].siz < 0 || fields[c].start < 0)
                    throwDamaged();
            }
            ++found;
            if (found > table->num_rows)
                throwDamaged(QStringLiteral("più righe di quante la tabella ne dichiari"));
            if (!row(fields.data()))
                return;
            if (moved && mdb_read_pg(mdb, table->cur_phys_pg) != mdb->fmt->pg_size)
                throwDamaged();
        }
    }
    if (found != table->num_rows)
        throwDamaged(QStringLiteral("mancano righe della tabella %1").arg(QString::fromUtf8(table->name)));
}

JetProblem JetFile::sniff(const QString &path)
{
    JetProblem problem = JetProblem::None;
    QString why;
    const int fd = openPlainFile(path, problem, why);
    if (fd < 0)
        return problem;
    int version = 0;
    problem = sniffOpen(fd, version);
    ::close(fd);
    return problem;
}

JetFile JetFile::open(const QString &path)
{
    JetProblem problem = JetProblem::None;
    QString why;
    const int fd = openPlainFile(path, problem, why);
    if (fd < 0)
        throw JetError(problem, why);
    int version = 0;
    problem = sniffOpen(fd, version);
    if (problem != JetProblem::None) {
        ::close(fd);
        throw JetError(problem, problemText(problem));
    }
    // libmdb opens the file by name: the name of the descriptor already checked, so that it
    // cannot meet anything but the plain file looked at (the file's own name where the system
    // shows no such names).
    auto handle = std::make_unique<Handle>();
    handle->version = version;
    QByteArray opened = QByteArray("/proc/self/fd/") + QByteArray::number(fd);
    if (::access(opened.constData(), R_OK) != 0)
        opened = QFile::encodeName(path);
    handle->mdb = mdb_open(opened.constData(), MDB_NOFLAGS);
    ::close(fd);
    if (!handle->mdb)
        throwDamaged();
    MdbHandle *mdb = handle->mdb;
    const int libraryVersion = mdb->f->jet_version == MDB_VER_JET3 ? 3
        : mdb->f->jet_version == MDB_VER_JET4                      ? 4
                                                                   : 0;
    if (libraryVersion != version)
        throwDamaged();

    // Text is always wanted in UTF-8, whatever libmdb's environment variables would choose: Jet 4
    // keeps UTF-16, Jet 3 the Windows code page the database names (Western European when none).
    const char *source = "UTF-16LE";
    QByteArray codePage;
    if (version == 3) {
        const int page = mdb->f->code_page;
        codePage = page >= 1250 && page <= 1258 ? "WINDOWS-" + QByteArray::number(page) : "WINDOWS-1252";
        source = codePage.constData();
    }
    if (mdb->iconv_in != iconv_t(-1))
        iconv_close(mdb->iconv_in);
    mdb->iconv_in = iconv_open("UTF-8", source);
    if (mdb->iconv_in == iconv_t(-1))
        throw JetError(JetProblem::Unreadable,
            QStringLiteral("non può essere letto: manca la conversione dei caratteri %1")
                .arg(QString::fromLatin1(source)));

    handle->readCatalogue();
    return JetFile(std::move(handle));
}

JetFile::JetFile(std::unique_ptr<Handle> handle)
    : m_handle(std::move(handle))
{
}

JetFile::JetFile(JetFile &&) noexcept = default;
JetFile &JetFile::operator=(JetFile &&) noexcept = default;
JetFile::~JetFile() = default;

int JetFile::jetVersion() const
{
    return m_handle->version;
}

QList<JetTable> JetFile::tables() const
{
    QList<JetTable> result;
    for (const auto &entry : m_handle->catalogue) {
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry.get()))
            continue;
        const TableDefPtr table = m_handle->readTable(entry.get());
        JetTable described;
        described.name = QString::fromUtf8(entry->object_name);
        for (guint c = 0; c < table->num_cols; ++c) {
            const auto *column = static_cast<const MdbColumn *>(g_ptr_array_index(table->columns, c));
            JetColumn field;
            field.name = QString::fromUtf8(column->name);
            field.kind = kindOf(column->col_type);
            field.size = column->col_size;
            // Jet 4 keeps text in two bytes a character.
            if (m_handle->version == 4 && column->col_type == MDB_TEXT)
                field.size /= 2;
            described.columns << field;
        }
        result << described;
    }
    return result;
}

void JetFile::readRows(
    const QString &tableName, const std::function<bool(const QVariantList &row)> &row) const
{
    MdbCatalogEntry *entry = m_handle->userTable(tableName);
    if (!entry)
        throw JetError(JetProblem::Damaged, QStringLiteral("non ha la tabella %1").arg(tableName));
    const TableDefPtr table = m_handle->readTable(entry);
    std::vector<MdbColumn *> columns(table->num_cols);
    for (guint c = 0; c < table->num_cols; ++c)
        columns[c] = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, c));
    QVariantList values;
    values.resize(qsizetype(columns.size()));
    m_handle->walkRows(table.get(), [&](const MdbField *fields) {
        for (size_t c = 0; c < columns.size(); ++c)
            values[qsizetype(c)] = m_handle->value(columns[c], fields[c]);
        return row(values);
    });
}

} // namespace zav::platform
