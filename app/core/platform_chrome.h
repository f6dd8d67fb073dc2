#pragma once

#include <QCoro/QCoroTask>
#include <QtGlobal>

// Screen orientation and system bar colours. Desktop windows have neither, so
// the desktop implementation accepts the calls and changes nothing.
class PlatformChrome {
public:
    virtual ~PlatformChrome() = default;
    virtual QCoro::Task<> allowAllOrientations() = 0;
    // `navigationBarRgb` is 0xRRGGBB.
    virtual void setSystemBarStyle(quint32 navigationBarRgb, bool lightIcons) = 0;
};

class DesktopChrome : public PlatformChrome {
public:
    QCoro::Task<> allowAllOrientations() override { co_return; }
    void setSystemBarStyle(quint32, bool) override {}
};
