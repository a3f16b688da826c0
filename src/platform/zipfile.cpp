/*
 * Wraps libzip, loaded at run time on first use, in a ZipFile that can be created, filled and
 * committed, or opened to list and read its entries. Every libzip failure becomes a ZipError with
 * an Italian message. libzip() binds the library once and caches either every function pointer or
 * the reason it could not. openHandle checks that reason before any other call, so a ZipFile only
 * ever calls through pointers that all resolved. A ZipFile owns one handle: commit() and discard()
 * both leave it null, after which handle() throws, and a move hands the handle over and leaves the
 * source empty.
 */
#include "platform/zipfile.h"

#include "platform/failuretexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <zip.h>

#include <cerrno>
#include <type_traits>
#include <utility>

namespace zav::platform {

namespace {

// libzip, opened at the first zip the program reads or writes. Linked into the program it would
// be mapped, with the cryptography library it needs, at every start, for backups made now and then.
struct LibZip
{
    // Each pointer takes the exact type of libzip's own declaration in zip.h, so calls through it
    // are checked against the header when compiling, while the library itself is bound only at run
    // time.
    decltype(&::zip_open) zip_open = nullptr;
    decltype(&::zip_close) zip_close = nullptr;
    decltype(&::zip_discard) zip_discard = nullptr;
    decltype(&::zip_source_file) zip_source_file = nullptr;
    decltype(&::zip_source_free) zip_source_free = nullptr;
    decltype(&::zip_file_add) zip_file_add = nullptr;
    decltype(&::zip_set_file_compression) zip_set_file_compression = nullptr;
    decltype(&::zip_set_archive_comment) zip_set_archive_comment = nullptr;
    decltype(&::zip_get_archive_comment) zip_get_archive_comment = nullptr;
    decltype(&::zip_get_num_entries) zip_get_num_entries = nullptr;
    decltype(&::zip_get_name) zip_get_name = nullptr;
    decltype(&::zip_stat_init) zip_stat_init = nullptr;
    decltype(&::zip_stat) zip_stat = nullptr;
    decltype(&::zip_fopen) zip_fopen = nullptr;
    decltype(&::zip_fread) zip_fread = nullptr;
    decltype(&::zip_fclose) zip_fclose = nullptr;
    decltype(&::zip_get_error) zip_get_error = nullptr;
    decltype(&::zip_error_code_zip) zip_error_code_zip = nullptr;
    decltype(&::zip_error_code_system) zip_error_code_system = nullptr;
    // A non-empty failure means some pointers may still be null, so no caller may use the table
    // without checking this first.
    QString failure; ///< why libzip is not usable; empty when it is
};

// The function-local static is built once, thread-safely, on the first call and kept for the
// program's life even when loading failed, so a failure is never retried.
const LibZip &libzip()
{
    static const LibZip api = [] {
        LibZip loaded;
        // QLibrary's destructor does not unload the library, so the resolved pointers stay valid
        // after this lambda returns.
        QLibrary library(QStringLiteral(ZAV_LIBZIP_SONAME));
        if (!library.load()) {
            loaded.failure = library.errorString();
            return loaded;
        }
        // Casts the untyped symbol to the member's own pointer type. Only the first missing
        // symbol's error is kept, so the reported failure names where resolution first broke.
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            if (!function && loaded.failure.isEmpty())
                loaded.failure = library.errorString();
        };
        resolve(loaded.zip_open, "zip_open");
        resolve(loaded.zip_close, "zip_close");
        resolve(loaded.zip_discard, "zip_discard");
        resolve(loaded.zip_source_file, "zip_source_file");
        resolve(loaded.zip_source_free, "zip_source_free");
        resolve(loaded.zip_file_add, "zip_file_add");
        resolve(loaded.zip_set_file_compression, "zip_set_file_compression");
        resolve(loaded.zip_set_archive_comment, "zip_set_archive_comment");
        resolve(loaded.zip_get_archive_comment, "zip_get_archive_comment");
        resolve(loaded.zip_get_num_entries, "zip_get_num_entries");
        resolve(loaded.zip_get_name, "zip_get_name");
        resolve(loaded.zip_stat_init, "zip_stat_init");
        resolve(loaded.zip_stat, "zip_stat");
        resolve(loaded.zip_fopen, "zip_fopen");
        resolve(loaded.zip_fread, "zip_fread");
        resolve(loaded.zip_fclose, "zip_fclose");
        resolve(loaded.zip_get_error, "zip_get_error");
        resolve(loaded.zip_error_code_zip, "zip_error_code_zip");
        resolve(loaded.zip_error_code_system, "zip_error_code_system");
        return loaded;
    }();
    return api;
}

// libzip's failure said in Italian: its own error, and the system's when it has one.
QString zipErrorText(int zipError, int systemError)
{
    QString text;
    switch (zipError) {
    case ZIP_ER_RENAME:
    case ZIP_ER_REMOVE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
        text = QStringLiteral("impossibile scrivere lo zip");
        break;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        text = QStringLiteral("impossibile leggere il file");
        break;
    case ZIP_ER_NOENT:
        text = QStringLiteral("file non trovato");
        break;
    case ZIP_ER_EXISTS:
        text = QStringLiteral("il file esiste già");
        break;
    case ZIP_ER_MEMORY:
        text = QStringLiteral("memoria insufficiente");
        break;
    case ZIP_ER_NOZIP:
        text = QStringLiteral("il file non è uno zip");
        break;
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
        text = QStringLiteral("lo zip è danneggiato");
        break;
    case ZIP_ER_CHANGED:
        text = QStringLiteral("il file è cambiato mentre veniva compresso");
        break;
    case ZIP_ER_RDONLY:
        text = QStringLiteral("lo zip è di sola lettura");
        break;
    case ZIP_ER_INUSE:
        text = QStringLiteral("il file è in uso");
        break;
    default:
        text = QStringLiteral("errore della compressione n. %1").arg(zipError);
        break;
    }
    // The system part is left out for ZIP_ER_ZLIB, whose system code is zlib's and not an errno
    // that systemFailureText could render.
    if (systemError != 0 && zipError != ZIP_ER_ZLIB)
        text += QStringLiteral(" (%1)").arg(systemFailureText(systemError));
    return text;
}

// Whether libzip's failure came from a disk with no room left (its system error is an errno value
// unless the failure is zlib's).
bool isDiskFull(::zip *handle)
{
    const LibZip &z = libzip();
    zip_error_t *error = z.zip_get_error(handle);
    const int systemError = z.zip_error_code_system(error);
    // ENOSPC is a full disk and EDQUOT a full quota; both count as no room left, so
    // ZipError::diskFull() is true for either.
    return z.zip_error_code_zip(error) != ZIP_ER_ZLIB && (systemError == ENOSPC || systemError == EDQUOT);
}

QString openErrorText(int code)
{
    // zip_open reports only a libzip code through its out-parameter, with no handle to ask for a
    // system error, so the system part is always empty here.
    return zipErrorText(code, 0);
}

QString lastErrorText(::zip *handle)
{
    const LibZip &z = libzip();
    zip_error_t *error = z.zip_get_error(handle);
    return zipErrorText(z.zip_error_code_zip(error), z.zip_error_code_system(error));
}

::zip *openHandle(const QString &path, int flags)
{
    const LibZip &z = libzip();
    // This check comes before any call through the table, because after a load failure some of its
    // pointers are null.
    if (!z.failure.isEmpty())
        throw ZipError(QStringLiteral("%1: libzip non disponibile (%2)").arg(path, z.failure));
    int code = 0;
    ::zip *handle = z.zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!handle)
        throw ZipError(QStringLiteral("%1: %2").arg(path, openErrorText(code)));
    return handle;
}

} // namespace

ZipError::ZipError(const QString &message, bool diskFull)
    : std::runtime_error(message.toStdString())
    , m_diskFull(diskFull)
{
}

ZipFile::ZipFile(::zip *handle, const QString &path)
    : m_zip(handle)
    , m_path(path)
{
}

ZipFile ZipFile::create(const QString &path)
{
    // ZIP_TRUNCATE makes an existing file at the path count as an empty zip, so a new zip never
    // keeps entries from an old one.
    return ZipFile(openHandle(path, ZIP_CREATE | ZIP_TRUNCATE), path);
}

ZipFile ZipFile::openForReading(const QString &path)
{
    // Checked first so that a missing path, or a folder, gets the plain "file non trovato" text
    // rather than a libzip open error.
    if (!QFileInfo(path).isFile())
        throw ZipError(QStringLiteral("%1: file non trovato").arg(path));
    // ZIP_CHECKCONS has libzip check the archive's consistency at open, so a damaged zip is
    // refused here with "lo zip è danneggiato".
    return ZipFile(openHandle(path, ZIP_RDONLY | ZIP_CHECKCONS), path);
}

ZipFile::ZipFile(ZipFile &&other) noexcept
    : m_zip(std::exchange(other.m_zip, nullptr))
    , m_path(std::move(other.m_path))
{
}

ZipFile &ZipFile::operator=(ZipFile &&other) noexcept
{
    // Without the self-check, a self-move would have discard() free the very handle it then takes
    // back.
    if (this != &other) {
        discard();
        m_zip = std::exchange(other.m_zip, nullptr);
        m_path = std::move(other.m_path);
    }
    return *this;
}

ZipFile::~ZipFile()
{
    discard();
}

void ZipFile::discard() noexcept
{
    // std::exchange clears the member before zip_discard runs, so the object never points at a
    // freed handle, and a second call does nothing.
    if (m_zip)
        libzip().zip_discard(std::exchange(m_zip, nullptr));
}

::zip *ZipFile::handle() const
{
    if (!m_zip)
        throw ZipError(QStringLiteral("%1: zip già chiuso").arg(m_path));
    return m_zip;
}

void ZipFile::addFile(const QString &entryName, const QString &sourcePath)
{
    ::zip *z = handle();
    // libzip reads the source only when the zip is written; a missing file is refused now so that
    // the caller learns which file it was.
    if (!QFileInfo(sourcePath).isFile())
        throw ZipError(QStringLiteral("%1: file non trovato").arg(sourcePath));
    // Start and length 0, 0 take the whole file. The file is only named here and is read when
    // commit() writes the zip.
    zip_source_t *source = libzip().zip_source_file(z, QFile::encodeName(sourcePath).constData(), 0, 0);
    if (!source)
        throw ZipError(QStringLiteral("%1: %2").arg(sourcePath, lastErrorText(z)));
    // ZIP_FL_OVERWRITE makes a name added twice replace the earlier entry instead of failing with
    // ZIP_ER_EXISTS. ZIP_FL_ENC_UTF_8 marks the name as UTF-8.
    const zip_int64_t index = libzip().zip_file_add(
        z, entryName.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // A source that zip_file_add refused still belongs to the caller and is freed here. Once
        // the add succeeds, the archive owns it.
        libzip().zip_source_free(source);
        throw ZipError(QStringLiteral("%1: %2").arg(entryName, lastErrorText(z)));
    }
    // Level 6, zlib's own default, named here because libzip's default for deflate is the best
    // level, 9, which took three times as long for a few bytes fewer.
    if (libzip().zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, DeflateLevel) != 0)
        throw ZipError(QStringLiteral("%1: %2").arg(entryName, lastErrorText(z)));
}

void ZipFile::setComment(const QString &comment)
{
    ::zip *z = handle();
    // The limit counts bytes, not characters: 30000 "è" take 60000 UTF-8 bytes and pass, while
    // 40000 take 80000 and are refused.
    const QByteArray text = comment.toUtf8();
    // The zip's comment holds at most 65535 bytes; libzip refuses a longer one.
    if (text.size() > 0xFFFF)
        throw ZipError(QStringLiteral("%1: commento dello zip troppo lungo").arg(m_path));
    // Empty text is passed as nullptr with length 0, which leaves the zip without a comment.
    if (libzip().zip_set_archive_comment(
            z, text.isEmpty() ? nullptr : text.constData(), zip_uint16_t(text.size()))
        != 0)
        throw ZipError(QStringLiteral("%1: %2").arg(m_path, lastErrorText(z)));
}

QString ZipFile::comment() const
{
    int length = 0;
    // libzip gives the comment in UTF-8, converting one written in the old DOS code page.
    const char *text = libzip().zip_get_archive_comment(handle(), &length, ZIP_FL_ENC_GUESS);
    // A null pointer and a zero length both read as no comment.
    return text && length > 0 ? QString::fromUtf8(text, length) : QString();
}

void ZipFile::commit()
{
    ::zip *z = handle();
    // When zip_close fails, the handle is left open, so the error text and the disk-full flag are
    // read from it before discard() frees it. Read afterwards, they would come from a freed
    // handle.
    if (libzip().zip_close(z) != 0) {
        const QString text = lastErrorText(z);
        const bool diskFull = isDiskFull(z);
        discard();
        throw ZipError(QStringLiteral("%1: %2").arg(m_path, text), diskFull);
    }
    // A successful zip_close has already freed the archive, so the pointer is only cleared;
    // discarding it again would free it twice.
    m_zip = nullptr;
}

QStringList ZipFile::entries() const
{
    ::zip *z = handle();
    QStringList names;
    // With flags 0 the count covers the entries as they stand in the handle. A negative count on
    // failure makes the loop run no times.
    const zip_int64_t count = libzip().zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // An entry whose name cannot be read is skipped, so the list can be shorter than the
        // count.
        if (const char *name = libzip().zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            names << QString::fromUtf8(name);
    }
    return names;
}

QByteArray ZipFile::read(const QString &entryName) const
{
    ::zip *z = handle();
    const QByteArray name = entryName.toUtf8();
    zip_stat_t stat;
    libzip().zip_stat_init(&stat);
    // An entry whose size libzip cannot report counts as missing, because the buffer below is
    // sized from it.
    if (libzip().zip_stat(z, name.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw ZipError(QStringLiteral("%1: voce non trovata nello zip").arg(entryName));
    zip_file_t *file = libzip().zip_fopen(z, name.constData(), 0);
    if (!file)
        throw ZipError(QStringLiteral("%1: %2").arg(entryName, lastErrorText(z)));
    // Left uninitialized because zip_fread is asked to fill all stat.size bytes, and a shorter
    // read is refused below.
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t got = libzip().zip_fread(file, data.data(), stat.size);
    // The entry is closed before the size is checked, so it is released on the failing path as
    // well.
    libzip().zip_fclose(file);
    // A short read, e.g. 100 bytes for a stated size of 120, throws instead of returning a
    // truncated entry.
    if (got < 0 || zip_uint64_t(got) != stat.size)
        throw ZipError(QStringLiteral("%1: lettura non riuscita").arg(entryName));
    return data;
}

} // namespace zav::platform
