#include "engine/typednames.h"

#include <QChar>
#include <QList>

namespace zav::engine {

namespace {

// Characters that are no control or format characters, yet show as a blank or as nothing at all:
// the Hangul fillers, the blank Braille pattern, and the marks that only choose how the letter
// before them is drawn (the combining grapheme joiner, the Khmer inherent vowels, the Mongolian
// and the other variation selectors).
bool showsAsBlank(char32_t c)
{
    switch (c) {
    case 0x034F:
    case 0x115F:
    case 0x1160:
    case 0x17B4:
    case 0x17B5:
    case 0x180B:
    case 0x180C:
    case 0x180D:
    case 0x180F:
    case 0x2800:
    case 0x3164:
    case 0xFFA0:
        return true;
    default:
        return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
    }
}

// A space that is not the space: one of another width, or one that does not break.
bool isOtherSpace(char32_t c)
{
    return QChar::category(c) == QChar::Separator_Space && c != u' ';
}

bool isLineBreak(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// "U+00A0": the code by which a message names a character.
QString codeOf(char32_t c)
{
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

} // namespace

bool hasHiddenCharacters(const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format
            || category == QChar::Other_Surrogate || c == QChar::ReplacementCharacter)
            return true;
    }
    return false;
}

QString composedName(const QString &typed)
{
    return typed.normalized(QString::NormalizationForm_C);
}

std::optional<QString> typedNameProblem(
    const QString &typed, int maxLength, const QString &whose, const QString &kind)
{
    const QString name = composedName(typed);
    if (name.size() > maxLength)
        return QStringLiteral("Il nome %1 è troppo lungo (%2 caratteri): può avere al massimo %3 caratteri.")
            .arg(whose)
            .arg(name.size())
            .arg(maxLength);
    if (hasHiddenCharacters(name))
        return QStringLiteral(
            "Il nome scritto non è un nome %1 valido: contiene caratteri di controllo o di "
            "formato, che non si vedono o cambiano il verso del testo. Scrivere il nome con "
            "lettere, cifre e segni visibili.")
            .arg(kind);
    // Each of these would make the name look like another in every list ("VIA ROMA" beside
    // "VIA ROMA" with a no-break space, "VIALE " beside "VIALE"), wherever it stands: the space
    // alone serves between words.
    bool marksALetter = false; // whether a combining mark here would sit on a visible character
    for (const char32_t c : name.toUcs4()) {
        if (showsAsBlank(c))
            return QStringLiteral(
                "\"%1\" non è un nome %2 valido: contiene un carattere che non si vede o si vede come uno "
                "spazio (%3), e il nome sembrerebbe un altro. Scrivere il nome con lettere, cifre, "
                "spazi e segni visibili.")
                .arg(name, kind, codeOf(c));
        if (isLineBreak(c))
            return QStringLiteral(
                "Il nome scritto non è un nome %1 valido: contiene un carattere che va a capo (%2). "
                "Scrivere il nome su una sola riga, con lettere, cifre, spazi e segni visibili.")
                .arg(kind, codeOf(c));
        if (isOtherSpace(c))
            return QStringLiteral(
                "\"%1\" non è un nome %2 valido: contiene uno spazio diverso dallo spazio normale (%3), "
                "e il nome sembrerebbe un altro. Scrivere gli spazi con la barra spaziatrice.")
                .arg(name, kind, codeOf(c));
        if (isMark(c)) {
            // An accent on nothing shows alone, or on the quotes and blanks around the name.
            if (!marksALetter)
                return QStringLiteral(
                    "\"%1\" non è un nome %2 valido: contiene un segno (un accento o simile, %3) "
                    "all'inizio del nome o dopo uno spazio, dove non accompagna nessuna lettera. "
                    "Scrivere il segno subito dopo la sua lettera, o toglierlo.")
                    .arg(name, kind, codeOf(c));
            continue; // the next mark sits on the same character
        }
        // Every other blank or invisible character is refused above: only the space is left.
        marksALetter = c != u' ';
    }
    return std::nullopt;
}

} // namespace zav::engine
