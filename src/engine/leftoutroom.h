#pragma once

#include <QString>
#include <QVariant>

#include <array>

namespace zav::engine {

/**
 * @brief A room that a calculation left without one of its values, as a closing message names it:
 * its unit, its place among the unit's rooms, its description and why it lacks each value.
 *
 * The global recalculation and the workspace's totals of a unit name the rooms they leave out in
 * these same words.
 */
struct LeftOutRoom
{
    QVariant owner; ///< the unit's owner, building, stair and number as the archive holds them
    QVariant building;
    QVariant stair;
    QVariant interno;
    int ordinal = 0; ///< its place among its unit's rooms, from 1
    QVariant description;
    unsigned missing = 0; ///< Recalculation::Missing values
    /** A coefficient is no number a coefficient can be: the room has no weighted surface. */
    bool coefficients = false;
    /** COEF1 to COEF8 as stored: the first unusable one is named. */
    std::array<QVariant, 8> coefficientValues;
    /** H_PIANO as stored: named when it is no height a room has (Recalculation::NoVolume). */
    QVariant height;

    /**
     * @brief The room in words: "Rossi Pal. 1 Scala A Int. 4, vano 2 "Cucina": senza superficie
     * convenzionale (il coefficiente 3 "abc" non è un numero da 0 a 100)".
     */
    QString describe() const;
};

} // namespace zav::engine
