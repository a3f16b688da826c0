#pragma once

#include "platform/db.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace zav::workspace {

/**
 * @brief What tells a unit apart: owner, building, stair, floor code and unit number, as the
 * workspace's header shows them (plain text).
 *
 * The unit's row of `CODIF_PIANI` is the one with all five; its rooms in `ESPRESSIONI` are those
 * with the owner, building, stair and unit number. Every value is bound, never pasted into SQL,
 * so an owner such as `D'Amico "Nino"` needs no care.
 */
struct UnitKey
{
    QString owner;
    QString building;
    QString stair;
    QString floorCode;
    QString interno;

    bool operator==(const UnitKey &other) const = default;

    /** @brief The unit's rooms, in stored order. */
    platform::TableQuery rooms() const;
    /** @brief The unit's row of `CODIF_PIANI`. */
    platform::TableQuery unitRow() const;
    /** @brief The key as the messages name a unit: "owner Pal.: b Scala: s Piano: f Interno: n". */
    QString description() const;
};

/** @brief A unit handed to the workspace: its key and its own floor height (none when empty). */
struct Unit
{
    UnitKey key;
    std::optional<double> floorHeight;
    /** @brief The stored floor height as written when it is none a floor has (and so not used). */
    QString refusedFloorHeight = {};

    bool operator==(const Unit &other) const = default;

    /**
     * @brief The unit of a `CODIF_PIANI` row, read by field position (engine::archive::codifPiani):
     * owner, building, stair, floor code, unit number and floor height.
     */
    static Unit fromCodifPiani(const platform::Recordset &rs, int row);
    /**
     * @brief Takes the stored floor height: a number within the bounds of a height, else none (an
     * empty value, or one no floor has, which `refusedFloorHeight` then shows as written).
     */
    void readFloorHeight(const QVariant &stored);
};

} // namespace zav::workspace
