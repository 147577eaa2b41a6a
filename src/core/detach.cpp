#include "core/detach.h"

#include "core/app_error.h"

#include <exception>

namespace {

QCoro::Task<> loggingEscapes(QCoro::Task<> task, LoggingCategory category)
{
    try {
        co_await task;
    } catch (...) {
        qCWarning(category).noquote() << QStringLiteral("Fehler: ") + errorText(std::current_exception());
    }
}

} // namespace

void detach(QCoro::Task<> task, LoggingCategory category)
{
    // Not awaited: a task left alone runs to its end and then frees itself.
    static_cast<void>(loggingEscapes(std::move(task), category));
}
