// The archive layer's failures: the error with its code and the wording installed for the user.
#include "platform/dberror.h"

#include <utility>

namespace zav::platform {

DbError::DbError(int code, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_code(code)
{
}

namespace {

std::function<QString(const DbError &)> &failureWording()
{
    static std::function<QString(const DbError &)> wording;
    return wording;
}

} // namespace

QString failureText(const DbError &error)
{
    return failureWording() ? failureWording()(error) : error.message();
}

void setFailureWording(std::function<QString(const DbError &)> wording)
{
    failureWording() = std::move(wording);
}

} // namespace zav::platform
