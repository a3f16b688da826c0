#pragma once

#include "platform/db.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

/**
 * @brief Names and small rules of the project archive that the engine and the forms share: the
 * table names, the fields read by position, the heating criterion, the stair letters, the floor
 * position of a floor code and the rooms of a unit.
 */
namespace zav::engine::archive {

/** @brief File name of the template archive in the program folder. */
inline constexpr QLatin1String TemplateFile("ARCH_MIL.CLO");

// Tables of the project archive.
inline constexpr QLatin1String ANA_CONDO("ANA_CONDO");
inline constexpr QLatin1String COMPOS_PAL("COMPOS_PAL");
inline constexpr QLatin1String CODIF_PIANI("CODIF_PIANI");
inline constexpr QLatin1String ESPRESSIONI("ESPRESSIONI");
inline constexpr QLatin1String MILLESIMI("MILLESIMI");
inline constexpr QLatin1String MIL_PORTIERATO("MIL_PORTIERATO");
inline constexpr QLatin1String TEMPORANEO("TEMPORANEO");
inline constexpr QLatin1String TEMPORANEO2("TEMPORANEO2");
inline constexpr QLatin1String MIL_RISC("MIL_RISC");
inline constexpr QLatin1String NEW_TAB("NEW_TAB");
inline constexpr QLatin1String TEMP_VARIE("TEMP_VARIE");
inline constexpr QLatin1String TAB_WINDOW("TAB_WINDOW");

/** @brief A field of a project table: its name and its position in the table (0 = first). */
struct Field
{
    QLatin1String name;
    int position;
};

/** @brief Fields of `ANA_CONDO`, the project record (its first row), as the forms and calculations read them.
 */
namespace anaCondo {
inline constexpr Field NUM_PAL { QLatin1String("NUM_PAL"),
    5 }; ///< the number of buildings; empty until created
inline constexpr Field CHECK_SUP { QLatin1String("CHECK_SUP"), 6 }; ///< shares on the weighted surface
inline constexpr Field RISC_VOL { QLatin1String("RISC_VOL"), 10 }; ///< heating on the heated volume
inline constexpr Field RISC_RAD { QLatin1String("RISC_RAD"), 11 }; ///< heating on the radiant surface
inline constexpr Field PORTIERATO { QLatin1String("PORTIERATO"), 12 }; ///< the porter's lodge
inline constexpr Field RISC_50 { QLatin1String("RISC_50"), 16 }; ///< half of each (appended by the upgrade)
} // namespace anaCondo

/** @brief Fields of `CODIF_PIANI`, one row a unit. */
namespace codifPiani {
inline constexpr Field NUM_PAL { QLatin1String("NUM_PAL"), 1 };
inline constexpr Field SCALA { QLatin1String("SCALA"), 2 };
inline constexpr Field RIGA { QLatin1String("RIGA"), 4 };
inline constexpr Field SIGLA { QLatin1String("SIGLA"), 6 };
inline constexpr Field PROPRIETARIO { QLatin1String("PROPRIETARIO"), 7 };
inline constexpr Field HTERRA { QLatin1String("HTERRA"), 8 };
inline constexpr Field HPIANO { QLatin1String("HPIANO"), 9 };
inline constexpr Field HASCENSORE { QLatin1String("HASCENSORE"), 10 };
inline constexpr Field TOT_SUP { QLatin1String("TOT_SUP"), 11 };
inline constexpr Field TOT_VOL { QLatin1String("TOT_VOL"), 12 };
inline constexpr Field TOT_VOL_RISC { QLatin1String("TOT_VOL_RISC"), 13 };
inline constexpr Field TOT_RAD_RISC { QLatin1String("TOT_RAD_RISC"), 14 };
inline constexpr Field INTERNO { QLatin1String("INTERNO"), 15 };
} // namespace codifPiani

/**
 * @brief How the project's heating table shares, as the project record holds it (`RISC_VOL`,
 * `RISC_RAD`, `RISC_50`); each criterion ticked adds on its own.
 */
struct HeatingCriterion
{
    bool byVolume = false; ///< `RISC_VOL`: by heated volume
    bool byRadiant = false; ///< `RISC_RAD`: by radiant surface
    bool byHalf = false; ///< `RISC_50`: half of each (both sums once more)

    bool operator==(const HeatingCriterion &other) const = default;
};

/**
 * @brief The heating criterion of a read `ANA_CONDO`: its first row's fields at their positions,
 * each a yes/no value (ArchiveValues::isTrue); a field the table lacks (`RISC_50` before the
 * upgrade) is not ticked. None when the table has no row (the project record was never stored).
 */
std::optional<HeatingCriterion> heatingCriterion(const platform::Recordset &projectRecord);

/**
 * @brief The eight coefficient tables, "TAB_COEF" then "TAB_COEF2" to "TAB_COEF8": entry k - 1
 * holds the values of the room coefficient COEFk.
 */
QStringList coefficientTables();

/** @brief The five thousandths tables that the thousandths calculation empties and refills. */
QStringList resultTables();

/** @brief The stair letters: stair k of a building is the k-th letter (no J, K, W, X or Y). */
inline constexpr QLatin1String StairLetters("ABCDEFGHILMNOPQRSTUVZ");

/** @brief The value that places a unit on no stair, offered first in every stair list. */
inline constexpr QLatin1String NoStair("Nessuna");

/**
 * @brief The letter of stair k of a building (k from 1): the k-th of StairLetters. A stair past the
 * last letter (the 22nd on), or k below 1, has the empty text.
 */
QString stairLetter(qsizetype k);

/** @brief The most stairs a building has: one a letter of StairLetters. */
inline constexpr int MaxStairs = int(StairLetters.size());

/**
 * @brief The number of stairs of a building as its stored count (`COMPOS_PAL.NUM_SCALE`) gives it:
 * the one reading of the count that the thousandths calculation and every window share.
 *
 * A count is a number (ArchiveValues::number: a number field, or a text read whole in the decimal
 * separator in force) from 0 up: a fractional count counts its whole part (2.6 is 2, 0.6 is 0) and
 * more stairs than letters count MaxStairs, never a stair without a letter. None when the value holds
 * no count a building can have: empty, blanks, a text that is no number, a number below 0 or not
 * finite; such a building has no stairs, not even "Nessuna".
 */
std::optional<int> stairCount(const QVariant &numScale);

/**
 * @brief The stair letters of a building from its stored count (`COMPOS_PAL.NUM_SCALE`): the first
 * stairCount() letters; none without a count.
 */
QStringList stairsOfBuilding(const QVariant &numScale);

/**
 * @brief The entries of a stair selector for a building with this stored count
 * (`COMPOS_PAL.NUM_SCALE`): NoStair, then its letters (stairsOfBuilding()). None at all, not even
 * NoStair, when the value holds no count (stairCount()): the windows then say that the building
 * has no stairs, and the unit register offers no place in it.
 */
QStringList stairEntries(const QVariant &numScale);

/**
 * @brief Whether the project's shares follow the weighted surface: its record's `CHECK_SUP` as a
 * yes/no value (ArchiveValues::isTrue), the one reading that the thousandths calculation, the
 * terrace thousandths and the options share. True, a number other than 0 and the text "true" in any
 * case give the weighted surface; anything else (empty, 0, "false", a text such as "Vero") the
 * volume.
 */
bool sharesOnSurface(const QVariant &checkSup);

/**
 * @brief The floor position (`RIGA`) of a floor code: "10S" to "1S" give -11 to -2, "T" -1, "R" 0
 * and a number code its own value. Codes are compared exactly; any other code ("S1", the empty
 * text) has no position.
 */
std::optional<int> floorPosition(const QString &floorCode);

/**
 * @brief The numbers of the buildings the project has (`COMPOS_PAL.NUM_PAL`), in increasing
 * order; a row without number is no building. DbError when the table cannot be read.
 */
QList<int> buildingNumbers(platform::Database &db);

/**
 * @brief The rooms of a unit: the rows of `ESPRESSIONI` whose owner, building, stair and unit
 * number are the unit's, in stored order.
 *
 * The building is compared as text (the rooms hold it as text), whatever form it is given in; a
 * unit number that is not a whole number matches no room.
 */
platform::TableQuery roomsQuery(
    const QString &owner, const QVariant &building, const QString &stair, const QVariant &interno);

} // namespace zav::engine::archive
