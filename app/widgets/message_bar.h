#pragma once

#include "theme/palette.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// A transient message at the bottom of a screen. The screen's view shows it
// while `visible` is set; it hides itself when its time is up.
class MessageBar : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MessageBarState)
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // Palette roles of the bar and its text.
    Q_PROPERTY(QString backgroundRole READ backgroundRole NOTIFY changed)
    Q_PROPERTY(QString foregroundRole READ foregroundRole NOTIFY changed)

public:
    static constexpr int defaultDurationMs = 4000;

    explicit MessageBar(QObject* parent = nullptr);

    bool isVisible() const { return m_visible; }
    QString text() const { return m_text; }
    PaletteRole background() const { return m_background; }
    PaletteRole foreground() const { return m_foreground; }
    QString backgroundRole() const { return paletteRoleName(m_background); }
    QString foregroundRole() const { return paletteRoleName(m_foreground); }

    // Fixed colours: they do not follow the night palette.
    void showSuccess(const QString& text, int durationMs = defaultDurationMs);
    void showFailure(const QString& text, int durationMs = defaultDurationMs);
    void showNotice(const QString& text, int durationMs = defaultDurationMs);
    Q_INVOKABLE void hide();

Q_SIGNALS:
    void changed();

private:
    void show(const QString& text, PaletteRole background, PaletteRole foreground, int durationMs);

    QTimer m_timer;
    bool m_visible = false;
    QString m_text;
    PaletteRole m_background = PaletteRole::FixedGreen;
    PaletteRole m_foreground = PaletteRole::OnAccent;
};
