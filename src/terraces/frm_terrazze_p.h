// What the terrace form's files share: the buttons that compute rooms, the rows of no terrace unit,
// the warning box.
#pragma once

#include "platform/db.h"

#include <QString>

#include <array>

namespace zav::terraces::detail {

/** The buttons that compute rooms: not on the thousandths view, whose rows are not rooms. */
inline constexpr std::array RoomButtons { 3, 11 };

/** Rows of no terrace unit: what the room views show while no terrace unit is loaded. */
platform::TableQuery noRooms();

/** A warning of the form, with the program's warning title. */
void warn(const QString &text);

} // namespace zav::terraces::detail
