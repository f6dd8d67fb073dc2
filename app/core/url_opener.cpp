#include "core/url_opener.h"
#include "core/service_slot.h"

#include <QDesktopServices>

bool UrlOpener::isOpenable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}

UrlOpener& UrlOpener::instance() {
    return ServiceSlot<UrlOpener>::get<SystemUrlOpener>();
}

void UrlOpener::setInstance(UrlOpener* opener) {
    ServiceSlot<UrlOpener>::replacement() = opener;
}

bool SystemUrlOpener::open(const QUrl& url) {
    return isOpenable(url) && QDesktopServices::openUrl(url);
}
