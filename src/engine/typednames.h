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
 * @brief A typed name as it is kept, checked, compared and written into a file name: each letter
 * and its accents composed in one character where Unicode has one (its form C), so that "CAFFÈ"
 * typed with its È in one character or as E and the grave accent is one name.
 */
QString composedName(const QString &typed);

/**
 * @brief Why a name typed for what it names (a project, an expense table, a user table) is
 * refused, as the message to show; no value when no rule below refuses it. The name is looked at
 * composed (composedName()). It is refused when it is longer than `maxLength` characters (the
 * files keep names the file system accepts) or holds:
 * - a hidden character (hasHiddenCharacters), which the message does not repeat;
 * - a blank other than the space (U+0020): the no-break space, the ideographic space and every
 *   other space separator, the line and paragraph separators;
 * - a character that shows as a blank or as nothing without being a space (a Hangul filler, the
 *   blank Braille pattern, a variation selector);
 * - a combining mark (an accent typed on its own) that marks no letter: at the start of the name
 *   or after a space.
 * The message names such a character by its code ("U+00A0"). `whose` completes "Il nome …"
 * ("del progetto"), `kind` completes "un nome … valido" ("di progetto"). The caller checks the
 * rules of its own (separators, dots, blanks at the ends) after these.
 */
std::optional<QString> typedNameProblem(
    const QString &name, int maxLength, const QString &whose, const QString &kind);

} // namespace zav::engine
