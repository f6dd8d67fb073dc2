#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class AppState;
class ScreenController;

// Every tool, described once: the main menu and the quick switcher read this
// table.
struct ToolEntry {
    QString key;           // "checklists", "weather", ...
    QString title;         // main menu title and placeholder page title
    QString subtitle;      // main menu line under the title
    QString icon;          // Material Icons ligature
    QString accent;        // palette role of the main menu tile
    QString menuSection;   // main menu section; empty: not a menu tile
    QString switcherLabel; // quick switcher label; empty: not in the switcher
    int switcherOrder = -1;
};

const QList<ToolEntry>& toolCatalogue();
// The entry of a key, or null.
const ToolEntry* findTool(const QString& key);
// The quick switcher's entries, in its order.
QList<const ToolEntry*> switcherTools();
// The main menu's section names, in order.
QStringList menuSections();

// The first screens of the tools. Each subsystem registers its own (see
// registerChecklistTools and its siblings) when the application state is
// built, so the navigation layer knows no concrete screen. Screens open a
// tool through the navigator, by key.
class ToolCatalogue {
public:
    using Factory = std::function<ScreenController*(AppState&)>;
    // The page of a tool without a screen of its own, under the tool's title.
    using PlaceholderFactory =
        std::function<ScreenController*(AppState&, const QString& title, const QString& key)>;

    void registerScreen(const QString& key, Factory firstScreen);
    void setPlaceholder(PlaceholderFactory placeholder);

    // The tool's own first screen; without one, the placeholder under the
    // tool's title (the key in capitals for a key that is no tool). Null only
    // when neither is registered.
    ScreenController* createScreen(const QString& key, AppState& state) const;

private:
    QHash<QString, Factory> m_screens;
    PlaceholderFactory m_placeholder;
};
