/*
 * Opens a URL with the desktop's default handler, but only when isOpenable accepts it.
 */
#include "shell/desktop_services.h"

#include <QDesktopServices>

bool DesktopUrlOpener::open(const QUrl& url) {
    return isOpenable(url) && QDesktopServices::openUrl(url);
}
