// Writing numbers as text: Format's patterns, the pattern read once for bulk work (FormatPattern), and
// CStr, all with the decimal separator in force.
#include "platform/vb.h"
#include "platform/vbdigits.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace zav::platform::vb {

using detail::Decimal;
using detail::fromDecimal;
using detail::Halves;
using detail::roundDecimal;
using detail::toDecimal;

namespace detail {

/** A Format pattern as the writers take it. */
struct Pattern
{
    QStringView prefix;
    QStringView suffix;
    int minInteger = 0;
    bool grouping = false;
    bool point = false;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool hasPlaceholder = false;
};

} // namespace detail

using detail::Pattern;

namespace {

/** Text built on the stack and copied into a QString once: Format runs for every cell. */
class TextBuilder
{
public:
    void append(QChar c) { m_text.append(c); }
    void append(char c) { m_text.append(QChar(QLatin1Char(c))); }
    void append(QStringView text) { m_text.append(text.data(), text.size()); }
    QString toString() const { return QString(m_text.constData(), m_text.size()); }

private:
    QVarLengthArray<QChar, 48> m_text;
};

/** Text of plain ASCII written into a caller's buffer, for patterns that write nothing else. */
class AsciiBuilder
{
public:
    explicit AsciiBuilder(FormattedAscii &into)
        : m_into(into)
    {
        m_into.size = 0;
    }
    void append(QChar c) { append(char(c.unicode())); }
    void append(char c) { m_into.text[m_into.size++] = c; }
    void append(QStringView text)
    {
        for (const QChar c : text)
            append(c);
    }

private:
    FormattedAscii &m_into;
};

// Appends the integer digits, with grouping marks when asked.
template<class Builder> void appendInteger(Builder &out, const Decimal &decimal, int minDigits, bool grouping)
{
    const int digitCount
        = std::max(decimal.isZero() || decimal.exponent < 0 ? 0 : decimal.exponent + 1, minDigits);
    const QChar group = groupSeparator();
    for (int power = digitCount - 1; power >= 0; --power) {
        out.append(decimal.digitAt(power));
        if (grouping && power > 0 && power % 3 == 0)
            out.append(group);
    }
}

Pattern parsePattern(QStringView text)
{
    Pattern pattern;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        pattern.prefix = text;
        return pattern;
    }
    pattern.hasPlaceholder = true;
    pattern.prefix = text.left(first);
    pattern.suffix = text.mid(last + 1);
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !pattern.point) {
            pattern.point = true;
        } else if (!pattern.point) {
            if (c == QLatin1Char('0'))
                ++pattern.minInteger;
            else if (c == QLatin1Char(','))
                pattern.grouping = true;
        } else if (c == QLatin1Char('0')) {
            ++pattern.minDecimals;
            ++pattern.maxDecimals;
        } else if (c == QLatin1Char('#')) {
            ++pattern.maxDecimals;
        }
    }
    return pattern;
}

// Writes digits already rounded to the pattern's decimals.
template<class Builder>
void writeInto(Builder &out, const Decimal &decimal, const Pattern &pattern, QStringView symbol)
{
    // A negative number that rounds to zero is written as zero: "-0,0" would be read back as
    // the same number and only looks like a fault in the tables.
    if (decimal.negative && !decimal.isZero())
        out.append('-');
    out.append(symbol);
    out.append(pattern.prefix);
    if (pattern.hasPlaceholder) {
        appendInteger(out, decimal, pattern.minInteger, pattern.grouping);
        if (pattern.point) {
            out.append(decimalSeparator());
            int decimals = pattern.maxDecimals;
            while (decimals > pattern.minDecimals && decimal.digitAt(-decimals) == '0')
                --decimals;
            for (int i = 1; i <= decimals; ++i)
                out.append(decimal.digitAt(-i));
        }
    }
    out.append(pattern.suffix);
}

QString writeWith(const Decimal &decimal, const Pattern &pattern, QStringView symbol)
{
    TextBuilder out;
    writeInto(out, decimal, pattern, symbol);
    return out.toString();
}

// The digits of a value rounded to a number of decimals, halves away from zero on its
// 15-significant-digit form.
Decimal roundedTo(double value, int decimals)
{
    if (const std::optional<Decimal> quick = detail::roundedQuickly(value, decimals))
        return *quick;
    Decimal decimal = toDecimal(value);
    roundDecimal(decimal, decimals, Halves::AwayFromZero);
    return decimal;
}

QString formatWith(double value, const Pattern &pattern, QStringView symbol)
{
    return writeWith(roundedTo(value, pattern.maxDecimals), pattern, symbol);
}

bool isCurrencyName(const QString &pattern)
{
    return pattern.compare(QLatin1String("Currency"), Qt::CaseInsensitive) == 0;
}

// The pattern of a Format call, with the currency symbol it writes (empty unless "Currency").
struct ParsedPattern
{
    Pattern pattern;
    QString symbol;
    bool plain = false; ///< writes nothing but digits, sign and separators: CDbl reads its digits back
};

ParsedPattern parseFormat(const QString &text)
{
    ParsedPattern parsed;
    if (isCurrencyName(text)) {
        parsed.pattern.hasPlaceholder = true;
        parsed.pattern.minInteger = 1;
        parsed.pattern.grouping = true;
        parsed.pattern.point = true;
        parsed.pattern.minDecimals = 2;
        parsed.pattern.maxDecimals = 2;
        const QString &symbol = currencySymbol();
        parsed.symbol = symbol.isEmpty() ? QString() : symbol + QLatin1Char(' ');
    } else {
        parsed.pattern = parsePattern(text);
    }
    parsed.plain = parsed.symbol.isEmpty() && parsed.pattern.hasPlaceholder && parsed.pattern.prefix.isEmpty()
        && parsed.pattern.suffix.isEmpty();
    return parsed;
}

} // namespace

FormatPattern::FormatPattern(const QString &pattern)
{
    m_empty = pattern.isEmpty();
    const ParsedPattern parsed = parseFormat(pattern);
    m_prefix = parsed.pattern.prefix.toString();
    m_suffix = parsed.pattern.suffix.toString();
    m_symbol = parsed.symbol;
    m_minInteger = parsed.pattern.minInteger;
    m_minDecimals = parsed.pattern.minDecimals;
    m_maxDecimals = parsed.pattern.maxDecimals;
    m_grouping = parsed.pattern.grouping;
    m_point = parsed.pattern.point;
    m_hasPlaceholder = parsed.pattern.hasPlaceholder;
    m_plain = parsed.plain;
}

// The pattern as the writers take it.
detail::Pattern FormatPattern::pattern() const
{
    Pattern pattern;
    pattern.prefix = m_prefix;
    pattern.suffix = m_suffix;
    pattern.minInteger = m_minInteger;
    pattern.minDecimals = m_minDecimals;
    pattern.maxDecimals = m_maxDecimals;
    pattern.grouping = m_grouping;
    pattern.point = m_point;
    pattern.hasPlaceholder = m_hasPlaceholder;
    return pattern;
}

// Writes digits rounded to the pattern, with the number the text stands for.
Formatted FormatPattern::formatDigits(detail::Decimal decimal) const
{
    if (m_empty) {
        Formatted result { CStr(fromDecimal(decimal)), std::nullopt };
        result.number = CDbl(result.text);
        return result;
    }
    roundDecimal(decimal, m_maxDecimals, Halves::AwayFromZero);
    return writeRounded(decimal);
}

// Writes digits already rounded to the pattern, with the number the text stands for.
Formatted FormatPattern::writeRounded(const detail::Decimal &decimal) const
{
    Formatted result;
    result.text = writeWith(decimal, pattern(), m_symbol);
    // The text holds exactly the rounded digits, so they give the number it reads back as; a text
    // with other characters around them is read back as it stands.
    result.number = m_plain ? std::optional<double>(fromDecimal(decimal)) : CDbl(result.text);
    return result;
}

Formatted FormatPattern::format(double value) const
{
    if (!std::isfinite(value))
        return {};
    if (m_empty) {
        Formatted result { CStr(value), std::nullopt };
        result.number = CDbl(result.text);
        return result;
    }
    return writeRounded(roundedTo(value, m_maxDecimals));
}

bool FormatPattern::formatAscii(double value, FormattedAscii &into) const
{
    if (m_empty || !m_plain || !std::isfinite(value))
        return false;
    const Decimal decimal = roundedTo(value, m_maxDecimals);
    // A sign, the integer digits with a mark every three, the separator and the decimals: what
    // does not fit is written by format().
    const int integerDigits
        = std::max(decimal.isZero() || decimal.exponent < 0 ? 0 : decimal.exponent + 1, m_minInteger);
    if (2 + integerDigits + integerDigits / 3 + m_maxDecimals > int(sizeof(into.text)))
        return false;
    AsciiBuilder out(into);
    writeInto(out, decimal, pattern(), m_symbol);
    into.number = fromDecimal(decimal);
    return true;
}

Formatted FormatPattern::formatSingle(float value) const
{
    if (!std::isfinite(value))
        return {};
    // A single is written with its own precision first: seven significant digits.
    return formatDigits(toDecimal(double(value), 7));
}

QString Format(double value, const QString &pattern)
{
    if (!std::isfinite(value))
        return QString();
    if (pattern.isEmpty())
        return CStr(value);
    const ParsedPattern parsed = parseFormat(pattern);
    return formatWith(value, parsed.pattern, parsed.symbol);
}

QString Format(const QVariant &value, const QString &pattern)
{
    if (value.isNull())
        return QString();
    // A number that is not finite is written as the double overload writes it, not as "inf".
    if (isNumberValue(value) && !std::isfinite(value.toDouble()))
        return QString();
    if (const std::optional<double> number = CDbl(value))
        return Format(*number, pattern);
    return value.toString();
}

QString CStr(double value)
{
    if (!std::isfinite(value))
        return QString();
    const Decimal decimal = toDecimal(value);
    if (decimal.isZero())
        return QStringLiteral("0");

    TextBuilder out;
    if (decimal.negative)
        out.append('-');
    if (decimal.exponent < -4 || decimal.exponent >= 15) {
        out.append(decimal.digits[0]);
        if (decimal.count > 1) {
            out.append(decimalSeparator());
            for (int i = 1; i < decimal.count; ++i)
                out.append(decimal.digits[i]);
        }
        out.append('E');
        out.append(decimal.exponent < 0 ? '-' : '+');
        char exponent[8];
        const int magnitude = std::abs(decimal.exponent);
        if (magnitude < 10)
            out.append('0');
        const char *end = std::to_chars(exponent, exponent + sizeof(exponent), magnitude).ptr;
        for (const char *p = exponent; p != end; ++p)
            out.append(*p);
        return out.toString();
    }
    appendInteger(out, decimal, 1, false);
    const int lastPower = decimal.exponent - decimal.count + 1;
    if (lastPower < 0) {
        out.append(decimalSeparator());
        for (int power = -1; power >= lastPower; --power)
            out.append(decimal.digitAt(power));
    }
    return out.toString();
}

} // namespace zav::platform::vb
