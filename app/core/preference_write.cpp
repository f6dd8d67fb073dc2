/*
 * A one-shot completion shared by a Promise and every PreferenceWrite made from it through one
 * PreferenceWriteState. finish records the outcome and runs the callbacks queued by onFinished or
 * by a co_await; later callers get the stored outcome at once. all combines several writes through
 * a counter.
 */
#include "core/preference_write.h"

#include "core/app_error.h"

#include <vector>

struct PreferenceWriteState {
    bool finished = false;
    std::optional<QString> failure;
    std::vector<std::function<void(const std::optional<QString>&)>> waiting;
};

PreferenceWrite::Promise::Promise() : m_state(std::make_shared<PreferenceWriteState>()) {}

PreferenceWrite PreferenceWrite::Promise::write() const {
    return PreferenceWrite(m_state);
}

// Only the first finish counts; a later one changes nothing and answers false.
bool PreferenceWrite::Promise::finish(const std::optional<QString>& failure) {
    if (m_state->finished)
        return false;
    m_state->finished = true;
    m_state->failure = failure;
    // Taken out first: a resumed waiter may add others to a later write.
    const auto waiting = std::move(m_state->waiting);
    // Leaves the moved-from vector in a known empty state for new waiters.
    m_state->waiting.clear();
    for (const auto& then : waiting)
        then(failure);
    return !waiting.empty();
}

PreferenceWrite PreferenceWrite::done() {
    Promise promise;
    promise.finish(std::nullopt);
    return promise.write();
}

// Example: three writes, the second failing with "busy": left drops 3, 2, 1, 0, and the result
// finishes with "busy" only once the third has finished too.
PreferenceWrite PreferenceWrite::all(const QList<PreferenceWrite>& writes) {
    struct Gathering {
        Promise promise;
        qsizetype left = 0;
        std::optional<QString> firstFailure;
    };
    auto gathering = std::make_shared<Gathering>();
    gathering->left = writes.size();
    const PreferenceWrite gathered = gathering->promise.write();
    if (writes.isEmpty())
        gathering->promise.finish(std::nullopt);
    for (const PreferenceWrite& write : writes) {
        write.onFinished([gathering](const std::optional<QString>& failure) {
            if (failure && !gathering->firstFailure)
                gathering->firstFailure = failure;
            if (--gathering->left == 0)
                gathering->promise.finish(gathering->firstFailure);
        });
    }
    return gathered;
}

bool PreferenceWrite::isFinished() const {
    return m_state->finished;
}

void PreferenceWrite::onFinished(std::function<void(const std::optional<QString>&)> then) const {
    if (m_state->finished)
        then(m_state->failure);
    else
        m_state->waiting.push_back(std::move(then));
}

// Reached only when await_ready saw the write unfinished; the coroutine resumes inside whichever
// finish call runs the waiters.
void PreferenceWrite::await_suspend(std::coroutine_handle<> awaiting) const {
    m_state->waiting.push_back([awaiting](const std::optional<QString>&) { awaiting.resume(); });
}

void PreferenceWrite::await_resume() const {
    if (m_state->failure)
        throw AppError(*m_state->failure);
}
