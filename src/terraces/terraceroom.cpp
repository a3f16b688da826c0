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

QString TerraceRoomFieldsAccess::expression() const
{
    return textOf(m_room[TerraceRoomFields::ESPRESSIONE]);
}

bool TerraceRoomFieldsAccess::isBlank(Field field) const
{
    return textOf(m_room[field]).isEmpty();
}

std::optional<double> TerraceRoomFieldsAccess::number(Field field) const
{
    return vb::CDbl(textOf(m_room[field]));
}

TerraceRoomAccess::Written TerraceRoomFieldsAccess::write(
    Field field, const vb::FormatPattern &pattern, double value)
{
    vb::Formatted formatted = pattern.format(value);
    const Written written { formatted.text.isEmpty(), formatted.number };
    m_room[field] = std::move(formatted.text);
    return written;
}

void TerraceRoomFieldsAccess::writeZero(Field field)
{
    m_room[field] = QStringLiteral("0");
}

void TerraceRoomFieldsAccess::clear(Field field)
{
    m_room[field] = QString();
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
    TerraceRoomFieldsAccess access(room);
    return compute(access, scope, evaluate);
}

TerraceRoom::Outcome TerraceRoom::compute(TerraceRoomAccess &room, Scope scope, const Evaluator &evaluate)
{
    using F = TerraceRoomFields;
    static const vb::FormatPattern surfaceFormat(QStringLiteral("###0.0##"));
    static const vb::FormatPattern weightedFormat(QStringLiteral("##0.0###"));
    Outcome outcome;

    // 1. The surface from the expression.
    const QString expression = room.expression().trimmed();
    const std::optional<double> value = evaluate ? evaluate(expression) : programValue(expression);
    if (value && !std::isfinite(*value))
        outcome.nonFinite = true;
    // A surface typed no room has (a negative one, say) is a typing slip: the room keeps its own.
    if (scope == Scope::Surface && value && engine::RoomLimits::refusesExpressionValue(expression, *value)) {
        outcome.surfaceRefused = true;
        return outcome;
    }
    TerraceRoomAccess::Written surface;
    if (value)
        surface = room.write(F::MQ, surfaceFormat, *value);
    if (surface.empty) {
        if (scope == Scope::Whole) {
            room.writeZero(F::MQ);
            surface.number = 0.0;
        } else {
            room.clear(F::MQ);
        }
    }
    if (scope == Scope::Surface)
        return outcome;

    // 2. The coefficients: empty counts 1.
    double weighted = surface.number.value_or(0.0);
    for (int k = 0; k < 8; ++k) {
        const auto field = F::Field(F::FirstCoefficient + k);
        if (room.isBlank(field))
            continue;
        const std::optional<double> c = room.number(field);
        if (!c) {
            outcome.badField = coefficientFields().at(k);
            return outcome;
        }
        weighted *= *c;
    }

    // 3. The weighted surface, read back as written.
    const TerraceRoomAccess::Written weightedText
        = room.write(F::SUP_CONVENZIONALE, weightedFormat, weighted);
    if (weightedText.empty)
        outcome.nonFinite = true;

    // 4. The volume from the height; an empty height is 0. A height no terrace room has (below 0,
    // beyond the bound: written by another program) stops there as one that is no number does.
    std::optional<double> height;
    if (room.isBlank(F::H_PIANO)) {
        room.writeZero(F::H_PIANO);
        height = 0.0;
    } else {
        height = room.number(F::H_PIANO);
    }
    if (!height || !engine::RoomLimits::admits(engine::RoomLimits::Kind::TerraceHeight, *height)) {
        outcome.badField = fields().at(F::H_PIANO);
        return outcome;
    }
    if (!weightedText.number) {
        room.clear(F::VOLUME);
        return outcome;
    }
    const TerraceRoomAccess::Written volume
        = room.write(F::VOLUME, surfaceFormat, *weightedText.number * *height);
    if (volume.empty)
        outcome.nonFinite = true;
    return outcome;
}

} // namespace zav::terraces
