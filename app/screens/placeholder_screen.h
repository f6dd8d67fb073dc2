#pragma once

#include "screens/tool_screen.h"

// The page a tool shows until it has a screen of its own: its title bar only.
class PlaceholderScreen : public ToolScreen {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    PlaceholderScreen(AppState& state, QString title, const QString& toolKey, QObject* parent = nullptr)
        : ToolScreen(state, toolKey == "settings" ? QString() : toolKey, parent), m_title(std::move(title)) {}

    QUrl viewUrl() const override { return viewResource("screens/placeholder_screen.qml"); }
    QString title() const { return m_title; }

private:
    QString m_title;
};
