#pragma once

#include <QList>
#include <QString>
#include <functional>

class AppState;
class ScreenController;

// Every tool, described once: the main menu, the quick switcher and the tool
// registry all read this table.
struct ToolEntry {
    using Factory = std::function<ScreenController*(AppState&)>;

    QString key;           // "checklists", "weather", ...
    QString title;         // main menu title and placeholder page title
    QString subtitle;      // main menu line under the title
    QString icon;          // Material Icons ligature
    QString accent;        // palette role of the main menu tile
    QString menuSection;   // main menu section; empty: not a menu tile
    QString switcherLabel; // quick switcher label; empty: not in the switcher
    int switcherOrder = -1;
    Factory firstScreen; // none yet: an empty page with the title
};

const QList<ToolEntry>& toolCatalogue();
// The entry of a key, or null.
const ToolEntry* findTool(const QString& key);
// The quick switcher's entries, in its order.
QList<const ToolEntry*> switcherTools();
// The main menu's section names, in order.
QStringList menuSections();

// Builds the first screen of a tool by its key; a tool without a screen of its
// own opens an empty page with its title.
ScreenController* createToolScreen(const QString& key, AppState& state);
