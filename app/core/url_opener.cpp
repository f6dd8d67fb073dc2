/*
 * Accepts only valid http or https addresses with a host, scheme case aside.
 */
#include "core/url_opener.h"

bool UrlOpener::isOpenable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}
