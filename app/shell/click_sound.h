#pragma once

#include <QObject>
#include <QString>
#include <QThread>

class ClickWorker;

// The tap click, played on a thread of its own. The first click loads the
// click-sound module there (and with it the audio stack, which nothing before
// needs); the user-interface thread only posts. When the sound cannot play
// (no module, no audio output, a bad clip) one line is logged and taps stay
// silent for the run.
class ClickSound : public QObject {
    Q_OBJECT
public:
    enum class State {
        Unloaded, // nothing played yet; the module is not loaded
        Loading,  // the first click is loading the module
        Ready,    // clicks play
        Silent,   // the sound cannot play, or stop() was called
    };

    explicit ClickSound(QString moduleName = QStringLiteral("avilune_click_sound"),
                        QString clipPath = QStringLiteral(":/avilune/resources/sounds/click.wav"),
                        QObject* parent = nullptr);
    ~ClickSound() override;

    void play();
    // Ends the audio thread (waiting for it); clicks are silent afterwards.
    void stop();

    State state() const { return m_state; }

Q_SIGNALS:
    void stateChanged();

private:
    void onLoaded(const QString& failure);
    void setState(State state);

    QThread m_thread;
    ClickWorker* m_worker;
    State m_state = State::Unloaded;
};
