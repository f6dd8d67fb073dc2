/*
 * Exercises the app shell through a ScreenHarness: the main menu's clock, keyboard and shortcut
 * navigation, focus hand-back when screens close, night-mode repainting, tool registration and the
 * QuickSwitcher's drop-down and saved stacks. Each test builds its own harness and shows a
 * MainMenuScreen, sometimes with a tool screen over it. It drives the window by clicks, key
 * presses or direct calls, then checks the Navigator's stack, the focused item's objectName or
 * item properties. The helpers in the anonymous namespace turn the stack and the focus into plain
 * strings, so a failing QCOMPARE prints a readable difference. settle() calls give fades and
 * timers real time to run before a check depends on their outcome.
 */
#include "navigation/navigator.h"
#include "navigation/quick_switcher.h"
#include "navigation/tool_screen.h"
#include "providers/checklist_provider.h"
#include "screen_harness.h"
#include "screens/checklists/home_screen.h"
#include "screens/common/placeholder_screen.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/units/unit_converter_screen.h"
#include "theme/palette.h"
#include "wait_for.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {
// Lists the stack bottom to top. Placeholders all share one class, so they are told apart by their
// title instead, e.g. an unknown key "radar" shows as "RADAR" while real screens show as
// "MainMenuScreen" or "WeatherScreen".
QStringList screenKinds(const Navigator& navigator) {
    QStringList kinds;
    for (ScreenController* screen : navigator.screens()) {
        // qobject_cast yields null for any screen that is not a placeholder, and that screen falls
        // through to its meta-object class name.
        if (auto* placeholder = qobject_cast<PlaceholderScreen*>(screen))
            kinds.append(placeholder->title());
        else
            kinds.append(QString::fromLatin1(screen->metaObject()->className()));
    }
    return kinds;
}

// The entry as the drop-down shows it when it opens.
SwitcherEntryRow entry(QuickSwitcher& switcher, const QString& key) {
    // Refreshing first makes the current and saved flags match the navigator's stack now, not the
    // stack at the time the switcher was built.
    switcher.refresh();
    for (const SwitcherEntryRow& item : switcher.entries()->rows())
        if (item.key == key)
            return item;
    // A missing key returns a value-initialised row with every flag false, so a check such as
    // QVERIFY(entry(...).current) fails instead of crashing.
    return {};
}
QString focusedName(ScreenHarness& harness) {
    // An empty name when nothing holds active focus lets QCOMPARE report the difference instead of
    // dereferencing null.
    QQuickItem* focused = harness.window()->activeFocusItem();
    return focused ? focused->objectName() : QString();
}

// Whether the focus ring of the focused item is drawn.
bool focusRingShown(ScreenHarness& harness) {
    QQuickItem* focused = harness.window()->activeFocusItem();
    if (!focused)
        return false;
    // The ring is looked for as the first child exposing a "shown" property; isValid skips
    // children that lack it, and a ring that is hidden or not visible both count as not drawn.
    for (QQuickItem* child : focused->childItems())
        if (child->property("shown").isValid())
            return child->property("shown").toBool() && child->isVisible();
    return false;
}
} // namespace

// Each private slot is one test; a slot ending in _data supplies rows for the slot of the same
// name, which runs once per row.
class ShellTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Process-wide stores the tools open stay out of the user's files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The rows show the padding rules: single-digit day, hour, minute and second get a leading
    // zero ("05", "07:04:09"), while a three-digit year stays "987".
    void clockTextsFollowUtcAndLocalTime_data() {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("date");
        QTest::newRow("single-digit day")
            << QDateTime(QDate(2026, 3, 5), QTime(7, 4, 9), Qt::UTC) << "07:04:09"
            << "05 MAR 2026";
        QTest::newRow("year is never padded")
            << QDateTime(QDate(987, 12, 31), QTime(23, 0, 0), Qt::UTC) << "23:00:00"
            << "31 DEC 987";
    }
    void clockTextsFollowUtcAndLocalTime() {
        QFETCH(QDateTime, utc);
        QFETCH(QString, time);
        QFETCH(QString, date);
        QCOMPARE(MainMenuScreen::formatUtcTime(utc), time);
        QCOMPARE(MainMenuScreen::formatDate(utc), date);
        // Local time drops the seconds and carries an "L" suffix: 9:05:59 becomes "09:05L".
        QCOMPARE(MainMenuScreen::formatLocalTime(QDateTime(QDate(2026, 1, 1), QTime(9, 5, 59))),
                 QString("09:05L"));
    }

    // Starts the harness clock one second before midnight at year end, so one tick must roll time,
    // day, month and year together.
    void clockTicksOverMidnight() {
        ScreenHarness::Options options;
        options.now = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59), Qt::UTC);
        ScreenHarness harness(options);
        auto* menu = new MainMenuScreen(harness.state());
        harness.show(menu);
        QCOMPARE(harness.text("utcTime"), QString("23:59:59"));
        QCOMPARE(harness.text("dateText"), QString("31 DEC 2026"));
        // Advancing the harness clock alone changes no text; the labels only follow after the
        // screen's timer fires during settle.
        harness.clock().advance(1000);
        harness.settle(1200); // the one-second timer fires
        QCOMPARE(harness.text("utcTime"), QString("00:00:00"));
        QCOMPARE(harness.text("dateText"), QString("01 JAN 2027"));
        // Compared with the formatter applied to the harness clock's local time, so the check
        // holds in any time zone.
        QCOMPARE(harness.text("localTime"), MainMenuScreen::formatLocalTime(harness.clock().nowLocal()));
    }

    // Reading order: the tiles top to bottom, then the title bar's buttons,
    // around again; the arrow keys walk the same ring.
    void keyboardAloneWorksTheMenu() {
        // The ring repeats the first tile at its end, so the last Tab press checks the wrap from
        // settingsButton back to the tiles.
        ScreenHarness harness;
        harness.show(new MainMenuScreen(harness.state()));
        harness.settle(100);
        const QStringList ring{"menuItem_checklists", "menuItem_simbrief",  "menuItem_performance",
                               "menuItem_weather",    "menuItem_atc",       "menuItem_events",
                               "menuItem_unitconv",   "menuItem_notes",     "nightModeButton",
                               "settingsButton",      "menuItem_checklists"};
        // Focus and its ring are on the first tile as soon as the menu shows, with no key pressed.
        QCOMPARE(focusedName(harness), ring.first());
        QVERIFY(focusRingShown(harness));
        QQuickWindow* window = harness.window();
        // Each Tab moves one place along the ring and must keep the focus ring drawn.
        for (int i = 1; i < ring.size(); ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QCOMPARE(focusedName(harness), ring[i]);
            QVERIFY(focusRingShown(harness));
        }
        // Walks back from ring[9] to ring[0], using Up on odd indices and Left on even ones, so
        // both keys are shown to step backwards: i=9 Up reaches settingsButton, i=8 Left reaches
        // nightModeButton, and so on.
        for (int i = ring.size() - 2; i >= 0; --i) {
            QTest::keyClick(window, i % 2 ? Qt::Key_Up : Qt::Key_Left);
            QCOMPARE(focusedName(harness), ring[i]);
        }
        // From the first tile, Backtab wraps to the last control of the ring.
        QTest::keyClick(window, Qt::Key_Backtab);
        QCOMPARE(focusedName(harness), QString("settingsButton"));

        // Down twice from the first tile, then Enter: the performance tool.
        QTest::keyClick(window, Qt::Key_Tab);
        // Tab has wrapped back to checklists; Down and Right each move one place forward in the
        // ring, so checklists, simbrief, performance.
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Right);
        QCOMPARE(focusedName(harness), QString("menuItem_performance"));
        QTest::keyClick(window, Qt::Key_Return);
        Navigator& navigator = harness.state().navigator();
        // Return pushes the tool at once, so the stack is checked before settle; settle then lets
        // the opening fade end before Escape.
        QCOMPARE(screenKinds(navigator), QStringList({"MainMenuScreen", "PerformanceScreen"}));
        harness.settle(500);

        // Back on the menu, the tile that opened the tool has the focus again.
        QTest::keyClick(window, Qt::Key_Escape);
        // Escape pops the tool; depth 1 confirms that only the tool closed.
        harness.settle(500);
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(focusedName(harness), QString("menuItem_performance"));

        // Space acts as Enter, on the title bar's buttons too.
        for (int i = 0; i < 4; ++i) // simbrief, checklists, settings, night mode
            QTest::keyClick(window, Qt::Key_Backtab);
        // Four Backtabs from the performance tile pass simbrief and checklists and wrap through
        // settings to night mode.
        QCOMPARE(focusedName(harness), QString("nightModeButton"));
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(harness.settings().nightMode());
        // Tab moves from the night-mode button to the settings button; Key_Enter is the keypad
        // Enter, tested here beside Return and Space.
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Enter);
        QCOMPARE(screenKinds(navigator), QStringList({"MainMenuScreen", "SettingsScreen"}));
    }

    // Desktop habits: Ctrl+, opens the settings once; F11 toggles full screen
    // and goes back to the window as it was.
    void desktopShortcuts() {
        ScreenHarness harness;
        harness.show(new MainMenuScreen(harness.state()));
        harness.settle(100);
        QQuickWindow* window = harness.window();
        Navigator& navigator = harness.state().navigator();
        // The first Ctrl+, pushes settings; settle lets that transition end, so the second press
        // is refused by the shortcut itself rather than by a transition still running.
        QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
        QCOMPARE(screenKinds(navigator), QStringList({"MainMenuScreen", "SettingsScreen"}));
        harness.settle(400);
        QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
        // Depth stays 2: no second settings screen is stacked on the first.
        QCOMPARE(navigator.depth(), 2);

        // The window's prior state (windowed, maximised, …) is recorded so the second F11 can be
        // checked to restore exactly that.
        const QWindow::Visibility before = window->visibility();
        QTest::keyClick(window, Qt::Key_F11);
        // QTRY polls because visibility changes reach the window asynchronously from the window
        // system.
        QTRY_COMPARE(window->visibility(), QWindow::FullScreen);
        QTest::keyClick(window, Qt::Key_F11);
        QTRY_COMPARE(window->visibility(), before);
    }

    // A screen opened over another gives the keyboard back to the control that
    // opened it when it closes; a text field that had the focus does not get it
    // back (on a touch screen that would raise the on-screen keyboard).
    void closingAScreenReturnsTheKeyboardToItsOpener() {
        ScreenHarness harness;
        // Menu with the converter over it, so closing settings later must leave depth 2.
        harness.show(new MainMenuScreen(harness.state()), new UnitConverterScreen(harness.state()));
        harness.settle(400);
        QQuickWindow* window = harness.window();
        QQuickItem* tab = harness.item("categoryTab_2");
        QVERIFY(tab && !tab->childItems().isEmpty());
        // The tab's last child is the press area that takes the keyboard focus; the comparison is
        // made against that child, not the tab.
        QQuickItem* tabPress = tab->childItems().constLast();
        // TabFocusReason marks this as keyboard focus, the kind that is handed back on close.
        tabPress->forceActiveFocus(Qt::TabFocusReason);
        QCOMPARE(window->activeFocusItem(), tabPress);
        QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
        harness.settle(400);
        // Settings took the focus away while open.
        QVERIFY(window->activeFocusItem() != tabPress);
        QTest::keyClick(window, Qt::Key_Escape);
        harness.settle(400);
        // Escape closed only the settings screen; the converter is on top again and its tab press
        // area got the focus back.
        QCOMPARE(harness.state().navigator().depth(), 2);
        QCOMPARE(window->activeFocusItem(), tabPress);

        QQuickItem* field = harness.item("valueField");
        // MouseFocusReason gives the field pointer focus; after the same open-and-close round trip
        // it must not be refocused.
        field->forceActiveFocus(Qt::MouseFocusReason);
        QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
        harness.settle(400);
        QTest::keyClick(window, Qt::Key_Escape);
        harness.settle(400);
        QVERIFY(window->activeFocusItem() != field);
    }

    void menuOpensToolsAndTogglesNightMode() {
        ScreenHarness harness;
        harness.show(new MainMenuScreen(harness.state()));
        // A fresh harness shows the account label as "OFFLINE".
        QCOMPARE(harness.text("accountLabel"), QString("OFFLINE"));

        QVERIFY(harness.click("nightModeButton"));
        QVERIFY(harness.settings().nightMode());
        // The toggle is also written to the preferences under "night_mode", not only held in the
        // settings object.
        QCOMPARE(harness.preferences().getBool("night_mode"), std::optional<bool>(true));

        QVERIFY(harness.click("menuItem_unitconv"));
        Navigator& navigator = harness.state().navigator();
        QCOMPARE(screenKinds(navigator), QStringList({"MainMenuScreen", "UnitConverterScreen"}));
        // A tool opened from the menu uses a 300 ms fade, against 200 ms for a restored stack in
        // savedStackIsRestoredOnceAndMainMenuClearsAll.
        QCOMPARE(navigator.fadeMsAt(1), 300);
        // settle(500) outlasts the 300 ms fade so the back button and the menu beneath can take
        // clicks.
        harness.settle(500);
        QVERIFY(harness.click("backButton"));
        harness.settle(500);
        QCOMPARE(navigator.depth(), 1);
        QVERIFY(harness.item("menuItem_weather"));
        QVERIFY(harness.click("menuItem_weather"));
        QCOMPARE(screenKinds(navigator), QStringList({"MainMenuScreen", "WeatherScreen"}));
    }

    // Each tool key is paired with the name of its palette role; paletteRoleNamed turns the name
    // into a PaletteRole for the comparison.
    void moonRepaintsTheTileAccents_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("accent");
        QTest::newRow("checklists") << "checklists"
                                    << "green";
        QTest::newRow("simbrief") << "simbrief"
                                  << "cyan";
        QTest::newRow("performance") << "performance"
                                     << "green";
        QTest::newRow("weather") << "weather"
                                 << "cyan";
        QTest::newRow("atc") << "atc"
                             << "magenta";
        QTest::newRow("events") << "events"
                                << "magenta";
        QTest::newRow("unit converter") << "unitconv"
                                        << "amber";
        QTest::newRow("scratchpad") << "notes"
                                    << "amber";
    }
    // Night mode toggled on the menu repaints every tile's accent bar and icon
    // at once, and back again.
    void moonRepaintsTheTileAccents() {
        QFETCH(QString, tool);
        QFETCH(QString, accent);
        // A role name that paletteRoleNamed does not know fails the row here, before any window is
        // built.
        const std::optional<PaletteRole> role = paletteRoleNamed(accent);
        QVERIFY(role.has_value());
        ScreenHarness harness;
        harness.show(new MainMenuScreen(harness.state()));
        // Day, night, day again: the button is clicked only when the wanted mode differs, and the
        // tile colour is checked after each state, proving the repaint both ways.
        for (bool night : {false, true, false}) {
            if (night != harness.settings().nightMode())
                QVERIFY(harness.click("nightModeButton"));
            const QQuickItem* tile = harness.item("menuItem_" + tool);
            QVERIFY(tile);
            QCOMPARE(tile->property("accentColor").value<QColor>(), paletteColor(*role, night));
        }
    }

    // The provider's address stays the same after night mode and sound are toggled, so checklist
    // state held in it is not rebuilt by setting changes.
    void checklistStateSurvivesSettingChanges() {
        ScreenHarness harness;
        ChecklistProvider* before = &harness.state().checklist();
        harness.settings().toggleNightMode();
        harness.settings().toggleSound();
        QCOMPARE(&harness.state().checklist(), before);
    }

    // Each subsystem registers its tools' first screens when the state is
    // built; a tool without a screen of its own, or a key that is no tool,
    // opens the placeholder under its title.
    void toolKeysOpenTheirRegisteredScreens_data() {
        // kind is the class name of the opened screen, or the placeholder's title for a key with
        // no screen of its own ("radar" gives "RADAR").
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kind");
        QTest::newRow("checklists") << "checklists"
                                    << "HomeScreen";
        QTest::newRow("performance") << "performance"
                                     << "PerformanceScreen";
        QTest::newRow("unit converter") << "unitconv"
                                        << "UnitConverterScreen";
        QTest::newRow("settings") << "settings"
                                  << "SettingsScreen";
        QTest::newRow("weather") << "weather"
                                 << "WeatherScreen";
        QTest::newRow("atc") << "atc"
                             << "VatsimInfoScreen";
        QTest::newRow("events") << "events"
                                << "VatsimEventsScreen";
        QTest::newRow("scratchpad") << "notes"
                                    << "NotesScreen";
        QTest::newRow("simbrief") << "simbrief"
                                  << "SimbriefScreen";
        QTest::newRow("no such tool") << "radar"
                                      << "RADAR";
    }
    void toolKeysOpenTheirRegisteredScreens() {
        QFETCH(QString, key);
        QFETCH(QString, kind);
        ScreenHarness harness;
        harness.show(new MainMenuScreen(harness.state()));
        Navigator& navigator = harness.state().navigator();
        // openTool pushes at once, so the stack is checked without any settle.
        navigator.openTool(key, 0);
        QCOMPARE(screenKinds(navigator), QStringList({"MainMenuScreen", kind}));
    }

    void switcherDimsTheCurrentToolOnly() {
        ScreenHarness harness;
        // Two placeholders keyed "weather" and "performance" stand for tools, with the performance
        // one pushed over weather.
        auto* weather =
            new PlaceholderScreen(harness.state(), harness.state().navigator(), "WEATHER", "weather");
        auto* performance =
            new PlaceholderScreen(harness.state(), harness.state().navigator(), "PERFORMANCE", "performance");
        harness.show(new MainMenuScreen(harness.state()), weather);
        harness.state().navigator().push(performance, 0);
        // Weather's switcher marks only its own tool's row as current, e.g. not notes.
        QVERIFY(entry(*weather->switcher(), "weather").current);
        QVERIFY(!entry(*weather->switcher(), "notes").current);
        // No row is current for the performance screen, since no entry carries its key.
        performance->switcher()->refresh();
        for (const SwitcherEntryRow& item : performance->switcher()->entries()->rows())
            QVERIFY(!item.current);
        // "performance" has no entry of its own: switching to it opens the checklists.
        harness.state().navigator().pop();
        // runTask drives the coroutine to completion before the next check.
        runTask(weather->switcher()->switchTo("performance"));
        QVERIFY(qobject_cast<HomeScreen*>(harness.state().navigator().top()));
    }

    void savedStackIsRestoredOnceAndMainMenuClearsAll() {
        ScreenHarness harness;
        AppState& state = harness.state();
        Navigator& navigator = state.navigator();
        auto* converter = new UnitConverterScreen(state);
        harness.show(new MainMenuScreen(state), converter);

        // The tool saves its place before switching away.
        converter->switcher()->setOnBeforeSwitch([&state]() -> QCoro::Task<> {
            state.navigator().setRestoreScreens("unitconv",
                                                {[&state] {
                                                     return new PlaceholderScreen(state, state.navigator(),
                                                                                  "UNDERNEATH", "unitconv");
                                                 },
                                                 [&state] { return new UnitConverterScreen(state); }});
            co_return;
        });
        // The switch replaces the converter with the weather screen instead of stacking weather
        // above it.
        runTask(converter->switcher()->switchTo("weather"));
        QCOMPARE(screenKinds(navigator), QStringList({"MainMenuScreen", "WeatherScreen"}));
        QVERIFY(!converter->isShown());
        auto* weather = qobject_cast<ToolScreen*>(navigator.top());
        // The weather switcher marks the unitconv row as saved because restore factories exist for
        // that key.
        QVERIFY(entry(*weather->switcher(), "unitconv").saved);

        runTask(weather->switcher()->switchTo("unitconv"));
        // Switching back builds the saved screens in list order, so the placeholder lies under the
        // new converter.
        QCOMPARE(screenKinds(navigator),
                 QStringList({"MainMenuScreen", "UNDERNEATH", "UnitConverterScreen"}));
        // The restored top screen fades in over 200 ms, not the 300 ms of an ordinary opening.
        QCOMPARE(navigator.fadeMsAt(2), 200);
        QVERIFY(!navigator.hasRestoreScreens("unitconv"));

        // Consumed: a second switch opens the tool's first screen.
        auto* again = qobject_cast<UnitConverterScreen*>(navigator.top());
        runTask(again->switcher()->switchTo("weather"));
        weather = qobject_cast<ToolScreen*>(navigator.top());
        runTask(weather->switcher()->switchTo("unitconv"));
        QCOMPARE(screenKinds(navigator), QStringList({"MainMenuScreen", "UnitConverterScreen"}));

        // A restore list for a tool that is not on the stack at all, to show that going to the
        // main menu clears every saved list, not only the current tool's.
        state.navigator().setRestoreScreens("notes", {[&state] { return new UnitConverterScreen(state); }});
        qobject_cast<UnitConverterScreen*>(navigator.top())->switcher()->goToMainMenu();
        QCOMPARE(navigator.depth(), 1);
        QVERIFY(!navigator.hasRestoreScreens("notes"));
    }

    void switchIsDroppedWhenTheHostClosedMeanwhile() {
        ScreenHarness harness;
        Navigator& navigator = harness.state().navigator();
        auto* converter = new UnitConverterScreen(harness.state());
        harness.show(new MainMenuScreen(harness.state()), converter);
        // The hook closes the converter itself before the switch can go on.
        converter->switcher()->setOnBeforeSwitch([&navigator]() -> QCoro::Task<> {
            navigator.pop();
            co_return;
        });
        runTask(converter->switcher()->switchTo("weather"));
        // Depth 1: after the host closed, the switch was dropped and no weather screen was pushed.
        QCOMPARE(navigator.depth(), 1);
        runTask(converter->switcher()->switchTo("unitconv")); // its own key does nothing
        QCOMPARE(navigator.depth(), 1);
    }

    void dropdownEntriesAndOutsideTap() {
        ScreenHarness harness;
        harness.show(new MainMenuScreen(harness.state()), new UnitConverterScreen(harness.state()));
        // The converter is current here, so its entry is drawn dimmed at opacity 0.4.
        QVERIFY(harness.click("quickSwitcherButton"));
        harness.settle(200);
        QQuickItem* current = harness.item("switcherEntry_unitconv");
        QVERIFY(current);
        QCOMPARE(current->opacity(), 0.4);
        QQuickItem* dropdownEntry = harness.item("switcherEntry_weather");
        QVERIFY(dropdownEntry);
        // The panel hangs 4 points under the button, right edges aligned.
        QQuickItem* button = harness.item("quickSwitcherButton");
        // Compares the button's bottom-right corner with the entry's top-right corner in scene
        // coordinates; the 1.0 tolerance absorbs rounding of the right-edge alignment.
        const QPointF buttonCorner = button->mapToScene(QPointF(button->width(), button->height()));
        const QPointF entryCorner = dropdownEntry->mapToScene(QPointF(dropdownEntry->width(), 0));
        QVERIFY(qAbs(entryCorner.x() - buttonCorner.x()) <= 1.0);

        // A point near the window's bottom-left lies outside the panel; the tap closes the panel
        // without picking, so depth stays 2.
        harness.clickAt(QPointF(20, harness.window()->height() - 20)); // outside the panel
        harness.settle(200);
        QVERIFY(!harness.item("switcherEntry_weather"));
        QCOMPARE(harness.state().navigator().depth(), 2);

        QVERIFY(harness.click("quickSwitcherButton"));
        harness.settle(200);
        // The main-menu row pops everything above the menu.
        QVERIFY(harness.click("switcherMainMenu"));
        harness.settle(400);
        QCOMPARE(harness.state().navigator().depth(), 1);
    }

    // Opened from the keyboard the list takes the keys at once: the first tool
    // it can pick has the focus, the arrows step round the list, Enter picks.
    void dropdownFromTheKeyboard() {
        ScreenHarness harness;
        harness.show(new MainMenuScreen(harness.state()), new UnitConverterScreen(harness.state()));
        QQuickWindow& window = *harness.window();
        // The focused item is a child of the entry row, and the objectName sits on its parent, so
        // the parent's name is reported; empty when nothing or no parent has focus.
        const auto focusedEntry = [&window]() -> QString {
            QQuickItem* focused = window.activeFocusItem();
            return focused && focused->parentItem() ? focused->parentItem()->objectName() : QString();
        };
        // TabFocusReason makes the Space press count as opening from the keyboard, which puts
        // focus into the list at once.
        harness.item("quickSwitcherPress")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Space);
        harness.settle(200);
        QCOMPARE(focusedEntry(), QStringLiteral("switcherEntry_checklists"));
        QTest::keyClick(&window, Qt::Key_Down);
        QCOMPARE(focusedEntry(), QStringLiteral("switcherEntry_weather"));
        // Two Ups from weather go through checklists to the main-menu row.
        QTest::keyClick(&window, Qt::Key_Up);
        QTest::keyClick(&window, Qt::Key_Up);
        QCOMPARE(focusedEntry(), QStringLiteral("switcherMainMenu"));
        QTest::keyClick(&window, Qt::Key_Down);
        QTest::keyClick(&window, Qt::Key_Down);
        // Return picks weather after Down twice from the main-menu row; QTRY waits because the
        // switch runs as a coroutine.
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_COMPARE(screenKinds(harness.state().navigator()),
                     QStringList({"MainMenuScreen", "WeatherScreen"}));
    }
};

// QTEST_MAIN creates the application object the Quick windows need and runs every private slot;
// the moc include is needed since Q_OBJECT is declared in this .cpp.
QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
