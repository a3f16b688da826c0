#pragma once

#include <QString>

#include <optional>

namespace zav::engine {

/**
 * @brief The value of the commonest surface expression read in one pass: unsigned plain numbers
 * (digits with at most one point, "4.20", ".5", "3.") joined by the four operators + - * /, with
 * nothing else, not even blanks ("4.20*3.15+1.5*2"). Products and quotients bind first and each
 * level goes from left to right, so every operation is the one the operator-precedence evaluator
 * makes, on the same operands, in the same order: the value is the same double.
 *
 * Empty for any other expression, and for one whose value, or any value on the way to it, is not a
 * finite number: the evaluator then reads it its own way and says what it has to say.
 */
std::optional<double> quickExpressionValue(const QString &expression);

} // namespace zav::engine
