#include "platform/vb.h"
#include "platform/vbdigits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace zav::platform::vb::detail;

namespace {

// The digits as a text ("-12345e-3"), zero as "0" with its sign, so that a failure shows them.
std::string written(const Decimal &decimal)
{
    std::string text = decimal.negative ? "-" : "+";
    if (decimal.isZero())
        return text + "0";
    text.append(decimal.digits, size_t(decimal.count));
    return text + "e" + std::to_string(decimal.exponent - decimal.count + 1);
}

std::string longWay(double value, int decimals)
{
    Decimal decimal = toDecimal(value);
    roundDecimal(decimal, decimals, Halves::AwayFromZero);
    return written(decimal);
}

// Where the quick rounding answers, it answers what the long way gives; returns whether it answered.
bool sameAsTheLongWay(double value, int decimals)
{
    const std::optional<Decimal> quick = roundedQuickly(value, decimals);
    if (quick) {
        EXPECT_EQ(written(*quick), longWay(value, decimals)) << value << " to " << decimals << " decimals";
    }
    return quick.has_value();
}

TEST(VbDigits, QuickRoundingLeavesHalvesAndLargeValuesToTheLongWay)
{
    // Values whose 15-digit form is a half at the decimals asked, though the double lies below it.
    for (const auto &[value, decimals] : { std::pair { 1.0005, 3 }, { 2.0005, 3 }, { -2.0005, 3 },
             { 0.15, 1 }, { (300.001 + 250) / 2, 3 }, { 9.9995, 3 }, { 0.00005, 4 }, { 2.5, 0 } })
        EXPECT_FALSE(roundedQuickly(value, decimals).has_value()) << value;
    for (const auto &[value, decimals] :
        { std::pair { 1e9, 0 }, { 123456.7, 4 }, { 1e20, 3 }, { 1.5, 9 }, { 1.5, -1 }, { NAN, 2 } })
        EXPECT_FALSE(roundedQuickly(value, decimals).has_value()) << value;
}

TEST(VbDigits, QuickRoundingGivesTheLongWaysDigits)
{
    // Hand-picked: zero and its sign, carries through nines, a value that rounds to nothing.
    for (const auto &[value, decimals] : { std::pair { 0.0, 3 }, { -0.0, 3 }, { -0.0001, 3 }, { 0.9996, 3 },
             { 999.9996, 3 }, { 1234.5678, 3 }, { 1.0 / 3, 4 }, { 42.0, 0 }, { 14.7, 3 }, { 99999999.4, 1 } })
        EXPECT_TRUE(sameAsTheLongWay(value, decimals)) << value;

    // Values of every size up to where the quick way stops, and values a hair from a half.
    std::mt19937_64 random(12122026);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int answered = 0;
    for (int i = 0; i < 200000 && !::testing::Test::HasFailure(); ++i) {
        const int decimals = int(random() % 6);
        const double magnitude = std::pow(10.0, double(random() % 9)) / std::pow(10.0, double(decimals));
        double value = unit(random) * magnitude;
        if (i % 2 == 1) {
            // A whole number of steps and a half, moved by a few units of the last place or by 1e-7 steps.
            const double step = std::pow(10.0, -decimals);
            value = (std::floor(value / step) + 0.5) * step;
            value += (double(int(random() % 21) - 10)) * (i % 4 == 1 ? 1e-16 * value : 1e-7 * step);
        }
        if (random() % 2)
            value = -value;
        answered += sameAsTheLongWay(value, decimals);
    }
    // The quick way must take most of them, or the test would show nothing.
    EXPECT_GT(answered, 100000);
}

TEST(VbDigits, AsciiFormattingWritesWhatFormatWrites)
{
    namespace vb = zav::platform::vb;
    std::mt19937_64 random(1212);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<double> values
        = { 0.0, -0.0, -0.0001, 0.9996, 1.0005, 2.0005, 14.7, 1234567.891, 1e20, 1e300, -1e300 };
    for (int i = 0; i < 2000; ++i)
        values.push_back(unit(random) * std::pow(10.0, double(random() % 12)));
    for (const QChar separator : { QChar(u','), QChar(u'.') }) {
        const vb::DecimalSeparatorScope scope(separator);
        for (const char *text :
            { "###0.0##", "##0.0###", "#,##0.00", "0", "0.", "##0.000", "########0.000" }) {
            const vb::FormatPattern pattern(QString::fromLatin1(text));
            int written = 0;
            for (const double value : values) {
                vb::FormattedAscii ascii;
                if (!pattern.formatAscii(value, ascii))
                    continue;
                ++written;
                const vb::Formatted expected = pattern.format(value);
                EXPECT_EQ(QString::fromLatin1(ascii.text, ascii.size), expected.text) << text << " " << value;
                EXPECT_EQ(ascii.number, expected.number) << text << " " << value;
            }
            // All but the values too long for the buffer.
            EXPECT_GE(written, int(values.size()) - 2) << text;
        }
        // Patterns that write more than digits and separators are left to format().
        for (const char *text : { "0.0 mq", "mq 0.0", "" }) {
            vb::FormattedAscii ascii;
            EXPECT_FALSE(vb::FormatPattern(QString::fromLatin1(text)).formatAscii(12.5, ascii)) << text;
        }
    }
}

// A number's fifteen significant digits as whole digits and a power of ten: rounded at the
// fifteenth digit, trailing zeros dropped.
TEST(VbDigits, FifteenDigitsAreTheWrittenDigitsAsAWholeNumber)
{
    struct Case
    {
        double value;
        qint64 digits;
        int exponent;
    };
    const Case cases[] = {
        { 0.0, 0, 0 }, { -0.0, 0, 0 }, { 0.1, 1, -1 },
        { 0.1 + 0.2, 3, -1 }, // 0.30000000000000004 has seventeen digits
        { 1234.5, 12345, -1 }, { -2.5, -25, -1 }, { 1e20, 1, 20 }, { 1.0 / 3.0, 333333333333333, -15 },
        { 2.0 / 3.0, 666666666666667, -15 }, { 123456789012345678.0, 123456789012346, 3 },
        { 999999999999999.5, 1, 15 }, // the carry adds a digit
    };
    for (const Case &c : cases) {
        const zav::platform::vb::DecimalDigits read = zav::platform::vb::fifteenDigits(c.value);
        EXPECT_EQ(read.digits, c.digits) << c.value;
        EXPECT_EQ(read.exponent, c.exponent) << c.value;
    }
}

} // namespace
