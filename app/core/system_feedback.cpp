#include "core/system_feedback.h"
#include "core/service_slot.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>

SystemFeedback& SystemFeedback::instance() {
    return ServiceSlot<SystemFeedback>::get<DesktopFeedback>();
}

void SystemFeedback::setInstance(SystemFeedback* feedback) {
    ServiceSlot<SystemFeedback>::replacement() = feedback;
}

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
