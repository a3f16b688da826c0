// The settings and user databases of the program folder, when they are still the Windows version's.
#pragma once

#include <QString>
#include <QStringList>

namespace zav::shell::startupfiles {

/** @brief The program folder's databases that start-up looks at: "vga.drv" and "UTENTE.MDB". */
QStringList names();

/** @brief The folder of the program folder where originals of the Windows version are kept. */
QString originalsFolder();

/**
 * @brief Where the original of `path` is kept once converted: the originals folder, the file's
 * name with ".mdb" after it ("vga.drv.mdb"), numbered when that is taken. No command takes what
 * is there for a database of this program.
 */
QString keptPath(const QString &path);

/**
 * @brief Converts the Access (Jet) database at `jetPath` into a new SQLite database at `built`
 * (where nothing is): every table, every field in its order, every row in stored order; text and
 * memo as text, byte, integer and long as whole numbers, single and double as numbers, currency
 * as the amount, yes/no as 1 or 0, date and time as ISO text ("2009-10-22T03:57:13"), binary as a
 * blob, an empty field empty. Text fields compare without regard to case, as in every database of
 * the program. Throws platform::JetError when the file cannot be read whole, platform::DbError
 * when the new database cannot be written; nothing is left at `built` then.
 */
void convertInto(const QString &jetPath, const QString &built);

/**
 * @brief At start-up: for each of names() that is a database of the Windows version in the
 * program folder, asks whether to bring it into this program's format, saying that the original
 * stays as it was and where. "Sì" converts it whole, keeps the original byte for byte under
 * keptPath() and puts the converted database in its place; "No" changes nothing. A file that
 * cannot be read (damaged, protected, a newer Access file) is named with its problem and left as
 * it is. Questions and messages through Dialogs.
 */
void offerConversions();

} // namespace zav::shell::startupfiles
