// The digits of a double as the runtime writes them, and their rounding to a number of decimals.
#include "platform/vbdigits.h"

#include <cmath>

namespace zav::platform::vb::detail {

Decimal toDecimal(double value, int significantDigits)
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

void roundDecimal(Decimal &decimal, int decimals, Halves halves)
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

} // namespace zav::platform::vb::detail
