#include "shell/desktop_services.h"

#include <QAudioDevice>
#include <QDesktopServices>
#include <QMediaDevices>
#include <QSoundEffect>

DesktopFeedback::DesktopFeedback() = default;

DesktopFeedback::~DesktopFeedback() {
    delete m_click;
}

void DesktopFeedback::click() {
    // The audio system is asked once: asking it on every tap is slow.
    if (!m_probed) {
        m_probed = true;
        if (!QMediaDevices::audioOutputs().isEmpty()) {
            m_click = new QSoundEffect;
            m_click->setSource(QUrl(QStringLiteral("qrc:/avilune/resources/sounds/click.wav")));
            m_click->setVolume(0.6f);
        }
    }
    if (m_click)
        m_click->play();
}

bool DesktopUrlOpener::open(const QUrl& url) {
    return isOpenable(url) && QDesktopServices::openUrl(url);
}

void installDesktopServices() {
    static DesktopFeedback feedback;
    static DesktopUrlOpener opener;
    SystemFeedback::setPlatformInstance(&feedback);
    UrlOpener::setPlatformInstance(&opener);
}
