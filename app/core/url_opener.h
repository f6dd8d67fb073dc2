#pragma once

#include <QUrl>

// Hands web addresses to the system browser. Only http and https addresses are
// opened; anything else (file:, javascript:, custom schemes) is refused. The
// shell installs the implementation that reaches the desktop; without one
// nothing is opened.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the address was handed over.
    virtual bool open(const QUrl& url) = 0;

    static bool isOpenable(const QUrl& url);

    static UrlOpener& instance();
    static void setInstance(UrlOpener* opener);
    // The platform's own implementation, used when no replacement is set.
    static void setPlatformInstance(UrlOpener* opener);
};

class NoUrlOpener : public UrlOpener {
public:
    bool open(const QUrl&) override { return false; }
};
