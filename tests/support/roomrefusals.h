#pragma once

#include "platform/vb.h"

#include <QString>

/**
 * @brief The messages that refuse a value typed into a room's cell, written out by hand with the
 * decimal separator in force when they are called: the bounds, the example and the last line that
 * says nothing was stored.
 */
namespace zav::test::refused {

/** @brief A point-written number in the form of the separator in force. */
inline QString local(const char *number)
{
    return QString::fromLatin1(number).replace(u'.', platform::vb::decimalSeparator());
}

inline const QString kept = QStringLiteral("\nIl valore non è stato registrato.");

inline QString surfaceBounds()
{
    return platform::vb::decimalSeparator() == u',' ? QStringLiteral("da 0 a 100.000 m²")
                                                    : QStringLiteral("da 0 a 100,000 m²");
}

inline QString coefficient(const QString &shown)
{
    return QStringLiteral("\"%1\" non è un coefficiente ammesso: un coefficiente va da 0 a 100 (0: il vano "
                          "non pesa; vuoto: vale 1). Scrivere per esempio %2.")
               .arg(shown, local("0.95"))
        + kept;
}

/** @brief A unit's room: 0 counts 1 m, an empty height takes the one in force. */
inline QString height(const QString &shown)
{
    return QStringLiteral("\"%1\" non è un'altezza ammessa: l'altezza di un vano va da 0 a 100 m (0: conta "
                          "1 m; vuota: vale l'altezza in uso). Scrivere per esempio %2.")
               .arg(shown, local("2.70"))
        + kept;
}

/** @brief A terrace room: 0 and an empty height give no volume. */
inline QString terraceHeight(const QString &shown)
{
    return QStringLiteral("\"%1\" non è un'altezza ammessa: l'altezza di un vano va da 0 a 100 m (0 o "
                          "vuota: il vano non ha volume). Scrivere per esempio %2.")
               .arg(shown, local("2.70"))
        + kept;
}

inline QString surface(const QString &shown)
{
    return QStringLiteral("\"%1\" non è una superficie ammessa: la superficie di un vano va %2. Scrivere "
                          "per esempio %3.")
               .arg(shown, surfaceBounds(), local("12.5"))
        + kept;
}

/** @brief An expression whose value is no surface; the room keeps its own, so no last line. */
inline QString expression(const char *typed, const char *value)
{
    return QStringLiteral("L'espressione \"%1\" dà %2, che non è una superficie ammessa: la superficie di "
                          "un vano va %3. Correggere l'espressione, per esempio 4.20*3.15.")
        .arg(QString::fromLatin1(typed), QString::fromLatin1(value), surfaceBounds());
}

inline QString notANumber(const QString &typed)
{
    return platform::vb::notANumberMessage(typed) + kept;
}

} // namespace zav::test::refused
