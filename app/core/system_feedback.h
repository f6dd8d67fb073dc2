#pragma once

// The short click and the light haptic pulse given on a tap. The platform
// layer only knows the interface; the shell builds the implementation that
// plays sound, and tests use the silent one.
class SystemFeedback {
public:
    virtual ~SystemFeedback() = default;
    virtual void click() = 0;
    virtual void hapticPulse() = 0;
};

class SilentFeedback : public SystemFeedback {
public:
    void click() override {}
    void hapticPulse() override {}
};
