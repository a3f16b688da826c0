#include "terraces/terraceroom.h"

#include "engine/messagetitles.h"
#include "engine/roomlimits.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <cmath>

namespace zav::terraces {

namespace vb = platform::vb;

namespace {

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// A number as the room's text gives it, with the decimal separator in force.
std::optional<double> numberOf(const QVariant &value)
{
    return vb::CDbl(textOf(value));
}

} // namespace

// The program's evaluator. Its numbers take the point, the comma being a grouping mark there ("4,5"
// would read 4): an expression with a comma gets no value, and the user is told how to write it.
std::optional<double> TerraceRoom::programValue(const QString &expression)
{
    if (expression.contains(u',')) {
        platform::dialogs().msgBox(
            QStringLiteral("L'espressione \"%1\" contiene una virgola: nelle espressioni "
                           "i decimali si scrivono con il punto (per esempio 4.5*3).")
                .arg(expression),
            platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, engine::MessageTitle::ZavWarning);
        return std::nullopt;
    }
    return engine::VAR_GBL.valuta_espressione(expression);
}

const QStringList &TerraceRoom::fields()
{
    static const QStringList names { QStringLiteral("ESPRESSIONE"), QStringLiteral("COEFF_PIANO"),
        QStringLiteral("COEFF_ORIENT"), QStringLiteral("COEFF_ESPOS"), QStringLiteral("COEFF_LUMIN"),
        QStringLiteral("COEFF_UTILIZ"), QStringLiteral("COEFF_GLOB"), QStringLiteral("COEFF_LIB1"),
        QStringLiteral("COEFF_LIB2"), QStringLiteral("MQ"), QStringLiteral("SUP_CONVENZIONALE"),
        QStringLiteral("H_PIANO"), QStringLiteral("VOLUME") };
    return names;
}

const QStringList &TerraceRoom::coefficientFields()
{
    static const QStringList names = fields().mid(TerraceRoomFields::FirstCoefficient, 8);
    return names;
}

const QStringList &TerraceRoom::writtenFields()
{
    static const QStringList names = fields().mid(TerraceRoomFields::MQ);
    return names;
}

TerraceRoom::Outcome TerraceRoom::compute(TerraceRoomValues &room, Scope scope, const Evaluator &evaluate)
{
    TerraceRoomFields byPosition;
    const QStringList &names = fields();
    for (int i = 0; i < TerraceRoomFields::Count; ++i)
        byPosition.values[size_t(i)] = room.value(names.at(i));
    const Outcome outcome = compute(byPosition, scope, evaluate);
    // What the computation wrote, and only that: a step it did not reach leaves the room's field as
    // it was, absent or not.
    for (int i = TerraceRoomFields::MQ; i < TerraceRoomFields::Count; ++i) {
        const QVariant &value = byPosition.values[size_t(i)];
        if (value.isValid() || room.contains(names.at(i)))
            room.insert(names.at(i), value);
    }
    return outcome;
}

TerraceRoom::Outcome TerraceRoom::compute(TerraceRoomFields &room, Scope scope, const Evaluator &evaluate)
{
    using F = TerraceRoomFields;
    static const vb::FormatPattern surfaceFormat(QStringLiteral("###0.0##"));
    static const vb::FormatPattern weightedFormat(QStringLiteral("##0.0###"));
    Outcome outcome;

    // 1. The surface from the expression.
    const QString expression = textOf(room[F::ESPRESSIONE]).trimmed();
    const std::optional<double> value = evaluate ? evaluate(expression) : programValue(expression);
    if (value && !std::isfinite(*value))
        outcome.nonFinite = true;
    // A surface typed no room has (a negative one, say) is a typing slip: the room keeps its own.
    if (scope == Scope::Surface && value && engine::RoomLimits::refusesExpressionValue(expression, *value)) {
        outcome.surfaceRefused = true;
        return outcome;
    }
    vb::Formatted surface;
    if (value)
        surface = surfaceFormat.format(*value);
    if (surface.text.isEmpty() && scope == Scope::Whole)
        surface = { QStringLiteral("0"), 0.0 };
    room[F::MQ] = surface.text;
    if (scope == Scope::Surface)
        return outcome;

    // 2. The coefficients: empty counts 1.
    double weighted = surface.number.value_or(0.0);
    for (int k = 0; k < 8; ++k) {
        const QVariant &coefficient = room.values[size_t(F::FirstCoefficient + k)];
        if (coefficient.isNull())
            continue;
        const QString text = coefficient.toString();
        if (text.isEmpty())
            continue;
        const std::optional<double> c = vb::CDbl(text);
        if (!c) {
            outcome.badField = coefficientFields().at(k);
            return outcome;
        }
        weighted *= *c;
    }

    // 3. The weighted surface, read back as written.
    const vb::Formatted weightedText = weightedFormat.format(weighted);
    if (weightedText.text.isEmpty())
        outcome.nonFinite = true;
    room[F::SUP_CONVENZIONALE] = weightedText.text;

    // 4. The volume from the height; an empty height is 0.
    if (textOf(room[F::H_PIANO]).isEmpty())
        room[F::H_PIANO] = QStringLiteral("0");
    const std::optional<double> height = numberOf(room[F::H_PIANO]);
    if (!height) {
        outcome.badField = fields().at(F::H_PIANO);
        return outcome;
    }
    if (!weightedText.number) {
        room[F::VOLUME] = QString();
        return outcome;
    }
    const vb::Formatted volume = surfaceFormat.format(*weightedText.number * *height);
    if (volume.text.isEmpty())
        outcome.nonFinite = true;
    room[F::VOLUME] = volume.text;
    return outcome;
}

} // namespace zav::terraces
