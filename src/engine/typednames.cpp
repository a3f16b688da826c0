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

std::optional<QString> typedNameProblem(
    const QString &name, int maxLength, const QString &whose, const QString &kind)
{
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
    // Such a character would make the name look like another in every list ("VIALE " beside
    // "VIALE"), wherever it stands: a space, which shows as one, serves between words.
    for (const char32_t c : name.toUcs4()) {
        if (showsAsBlank(c))
            return QStringLiteral(
                "\"%1\" non è un nome %2 valido: contiene un carattere che non si vede o si vede come uno "
                "spazio (U+%3), e il nome sembrerebbe un altro. Scrivere il nome con lettere, cifre, "
                "spazi e segni visibili.")
                .arg(name, kind, QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
    }
    return std::nullopt;
}

} // namespace zav::engine
