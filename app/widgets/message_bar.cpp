#include "widgets/message_bar.h"

MessageBar::MessageBar(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MessageBar::hide);
}

void MessageBar::showSuccess(const QString& text, int durationMs) {
    show(text, QColor(0x00, 0xFF, 0x00), QColor(0x00, 0x00, 0x00), durationMs);
}

void MessageBar::showFailure(const QString& text, int durationMs) {
    show(text, QColor(0xFF, 0x00, 0x00), QColor(0xFF, 0xFF, 0xFF), durationMs);
}

void MessageBar::showNotice(const QString& text, int durationMs) {
    show(text, QColor(0xFF, 0xAA, 0x00), QColor(0x00, 0x00, 0x00), durationMs);
}

void MessageBar::show(const QString& text, QColor background, QColor foreground, int durationMs) {
    m_text = text;
    m_background = background;
    m_foreground = foreground;
    m_visible = true;
    m_timer.start(durationMs);
    Q_EMIT changed();
}

void MessageBar::hide() {
    m_timer.stop();
    if (!m_visible)
        return;
    m_visible = false;
    Q_EMIT changed();
}
