/*
 * Plays the interface click on its own low-priority thread. ClickSound starts the thread and
 * queues a load on the first play. ClickWorker then reads and decodes the WAV file, loads the
 * player module, creates a player and reports the outcome through loaded. The state moves from
 * Unloaded through Loading to Ready or Silent. Silent ignores every later click for the run; stop
 * ends the thread and deletes the worker.
 */
#include "shell/click_sound.h"

#include "core/app_error.h"
#include "core/app_modules.h"
#include "core/debug_log.h"
#include "shell/wav_decoder.h"

#include <QFile>
#include <memory>

// Lives on the click's thread: loads the module and the clip once, then plays.
class ClickWorker : public QObject {
    Q_OBJECT
public:
    ClickWorker(QString moduleName, QString clipPath)
        : m_moduleName(std::move(moduleName)), m_clipPath(std::move(clipPath)) {}

    // Any AppError thrown in these steps becomes a non-empty failure; success emits an empty
    // string.
    void load() {
        try {
            QFile file(m_clipPath);
            if (!file.open(QIODevice::ReadOnly))
                throw AppError("The click sound " + m_clipPath + " cannot be read: " + file.errorString());
            const PcmClip clip = decodeWav(file.readAll());
            auto* factory = qobject_cast<ClickPlayerFactory*>(&AppModules::load(m_moduleName));
            if (!factory)
                throw AppError("The " + m_moduleName + " module plays no sound");
            QString whyNot;
            m_player = factory->create(clip, whyNot);
            if (!m_player)
                throw AppError(whyNot);
            Q_EMIT loaded({});
        } catch (const AppError& error) {
            Q_EMIT loaded(error.message());
        }
    }

    // With no player (load failed) the queued click is dropped.
    void play() {
        if (m_player)
            m_player->play();
    }

Q_SIGNALS:
    // An empty failure: clicks play.
    void loaded(const QString& failure);

private:
    QString m_moduleName;
    QString m_clipPath;
    std::unique_ptr<ClickPlayer> m_player;
};

ClickSound::ClickSound(QString moduleName, QString clipPath, QObject* parent)
    : QObject(parent), m_worker(new ClickWorker(std::move(moduleName), std::move(clipPath))) {
    m_thread.setObjectName(QStringLiteral("click sound"));
    m_worker->moveToThread(&m_thread);
    // The player is made and ended on the click's thread.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &ClickWorker::loaded, this, &ClickSound::onLoaded);
}

ClickSound::~ClickSound() {
    stop();
}

// Clicks are dropped when Silent. On the first click the load is queued before the play, so the
// thread's queue runs the load first.
void ClickSound::play() {
    if (m_state == State::Silent)
        return;
    if (m_state == State::Unloaded) {
        setState(State::Loading);
        m_thread.start(QThread::LowPriority);
        QMetaObject::invokeMethod(m_worker, &ClickWorker::load, Qt::QueuedConnection);
    }
    // While loading, the clicks wait in the thread's queue and play once it is done.
    QMetaObject::invokeMethod(m_worker, &ClickWorker::play, Qt::QueuedConnection);
}

// If the thread never started, the worker is deleted directly. A second call returns at once
// because the worker pointer is null, and the Silent state makes later plays do nothing.
void ClickSound::stop() {
    if (!m_worker)
        return;
    if (m_thread.isRunning()) {
        m_thread.quit();
        m_thread.wait(); // the worker is deleted as the thread finishes
    } else {
        delete m_worker;
    }
    m_worker = nullptr;
    setState(State::Silent);
}

// A report arriving in any state but Loading, such as after stop, is ignored.
void ClickSound::onLoaded(const QString& failure) {
    if (m_state != State::Loading)
        return;
    if (failure.isEmpty()) {
        setState(State::Ready);
        return;
    }
    DebugLog::write("Click sound unavailable, taps stay silent for this run: " + failure);
    setState(State::Silent);
}

// stateChanged is emitted only on an actual change.
void ClickSound::setState(State state) {
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

#include "click_sound.moc"
