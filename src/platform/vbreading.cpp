// Reading numbers from text: Val's leading number with the point, and the locale-aware reading under
// either separator that CDbl, IsNumeric and CCur rest on; and the reading of a stored yes/no value.
#include "platform/vb.h"
#include "platform/vbdigits.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace zav::platform::vb {

using detail::exactDecimal;

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QChar(0x00A0);
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The value of "&H" and "&O" literals: up to 16 bits they are read as a signed 16-bit number,
// up to 32 bits as a signed 32-bit one, as the runtime's literals are.
std::optional<double> radixLiteralValue(quint64 value)
{
    if (value <= 0xFFFFu)
        return static_cast<double>(static_cast<qint16>(static_cast<quint16>(value)));
    if (value <= 0xFFFFFFFFu)
        return static_cast<double>(static_cast<qint32>(static_cast<quint32>(value)));
    return std::nullopt;
}

/**
 * ASCII text of a number gathered from a QString, for std::from_chars. Short numbers stay on the
 * stack: the readers are called for every cell of a recalculation.
 */
class AsciiNumber
{
public:
    void push(char c)
    {
        if (m_size < int(sizeof(m_small))) {
            m_small[m_size++] = c;
            return;
        }
        if (m_large.empty())
            m_large.assign(m_small, m_small + m_size);
        m_large.push_back(c);
        ++m_size;
    }
    const char *begin() const { return m_large.empty() ? m_small : m_large.data(); }
    const char *end() const { return begin() + m_size; }

private:
    char m_small[64];
    std::string m_large;
    int m_size = 0;
};

// Plain number text ("123.45", "0.5e-3") read by the quick way when it serves (see exactDecimal).
std::optional<double> quickDecimal(const char *p, const char *end)
{
    quint64 mantissa = 0;
    int digits = 0;
    long long exponent = 0;
    bool point = false;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        if (mantissa == 0 && *p == '0') {
            if (point)
                --exponent;
            continue;
        }
        if (++digits > 15)
            return std::nullopt;
        mantissa = mantissa * 10 + quint64(*p - '0');
        if (point)
            --exponent;
    }
    if (p < end) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '-' || *p == '+'))
            negativeExponent = *p++ == '-';
        long long e = 0;
        for (; p < end; ++p) {
            e = e * 10 + (*p - '0');
            if (e > 1000)
                return std::nullopt;
        }
        exponent += negativeExponent ? -e : e;
    }
    if (mantissa == 0)
        return 0.0;
    return exactDecimal(mantissa, exponent);
}

/**
 * Converts gathered number text. decimalMagnitude is where the first significant digit sits
 * (its power of ten, roughly): it tells an underflow, which reads as zero, from an overflow.
 */
std::optional<double> convert(const AsciiNumber &number, bool negative, long long decimalMagnitude)
{
    if (const std::optional<double> quick = quickDecimal(number.begin(), number.end())) {
        if (*quick == 0)
            return 0.0;
        return negative ? -*quick : *quick;
    }
    double value = 0;
    const auto [end, error]
        = std::from_chars(number.begin(), number.end(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        if (decimalMagnitude < 0)
            return 0.0;
        return std::nullopt;
    }
    if (error != std::errc() || end != number.end() || !std::isfinite(value))
        return std::nullopt;
    if (value == 0)
        return 0.0;
    return negative ? -value : value;
}

// Skips the currency symbol and the blanks after it.
qsizetype skipCurrency(QStringView text, qsizetype pos, const QString &symbol)
{
    if (symbol.isEmpty() || !text.mid(pos).startsWith(symbol))
        return pos;
    pos += symbol.size();
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return pos;
}

// Reads a number under a decimal separator (',' or '.'), the other one being the grouping mark.
// Only decimal numbers: a typed "&H10" is not read as the runtime's hexadecimal 16.
std::optional<double> readNumber(QStringView text, QChar point)
{
    const QChar group = point == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    const QString &symbol = currencySymbol();
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size && isBlank(text[pos]))
        ++pos;

    // The currency symbol may stand once: before or after the sign, or after the number.
    bool currencySeen = false;
    const auto skipSymbol = [&] {
        if (currencySeen)
            return;
        const qsizetype after = skipCurrency(text, pos, symbol);
        currencySeen = after != pos;
        pos = after;
    };
    skipSymbol();
    // The sign may lead or trail ("-5", "5-"), or the number may stand in parentheses ("(5)"),
    // as in the standard conversion of text to numbers; only one of these at a time.
    bool negative = false;
    bool signSeen = false;
    bool parenthesised = false;
    if (pos < size && (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+'))) {
        negative = text[pos] == QLatin1Char('-');
        signSeen = true;
        ++pos;
    } else if (pos < size && text[pos] == QLatin1Char('(')) {
        parenthesised = true;
        negative = true;
        ++pos;
    }
    skipSymbol();

    AsciiNumber number;
    int mantissaDigits = 0;
    long long integerDigits = 0; // significant integer digits
    long long leadingFractionZeros = 0;
    bool significant = false;
    // A grouping mark stands only between groups of three digits of the whole part: the first group
    // holds one to three digits and does not start with 0, every later one exactly three. Anywhere
    // else ("0.5" or "4.20" under the comma) the text is no number, rather than another number.
    int groupDigits = 0;
    bool grouped = false;
    while (pos < size) {
        const QChar c = text[pos];
        if (isDigit(c)) {
            significant = significant || c != QLatin1Char('0');
            if (significant) {
                number.push(char(c.unicode()));
                ++integerDigits;
            }
            ++mantissaDigits;
            ++groupDigits;
        } else if (c == group) {
            const bool firstGroupFits
                = groupDigits >= 1 && groupDigits <= 3 && significant && integerDigits == groupDigits;
            if (grouped ? groupDigits != 3 : !firstGroupFits)
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
        ++pos;
    }
    if (grouped && groupDigits != 3)
        return std::nullopt;
    if (!significant)
        number.push('0');
    if (pos < size && text[pos] == point) {
        ++pos;
        number.push('.');
        while (pos < size && isDigit(text[pos])) {
            if (!significant && text[pos] == QLatin1Char('0'))
                ++leadingFractionZeros;
            else
                significant = true;
            number.push(char(text[pos].unicode()));
            ++mantissaDigits;
            ++pos;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;

    long long exponent = 0;
    if (pos < size && QStringView(u"eEdD").contains(text[pos])) {
        ++pos;
        number.push('e');
        bool exponentNegative = false;
        if (pos < size && (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+'))) {
            exponentNegative = text[pos] == QLatin1Char('-');
            if (exponentNegative)
                number.push('-');
            ++pos;
        }
        int exponentDigits = 0;
        while (pos < size && isDigit(text[pos])) {
            number.push(char(text[pos].unicode()));
            if (exponent < 100000)
                exponent = exponent * 10 + (text[pos].unicode() - u'0');
            ++exponentDigits;
            ++pos;
        }
        if (exponentDigits == 0)
            return std::nullopt;
        if (exponentNegative)
            exponent = -exponent;
    }

    while (pos < size && isBlank(text[pos]))
        ++pos;
    skipSymbol();
    if (parenthesised) {
        if (pos >= size || text[pos] != QLatin1Char(')'))
            return std::nullopt;
        ++pos;
    } else if (!signSeen && pos < size && (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+'))) {
        negative = text[pos] == QLatin1Char('-');
        ++pos;
    }
    while (pos < size && isBlank(text[pos]))
        ++pos;
    skipSymbol();
    if (pos != size)
        return std::nullopt;
    const long long magnitude
        = (integerDigits > 0 ? integerDigits - 1 : -leadingFractionZeros - 1) + exponent;
    return convert(number, negative, magnitude);
}

std::optional<double> readLocaleNumber(QStringView text)
{
    return readNumber(text, decimalSeparator());
}

bool isTextType(const QVariant &value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray
        || value.typeId() == QMetaType::QChar;
}

} // namespace

double Val(const QString &text)
{
    // Plain digits with at most one point, the common case, read at once.
    {
        quint64 mantissa = 0;
        int digits = 0;
        long long exponent = 0;
        bool point = false;
        bool plain = !text.isEmpty();
        for (const QChar c : text) {
            if (c == QLatin1Char('.') && !point) {
                point = true;
            } else if (isDigit(c) && digits < 15) {
                if (mantissa != 0 || c != QLatin1Char('0'))
                    ++digits;
                mantissa = mantissa * 10 + quint64(c.unicode() - u'0');
                if (point)
                    --exponent;
            } else {
                plain = false;
                break;
            }
        }
        if (plain) {
            if (mantissa == 0)
                return 0;
            if (const std::optional<double> value = exactDecimal(mantissa, exponent))
                return *value;
        }
    }

    // The runtime skips blanks, tabs and line feeds anywhere in the number.
    const auto skippable
        = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); };
    const qsizetype size = text.size();
    qsizetype pos = 0;
    const auto skip = [&] {
        while (pos < size && skippable(text[pos]))
            ++pos;
    };

    skip();
    if (pos < size && text[pos] == QLatin1Char('&')) {
        ++pos;
        skip();
        if (pos >= size)
            return 0;
        const QChar kind = text[pos].toUpper();
        const int radix = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (radix == 0)
            return 0;
        ++pos;
        quint64 value = 0;
        for (skip(); pos < size; ++pos, skip()) {
            const int digit = hexValue(text[pos]);
            if (digit < 0 || digit >= radix)
                break;
            value = value * radix + digit;
            if (value > 0xFFFFFFFFu)
                throw std::overflow_error("Overflow");
        }
        return *radixLiteralValue(value);
    }

    bool negative = false;
    if (pos < size && (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+'))) {
        negative = text[pos] == QLatin1Char('-');
        ++pos;
    }
    AsciiNumber number;
    int mantissaDigits = 0;
    long long integerDigits = 0;
    long long leadingFractionZeros = 0;
    bool significant = false;
    bool point = false;
    number.push('0');
    for (skip(); pos < size; ++pos, skip()) {
        const QChar c = text[pos];
        if (isDigit(c)) {
            ++mantissaDigits;
            if (!point) {
                significant = significant || c != QLatin1Char('0');
                if (significant)
                    ++integerDigits;
            } else if (!significant) {
                if (c == QLatin1Char('0'))
                    ++leadingFractionZeros;
                else
                    significant = true;
            }
            number.push(char(c.unicode()));
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            number.push('.');
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return 0;

    long long exponent = 0;
    if (pos < size && QStringView(u"eEdD").contains(text[pos])) {
        // An exponent mark without digits after it ends the number before the mark.
        qsizetype look = pos + 1;
        while (look < size && skippable(text[look]))
            ++look;
        bool exponentNegative = false;
        if (look < size && (text[look] == QLatin1Char('-') || text[look] == QLatin1Char('+'))) {
            exponentNegative = text[look] == QLatin1Char('-');
            ++look;
        }
        AsciiNumber digits;
        for (; look < size; ++look) {
            const QChar c = text[look];
            if (skippable(c))
                continue;
            if (!isDigit(c))
                break;
            digits.push(char(c.unicode()));
            if (exponent < 100000)
                exponent = exponent * 10 + (c.unicode() - u'0');
        }
        if (digits.begin() != digits.end()) {
            number.push('e');
            if (exponentNegative)
                number.push('-');
            for (const char *d = digits.begin(); d != digits.end(); ++d)
                number.push(*d);
            if (exponentNegative)
                exponent = -exponent;
        } else {
            exponent = 0;
        }
    }
    const long long magnitude
        = (integerDigits > 0 ? integerDigits - 1 : -leadingFractionZeros - 1) + exponent;
    const std::optional<double> value = convert(number, negative, magnitude);
    if (!value)
        throw std::overflow_error("Overflow");
    return *value;
}

bool IsNumeric(const QString &text)
{
    return readLocaleNumber(text).has_value();
}

bool IsNumeric(QStringView text, QChar decimalSeparator)
{
    if (decimalSeparator != QLatin1Char(',') && decimalSeparator != QLatin1Char('.'))
        throw std::invalid_argument("decimal separator must be ',' or '.'");
    return readNumber(text, decimalSeparator).has_value();
}

bool IsNumeric(const QVariant &value)
{
    return CDbl(value).has_value();
}

std::optional<double> CDbl(const QString &text)
{
    return readLocaleNumber(text);
}

std::optional<double> CDblUtf8(QByteArrayView utf8)
{
    // Numbers stored as text are mostly plain digits with at most the decimal separator among them:
    // those are worked out here, by the same one rounding as the general reading below.
    const char point = char(decimalSeparator().unicode());
    quint64 mantissa = 0;
    int digits = 0;
    long long exponent = 0;
    bool seenDigit = false;
    bool seenPoint = false;
    bool plain = true;
    for (const char c : utf8) {
        if (c >= '0' && c <= '9') {
            seenDigit = true;
            if (mantissa != 0 || c != '0') {
                if (++digits > 15) {
                    plain = false;
                    break;
                }
                mantissa = mantissa * 10 + quint64(c - '0');
            }
            if (seenPoint)
                --exponent;
        } else if (c == point && !seenPoint) {
            seenPoint = true;
        } else {
            plain = false;
            break;
        }
    }
    if (plain && seenDigit) {
        if (mantissa == 0)
            return 0.0;
        if (const std::optional<double> quick = exactDecimal(mantissa, exponent))
            return quick;
    }
    // Anything else is read as its text, from the stack when it is short ASCII.
    QChar ascii[64];
    bool shortAscii = utf8.size() <= qsizetype(std::size(ascii));
    for (qsizetype i = 0; shortAscii && i < utf8.size(); ++i) {
        const uchar c = uchar(utf8[i]);
        shortAscii = c < 0x80;
        ascii[i] = QLatin1Char(char(c));
    }
    return shortAscii ? readLocaleNumber(QStringView(ascii, utf8.size()))
                      : readLocaleNumber(QString::fromUtf8(utf8));
}

std::optional<double> CDbl(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (isNumberValue(value)) {
        const double number = value.toDouble();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (isTextType(value))
        return readLocaleNumber(value.toString());
    return std::nullopt;
}

bool isTrue(const QVariant &value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        const std::optional<double> number = readLocaleNumber(text);
        return number && *number != 0.0;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number != 0.0;
}

QString yesNoText(const QVariant &value)
{
    return isTrue(value) ? QStringLiteral("Sì") : QStringLiteral("No");
}

QString numberForm()
{
    const bool comma = decimalSeparator() == QLatin1Char(',');
    return QStringLiteral("scrivere i decimali dopo %1 e %2 solo fra gruppi di tre cifre della parte intera, "
                          "per esempio %3")
        .arg(comma ? QStringLiteral("la virgola") : QStringLiteral("il punto"),
            comma ? QStringLiteral("il punto") : QStringLiteral("la virgola"),
            comma ? QStringLiteral("1.234,5") : QStringLiteral("1,234.5"));
}

QString notANumberMessage(const QString &typed)
{
    return QStringLiteral("\"%1\" non è un numero: %2.").arg(typed.trimmed(), numberForm());
}

std::optional<double> CCur(const QString &text)
{
    const std::optional<double> value = CDbl(text);
    return value ? std::optional<double>(Round(*value, 4)) : std::nullopt;
}

std::optional<double> CCur(const QVariant &value)
{
    const std::optional<double> number = CDbl(value);
    return number ? std::optional<double>(Round(*number, 4)) : std::nullopt;
}

} // namespace zav::platform::vb
