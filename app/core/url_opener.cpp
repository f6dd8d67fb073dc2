#include "core/url_opener.h"

#include "core/service_slot.h"

bool UrlOpener::isOpenable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}

UrlOpener& UrlOpener::instance() {
    return ServiceSlot<UrlOpener>::get<NoUrlOpener>();
}

void UrlOpener::setInstance(UrlOpener* opener) {
    ServiceSlot<UrlOpener>::replacement() = opener;
}

void UrlOpener::setPlatformInstance(UrlOpener* opener) {
    ServiceSlot<UrlOpener>::platform() = opener;
}
