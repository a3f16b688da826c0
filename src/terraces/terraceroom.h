#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

namespace zav::platform::vb {
class FormatPattern;
} // namespace zav::platform::vb

namespace zav::terraces {

/**
 * @brief The values of one terrace room by field name (`ESPRESSIONE`, `MQ`, `COEFF_PIANO` ...
 * `COEFF_LIB2`, `SUP_CONVENZIONALE`, `H_PIANO`, `VOLUME`), as the room holds them: numbers held
 * as text, Null or empty when blank.
 */
using TerraceRoomValues = QHash<QString, QVariant>;

/**
 * @brief The same values held by position, in the order of TerraceRoom::fields(): what a
 * computation of many rooms reads and writes without looking a field up by its name.
 */
struct TerraceRoomFields
{
    /** @brief The positions. */
    enum Field {
        ESPRESSIONE,
        FirstCoefficient, ///< COEFF_PIANO; the eight coefficients follow one another
        MQ = FirstCoefficient + 8,
        SUP_CONVENZIONALE,
        H_PIANO,
        VOLUME,
        Count
    };
    std::array<QVariant, Count> values;

    QVariant &operator[](Field field) { return values[size_t(field)]; }
    const QVariant &operator[](Field field) const { return values[size_t(field)]; }
};

/**
 * @brief A room's fields as the computation of a room reads and writes them, whatever holds them:
 * values by name or by position, or a row read in place. The computation reads a field's text only
 * before it writes that field.
 */
class TerraceRoomAccess
{
public:
    using Field = TerraceRoomFields::Field;

    /** @brief What a number written by a pattern came to. */
    struct Written
    {
        bool empty = true; ///< the text written is empty (a value that is not finite)
        std::optional<double> number; ///< the number the text reads back as
    };

    virtual ~TerraceRoomAccess() = default;

    /** @brief The text of the expression as the room holds it. */
    virtual QString expression() const = 0;
    /** @brief Whether a field holds no text: Null or the empty text. */
    virtual bool isBlank(Field field) const = 0;
    /** @brief The number a field's text reads as, under the separator in force (vb::CDbl). */
    virtual std::optional<double> number(Field field) const = 0;
    /** @brief Writes a number into a field as the pattern writes it (vb::FormatPattern::format). */
    virtual Written write(Field field, const platform::vb::FormatPattern &pattern, double value) = 0;
    /** @brief Writes the text "0" into a field. */
    virtual void writeZero(Field field) = 0;
    /** @brief Writes the empty text into a field. */
    virtual void clear(Field field) = 0;

protected:
    TerraceRoomAccess() = default;
    TerraceRoomAccess(const TerraceRoomAccess &) = default;
    TerraceRoomAccess &operator=(const TerraceRoomAccess &) = default;
};

/** @brief A room held by position (TerraceRoomFields), each number written as a QString. */
class TerraceRoomFieldsAccess final : public TerraceRoomAccess
{
public:
    explicit TerraceRoomFieldsAccess(TerraceRoomFields &room)
        : m_room(room)
    {
    }

    QString expression() const override;
    bool isBlank(Field field) const override;
    std::optional<double> number(Field field) const override;
    Written write(Field field, const platform::vb::FormatPattern &pattern, double value) override;
    void writeZero(Field field) override;
    void clear(Field field) override;

private:
    TerraceRoomFields &m_room;
};

/**
 * @brief The computation of a terrace room: floor surface from its expression, weighted surface
 * from its eight coefficients, volume from its height.
 *
 * Each value is written as text with the decimal separator in force ("###0.0##" for the surface
 * and the volume, "##0.0###" for the weighted surface) and the next step reads that text back, so
 * that the volume is the product of the four-decimal weighted surface. An empty coefficient counts
 * 1. Unlike the workspace's rooms, an empty height is stored as "0" and gives the volume 0.
 */
class TerraceRoom
{
public:
    /** @brief The fields of the eight coefficients, in order. */
    static const QStringList &coefficientFields();

    /** @brief How far a computation goes. */
    enum class Scope {
        /** Only the surface (Enter in the expression): no value leaves `MQ` empty; a surface no
         * room has (engine::RoomLimits) is refused. */
        Surface,
        /** The whole room (the totals): no value gives `MQ` "0", an empty height becomes "0". */
        Whole,
    };

    /** @brief How a computation ended. */
    struct Outcome
    {
        /** The expression gave a value that is not a number (a division by zero). */
        bool nonFinite = false;
        /** Only the surface: the expression gave a surface no room has, refused with a message;
         * the room keeps its own (`MQ` is not written). */
        bool surfaceRefused = false;
        /** The field whose text is not a number (a coefficient or the height); empty when none.
         * The computation stops there: the values of the later steps are left as they were. */
        QString badField;
        bool ok() const { return badField.isEmpty(); }
    };

    /** @brief The value of an expression (trimmed), none when it cannot be evaluated. */
    using Evaluator = std::function<std::optional<double>(const QString &)>;

    /**
     * @brief Computes a room in place. The evaluator defaults to the program's, which tells the
     * user itself why an expression cannot be evaluated; an expression with a comma gets no value
     * there, with a message, since the expressions write their decimals with the point.
     */
    static Outcome compute(TerraceRoomValues &room, Scope scope, const Evaluator &evaluate = {});
    /** @brief The program's evaluator, the one compute() takes when it is given none. */
    static std::optional<double> programValue(const QString &expression);
    /** @brief The same computation on a room held by position. */
    static Outcome compute(TerraceRoomFields &room, Scope scope, const Evaluator &evaluate = {});
    /** @brief The same computation on a room however held: the one the others call. */
    static Outcome compute(TerraceRoomAccess &room, Scope scope, const Evaluator &evaluate = {});
    /** @brief The names of the fields of TerraceRoomFields, in its order. */
    static const QStringList &fields();

    /** @brief The fields compute() writes, in the order the room's columns hold them. */
    static const QStringList &writtenFields();
};

} // namespace zav::terraces
