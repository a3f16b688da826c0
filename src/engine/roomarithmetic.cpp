#include "engine/roomarithmetic.h"

#include "engine/roomlimits.h"
#include "platform/vb.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace zav::engine {

namespace vb = platform::vb;
using V = ArchiveValues;

namespace {

// Trim as the runtime does it: blanks only, not tabs or line ends.
QStringView trimBlanks(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.sliced(first, last - first);
}

// A number as the unit's row stores it: what its text written by the pattern reads back as.
QVariant storedNumber(const vb::Formatted &written)
{
    return written.number ? QVariant(*written.number) : QVariant();
}

} // namespace

// --- RoomField -------------------------------------------------------------------------------

RoomField::RoomField(const QVariant &stored)
{
    if (stored.isNull())
        return;
    if (stored.typeId() == QMetaType::QString) {
        m_kind = Kind::Text;
        m_text = stored.toString();
        return;
    }
    m_kind = Kind::Other;
    m_stored = stored;
}

RoomField RoomField::storedText(QByteArrayView utf8)
{
    RoomField field;
    field.m_kind = Kind::Utf8;
    field.m_utf8 = utf8;
    return field;
}

RoomField RoomField::written(QString text, Num number)
{
    RoomField field = written(std::move(text));
    field.m_read = true;
    field.m_number = number;
    return field;
}

RoomField RoomField::written(QString text)
{
    RoomField field;
    field.m_kind = Kind::Text;
    field.m_text = std::move(text);
    return field;
}

RoomField RoomField::written(const vb::FormattedAscii &text)
{
    RoomField field;
    field.m_kind = Kind::Ascii;
    std::memcpy(field.m_ascii, text.text, size_t(text.size));
    field.m_asciiSize = quint8(text.size);
    field.m_read = true;
    field.m_number = text.number;
    return field;
}

QVariant RoomField::value() const
{
    switch (m_kind) {
    case Kind::Null:
        return QVariant();
    case Kind::Utf8:
        return QVariant(QString::fromUtf8(m_utf8));
    case Kind::Other:
        return m_stored;
    case Kind::Text:
        return QVariant(m_text);
    case Kind::Ascii:
        return QVariant(QString::fromLatin1(m_ascii, m_asciiSize));
    }
    return QVariant();
}

bool RoomField::isEmpty() const
{
    switch (m_kind) {
    case Kind::Null:
        return true;
    case Kind::Utf8:
        return m_utf8.isEmpty();
    case Kind::Other:
        return V::isEmpty(m_stored);
    case Kind::Text:
        return m_text.isEmpty();
    case Kind::Ascii:
        return m_asciiSize == 0;
    }
    return true;
}

bool RoomField::isBlank() const
{
    switch (m_kind) {
    case Kind::Utf8:
        return QString::fromUtf8(m_utf8).trimmed().isEmpty();
    case Kind::Text:
        return m_text.trimmed().isEmpty();
    default:
        return isEmpty();
    }
}

Num RoomField::number() const
{
    if (m_read)
        return m_number;
    m_read = true;
    switch (m_kind) {
    case Kind::Null:
        m_number.reset();
        break;
    case Kind::Utf8:
        m_number = vb::CDblUtf8(m_utf8);
        break;
    case Kind::Other:
        m_number = vb::CDbl(m_stored);
        break;
    case Kind::Text:
        m_number = vb::CDbl(m_text);
        break;
    case Kind::Ascii:
        m_number = vb::CDblUtf8(ascii());
        break;
    }
    return m_number;
}

// --- RecalculationRoom -----------------------------------------------------------------------

void RecalculationRoom::readCoefficient(int k, const RoomField &value)
{
    // An empty coefficient counts as 1; one that is not a number leaves the room without a weighted
    // surface rather than borrowing a value.
    if (k < 1 || k > 8 || value.isEmpty())
        return;
    if (const Num number = value.number();
        number && RoomLimits::admits(RoomLimits::Kind::Coefficient, *number))
        coefficients[size_t(k - 1)] = *number;
    else
        coefficientsReadable = false;
}

// --- Recalculation ---------------------------------------------------------------------------

Recalculation::Recalculation(Host &host, archive::HeatingCriterion heating, double heightInForce)
    : m_host(host)
    , m_heating(heating)
    , m_height(heightInForce)
    , m_surfacePattern(QStringLiteral("###0.0##"))
    , m_weightedPattern(QStringLiteral("##0.0###"))
{
}

void Recalculation::startUnit()
{
    m_weightedSum = 0.0;
    m_volumeSum = 0.0;
    m_heatedVolumeSum = 0.0;
    m_radiantSum = 0.0f;
}

// A number written by its pattern; a value that is not a finite number is stored as the empty text.
RoomField Recalculation::formatted(double value, const vb::FormatPattern &pattern)
{
    if (!std::isfinite(value)) {
        m_host.nonFinite();
        return RoomField::written(QString(), std::nullopt);
    }
    // Written in the field itself when the pattern allows, without a text of its own.
    vb::FormattedAscii ascii;
    if (pattern.formatAscii(value, ascii))
        return RoomField::written(ascii);
    vb::Formatted written = pattern.format(value);
    return RoomField::written(std::move(written.text), written.number);
}

// Evaluates an expression into its value field; one that cannot be evaluated, or gives a surface no
// room has, empties it, or leaves it as stored when the reading keeps refused ones (the host has said
// why the evaluation failed); either way the room is marked as missing that value. An empty or blank
// expression leaves the value as stored, unless the reading counts an empty one as "0" (written into
// the room) and gives a blank one no value.
void Recalculation::evaluateInto(
    QString &expression, RoomField &field, const Reading &reading, Missing missing)
{
    if (reading.emptyAsZero && expression.isEmpty())
        expression = QStringLiteral("0");
    const QStringView text = trimBlanks(expression);
    if (text.isEmpty()) {
        if (reading.emptyAsZero)
            field = RoomField::written(QString(), std::nullopt);
        return;
    }
    const std::optional<double> value
        = m_host.evaluate(text.size() == expression.size() ? expression : text.toString());
    if (value && !std::isfinite(*value))
        m_found.missing |= missing;
    if (value && (!std::isfinite(*value) || RoomLimits::admits(RoomLimits::Kind::Surface, *value))) {
        field = formatted(*value, m_surfacePattern);
        return;
    }
    m_found.missing |= missing;
    if (!reading.keepRefused)
        field = RoomField::written(QString(), std::nullopt);
}

void Recalculation::computeRoom(RecalculationRoom &room)
{
    computeRoom(room, Reading());
}

void Recalculation::computeRoom(RecalculationRoom &room, const Reading &reading)
{
    m_found.missing = 0;
    evaluateInto(room.espressione, room.mq, reading, NoSurface);
    if (reading.radiant)
        evaluateInto(room.espresRad, room.totEspresRad, reading, NoRadiant);
    // A window field starting with "C" or "A" holds a window code, not an expression.
    if (reading.emptyAsZero && room.supFinestra.isEmpty())
        room.supFinestra = QStringLiteral("0");
    if (!room.supFinestra.startsWith(u'C') && !room.supFinestra.startsWith(u'A'))
        evaluateInto(room.supFinestra, room.mqFinestra, reading, NoWindow);

    // The weighted surface starts as the surface and is multiplied only when the surface is a
    // number, by each coefficient in turn.
    Num &surface = m_found.surface;
    surface = room.mq.number();
    room.totCoef = room.mq;
    if (surface) {
        if (room.coefficientsReadable) {
            double product = *surface;
            for (const double c : room.coefficients)
                product = product * c;
            room.totCoef = formatted(product, m_weightedPattern);
            if (!std::isfinite(product))
                m_found.missing |= NoWeighted;
        } else {
            room.totCoef = RoomField::written(QString(), std::nullopt);
        }
    }
    m_found.weighted = room.totCoef.number();

    // The height in force: the room's own, otherwise (none, or blanks) the one carried over. A
    // height no room has (below 0, beyond the bound, not a number: written by another program) is
    // not used: the room is left without a volume, its height as stored, and the height in force
    // stays as it was. A height of 0 makes it 1, for this room and the ones after it, and is then
    // not written.
    m_found.volume.reset();
    if (const Num height = room.hPiano.number();
        height && RoomLimits::admits(RoomLimits::Kind::Height, *height)) {
        m_height = *height;
    } else if (height || !room.hPiano.isBlank()) {
        m_found.missing |= NoVolume;
        room.totVol = RoomField::written(QString(), std::nullopt);
        return;
    }
    if (m_height == 0.0)
        m_height = 1.0;
    else
        room.hPiano = writtenHeight();

    // A room without a weighted surface keeps its stored volume.
    if (m_found.weighted) {
        room.totVol = formatted(*m_found.weighted * m_height, m_surfacePattern);
        m_found.volume = room.totVol.number();
    }
}

// The height in force as written into a room, the text of the last one kept for the rooms after it.
RoomField Recalculation::writtenHeight()
{
    const QChar separator = vb::decimalSeparator();
    if (!m_heightWritten || std::bit_cast<quint64>(*m_heightWritten) != std::bit_cast<quint64>(m_height)
        || m_heightSeparator != separator) {
        m_heightText = RoomField::written(vb::CStr(m_height));
        m_heightWritten = m_height;
        m_heightSeparator = separator;
    }
    return m_heightText;
}

void Recalculation::addRoom(const RecalculationRoom &room)
{
    if (m_found.weighted)
        m_weightedSum += *m_found.weighted;

    // Heated rooms only; each criterion adds on its own, so two criteria add twice.
    if (room.heated) {
        const auto addVolume = [&] {
            if (!room.totVol.isEmpty() && m_found.surface)
                m_heatedVolumeSum += *m_found.surface * m_height;
        };
        const auto addRadiant = [&] {
            if (room.totEspresRad.isEmpty())
                return;
            if (const Num radiant = room.totEspresRad.number())
                m_radiantSum = float(double(m_radiantSum) + *radiant);
        };
        if (m_heating.byVolume)
            addVolume();
        if (m_heating.byRadiant)
            addRadiant();
        if (m_heating.byHalf) {
            addVolume();
            addRadiant();
        }
    }

    if (m_found.volume)
        m_volumeSum += *m_found.volume;
}

Recalculation::UnitValues Recalculation::unitValues() const
{
    // The radiant sum is a single: it is written with its own seven digits.
    return { storedNumber(m_surfacePattern.format(m_weightedSum)), QVariant(m_volumeSum),
        storedNumber(m_surfacePattern.format(m_heatedVolumeSum)),
        storedNumber(m_surfacePattern.formatSingle(m_radiantSum)) };
}

} // namespace zav::engine
