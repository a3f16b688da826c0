/*
 * Composes the one-line description of a room that a calculation left without some value. The line
 * holds the unit's owner, building, stair and number, the room's ordinal, and its description when
 * that displays as it is. A reason follows for each value lacking, joined by commas. Reasons about
 * a coefficient or a height quote the stored value together with the range RoomLimits admits.
 */
#include "engine/leftoutroom.h"

#include "engine/archivevalues.h"
#include "engine/roomarithmetic.h"
#include "engine/roomlimits.h"
#include "engine/typednames.h"

#include <QStringList>

namespace zav::engine {

using V = ArchiveValues;

QString LeftOutRoom::describe() const
{
    // The first arg() call fills %1 to %4 with the four texts, and the second fills the remaining
    // %5 with the ordinal.
    QString line = QStringLiteral("%1 Pal. %2 Scala %3 Int. %4, vano %5")
                       .arg(V::text(owner), V::text(building), V::text(stair), V::text(interno))
                       .arg(ordinal);
    // A description that would show as another text (a mark reversing it, say) is left out.
    const QString named = V::text(description);
    // Blank descriptions are dropped, not quoted.
    if (!named.trimmed().isEmpty() && !hasHiddenCharacters(named))
        line += QStringLiteral(" \"%1\"").arg(named);

    QStringList why;
    if (missing & Recalculation::NoSurface)
        why << QStringLiteral("senza superficie (l'espressione non dà una superficie ammessa)");
    if (coefficients) {
        QString coefficient = QStringLiteral("un coefficiente");
        // Walks COEF1 to COEF8 in order and names the first one that is filled but is not an
        // admitted coefficient. Empty ones are passed over, and if none qualifies, the general
        // phrase "un coefficiente" stays.
        for (int k = 1; k <= 8; ++k) {
            const RoomField value(coefficientValues[std::size_t(k - 1)]);
            const Num number = value.number();
            if (value.isEmpty() || (number && RoomLimits::admits(RoomLimits::Kind::Coefficient, *number)))
                continue;
            const QString text = V::text(coefficientValues[std::size_t(k - 1)]);
            // A value with hidden characters is named by its position only, so the message never
            // shows text that would display differently.
            coefficient = hasHiddenCharacters(text)
                ? QStringLiteral("il coefficiente %1").arg(k)
                : QStringLiteral("il coefficiente %1 \"%2\"").arg(k).arg(text);
            break;
        }
        why << QStringLiteral("senza superficie convenzionale (%1 non è un numero %2)")
                   .arg(coefficient, RoomLimits::bounds(RoomLimits::Kind::Coefficient));
    }
    if (missing & Recalculation::NoVolume) {
        // The stored height goes into the message the same way: quoted, or named without its text
        // when it holds hidden characters.
        const QString text = V::text(height);
        why << QStringLiteral("senza volume (%1 non è un'altezza %2)")
                   .arg(hasHiddenCharacters(text) ? QStringLiteral("l'altezza")
                                                  : QStringLiteral("l'altezza \"%1\"").arg(text),
                       RoomLimits::bounds(RoomLimits::Kind::Height));
    }
    if (missing & Recalculation::NoWeighted)
        why << QStringLiteral("senza superficie convenzionale (il prodotto non è un numero finito)");
    if (missing & Recalculation::NoRadiant)
        why << QStringLiteral("senza superficie radiante (l'espressione non dà una superficie ammessa)");
    if (missing & Recalculation::NoWindow)
        why << QStringLiteral("senza superficie dell'infisso (l'espressione non dà una superficie ammessa)");
    return line + QStringLiteral(": ") + why.join(QStringLiteral(", "));
}

} // namespace zav::engine
