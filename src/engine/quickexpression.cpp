// The commonest surface expression read in one pass, for the bulk recalculations.
#include "engine/quickexpression.h"

#include "platform/vb.h"

#include <cmath>
#include <exception>

namespace zav::engine {

namespace {

class QuickReader
{
public:
    explicit QuickReader(const QString &text)
        : m_text(text)
    {
    }

    /** The value of the whole text; empty when it is not of the simple kind or not finite. */
    std::optional<double> value()
    {
        std::optional<double> sum = term();
        while (sum && m_at < m_text.size()) {
            const QChar op = m_text.at(m_at);
            if (op != u'+' && op != u'-')
                return std::nullopt;
            ++m_at;
            const std::optional<double> right = term();
            if (!right)
                return std::nullopt;
            sum = finite(op == u'+' ? *sum + *right : *sum - *right);
        }
        return sum;
    }

private:
    // Numbers joined by * and /, from left to right.
    std::optional<double> term()
    {
        std::optional<double> product = number();
        while (product && m_at < m_text.size()) {
            const QChar op = m_text.at(m_at);
            if (op != u'*' && op != u'/')
                break;
            ++m_at;
            const std::optional<double> right = number();
            if (!right)
                return std::nullopt;
            product = finite(op == u'*' ? *product * *right : *product / *right);
        }
        return product;
    }

    // Digits with at most one point, read as the evaluator reads a number token.
    std::optional<double> number()
    {
        const qsizetype start = m_at;
        bool digit = false;
        bool point = false;
        for (; m_at < m_text.size(); ++m_at) {
            const QChar c = m_text.at(m_at);
            if (c >= u'0' && c <= u'9')
                digit = true;
            else if (c == u'.' && !point)
                point = true;
            else
                break;
        }
        if (!digit)
            return std::nullopt;
        try {
            return finite(platform::vb::Val(QString::fromRawData(m_text.constData() + start, m_at - start)));
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }

    static std::optional<double> finite(double value)
    {
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }

    const QString &m_text;
    qsizetype m_at = 0;
};

} // namespace

std::optional<double> quickExpressionValue(const QString &expression)
{
    return QuickReader(expression).value();
}

} // namespace zav::engine
