#pragma once

#include <QUrl>

// Hands web addresses to the system browser. Only http and https addresses are
// opened; anything else (file:, javascript:, custom schemes) is refused.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the address was handed over.
    virtual bool open(const QUrl& url) = 0;

    static bool isOpenable(const QUrl& url);

    static UrlOpener& instance();
    static void setInstance(UrlOpener* opener);
};

class SystemUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};
