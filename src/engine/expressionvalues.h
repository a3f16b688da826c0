#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace zav::engine {

/**
 * @brief The values of the expressions a bulk computation has evaluated, so that an expression met
 * again gives the value it gave the first time without being evaluated again: the evaluator depends
 * on the text alone, and rooms repeat their expressions. Only values are kept: an expression that
 * gave none is evaluated again each time, so that the evaluator says why each time. At most a few
 * thousand values are kept; and when, that many expressions in, fewer than one in four was met
 * again, the rooms have expressions of their own and every expression is evaluated with no lookup.
 */
class ExpressionValues
{
public:
    /** @brief The value of the expression: the one kept, or what `evaluate(expression)` gives. */
    template<class Evaluate> std::optional<double> value(const QString &expression, Evaluate &&evaluate)
    {
        if (m_lookups == MaxKept && m_found < MaxKept / 4)
            return evaluate(expression);
        m_lookups += m_lookups < MaxKept ? 1 : 0;
        const auto found = m_values.constFind(expression);
        if (found != m_values.constEnd()) {
            ++m_found;
            return *found;
        }
        const std::optional<double> value = evaluate(expression);
        if (value && m_values.size() < MaxKept)
            m_values.insert(expression, *value);
        return value;
    }

private:
    static constexpr qsizetype MaxKept = 4096;
    QHash<QString, double> m_values;
    qsizetype m_lookups = 0;
    qsizetype m_found = 0;
};

} // namespace zav::engine
