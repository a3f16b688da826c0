// What the terrace form's files share: the buttons that compute rooms, the rows of no terrace unit.
#pragma once

#include "platform/db.h"

#include <QString>

#include <array>

namespace zav::terraces::detail {

/** The buttons that compute rooms: not on the thousandths view, whose rows are not rooms. */
inline constexpr std::array RoomButtons { 3, 11 };

/** Rows of no terrace unit: what the room views show while no terrace unit is loaded. */
platform::TableQuery noRooms();

} // namespace zav::terraces::detail
