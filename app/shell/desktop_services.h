#pragma once

#include "core/system_feedback.h"
#include "core/url_opener.h"

class QSoundEffect;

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

// Opens http and https addresses in the system browser.
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};

// Makes the desktop implementations the platform's own for this process.
void installDesktopServices();
