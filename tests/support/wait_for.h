#pragma once

#include "core/app_error.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QString>
#include <exception>
#include <optional>
#include <type_traits>

// Runs a task to its end in a nested event loop and hands back its result or
// rethrows its error. (QCoro's own waitFor never returns when the task throws.)
template <typename T> T runTask(QCoro::Task<T>&& task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    auto run = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(task);
            else
                result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto runner = run();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// The text of the error a task raises ("Exception: …"); empty when it succeeds.
template <typename T> QString failureText(QCoro::Task<T>&& task) {
    try {
        runTask(std::move(task));
    } catch (const AppError& error) {
        return error.text();
    }
    return {};
}
