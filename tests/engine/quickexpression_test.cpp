/*
 * Checks the fast path for room expressions against the stack evaluator that `valuta_espressione`
 * falls back on. Plain numbers joined by the four operators must come out right and bit for bit as
 * on the stacks. Anything else must give no value, so the stacks evaluate it and show their own
 * messages. Every check runs after `SetUp` has rebuilt the global operator and precedence tables.
 */
#include "engine/quickexpression.h"
#include "engine/var_gbl.h"
#include "platform/vb.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <random>

using zav::engine::quickExpressionValue;
using zav::engine::VAR_GBL;
using zav::platform::ScriptedDialogs;

namespace {

class QuickExpression : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Resetting first drops whatever an earlier test left in the global state, and the
        // operator and precedence tables are then rebuilt for the stack evaluator.
        VAR_GBL.reset();
        VAR_GBL.init_operatori();
        VAR_GBL.init_precedenze();
    }

    // The evaluator gives what the stacks give, to the bit, with the same messages.
    static void expectSameAsStacks(const QString &expression)
    {
        SCOPED_TRACE(expression.toStdString());
        ScriptedDialogs quickDialogs;
        const std::optional<double> value = VAR_GBL.valuta_espressione(expression);
        const QStringList quickMessages = quickDialogs.messages();
        ScriptedDialogs stackDialogs;
        const std::optional<double> onStacks = VAR_GBL.evaluateOnStacks(expression);
        ASSERT_EQ(value.has_value(), onStacks.has_value());
        if (value) {
            // Comparing bit patterns tells 0.0 from -0.0, which a comparison of doubles would call
            // equal.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(*onStacks));
        }
        EXPECT_EQ(quickMessages, stackDialogs.messages());
    }
};

TEST_F(QuickExpression, ReadsNumbersAndTheFourOperatorsWithTheirPrecedence)
{
    const struct
    {
        const char *expression;
        double value;
    } cases[] = {
        { "7", 7 },
        { "2+3*4", 14 },
        { "10-4-3", 3 }, // from the left
        { "8/4/2", 1 },
        { "2*3+4*5-6/3", 24 },
        { "1-2*3-4", -9 },
        { ".5*4", 2 },
        { "3.*2", 6 },
        { "0.25+0.5", 0.75 },
    };
    for (const auto &c : cases) {
        const QString expression = QString::fromLatin1(c.expression);
        SCOPED_TRACE(c.expression);
        const std::optional<double> quick = quickExpressionValue(expression);
        ASSERT_TRUE(quick.has_value());
        // An exact comparison holds because each expected value and every step towards it is exact
        // in binary, for example 0.25 + 0.5 = 0.75.
        EXPECT_EQ(*quick, c.value);
        expectSameAsStacks(expression);
    }
}

TEST_F(QuickExpression, LeavesEveryOtherExpressionToTheStacks)
{
    for (const char *expression :
        { "", " ", "-2*3", "+2", "2 * 3", " 2", "2^3", "(2+3)*4", "SQR(4)", "sqr(4)", "1,5*2", "3.84.2", "2*",
            "*2", "2**3", "1e3", "4.2*x", ".", "2+.", "1/0", "0/0", "5-1/0", "1\t+2" }) {
        const QString text = QString::fromLatin1(expression);
        SCOPED_TRACE(expression);
        EXPECT_FALSE(quickExpressionValue(text).has_value());
        expectSameAsStacks(text);
    }
}

TEST_F(QuickExpression, GivesTheStacksValueToTheBit)
{
    // Expressions as rooms hold them, numbers of every size and precision.
    std::mt19937 random(20261212);
    const char operators[] = { '+', '-', '*', '/' };
    for (int i = 0; i < 20000; ++i) {
        QString expression;
        const int numbers = 1 + int(random() % 6);
        for (int n = 0; n < numbers; ++n) {
            if (n > 0)
                expression += QLatin1Char(operators[random() % 4]);
            const int integerDigits = int(random() % 7);
            const int decimals = int(random() % 5);
            for (int d = 0; d < integerDigits; ++d)
                expression += QLatin1Char(char('0' + random() % 10));
            // A number with no integer digits still gets a point and one decimal, so ".7" can
            // appear but never an empty operand. Leading zeros such as "007" can also appear.
            if (decimals > 0 || integerDigits == 0) {
                expression += QLatin1Char('.');
                for (int d = 0; d < std::max(decimals, 1); ++d)
                    expression += QLatin1Char(char('0' + random() % 10));
            }
        }
        expectSameAsStacks(expression);
        // Stops at the first mismatch instead of reporting up to 20000 of them.
        if (HasFailure())
            return;
    }
}

} // namespace
