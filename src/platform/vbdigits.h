// The decimal digits that reading, writing and rounding numbers share: a number's digits as the
// runtime writes them, their rounding, and the way back to a double. For src/platform only.
#pragma once

#include <QtGlobal>

#include <charconv>
#include <optional>

namespace zav::platform::vb::detail {

/** The digits of a number in decimal, as written by the runtime: 15 significant digits at most (7 for
 * a single). */
struct Decimal
{
    char digits[20] {}; // significant digits, no leading zero; none for zero
    int count = 0;
    int exponent = 0; // the power of ten of digits[0]
    bool negative = false;

    bool isZero() const { return count == 0; }

    void trimTrailingZeros()
    {
        while (count > 0 && digits[count - 1] == '0')
            --count;
    }

    // The digit of a power of ten, '0' outside the digits held.
    char digitAt(int power) const
    {
        const int index = exponent - power;
        return index >= 0 && index < count ? digits[index] : '0';
    }
};

// Powers of ten that a double holds exactly.
inline constexpr double exactPowersOfTen[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

// The double nearest to mantissa x 10^exponent, when one operation gives it: a mantissa of at most
// 15 digits is exact in a double, so is a power of ten up to 10^22, and a product or quotient of two
// exact doubles is rounded once, to the nearest. Empty when that does not hold.
inline std::optional<double> exactDecimal(quint64 mantissa, long long exponent)
{
    if (mantissa >= 1000000000000000ull || exponent < -22 || exponent > 22)
        return std::nullopt;
    const double m = double(mantissa);
    return exponent < 0 ? m / exactPowersOfTen[-exponent] : m * exactPowersOfTen[exponent];
}

// The decimal digits of a value rounded to a number of significant digits: 15 for a double, 7 for a
// single, as the runtime writes each.
Decimal toDecimal(double value, int significantDigits = 15);

enum class Halves { AwayFromZero, ToEven };

// Rounds the digits to a number of decimals, deciding halves on the decimal digits themselves.
void roundDecimal(Decimal &decimal, int decimals, Halves halves);

// The double the digits stand for.
inline double fromDecimal(const Decimal &decimal)
{
    if (decimal.isZero())
        return 0.0;
    if (decimal.count <= 15) {
        quint64 mantissa = 0;
        for (int i = 0; i < decimal.count; ++i)
            mantissa = mantissa * 10 + quint64(decimal.digits[i] - '0');
        if (const std::optional<double> quick = exactDecimal(mantissa, decimal.exponent - decimal.count + 1))
            return decimal.negative ? -*quick : *quick;
    }
    char text[48];
    char *p = text;
    for (int i = 0; i < decimal.count; ++i)
        *p++ = decimal.digits[i];
    *p++ = 'e';
    p = std::to_chars(p, text + sizeof(text), decimal.exponent - decimal.count + 1).ptr;
    double value = 0;
    std::from_chars(text, p, value);
    return decimal.negative ? -value : value;
}

} // namespace zav::platform::vb::detail
