#pragma once

#include <QList>
#include <QString>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

struct PreferenceWriteState;

// The completion of one write to the preferences store, to co_await: it
// resumes, on the thread that made the write, once the write is stored, and
// raises AppError there when it could not be. Dropping it is fine: the store
// itself logs a failure nobody was waiting for.
class PreferenceWrite {
public:
    // The maker's side: finishes its write once, with the failure's message or none.
    class Promise {
    public:
        Promise();
        PreferenceWrite write() const;
        // Answers whether anyone was waiting to be told.
        bool finish(const std::optional<QString>& failure);

    private:
        std::shared_ptr<PreferenceWriteState> m_state;
    };

    // A write that is stored already.
    static PreferenceWrite done();
    // Finishes once all of `writes` have; raises the first failure among them.
    static PreferenceWrite all(const QList<PreferenceWrite>& writes);

    bool isFinished() const;
    // Runs `then` once the write is finished (at once when it is already),
    // with the failure's message or none.
    void onFinished(std::function<void(const std::optional<QString>&)> then) const;

    bool await_ready() const noexcept { return isFinished(); }
    void await_suspend(std::coroutine_handle<> awaiting) const;
    void await_resume() const;

private:
    explicit PreferenceWrite(std::shared_ptr<PreferenceWriteState> state) : m_state(std::move(state)) {}

    std::shared_ptr<PreferenceWriteState> m_state;
};
