/*
 * Keeps one process-wide write rule in a function-local static: checkFor asks it once per path,
 * and allows and ensureAllowed apply the check it returns. An empty rule or check always permits.
 */
#include "platform/archivewrites.h"

#include "platform/dberror.h"

namespace zav::platform::archivewrites {

namespace {

Rule &installed()
{
    // Checks already handed out keep working as they were built; setRule changes only what later
    // checkFor calls return.
    static Rule rule;
    return rule;
}

} // namespace

void setRule(Rule rule)
{
    installed() = std::move(rule);
}

Check checkFor(const QString &path)
{
    return installed() ? installed()(path) : Check();
}

bool allows(const Check &check)
{
    return !check || check();
}

QString refusedText()
{
    return QStringLiteral(
        "Questa finestra appartiene a un progetto che non è più quello aperto: la modifica non è stata "
        "salvata. Chiudere la finestra, aprire di nuovo quel progetto e ripetere la modifica.");
}

void ensureAllowed(const Check &check)
{
    if (!allows(check))
        throw DbError(DbErrorCode::Failed, refusedText());
}

} // namespace zav::platform::archivewrites
