/*
 * Checks the values typed into room cells against the bounds of what they measure, and builds the
 * warning messages that refuse the others. admits() compares a number with the bound that
 * maximum() picks for its kind. typedProblem() parses the text and returns either the not-a-number
 * message or an outOfBounds() message, which quotes bounds() and an example written with the
 * decimal separator in force. refusesTyped() and refusesExpressionValue() wrap these checks and
 * show the message in a dialog when a value is refused.
 */
#include "engine/roomlimits.h"

#include "engine/messagetitles.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <cmath>

namespace zav::engine {

namespace vb = platform::vb;

namespace {

// Upper bound of each kind: a terrace height shares the room height's bound.
double maximum(RoomLimits::Kind kind)
{
    switch (kind) {
    case RoomLimits::Kind::Coefficient:
        return RoomLimits::MaxCoefficient;
    case RoomLimits::Kind::Height:
    case RoomLimits::Kind::TerraceHeight:
        return RoomLimits::MaxHeight;
    case RoomLimits::Kind::Surface:
        return RoomLimits::MaxSurface;
    }
    // Reached only for a value outside the enum; admits() then accepts 0 alone.
    return 0.0;
}

// A number written with the separator in force: "0.95" becomes "0,95" under the comma.
QString local(const char *number)
{
    // Each point becomes the separator in force, so "12.5" reads "12,5" under the comma.
    return QString::fromLatin1(number).replace(u'.', vb::decimalSeparator());
}

} // namespace

bool RoomLimits::admits(Kind kind, double value)
{
    // Both ends are included: a Surface of 100000 is admitted, 100000.5 is not. A NaN fails both
    // comparisons and is refused.
    return value >= 0.0 && value <= maximum(kind);
}

QString RoomLimits::bounds(Kind kind)
{
    switch (kind) {
    case Kind::Coefficient:
        return QStringLiteral("da 0 a 100");
    case Kind::Height:
    case Kind::TerraceHeight:
        return QStringLiteral("da 0 a 100 m");
    case Kind::Surface:
        // The thousands mark is the opposite of the decimal separator, so under the comma the
        // bound is written "100.000", and otherwise "100,000".
        return vb::decimalSeparator() == u',' ? QStringLiteral("da 0 a 100.000 m²")
                                              : QStringLiteral("da 0 a 100,000 m²");
    }
    return QString();
}

QString RoomLimits::outOfBounds(Kind kind, const QString &shown)
{
    switch (kind) {
    case Kind::Coefficient:
        return QStringLiteral("\"%1\" non è un coefficiente ammesso: un coefficiente va %2 (0: il vano non "
                              "pesa; vuoto: vale 1). Scrivere per esempio %3.")
            .arg(shown, bounds(kind), local("0.95"));
    case Kind::Height:
        return QStringLiteral("\"%1\" non è un'altezza ammessa: l'altezza di un vano va %2 (0: conta 1 m; "
                              "vuota: vale l'altezza in uso). Scrivere per esempio %3.")
            .arg(shown, bounds(kind), local("2.70"));
    case Kind::TerraceHeight:
        return QStringLiteral("\"%1\" non è un'altezza ammessa: l'altezza di un vano va %2 (0 o vuota: il "
                              "vano non ha volume). Scrivere per esempio %3.")
            .arg(shown, bounds(kind), local("2.70"));
    case Kind::Surface:
        return QStringLiteral("\"%1\" non è una superficie ammessa: la superficie di un vano va %2. "
                              "Scrivere per esempio %3.")
            .arg(shown, bounds(kind), local("12.5"));
    }
    return QString();
}

QString RoomLimits::expressionOutOfBounds(const QString &expression, double value)
{
    return QStringLiteral("L'espressione \"%1\" dà %2, che non è una superficie ammessa: la superficie di "
                          "un vano va %3. Correggere l'espressione, per esempio 4.20*3.15.")
        .arg(expression, vb::CStr(value), bounds(Kind::Surface));
}

std::optional<QString> RoomLimits::typedProblem(Kind kind, const QString &typed)
{
    const std::optional<double> number = vb::CDbl(typed);
    // Text that CDbl cannot read gets the not-a-number message before any bound is checked.
    if (!number)
        return vb::notANumberMessage(typed);
    if (admits(kind, *number))
        return std::nullopt;
    // A number of hundreds of digits is shown by its first ones.
    constexpr qsizetype shownLength = 40;
    // Trimmed text longer than 40 characters is cut to its first 40, followed by an ellipsis, so a
    // 300-digit number shows 40 digits and "…".
    const QString shown = typed.trimmed();
    return outOfBounds(kind, shown.size() > shownLength ? shown.left(shownLength) + u'…' : shown);
}

bool RoomLimits::refusesTyped(Kind kind, const QString &typed)
{
    // A blank text is taken before any parsing, so clearing a cell never raises a message.
    if (isNoValue(typed, true))
        return false;
    const std::optional<QString> problem = typedProblem(kind, typed);
    if (!problem)
        return false;
    platform::dialogs().msgBox(*problem + QStringLiteral("\nIl valore non è stato registrato."),
        platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, MessageTitle::Warning);
    return true;
}

bool RoomLimits::refusesExpressionValue(const QString &expression, double value)
{
    // A non-finite value returns false here without a dialog, so only a finite surface outside
    // 0..MaxSurface is refused.
    if (!std::isfinite(value) || admits(Kind::Surface, value))
        return false;
    platform::dialogs().msgBox(expressionOutOfBounds(expression, value), platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation, MessageTitle::Warning);
    return true;
}

bool RoomLimits::isNoValue(const QString &typed, bool numberCell)
{
    // In a number cell, "  " counts as no value. In a text cell, only the empty string does, and
    // the blanks are kept.
    return numberCell ? typed.trimmed().isEmpty() : typed.isEmpty();
}

void RoomLimits::emptyBlank(QVariant &value)
{
    // Only a string variant is examined, always as a number cell, so numbers and null values pass
    // through unchanged.
    if (value.typeId() == QMetaType::QString && isNoValue(value.toString(), true))
        value = QVariant();
}

} // namespace zav::engine
