// The separators and the currency symbol in force, the conversions to whole numbers, Round and Trim.
// Numbers are read from text in vbreading.cpp and written as text in vbwriting.cpp.
#include "platform/vb.h"
#include "platform/vbdigits.h"

#include <QLocale>

#include <atomic>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace zav::platform::vb {

namespace {

// 0 until the system locale has been asked; then ',' or '.'.
std::atomic<char16_t> g_decimalSeparator { 0 };

char16_t systemDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.startsWith(QLatin1Char(',')) ? u',' : u'.';
}

std::optional<QString> &currencySymbolSlot()
{
    static std::optional<QString> symbol;
    return symbol;
}

// Halves to even on the binary value, as the runtime converts to whole numbers.
double roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return floor + 1;
    if (fraction < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

qint64 toWhole(double value, double lowest, double highest)
{
    if (!std::isfinite(value))
        throw std::overflow_error("Overflow");
    const double rounded = roundHalfEven(value);
    if (rounded < lowest || rounded > highest)
        throw std::overflow_error("Overflow");
    return static_cast<qint64>(rounded);
}

} // namespace

QChar decimalSeparator()
{
    char16_t separator = g_decimalSeparator.load(std::memory_order_relaxed);
    if (separator == 0) {
        separator = systemDecimalSeparator();
        g_decimalSeparator.store(separator, std::memory_order_relaxed);
    }
    return QChar(separator);
}

void setDecimalSeparator(QChar separator)
{
    if (separator != QLatin1Char(',') && separator != QLatin1Char('.'))
        throw std::invalid_argument("decimal separator must be ',' or '.'");
    g_decimalSeparator.store(separator.unicode(), std::memory_order_relaxed);
}

QChar groupSeparator()
{
    return decimalSeparator() == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
}

DecimalSeparatorScope::DecimalSeparatorScope(QChar separator)
    : m_previous(decimalSeparator())
{
    setDecimalSeparator(separator);
}

DecimalSeparatorScope::~DecimalSeparatorScope()
{
    g_decimalSeparator.store(m_previous.unicode(), std::memory_order_relaxed);
}

const QString &currencySymbol()
{
    std::optional<QString> &symbol = currencySymbolSlot();
    if (!symbol)
        symbol = QLocale::system().currencySymbol(QLocale::CurrencySymbol);
    return *symbol;
}

void setCurrencySymbol(const QString &symbol)
{
    currencySymbolSlot() = symbol;
}

bool isNumberValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

QString Trim(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

double Int(double value)
{
    return std::floor(value);
}

double Fix(double value)
{
    return std::trunc(value);
}

int CInt(double value)
{
    return static_cast<int>(toWhole(value, -32768.0, 32767.0));
}

qint64 CLng(double value)
{
    return toWhole(value, -2147483648.0, 2147483647.0);
}

double Round(double value, int decimals)
{
    if (decimals < 0)
        throw std::invalid_argument("Round: negative number of decimals");
    if (!std::isfinite(value))
        return value;
    // From 1e15 up the fifteen-digit form would drop whole digits: such a number has no decimals
    // worth keeping, so it is rounded on its own value.
    if (std::fabs(value) >= 1e15)
        return decimals == 0 ? roundHalfEven(value) : value;
    detail::Decimal decimal = detail::toDecimal(value);
    detail::roundDecimal(decimal, decimals, detail::Halves::ToEven);
    return detail::fromDecimal(decimal);
}

} // namespace zav::platform::vb
