/*
 * Chooses the user's sentence from how a balancing command ended. It fills in the goal, the total
 * the view shows and, for a two-half view, which half stopped together with that half's own total;
 * an end that reached its target gives empty text.
 */
#include "engine/balancetexts.h"

namespace zav::engine {

QString notReachedText(
    const BalanceOutcome &outcome, const QString &goal, const QString &viewTotal, const QString &half)
{
    // For example, half "2a metà" with an outcome total of "500" gives " nella 2a metà, che somma
    // 500". This phrase goes after the goal or after "interrotto"; an empty half leaves it out.
    const QString where
        = half.isEmpty() ? QString() : QStringLiteral(" nella %1, che somma %2").arg(half, outcome.total);
    switch (outcome.end) {
    case BalanceOutcome::End::Reached:
        return QString();
    case BalanceOutcome::End::NoRows:
        return QStringLiteral("La tabella non ha righe: impossibile arrivare a un totale di %1.").arg(goal);
    case BalanceOutcome::End::NoProgress:
        return QStringLiteral(
            "Impossibile arrivare a un totale di %1%2: nessun valore è stato cambiato e il "
            "totale resta %3.\nL'arrotondamento sposta un millesimo alla volta sulle prime "
            "righe senza portarle sotto zero: controllare che i valori e il totale abbiano al "
            "più tre decimali e che le prime righe non valgano zero.")
            .arg(goal, where, viewTotal);
    case BalanceOutcome::End::Failed:
        return QStringLiteral("Arrotondamento interrotto%1: %2.\nNessun valore è stato cambiato e il totale "
                              "resta %3: correggere il valore e ripetere l'arrotondamento.")
            .arg(where, outcome.failure, viewTotal);
    // This case does not use `where`: the user reads only the saving failure after the sentence.
    case BalanceOutcome::End::NotWritten:
        return QStringLiteral("Arrotondamento non salvato: nessun valore è stato cambiato.\n%1")
            .arg(outcome.failure);
    }
    return QString();
}

} // namespace zav::engine
