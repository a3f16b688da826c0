#pragma once

#include <QList>
#include <QString>

/**
 * @brief The names a user may type, one for each kind of blank, of invisible or unassigned
 * character and of accent on its own, with what becomes of each under the rule every typed name
 * follows (a project's, an expense table's, a user table's): refused with the character's code in
 * the message, refused as a look-alike of the name each kind holds already, or kept composed.
 * Written in capitals with letters, spaces and accents alone, so that no kind's rules of its own
 * (dots, separators, upper-casing, spaces at the ends) tell them apart.
 */
namespace zav::test {

struct TypedNameCase
{
    const char *what;
    QString typed;
    QString refusedCode; ///< the code the refusal names ("U+00A0"); empty when the name is accepted
    QString kept; ///< the name kept when accepted
    /** Whether the name kept is "CAFFÈ ROMA", which each kind's test holds already, typed composed. */
    bool isTheExistingName = false;
    /** Whether the name is refused as one that looks like "CAFFÈ ROMA" (named in the message). */
    bool looksLikeTheExistingName = false;
};

/** @brief The name each kind already holds before the cases run, typed composed. */
inline const QString ExistingTypedName = QStringLiteral("CAFF\u00C8 ROMA");

inline QList<TypedNameCase> typedNameCases()
{
    const auto refused = [](const char *what, const QString &typed, const char *code) {
        return TypedNameCase { what, typed, QString::fromLatin1(code), QString() };
    };
    const auto lookAlike = [](const char *what, const QString &typed) {
        return TypedNameCase { what, typed, QString(), QString(), false, true };
    };
    return {
        refused("no-break space", QStringLiteral("VIA\u00A0ROMA"), "U+00A0"),
        refused("ideographic space", QStringLiteral("VIA\u3000ROMA"), "U+3000"),
        refused("Ogham space mark", QStringLiteral("VIA\u1680ROMA"), "U+1680"),
        // The en quad is the en space under another code: the name is looked at composed, where
        // it is U+2002, and the message names the character it looks at.
        refused("en quad", QStringLiteral("VIA\u2000ROMA"), "U+2002"),
        refused("hair space", QStringLiteral("VIA\u200AROMA"), "U+200A"),
        refused("narrow no-break space", QStringLiteral("VIA\u202FROMA"), "U+202F"),
        refused("medium mathematical space", QStringLiteral("VIA\u205FROMA"), "U+205F"),
        refused("line separator", QStringLiteral("VIA\u2028ROMA"), "U+2028"),
        refused("paragraph separator", QStringLiteral("VIA\u2029ROMA"), "U+2029"),
        refused("grave accent at the start", QStringLiteral("\u0300ROMA"), "U+0300"),
        refused("grave accent after a space", QStringLiteral("VIA \u0300ROMA"), "U+0300"),
        refused("Hangul filler alone", QStringLiteral("\u3164"), "U+3164"),
        refused("Hangul filler inside", QStringLiteral("VIA\u3164ROMA"), "U+3164"),
        refused("Hangul choseong filler inside", QStringLiteral("VIA\u115FROMA"), "U+115F"),
        refused("Hangul jungseong filler inside", QStringLiteral("VIA\u1160ROMA"), "U+1160"),
        refused("halfwidth Hangul filler inside", QStringLiteral("VIA\uFFA0ROMA"), "U+FFA0"),
        // Blanks that are no space are refused at the ends too, and alone: never trimmed away.
        refused("no-break space at the end", QStringLiteral("VIALE\u00A0"), "U+00A0"),
        refused("no-break space alone", QStringLiteral("\u00A0"), "U+00A0"),
        refused("ideographic space alone", QStringLiteral("\u3000"), "U+3000"),
        // Characters that show nothing, named by their codes like every other.
        refused("zero-width space", QStringLiteral("VIA\u200BLE"), "U+200B"),
        refused("right-to-left override", QStringLiteral("\u202EVIALE"), "U+202E"),
        refused("default-ignorable code U+2065", QStringLiteral("VIA\u2065LE"), "U+2065"),
        refused("default-ignorable tag code U+E0080", QString::fromUcs4(U"VIA\U000E0080LE"), "U+E0080"),
        refused("unassigned code", QStringLiteral("VIA\u0378LE"), "U+0378"),
        { "E and the grave accent: the name held already", QStringLiteral("CAFFE\u0300 ROMA"), QString(),
            QStringLiteral("CAFF\u00C8 ROMA"), true },
        // Names that differ from the one held only where they look the same.
        lookAlike("a doubled space", QStringLiteral("CAFF\u00C8  ROMA")),
        lookAlike("a full-width letter", QStringLiteral("CAFF\u00C8 \uFF32OMA")),
        { "an accent on the letter after a space", QStringLiteral("PERCHE\u0301 NO"), QString(),
            QStringLiteral("PERCH\u00C9 NO") },
        { "the space", QStringLiteral("VIA ROMA"), QString(), QStringLiteral("VIA ROMA") },
    };
}

} // namespace zav::test
