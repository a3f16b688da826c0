#pragma once

#include <QString>

namespace zav::platform {

/**
 * @brief What a character is to a name, which the user reads in lists, messages and file names: the
 * space, a character that shows, or one of the kinds that would make the name read as another.
 */
enum class NameCharacter {
    Shown, ///< a letter, a digit, a sign: it shows as itself
    Space, ///< U+0020, the one blank a name may hold
    OtherBlank, ///< a space of another width or that does not break (U+00A0, U+3000 ...)
    LineBreak, ///< the line and paragraph separators
    Hidden, ///< a control or format character, one default-ignorable (shown as nothing), half a character
    Unassigned, ///< a code Unicode gives no character (as this program knows it), a noncharacter
    ShowsAsBlank, ///< a character that shows as a blank or nothing without being any of the above
    Mark, ///< a combining mark (an accent typed on its own): part of the character before it
};

/** @brief The kind of a character. */
NameCharacter nameCharacter(char32_t c);

/** @brief "U+00A0": the code by which a message names a character. */
QString characterCode(char32_t c);

/**
 * @brief A name as a file name may take it whatever it holds, for names made outside the program (a
 * project archive copied in): composed (Unicode form C), every character that a typed name may not
 * hold (a blank but the space, a hidden, unassigned or seemingly blank character, a combining mark
 * that marks nothing: at the start, after a space or after a character replaced) becomes "_". A name
 * that the typed-name rule accepts comes back composed and otherwise as it is.
 */
QString shownNameForm(const QString &name);

} // namespace zav::platform
