// The decimal digits that reading, writing and rounding numbers share: a number's digits as the
// runtime writes them, their rounding, and the way back to a double. The details are for
// src/platform only; fifteenDigits() at the end is for every part that reckons on the digits a
// number is shown with.
#pragma once

#include <QtGlobal>

#include <charconv>
#include <cmath>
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
inline Decimal toDecimal(double value, int significantDigits = 15)
{
    Decimal decimal;
    decimal.negative = std::signbit(value);
    char text[40];
    // The shortest text that reads back as the value is the value rounded to the digits asked for
    // when it has no more of them: the value lies within half a unit of its last binary place of
    // that text, far nearer than half a step of the 15th (or 7th) decimal digit. Otherwise the
    // digits are rounded from the binary value.
    auto result = std::to_chars(text, text + sizeof(text), std::fabs(value), std::chars_format::scientific);
    int shortest = 0;
    for (const char *c = text; c < result.ptr && *c != 'e'; ++c)
        shortest += *c != '.';
    if (shortest > significantDigits) {
        result = std::to_chars(text, text + sizeof(text), std::fabs(value), std::chars_format::scientific,
            significantDigits - 1);
    }
    // text is "d.ddddddddddddddde+XX" (or "de+XX")
    const char *p = text;
    decimal.digits[decimal.count++] = *p++;
    if (*p == '.')
        ++p;
    while (p < result.ptr && *p != 'e')
        decimal.digits[decimal.count++] = *p++;
    int exponent = 0;
    if (p < result.ptr && *p == 'e') {
        ++p;
        if (*p == '+')
            ++p;
        std::from_chars(p, result.ptr, exponent);
    }
    decimal.exponent = exponent;
    decimal.trimTrailingZeros();
    if (decimal.count > 0 && decimal.digits[0] == '0')
        decimal.count = 0;
    return decimal;
}

enum class Halves { AwayFromZero, ToEven };

// Rounds the digits to a number of decimals, deciding halves on the decimal digits themselves.
inline void roundDecimal(Decimal &decimal, int decimals, Halves halves)
{
    if (decimal.isZero())
        return;
    const long long keepWide = static_cast<long long>(decimal.exponent) + 1 + decimals;
    if (keepWide >= decimal.count)
        return;
    if (keepWide < 0) {
        decimal.count = 0;
        return;
    }
    const int keep = static_cast<int>(keepWide);
    const char first = decimal.digits[keep];
    bool up = false;
    if (halves == Halves::AwayFromZero) {
        up = first >= '5';
    } else if (first > '5') {
        up = true;
    } else if (first == '5') {
        bool beyondHalf = false;
        for (int i = keep + 1; i < decimal.count; ++i)
            beyondHalf = beyondHalf || decimal.digits[i] != '0';
        const bool previousOdd = keep > 0 && (decimal.digits[keep - 1] - '0') % 2 == 1;
        up = beyondHalf || previousOdd;
    }
    decimal.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && decimal.digits[i] == '9') {
            decimal.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++decimal.digits[i];
        } else {
            // Every kept digit was 9, or none was kept: the carry makes a 1 one place higher.
            decimal.digits[0] = '1';
            decimal.count = 1;
            ++decimal.exponent;
        }
    }
    decimal.trimTrailingZeros();
}

// The digits of a value already rounded to a number of decimals, halves away from zero, read from
// the scaled value in one step when that gives what toDecimal() then roundDecimal() give: below
// 10^9 once scaled, the scaling is exact to 1.2e-7 and the 15-significant-digit form lies within
// 5e-7 of the value, so a scaled value farther than 1e-6 from a half rounds the same either way.
// Empty near a half, for a large value or for many decimals: the caller then goes the long way.
inline std::optional<Decimal> roundedQuickly(double value, int decimals)
{
    if (decimals < 0 || decimals > 8 || !std::isfinite(value))
        return std::nullopt;
    const double scaled = std::fabs(value) * exactPowersOfTen[decimals];
    if (!(scaled < 1e9))
        return std::nullopt;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= 1e-6)
        return std::nullopt;
    quint64 kept = quint64(whole) + (fraction > 0.5 ? 1 : 0);
    Decimal decimal;
    decimal.negative = std::signbit(value);
    if (kept == 0)
        return decimal;
    char reversed[20];
    int length = 0;
    for (; kept > 0; kept /= 10)
        reversed[length++] = char('0' + kept % 10);
    for (int i = length - 1; i >= 0; --i)
        decimal.digits[decimal.count++] = reversed[i];
    decimal.exponent = length - 1 - decimals;
    decimal.trimTrailingZeros();
    return decimal;
}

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

namespace zav::platform::vb {

/** A number as the whole number of its significant digits and a power of ten. */
struct DecimalDigits
{
    qint64 digits = 0; ///< signed, below 10^15 in size, no trailing zero; 0 for zero
    int exponent = 0; ///< the number is digits x 10^exponent
};

/**
 * @brief A finite double rounded to the 15 significant digits it is written with, as whole digits
 * and a power of ten: 0.1 is 1 x 10^-1, 1234.5 is 12345 x 10^-1, 1e20 is 1 x 10^20, 0 is 0 x 10^0.
 */
inline DecimalDigits fifteenDigits(double value)
{
    const detail::Decimal decimal = detail::toDecimal(value, 15);
    if (decimal.isZero())
        return {};
    qint64 digits = 0;
    for (int i = 0; i < decimal.count; ++i)
        digits = digits * 10 + (decimal.digits[i] - '0');
    return { decimal.negative ? -digits : digits, decimal.exponent - decimal.count + 1 };
}

} // namespace zav::platform::vb
