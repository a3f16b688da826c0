// The rule every typed name follows: the only blank is the space, an accent marks a letter, and a
// name is looked at composed.

#include "engine/typednames.h"

#include "support/typednamecases.h"

#include <gtest/gtest.h>

namespace zav::test {
namespace {

using engine::composedName;
using engine::lookAlikeOf;
using engine::trimmedName;
using engine::typedNameProblem;

std::optional<QString> problemOf(const QString &name, int maxLength = 60)
{
    return typedNameProblem(name, maxLength, QStringLiteral("del progetto"), QStringLiteral("di progetto"));
}

TEST(TypedNames, EachBlankButTheSpaceAndEachAccentOnNoLetterIsRefusedByItsCode)
{
    for (const TypedNameCase &c : typedNameCases()) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> problem = problemOf(c.typed);
        if (c.refusedCode.isEmpty()) {
            EXPECT_EQ(problem, std::nullopt);
            // Only a look-alike of the name held clashes with it; the same name is that name.
            EXPECT_EQ(lookAlikeOf(c.typed, { ExistingTypedName }),
                c.looksLikeTheExistingName ? std::optional(ExistingTypedName) : std::nullopt);
            if (!c.looksLikeTheExistingName) {
                EXPECT_EQ(composedName(c.typed), c.kept);
            }
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->contains(c.refusedCode)) << problem->toStdString();
        EXPECT_TRUE(problem->contains(QStringLiteral("non è un nome di progetto valido")))
            << problem->toStdString();
    }
    EXPECT_EQ(composedName(QStringLiteral("CAFFE\u0300 ROMA")), ExistingTypedName);
}

// Names compared for a clash in their compatibility form, without regard to case, every run of
// spaces as one: a ligature, a full-width or a mathematical letter, a superscript digit, doubled
// spaces make a look-alike; a letter with another accent, or a space more or less between words
// that the other name has not, does not.
TEST(TypedNames, LookAlikesAreFoundInTheCompatibilityFormWithSpacesRunTogether)
{
    const struct
    {
        const char *typed;
        const char *existing;
        bool alike;
    } cases[] = {
        { "\uFB01le", "FILE", true },
        { "VIA  ROMA", "VIA ROMA", true },
        { "VIA   ROMA", "via roma", true },
        { "\uFF36IA ROMA", "VIA ROMA", true },
        { "\U0001D415IA", "VIA", true },
        { "SCALA B\u00B2", "SCALA B2", true },
        { "VIA ROMA", "VIA ROMA", false }, // the same name
        { "via roma", "VIA ROMA", false }, // the same name in other case
        { "CAFFE\u0300", "CAFF\u00C8", false }, // the same name, composed
        { "CAFF\u00C9", "CAFF\u00C8", false },
        { "VIAROMA", "VIA ROMA", false },
        { " VIA ROMA", "VIA ROMA", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString existing = QString::fromUtf8(c.existing);
        EXPECT_EQ(lookAlikeOf(QString::fromUtf8(c.typed), { QStringLiteral("ALTRO"), existing }),
            c.alike ? std::optional(existing) : std::nullopt);
    }
}

// Only the space is taken from the ends of a typed name; any other blank stays, for the rule to
// refuse with its code.
TEST(TypedNames, OnlyTheSpaceIsTrimmed)
{
    EXPECT_EQ(trimmedName(QStringLiteral("  VIA ROMA ")), QStringLiteral("VIA ROMA"));
    EXPECT_EQ(trimmedName(QStringLiteral("   ")), QString());
    EXPECT_EQ(trimmedName(QStringLiteral("VIALE\u00A0")), QStringLiteral("VIALE\u00A0"));
    EXPECT_EQ(trimmedName(QStringLiteral("\tVIALE\n")), QStringLiteral("\tVIALE\n"));
    EXPECT_EQ(trimmedName(QStringLiteral(" \u3000 ")), QStringLiteral("\u3000"));
}

// Every space separator Unicode has but the space, wherever it stands in the name; and the line and
// paragraph separators, which would break the name over two lines of a list. The en and em quads
// are the en and em spaces under other codes: looked at composed, they are named as those.
TEST(TypedNames, EverySpaceSeparatorButTheSpaceIsRefused)
{
    const struct
    {
        char32_t blank;
        const char *code;
    } blanks[] = { { 0x00A0, "U+00A0" }, { 0x1680, "U+1680" }, { 0x2000, "U+2002" }, { 0x2001, "U+2003" },
        { 0x2002, "U+2002" }, { 0x2003, "U+2003" }, { 0x2004, "U+2004" }, { 0x2005, "U+2005" },
        { 0x2006, "U+2006" }, { 0x2007, "U+2007" }, { 0x2008, "U+2008" }, { 0x2009, "U+2009" },
        { 0x200A, "U+200A" }, { 0x202F, "U+202F" }, { 0x205F, "U+205F" }, { 0x3000, "U+3000" },
        { 0x2028, "U+2028" }, { 0x2029, "U+2029" } };
    for (const auto &[blank, said] : blanks) {
        const QString code = QString::fromLatin1(said);
        SCOPED_TRACE(said);
        for (const QString &name :
            { QString::fromUcs4(&blank, 1), QStringLiteral("VIA") + QString::fromUcs4(&blank, 1),
                QString::fromUcs4(&blank, 1) + QStringLiteral("VIA") }) {
            const std::optional<QString> problem = problemOf(name);
            ASSERT_TRUE(problem.has_value());
            EXPECT_TRUE(problem->contains(code)) << problem->toStdString();
        }
    }
    EXPECT_EQ(problemOf(QStringLiteral("VIA  DEI  MILLE")), std::nullopt);
}

// An accent typed on its own (a non-spacing, a spacing or an enclosing mark) is refused where it
// marks nothing: first, or after a space. On a letter, a digit or a sign it is part of what it marks,
// and so is a second accent on the same letter.
TEST(TypedNames, AnAccentIsRefusedOnlyWhereItMarksNothing)
{
    const struct
    {
        QString name;
        const char *code; // nullptr: accepted
    } cases[] = {
        { QStringLiteral("\u0301"), "U+0301" },
        { QStringLiteral(" \u0301"), "U+0301" },
        { QStringLiteral("\u0903VIA"), "U+0903" }, // a spacing mark (Devanagari visarga)
        { QStringLiteral("VIA \u20DD"), "U+20DD" }, // an enclosing circle
        { QStringLiteral("VIA \u0301\u0302"), "U+0301" },
        { QStringLiteral("Q\u0301"), nullptr }, // no single character: kept as typed
        { QStringLiteral("A\u0323\u0302"), nullptr }, // two accents on one letter: Ậ
        { QStringLiteral("\u0915\u0903"), nullptr }, // a Devanagari letter and its mark
        { QStringLiteral("1\u20E3"), nullptr }, // a keycap on a digit
        { QStringLiteral("VIA E\u0300"), nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const std::optional<QString> problem = problemOf(c.name);
        if (!c.code) {
            EXPECT_EQ(problem, std::nullopt);
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->contains(QString::fromLatin1(c.code))) << problem->toStdString();
    }
    EXPECT_EQ(composedName(QStringLiteral("A\u0323\u0302")), QStringLiteral("\u1EAC"));
}

// The length is that of the name composed: sixty È typed as E and the accent are sixty characters.
TEST(TypedNames, TheLengthIsCountedComposed)
{
    QString decomposed;
    for (int i = 0; i < 60; ++i)
        decomposed += QStringLiteral("E\u0300");
    ASSERT_EQ(decomposed.size(), 120);
    EXPECT_EQ(problemOf(decomposed), std::nullopt);
    EXPECT_EQ(problemOf(decomposed + u'E'),
        QStringLiteral(
            "Il nome del progetto è troppo lungo (61 caratteri): può avere al massimo 60 caratteri."));
}

// The length is counted in characters as the user sees them: a character outside the basic plane
// is one, and so is a letter with an accent no single character holds.
TEST(TypedNames, TheLengthIsCountedInCharactersAsSeen)
{
    const struct
    {
        QString unit;
        int units; // UTF-16 code units of one character
    } shown[] = {
        { QString::fromUcs4(U"\U0001F600"), 2 }, // an emoji
        { QString::fromUcs4(U"\U0001D400"), 2 }, // a mathematical letter
        { QStringLiteral("Q\u0301"), 2 }, // a letter with an accent of its own
        { QStringLiteral("A\u0323\u0302"), 1 }, // composed into one character
    };
    for (const auto &c : shown) {
        SCOPED_TRACE(c.unit.toStdString());
        ASSERT_EQ(composedName(c.unit).size(), c.units);
        EXPECT_EQ(problemOf(c.unit.repeated(31), 31), std::nullopt);
        EXPECT_EQ(problemOf(c.unit.repeated(32), 31),
            QStringLiteral(
                "Il nome del progetto è troppo lungo (32 caratteri): può avere al massimo 31 caratteri."));
    }
}

} // namespace
} // namespace zav::test
