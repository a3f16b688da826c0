/*
 * Checks and normalizes names the user types. A name is composed to Unicode form C, trimmed of
 * ASCII spaces, measured in characters as they are seen, and compared with existing names that
 * would look the same in a list. typedNameProblem applies its rules in a fixed order: length
 * first, then hidden and unassigned codes gathered over the whole name, then one left-to-right
 * scan that stops at the first bad blank, line break or stray mark. Each code point is classified
 * by platform::nameCharacter, and the result is the first refusal as Italian text.
 */
#include "engine/typednames.h"

#include "platform/namecharacters.h"
#include "platform/vb.h"

#include <QChar>
#include <QList>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace zav::engine {

using platform::characterCode;
using platform::NameCharacter;
using platform::nameCharacter;

bool hasHiddenCharacters(const QString &text)
{
    // Walking code points from toUcs4 classifies a character outside the basic plane once, not as
    // two surrogate halves.
    for (const char32_t c : text.toUcs4()) {
        if (nameCharacter(c) == NameCharacter::Hidden)
            return true;
    }
    return false;
}

QString composedName(const QString &typed)
{
    return typed.normalized(QString::NormalizationForm_C);
}

QString trimmedName(const QString &typed)
{
    return platform::vb::Trim(typed);
}

int shownLength(const QString &name)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    int count = 0;
    // Each boundary after the start ends one grapheme, and the call returns -1 when none is left.
    // An empty name counts 0, and "E" followed by a combining grave counts 1.
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

QString lookAlikeForm(const QString &name)
{
    // After NFKC the no-break space becomes U+0020, so "A", a no-break space, a space and "B"
    // collapse to "A B" like typed spaces do.
    static const QRegularExpression spaces(QStringLiteral(" {2,}"));
    return name.normalized(QString::NormalizationForm_KC).toCaseFolded().replace(spaces, QStringLiteral(" "));
}

std::optional<QString> lookAlikeOf(const QString &name, const QStringList &existing)
{
    const QString form = lookAlikeForm(name);
    const QString composed = composedName(name);
    for (const QString &other : existing) {
        // The case-insensitive test on composed names skips the name itself, so renaming "Roma" to
        // "ROMA" reports no clash. Only names that differ yet look alike are returned.
        if (lookAlikeForm(other) == form && composedName(other).compare(composed, Qt::CaseInsensitive) != 0)
            return other;
    }
    return std::nullopt;
}

QString lookAlikeText(const QString &name, const QString &existing, const QString &what)
{
    return QStringLiteral(
        "\"%1\" si confonderebbe con \"%2\", %3 che esiste già: i due nomi differiscono solo per spazi "
        "ripetuti o per caratteri che si vedono uguali. Scegliere un altro nome.")
        .arg(name, existing, what);
}

std::optional<QString> typedNameProblem(
    const QString &typed, int maxLength, const QString &whose, const QString &kind)
{
    const QString name = composedName(typed);
    // The length is taken on the composed name, so an accented letter typed as two code points
    // counts as one either way.
    if (const int length = shownLength(name); length > maxLength)
        return QStringLiteral("Il nome %1 è troppo lungo (%2 caratteri): può avere al massimo %3 caratteri.")
            .arg(whose)
            .arg(length)
            .arg(maxLength);
    const QList<uint> characters = name.toUcs4();
    // Characters that show nothing, or that no system shows alike, are named by their codes: the
    // name itself would not read as it is in the message.
    QStringList hidden;
    QStringList unassigned;
    for (const char32_t c : characters) {
        const NameCharacter what = nameCharacter(c);
        // The contains checks list each code once, in the order first met. The else keeps a
        // character in at most one list.
        if (what == NameCharacter::Hidden && !hidden.contains(characterCode(c)))
            hidden << characterCode(c);
        else if (what == NameCharacter::Unassigned && !unassigned.contains(characterCode(c)))
            unassigned << characterCode(c);
    }
    // Hidden codes are reported before unassigned ones, and only one message is returned even when
    // both occur.
    if (!hidden.isEmpty())
        return QStringLiteral(
            "Il nome scritto non è un nome %1 valido: contiene caratteri di controllo o di "
            "formato, che non si vedono o cambiano il verso del testo (%2). Scrivere il nome con "
            "lettere, cifre e segni visibili.")
            .arg(kind, hidden.join(QStringLiteral(", ")));
    if (!unassigned.isEmpty())
        return QStringLiteral(
            "Il nome scritto non è un nome %1 valido: contiene codici a cui Unicode non dà nessun "
            "carattere (%2), che non si vedono o si vedono diversi da un sistema all'altro. Scrivere "
            "il nome con lettere, cifre e segni visibili.")
            .arg(kind, unassigned.join(QStringLiteral(", ")));
    // Each of these would make the name look like another in every list ("VIA ROMA" beside
    // "VIA ROMA" with a no-break space, "VIALE " beside "VIALE"), wherever it stands: the space
    // alone serves between words.
    bool marksALetter = false; // whether a combining mark here would sit on a visible character
    // This scan is reached only when no hidden or unassigned character exists, so those two cases
    // below only mark a letter for the switch's sake.
    for (const char32_t c : characters) {
        switch (nameCharacter(c)) {
        case NameCharacter::ShowsAsBlank:
            return QStringLiteral(
                "\"%1\" non è un nome %2 valido: contiene un carattere che non si vede o si vede come uno "
                "spazio (%3), e il nome sembrerebbe un altro. Scrivere il nome con lettere, cifre, "
                "spazi e segni visibili.")
                .arg(name, kind, characterCode(c));
        case NameCharacter::LineBreak:
            return QStringLiteral(
                "Il nome scritto non è un nome %1 valido: contiene un carattere che va a capo (%2). "
                "Scrivere il nome su una sola riga, con lettere, cifre, spazi e segni visibili.")
                .arg(kind, characterCode(c));
        case NameCharacter::OtherBlank:
            return QStringLiteral(
                "\"%1\" non è un nome %2 valido: contiene uno spazio diverso dallo spazio normale (%3), "
                "e il nome sembrerebbe un altro. Scrivere gli spazi con la barra spaziatrice.")
                .arg(name, kind, characterCode(c));
        case NameCharacter::Mark:
            // An accent on nothing shows alone, or on the quotes and blanks around the name.
            if (!marksALetter)
                return QStringLiteral(
                    "\"%1\" non è un nome %2 valido: contiene un segno (un accento o simile, %3) "
                    "all'inizio del nome o dopo uno spazio, dove non accompagna nessuna lettera. "
                    "Scrivere il segno subito dopo la sua lettera, o toglierlo.")
                    .arg(name, kind, characterCode(c));
            // marksALetter stays true, so a letter with two accents passes, while a mark right
            // after a space or at the start is refused.
            break; // the next mark sits on the same character
        case NameCharacter::Space:
            marksALetter = false;
            break;
        case NameCharacter::Shown:
        case NameCharacter::Hidden:
        case NameCharacter::Unassigned:
            marksALetter = true;
            break;
        }
    }
    return std::nullopt;
}

} // namespace zav::engine
