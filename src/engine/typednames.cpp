#include "engine/typednames.h"

#include <QChar>
#include <QList>

namespace zav::engine {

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
    return std::nullopt;
}

} // namespace zav::engine
