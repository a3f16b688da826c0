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
 * @brief At start-up: for each of names() that is a database of the Windows version in the
 * program folder, asks whether to bring it into this program's format, saying that the original
 * stays as it was and where. "Sì" converts it whole (jetimport::convertInto), keeps the original byte for
 * byte in originalsFolder() (jetimport::keepOriginal) and puts the converted database in its place; "No"
 * changes nothing. A file that cannot be read (damaged, protected, a newer Access file) is named with its
 * problem and left as it is. Questions and messages through Dialogs.
 */
void offerConversions();

} // namespace zav::shell::startupfiles
