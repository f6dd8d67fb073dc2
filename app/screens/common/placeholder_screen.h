#pragma once

#include "navigation/tool_screen.h"

#include <QtQml/qqmlregistration.h>

// The page a tool shows until it has a screen of its own: its title bar only.
class PlaceholderScreen : public ToolScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen")
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    PlaceholderScreen(AppState& state, Navigator& navigator, QString title, const QString& toolKey,
                      QObject* parent = nullptr)
        : ToolScreen(state, navigator, toolKey == "settings" ? QString() : toolKey, parent),
          m_title(std::move(title)) {}

    QUrl viewUrl() const override { return viewResource("screens/common/PlaceholderPage.qml"); }
    QString title() const { return m_title; }

private:
    QString m_title;
};
