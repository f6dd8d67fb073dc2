#pragma once

#include "core/system_feedback.h"
#include "core/url_opener.h"
#include "shell/click_sound.h"

// Plays the bundled click sound (silent where there is no audio output);
// desktops have no vibration motor, so the haptic pulse does nothing.
class DesktopFeedback : public SystemFeedback {
public:
    void click() override { m_click.play(); }
    void hapticPulse() override {}

    // Ends the click's audio thread; taps are silent afterwards.
    void stopSound() { m_click.stop(); }

private:
    ClickSound m_click;
};

// Opens http and https addresses in the system browser.
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};
