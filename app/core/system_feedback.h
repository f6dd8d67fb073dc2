#pragma once

#include <QObject>

class QSoundEffect;

// The short click and the light haptic pulse given on a tap.
class SystemFeedback {
public:
    virtual ~SystemFeedback() = default;
    virtual void click() = 0;
    virtual void hapticPulse() = 0;

    static SystemFeedback& instance();
    static void setInstance(SystemFeedback* feedback);
};

// Plays the bundled click sound (silent where there is no audio output);
// desktops have no vibration motor, so the haptic pulse does nothing.
class DesktopFeedback : public SystemFeedback {
public:
    DesktopFeedback();
    ~DesktopFeedback() override;
    void click() override;
    void hapticPulse() override {}

private:
    bool m_probed = false;
    QSoundEffect* m_click = nullptr;
};
