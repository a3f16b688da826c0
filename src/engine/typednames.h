#pragma once

#include <QString>

#include <optional>

namespace zav::engine {

/**
 * @brief Whether a text holds a character that shows nothing or changes how the text around it
 * shows: a control or format character (a line break, a tab, a mark that reverses the direction
 * of the text, a zero-width space), half a character or the replacement character. Such a text
 * reads as another in every list and message.
 */
bool hasHiddenCharacters(const QString &text);

/**
 * @brief Why a name typed for the files it names (a project, an expense table) is refused, as the
 * message to show; no value when no rule below refuses it. A name is refused when it is longer
 * than `maxLength` characters (the files keep names the file system accepts), holds a hidden
 * character (hasHiddenCharacters), which the message does not repeat, or a character that shows as
 * a blank or as nothing without being a space (a Hangul filler, the blank Braille pattern, a
 * variation selector), which it names by its code. `whose` completes
 * "Il nome …" ("del progetto"), `kind` completes "un nome … valido" ("di progetto"). The caller
 * checks the rules of its own (separators, dots) after these.
 */
std::optional<QString> typedNameProblem(
    const QString &name, int maxLength, const QString &whose, const QString &kind);

} // namespace zav::engine
