#include "engine/expressionvalues.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using zav::engine::ExpressionValues;

// A stand-in evaluator: the expression's length, none for an empty one; counts its calls.
struct Counting
{
    int calls = 0;
    std::optional<double> operator()(const QString &expression)
    {
        ++calls;
        return expression.isEmpty() ? std::nullopt : std::optional<double>(double(expression.size()));
    }
};

// Rooms that repeat their expressions have each evaluated once, and one without a value at every
// meeting; rooms whose expressions are all their own have each evaluated once too, and once most are
// found to be new, every one is evaluated with no keeping. Either way each value is the evaluator's.
TEST(ExpressionValues, GivesTheEvaluatorsValueEvaluatingARepeatedExpressionOnce)
{
    ExpressionValues values;
    Counting evaluator;
    for (int room = 0; room < 10000; ++room) {
        const QString text = QString(room % 7 + 1, u'x');
        ASSERT_EQ(values.value(text, evaluator), std::optional<double>(room % 7 + 1));
        ASSERT_EQ(values.value(QString(), evaluator), std::nullopt);
    }
    EXPECT_EQ(evaluator.calls, 7 + 10000);
}

TEST(ExpressionValues, RoomsOfTheirOwnExpressionsHaveEachOneEvaluated)
{
    ExpressionValues values;
    Counting evaluator;
    for (int room = 0; room < 20000; ++room) {
        const QString text = QString::number(room);
        ASSERT_EQ(values.value(text, evaluator), std::optional<double>(text.size())) << room;
    }
    EXPECT_EQ(evaluator.calls, 20000);
    // Past the probe, a text met again is evaluated again, to the same value.
    EXPECT_EQ(values.value(QStringLiteral("12"), evaluator), std::optional<double>(2));
    EXPECT_EQ(evaluator.calls, 20001);
}

} // namespace
