/*
 * Fixed lists of text codes for the unit register: unit kinds, and floor codes in display order.
 * floorCodes runs from basements 10S down to 1S, then R and T, floors 1 to 9, S1, and floors 10 to
 * 40. panelFloorCodes is that same list without S1.
 */
#include "register/unitcodes.h"

namespace zav::register_ {

QStringList unitKinds()
{
    return { QStringLiteral("Appartamento"), QStringLiteral("Negozio"), QStringLiteral("Box"),
        QStringLiteral("Mansarda"), QStringLiteral("Ufficio"), QStringLiteral("Magazzino"),
        QStringLiteral("Garage") };
}

QStringList floorCodes()
{
    QStringList codes;
    for (int basement = 10; basement >= 1; --basement)
        codes << QStringLiteral("%1S").arg(basement);
    codes << QStringLiteral("R") << QStringLiteral("T");
    for (int floor = 1; floor <= 9; ++floor)
        codes << QString::number(floor);
    codes << QStringLiteral("S1");
    for (int floor = 10; floor <= 40; ++floor)
        codes << QString::number(floor);
    return codes;
}

QStringList panelFloorCodes()
{
    QStringList codes = floorCodes();
    codes.removeAll(QStringLiteral("S1"));
    return codes;
}

} // namespace zav::register_
