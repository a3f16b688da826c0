#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zav::engine {

/**
 * @brief Whether a text holds a character that shows nothing or changes how the text around it
 * shows: a control or format character (a line break, a tab, a mark that reverses the direction
 * of the text, a zero-width space), a default-ignorable one (U+2065, a language tag), half a
 * character or the replacement character. Such a text reads as another in every list and message.
 */
bool hasHiddenCharacters(const QString &text);

/**
 * @brief A typed name as it is kept, checked, compared and written into a file name: each letter
 * and its accents composed in one character where Unicode has one (its form C), so that "CAFFÈ"
 * typed with its È in one character or as E and the grave accent is one name.
 */
QString composedName(const QString &typed);

/**
 * @brief A typed name without the spaces (U+0020) at its ends. No other blank is taken away: a name
 * that holds one is refused by typedNameProblem(), never made into another silently.
 */
QString trimmedName(const QString &typed);

/** @brief The length of a name in characters as the user sees them: a letter with its accents, an
 * emoji, a character outside the basic plane, each is one. */
int shownLength(const QString &name);

/**
 * @brief The form in which two names are compared for a clash: the compatibility form (NFKC, in
 * which "ﬁ" is "fi" and a full-width "Ａ" is "A"), without regard to case, every run of spaces as
 * one. Two names of one form look alike in a list.
 */
QString lookAlikeForm(const QString &name);

/**
 * @brief The first of @p existing that looks like @p name (lookAlikeForm()) without being the same
 * name (equal once composed, whatever the case); none when no name does.
 */
std::optional<QString> lookAlikeOf(const QString &name, const QStringList &existing);

/**
 * @brief The message that refuses @p name because it looks like @p existing, the name of an
 * existing `what` ("tabella", "progetto").
 */
QString lookAlikeText(const QString &name, const QString &existing, const QString &what);

/**
 * @brief Why a name typed for what it names (a project, an expense table, a user table) is
 * refused, as the message to show; no value when no rule below refuses it. The name is looked at
 * composed (composedName()). It is refused when it is longer than `maxLength` characters as the
 * user sees them (shownLength()) or holds:
 * - a hidden character (hasHiddenCharacters) or a code Unicode gives no character;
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
