/*
 * Reads archive values held in QVariant as numbers, whole numbers, texts and flags, and compares
 * floor codes and stair texts the way the archive does. Text is turned into numbers through the vb
 * layer's CDbl, and numbers into text through CStr and Format, so the system's decimal separator
 * applies in both directions. A constant table of special floor codes serves specialIndex. An
 * ASCII-only case fold is shared by the floor-code order and the case-blind text comparison.
 * Nothing here keeps state between calls.
 */
#include "engine/archivevalues.h"

#include "platform/vb.h"

#include <array>
#include <cmath>

namespace zav::engine {

namespace vb = platform::vb;

namespace {

// The position in this table is the index specialIndex returns: "T" is 0, "1S" to "10S" are 1 to
// 10, and "R" is 11. The initializer must list exactly specialCount entries.
const std::array<QString, ArchiveValues::specialCount> specialCodes
    = { QStringLiteral("T"), QStringLiteral("1S"), QStringLiteral("2S"), QStringLiteral("3S"),
          QStringLiteral("4S"), QStringLiteral("5S"), QStringLiteral("6S"), QStringLiteral("7S"),
          QStringLiteral("8S"), QStringLiteral("9S"), QStringLiteral("10S"), QStringLiteral("R") };

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

// Folds ASCII upper case to lower case, as the archive's case-blind text order does.
QChar foldCase(QChar c)
{
    // Only 'A' to 'Z' move, by 32 code points to 'a' to 'z'. Accented letters and other scripts
    // compare exactly as they are.
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
}

} // namespace

bool ArchiveValues::isEmpty(const QVariant &value)
{
    // A value of any non-text kind, such as a number, never counts as empty here. hasNoText is the
    // test that looks at the text of every kind.
    return value.isNull() || (isText(value) && value.toString().isEmpty());
}

bool ArchiveValues::hasNoText(const QVariant &value)
{
    return value.isNull() || value.toString().isEmpty();
}

bool ArchiveValues::isBlank(const QVariant &value)
{
    // trimmed() strips leading and trailing whitespace, so a text of blanks only, such as "   ",
    // counts as blank.
    return value.isNull() || value.toString().trimmed().isEmpty();
}

Num ArchiveValues::number(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    // Text is read by vb::CDbl, so its decimal separator is the system's. Other kinds use
    // QVariant's own conversion, and a failed conversion gives an empty result.
    if (isText(value))
        return vb::CDbl(value.toString());
    bool ok = false;
    const double result = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return result;
}

std::optional<qint64> ArchiveValues::wholeNumber(const QVariant &value)
{
    const Num n = number(value);
    // Rejects NaN, infinities, fractions and magnitudes above 9e15; staying below about 9.007e15
    // (2^53) keeps the cast to qint64 exact. For example, 12.0 or the text "12" gives 12, and 3.5
    // gives an empty result.
    if (!n || !std::isfinite(*n) || std::floor(*n) != *n || std::fabs(*n) > 9e15)
        return std::nullopt;
    return qint64(*n);
}

bool ArchiveValues::isTrue(const QVariant &value)
{
    return vb::isTrue(value);
}

QString ArchiveValues::text(const QVariant &value)
{
    if (value.isNull())
        return QString();
    // Doubles and floats are written by CStr, with the system separator. Integers and texts fall
    // through to QVariant's own toString.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return vb::CStr(value.toDouble());
    return value.toString();
}

QVariant ArchiveValues::field(Num value)
{
    return value ? QVariant(*value) : QVariant();
}

bool ArchiveValues::equals(const QVariant &value, const QString &text)
{
    return !value.isNull() && value.toString() == text;
}

Num ArchiveValues::formatted(Num value, const QString &pattern)
{
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    QString written = vb::Format(*value, pattern);
    // A pattern without an integer digit writes ",5" or "-,5"; give the reading its zero back.
    const QChar separator = vb::decimalSeparator();
    // For example, with ',' as the separator, ",5" becomes "0,5" and "-,5" becomes "-0,5", both of
    // which CDbl can then read.
    if (written.startsWith(separator))
        written.prepend(u'0');
    else if (written.startsWith(QString(u'-') + separator))
        written.insert(1, u'0');
    // Reading the written text back gives the number that the pattern's rounding leaves, not the
    // unrounded input.
    return vb::CDbl(written);
}

int ArchiveValues::specialIndex(const QVariant &floorCode)
{
    if (floorCode.isNull())
        return -1;
    const QString code = floorCode.toString();
    for (int i = 0; i < specialCount; ++i) {
        // The match is case-sensitive and exact, so "t" or " T" yields -1.
        if (specialCodes[i] == code)
            return i;
    }
    return -1;
}

int ArchiveValues::floorSlot(const QVariant &floorCode)
{
    if (floorCode.isNull())
        return 0;
    const QString code = floorCode.toString();
    // Empty texts, texts longer than two characters and texts with a leading zero are refused, so
    // "0", "05" and "100" all give 0.
    if (code.isEmpty() || code.size() > 2 || code.at(0) == u'0')
        return 0;
    int k = 0;
    for (QChar c : code) {
        if (c < u'0' || c > u'9')
            return 0;
        k = k * 10 + (c.unicode() - u'0');
    }
    // Two digits can reach 99, but only 1 to 30 count. "7" gives 7, while "31" gives 0.
    return k <= 30 ? k : 0;
}

bool ArchiveValues::floorCodeLess(const QVariant &a, const QVariant &b)
{
    // Null sorts before every non-null value. Two nulls are not less than each other, which keeps
    // the order strict and weak.
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    const QString x = a.toString();
    const QString y = b.toString();
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar cx = foldCase(x.at(i));
        const QChar cy = foldCase(y.at(i));
        // Folded characters compare by UTF-16 code, so digits sort before letters. "10S" and "1S"
        // first differ at index 1, where '0' is less than 'S'.
        if (cx != cy)
            return cx < cy;
    }
    // When one text is a prefix of the other, the shorter one comes first: "1" sorts before "1S".
    return x.size() < y.size();
}

bool ArchiveValues::sameStairIgnoringCase(const QVariant &a, const QString &letter)
{
    return !a.isNull() && sameTextIgnoringCase(a.toString(), letter);
}

bool ArchiveValues::sameTextIgnoringCase(QStringView a, QStringView b)
{
    // Folding never changes length, so a difference in length means the texts are unequal.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i]))
            return false;
    }
    return true;
}

} // namespace zav::engine
