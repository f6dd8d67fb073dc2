#pragma once

#include <QUrl>

// Hands web addresses to the system browser. Only http and https addresses are
// opened; anything else (file:, javascript:, custom schemes) is refused. The
// shell builds the implementation that reaches the desktop; tests use one
// that opens nothing.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the address was handed over.
    virtual bool open(const QUrl& url) = 0;

    static bool isOpenable(const QUrl& url);
};

class NoUrlOpener : public UrlOpener {
public:
    bool open(const QUrl&) override { return false; }
};
