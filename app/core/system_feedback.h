#pragma once

// The short click and the light haptic pulse given on a tap. The platform
// layer only knows the interface; the shell installs the implementation that
// plays sound, and without one taps are silent.
class SystemFeedback {
public:
    virtual ~SystemFeedback() = default;
    virtual void click() = 0;
    virtual void hapticPulse() = 0;

    static SystemFeedback& instance();
    static void setInstance(SystemFeedback* feedback);
    // The platform's own implementation, used when no replacement is set.
    static void setPlatformInstance(SystemFeedback* feedback);
};

class SilentFeedback : public SystemFeedback {
public:
    void click() override {}
    void hapticPulse() override {}
};
