#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace zav::engine {

/**
 * @brief The values a room of a building can have, and the messages that refuse the others with
 * the form expected.
 *
 * A coefficient goes from 0 (the room weighs nothing) to 100; a room height from 0 (counted as 1)
 * to 100 m; a surface (floor, radiant, window) from 0 to 100 000 m². A value beyond them, or below
 * 0, is no value a room has: a typing slip or a number another program wrote. An empty value is
 * none of these: a coefficient then counts 1 and a height takes the one in force. A terrace room's
 * height has the same bounds, but there 0 and an empty height give the room no volume.
 *
 * The cells of every room grid (the unit workspace's and the terraces') check what is typed with
 * refusesTyped() and refusesExpressionValue(), and store a blank number as none (emptyBlank()).
 */
class RoomLimits
{
public:
    /** @brief What a value measures. */
    enum class Kind { Coefficient, Height, TerraceHeight, Surface };

    static constexpr double MaxCoefficient = 100.0;
    static constexpr double MaxHeight = 100.0; ///< metres
    static constexpr double MaxSurface = 100000.0; ///< square metres

    /** @brief Whether a number lies within the bounds of its kind (0 and the bound included). */
    static bool admits(Kind kind, double value);

    /**
     * @brief Why a text typed into a cell of this kind is refused, as the message to show: it is no
     * number (the number's form under the separator in force), or a number beyond the bounds (the
     * bounds and an example). No value when it is taken; a blank text is the caller's to empty.
     */
    static std::optional<QString> typedProblem(Kind kind, const QString &typed);

    /** @brief The message that refuses a number beyond its bounds, shown as `shown`. */
    static QString outOfBounds(Kind kind, const QString &shown);

    /**
     * @brief The message that refuses the surface an expression gives when no room has it: the
     * expression, its value, the bounds and how an expression is written.
     */
    static QString expressionOutOfBounds(const QString &expression, double value);

    /**
     * @brief Whether a text typed into a number cell of this kind is refused: when it is, the user
     * is told why (typedProblem()) and that nothing was stored. A blank text is taken.
     */
    static bool refusesTyped(Kind kind, const QString &typed);

    /**
     * @brief Whether the finite value an expression gives is refused as a surface no room has; when
     * it is, the user is told (expressionOutOfBounds()) and the room keeps its surface.
     */
    static bool refusesExpressionValue(const QString &expression, double value);

    /**
     * @brief Whether a text typed into a room cell stands for no value: a text with no character
     * at all, and in a number cell also one of blanks alone (blanks, tabs), which is no number. A
     * text cell keeps the blanks typed into it.
     */
    static bool isNoValue(const QString &typed, bool numberCell);

    /** @brief A blank text (blanks, tabs) becomes no value, as a cleared cell (isNoValue()). */
    static void emptyBlank(QVariant &value);

    /** @brief The bounds in words: "da 0 a 100", "da 0 a 100 m", "da 0 a 100.000 m²". */
    static QString bounds(Kind kind);
};

} // namespace zav::engine
