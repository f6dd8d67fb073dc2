/*
 * Shows a message in fixed-colour roles for a set time; each show replaces the text and colours
 * and restarts the single-shot timer, whose timeout hides the bar.
 */
#include "widgets/message_bar.h"

MessageBar::MessageBar(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MessageBar::hide);
}

void MessageBar::showSuccess(const QString& text, int durationMs) {
    show(text, PaletteRole::FixedGreen, PaletteRole::OnAccent, durationMs);
}

void MessageBar::showFailure(const QString& text, int durationMs) {
    show(text, PaletteRole::FixedRed, PaletteRole::FixedText, durationMs);
}

void MessageBar::showNotice(const QString& text, int durationMs) {
    show(text, PaletteRole::FixedAmber, PaletteRole::OnAccent, durationMs);
}

void MessageBar::show(const QString& text, PaletteRole background, PaletteRole foreground, int durationMs) {
    m_text = text;
    m_background = background;
    m_foreground = foreground;
    m_visible = true;
    // Restarting gives a second message its full duration rather than what is left of the first
    // one's.
    m_timer.start(durationMs);
    Q_EMIT changed();
}

void MessageBar::hide() {
    m_timer.stop();
    // Hiding a bar that is already hidden emits nothing.
    if (!m_visible)
        return;
    m_visible = false;
    Q_EMIT changed();
}
