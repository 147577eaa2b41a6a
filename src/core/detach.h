#pragma once

#include <QCoroTask>
#include <QLoggingCategory>

// A category as Q_DECLARE_LOGGING_CATEGORY declares it: lcScan, lcRecord…
using LoggingCategory = const QLoggingCategory &(*)();

// Lets a coroutine run on without anyone awaiting it (a button's action, a load at start-up).
// Whatever it lets escape goes to the console under `category`, as "Fehler: " and the error's
// text (an AppError's kind and message); what the user is shown of a failure, the coroutine
// shows itself before it lets the error go.
void detach(QCoro::Task<> task, LoggingCategory category);
