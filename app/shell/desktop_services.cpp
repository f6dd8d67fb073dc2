#include "shell/desktop_services.h"

#include <QCoreApplication>
#include <QDesktopServices>

bool DesktopUrlOpener::open(const QUrl& url) {
    return isOpenable(url) && QDesktopServices::openUrl(url);
}

void installDesktopServices() {
    static DesktopFeedback feedback;
    static DesktopUrlOpener opener;
    SystemFeedback::setPlatformInstance(&feedback);
    UrlOpener::setPlatformInstance(&opener);
    // The click's audio thread ends with the application object, while the
    // audio libraries it uses are still whole.
    qAddPostRoutine([] { feedback.stopSound(); });
}
