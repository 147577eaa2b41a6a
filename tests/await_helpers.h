#pragma once

#include "core/app_error.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

// QCoro::waitFor never returns when the awaited task throws, so tests that expect a
// failure wait through this: it yields the error's text form, or an empty text on success.
template <typename T> QString waitForError(QCoro::Task<T> task)
{
    QString error;
    auto catcher = [](QCoro::Task<T> awaited, QString &text) -> QCoro::Task<> {
        try {
            co_await awaited;
        } catch (...) {
            text = errorText(std::current_exception());
        }
    };
    QCoro::waitFor(catcher(std::move(task), error));
    return error;
}

// The value of a task, or its error's text.
template <typename T> std::optional<T> awaitValue(QCoro::Task<T> task, QString &error)
{
    std::optional<T> value;
    auto catcher = [](QCoro::Task<T> awaited, std::optional<T> &out, QString &text) -> QCoro::Task<> {
        try {
            out = co_await awaited;
        } catch (...) {
            text = errorText(std::current_exception());
        }
    };
    QCoro::waitFor(catcher(std::move(task), value, error));
    return value;
}
