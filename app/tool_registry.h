#pragma once

#include <QHash>
#include <QString>
#include <functional>

class AppState;
class ScreenController;

// Builds the first screen of each tool by its key ("checklists", "weather",
// "notes", "atc", "simbrief", "events", "unitconv", "performance",
// "settings"). A tool that has no screen yet opens an empty page with its title.
class ToolRegistry {
public:
    using Factory = std::function<ScreenController*(AppState&)>;

    ToolRegistry();

    void add(const QString& key, Factory factory);
    ScreenController* create(const QString& key, AppState& state) const;

    // The title shown for a tool (as in the main menu).
    static QString title(const QString& key);

private:
    QHash<QString, Factory> m_factories;
};
