#include "platform/namecharacters.h"

#include <QChar>
#include <QList>

namespace zav::platform {

namespace {

// The default-ignorable code points: whatever their category, a text shows them as nothing.
bool isDefaultIgnorable(char32_t c)
{
    struct Range
    {
        char32_t first, last;
    };
    static constexpr Range ranges[] = {
        { 0x00AD, 0x00AD },
        { 0x034F, 0x034F },
        { 0x061C, 0x061C },
        { 0x115F, 0x1160 },
        { 0x17B4, 0x17B5 },
        { 0x180B, 0x180F },
        { 0x200B, 0x200F },
        { 0x202A, 0x202E },
        { 0x2060, 0x206F },
        { 0x3164, 0x3164 },
        { 0xFE00, 0xFE0F },
        { 0xFEFF, 0xFEFF },
        { 0xFFA0, 0xFFA0 },
        { 0xFFF0, 0xFFF8 },
        { 0x1BCA0, 0x1BCA3 },
        { 0x1D173, 0x1D17A },
        { 0xE0000, 0xE0FFF },
    };
    for (const Range &range : ranges) {
        if (c >= range.first && c <= range.last)
            return true;
    }
    return false;
}

// Characters that show as a blank or as nothing without being a space or a format character: the
// Hangul fillers, the blank Braille pattern, and the marks that only choose how the letter before
// them is drawn (the combining grapheme joiner, the Khmer inherent vowels, the Mongolian and the
// other variation selectors).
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

NameCharacter nameCharacter(char32_t c)
{
    if (c == u' ')
        return NameCharacter::Space;
    if (showsAsBlank(c))
        return NameCharacter::ShowsAsBlank;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
        return NameCharacter::Hidden;
    case QChar::Other_NotAssigned:
        return isDefaultIgnorable(c) ? NameCharacter::Hidden : NameCharacter::Unassigned;
    case QChar::Separator_Space:
        return NameCharacter::OtherBlank;
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return NameCharacter::LineBreak;
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return isDefaultIgnorable(c) ? NameCharacter::Hidden : NameCharacter::Mark;
    default:
        break;
    }
    if (c == QChar::ReplacementCharacter || isDefaultIgnorable(c))
        return NameCharacter::Hidden;
    return NameCharacter::Shown;
}

QString characterCode(char32_t c)
{
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

QString shownNameForm(const QString &name)
{
    QList<char32_t> kept;
    bool marksALetter = false; // whether a combining mark here would sit on a character kept
    for (const char32_t c : name.normalized(QString::NormalizationForm_C).toUcs4()) {
        const NameCharacter kind = nameCharacter(c);
        if (kind == NameCharacter::Mark && marksALetter) {
            kept << c;
            continue;
        }
        if (kind == NameCharacter::Shown || kind == NameCharacter::Space) {
            kept << c;
            marksALetter = kind == NameCharacter::Shown;
            continue;
        }
        kept << U'_';
        marksALetter = false;
    }
    return QString::fromUcs4(kept.constData(), kept.size());
}

} // namespace zav::platform
