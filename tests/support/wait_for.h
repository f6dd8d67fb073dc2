#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <exception>
#include <optional>

// Runs a task to its end in a nested event loop and hands back its result or
// rethrows its error. (QCoro's own waitFor never returns when the task throws.)
template <typename T> T runTask(QCoro::Task<T>&& task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::optional<T> result;
    auto run = [&]() -> QCoro::Task<> {
        try {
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
    return std::move(*result);
}

inline void runTask(QCoro::Task<>&& task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    auto run = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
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
}
