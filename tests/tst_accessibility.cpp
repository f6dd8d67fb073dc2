/*
 * Checks that the app's screens work with assistive technology and the keyboard. A small QML scene
 * first proves that the checker reports unnamed controls. Then each listed screen, shown in its
 * own harness at a desktop or phone size, must have named controls with roles in both the item
 * tree and the accessibility tree. It must also have a Tab ring that reaches every tab stop in
 * reading order and shows focus rings. Finally the main menu and the unit converter are driven
 * through accessibility actions alone.
 */
#include "accessibility_check.h"
#include "screen_harness.h"
#include "screens/account/login_screen.h"
#include "screens/account/register_screen.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/performance/performance_screen.h"
#include "screens/units/unit_converter_screen.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Counts the visible controls in the accessibility tree. An invisible node drops its whole
// subtree, and depth stops at 200 so a very deep or cyclic tree cannot recurse without end.
int controlCount(QAccessibleInterface* node, int depth = 0) {
    if (!node || depth > 200 || node->state().invisible)
        return 0;
    int count = isControlRole(node->role()) ? 1 : 0;
    for (int i = 0; i < node->childCount(); ++i)
        count += controlCount(node->child(i), depth + 1);
    return count;
}

// Depth-first search for the first control whose accessible name matches exactly. Unlike
// controlCount, it also descends into invisible nodes.
QAccessibleInterface* findByName(QAccessibleInterface* node, const QString& name, int depth = 0) {
    if (!node || depth > 200)
        return nullptr;
    if (isControlRole(node->role()) && node->text(QAccessible::Name) == name)
        return node;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* hit = findByName(node->child(i), name, depth + 1))
            return hit;
    }
    return nullptr;
}

// Text fields are exempt from the focus-ring check further down.
bool isTextInput(const QQuickItem& item) {
    return item.inherits("QQuickTextInput") || item.inherits("QQuickTextEdit");
}

// Every shown, enabled item that Tab should reach.
QList<QQuickItem*> tabStops(QQuickItem& root) {
    // A hidden, disabled or fully transparent item is pruned together with its whole subtree.
    QList<QQuickItem*> stops;
    std::function<void(QQuickItem&)> walk = [&](QQuickItem& item) {
        if (!item.isVisible() || !item.isEnabled() || qFuzzyIsNull(item.opacity()))
            return;
        if (item.activeFocusOnTab())
            stops << &item;
        for (QQuickItem* child : item.childItems())
            walk(*child);
    };
    walk(root);
    return stops;
}

// The items Tab moves through, from the one after the focused item round to it.
QList<QQuickItem*> tabRing(QQuickWindow& window) {
    QList<QQuickItem*> ring;
    // The starting item is not put in the ring. The loop ends on returning to it, on reaching an
    // item already seen, when no item has focus, or after 200 presses.
    QQuickItem* start = window.activeFocusItem();
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(&window, Qt::Key_Tab);
        QQuickItem* now = window.activeFocusItem();
        if (!now || now == start || ring.contains(now))
            break;
        ring << now;
    }
    return ring;
}

// Whether `next` comes after `previous` as a pilot reads the screen: lower
// down, or on the same line further right.
bool readsAfter(const QQuickItem& previous, const QQuickItem& next) {
    // Two boxes count as one line when their vertical overlap exceeds half the smaller height.
    // Example: with heights 40 and 30, an overlap of 20 is more than 15, so x decides; with an
    // overlap of 10, y decides.
    const QRectF a = previous.mapRectToScene(previous.boundingRect());
    const QRectF b = next.mapRectToScene(next.boundingRect());
    const qreal overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    if (overlap > 0.5 * std::min(a.height(), b.height()))
        return b.center().x() > a.center().x();
    return b.center().y() > a.center().y();
}

bool showsFocusRing(const QQuickItem& item) {
    for (const QQuickItem* child : item.childItems()) {
        // A QML type's meta class name carries a generated suffix, hence the match on the prefix.
        if (QByteArray(child->metaObject()->className()).startsWith("FocusFrame") && child->isVisible())
            return true;
    }
    return false;
}

enum class Screen { MainMenu, Login, Register, UnitConverter, Performance };

// The register, converter and performance screens are pushed over a root screen. settle lets the
// push transition finish before any check reads items.
void showScreen(ScreenHarness& harness, Screen screen) {
    AppState& state = harness.state();
    switch (screen) {
    case Screen::MainMenu:
        harness.show(new MainMenuScreen(state));
        break;
    case Screen::Login:
        harness.show(new LoginScreen(state));
        break;
    case Screen::Register:
        harness.show(new LoginScreen(state), new RegisterScreen(state));
        break;
    case Screen::UnitConverter:
        harness.show(new MainMenuScreen(state), new UnitConverterScreen(state));
        break;
    case Screen::Performance:
        harness.show(new MainMenuScreen(state), new PerformanceScreen(state));
        break;
    }
    harness.settle();
}

// The screens both checks run on, at the size each is checked at; the main
// menu keeps its own keyboard order (tiles, then the title bar).
// A window of the given size showing the screen.
std::unique_ptr<ScreenHarness> harnessShowing(Screen screen, QSize size) {
    // Each row gets a fresh harness, so settings and state never carry over between rows.
    ScreenHarness::Options options;
    options.size = size;
    auto harness = std::make_unique<ScreenHarness>(options);
    showScreen(*harness, screen);
    return harness;
}

// The phone size, 412 by 915, exercises the narrow layouts. The Tab test passes false to leave out
// the main menu.
void addScreenRows(bool withMainMenu) {
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QSize>("size");
    if (withMainMenu)
        QTest::newRow("main menu") << Screen::MainMenu << QSize(1280, 800);
    QTest::newRow("sign-in") << Screen::Login << QSize(1280, 800);
    QTest::newRow("registration, phone") << Screen::Register << QSize(412, 915);
    QTest::newRow("unit converter") << Screen::UnitConverter << QSize(1280, 800);
    QTest::newRow("performance, phone") << Screen::Performance << QSize(412, 915);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // As when a screen reader is running: controls then fill in their roles.
        QAccessible::setActive(true);
    }

    // The full-size MouseArea is marked ignored and must not be reported. The plain rectangle
    // lacks a control role, the third rectangle lacks a name, and the named one passes. The test
    // expects exactly those two findings, in that order.
    void theCheckFindsAControlWithoutAName() {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Item {
                width: 200; height: 200
                Rectangle { width: 40; height: 40; MouseArea { anchors.fill: parent } }
                Rectangle {
                    y: 50; width: 40; height: 40
                    Accessible.role: Accessible.Button
                    Accessible.name: "Named"
                    MouseArea { anchors.fill: parent }
                }
                Rectangle {
                    y: 100; width: 40; height: 40
                    Accessible.role: Accessible.Button
                    MouseArea { anchors.fill: parent }
                }
                MouseArea { anchors.fill: parent; Accessible.ignored: true }
            })",
                          QUrl(QStringLiteral("file:///check.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        const QStringList found = unnamedInteractiveItems(*qobject_cast<QQuickItem*>(root.get()));
        QCOMPARE(found.size(), 2);
        QVERIFY(found[0].startsWith("no control role"));
        QVERIFY(found[1].startsWith("no name"));
    }

    void everyControlHasANameAndARole_data() { addScreenRows(true); }
    void everyControlHasANameAndARole() {
        QFETCH(Screen, screen);
        QFETCH(QSize, size);
        const auto shown = harnessShowing(screen, size);
        ScreenHarness& harness = *shown;

        // Checks the Qt Quick items first, then the tree the platform sees. Requiring at least
        // three controls keeps an empty or unbuilt tree from passing.
        const QStringList items = unnamedInteractiveItems(*harness.window()->contentItem());
        QVERIFY2(items.isEmpty(), qPrintable(items.join('\n')));

        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(harness.window());
        QVERIFY(tree);
        const QStringList controls = unnamedTreeControls(tree);
        QVERIFY2(controls.isEmpty(), qPrintable(controls.join('\n')));
        QVERIFY(controlCount(tree) >= 3);
    }

    void tabGoesRoundEveryControlInReadingOrder_data() { addScreenRows(false); }
    void tabGoesRoundEveryControlInReadingOrder() {
        QFETCH(Screen, screen);
        QFETCH(QSize, size);
        const auto shown = harnessShowing(screen, size);
        QQuickWindow& window = *shown->window();
        // Activation lets the simulated key presses reach the window's focus chain.
        window.requestActivate();

        const QList<QQuickItem*> ring = tabRing(window);
        QVERIFY(ring.size() >= 3);
        for (QQuickItem* stop : tabStops(*window.contentItem()))
            QVERIFY2(ring.contains(stop) || window.activeFocusItem() == stop,
                     qPrintable("not reached: " + describeItem(*stop)));

        // One backward step is allowed because the ring starts after the focused item. The wrap
        // from the last stop back to the first can therefore fall once anywhere inside the list.
        int backwards = 0;
        for (qsizetype i = 1; i < ring.size(); ++i) {
            if (!readsAfter(*ring[i - 1], *ring[i])) {
                ++backwards;
                QVERIFY2(backwards == 1, qPrintable("out of reading order: " + describeItem(*ring[i - 1]) +
                                                    " then " + describeItem(*ring[i])));
            }
        }
        for (QQuickItem* stop : ring) {
            if (isTextInput(*stop))
                continue;
            // Focus arrives with the Tab reason, as a keyboard user would give it.
            stop->forceActiveFocus(Qt::TabFocusReason);
            QVERIFY2(showsFocusRing(*stop), qPrintable("no focus ring: " + describeItem(*stop)));
        }

        // Shift+Tab goes the same way back.
        QQuickItem* last = window.activeFocusItem();
        // The focus-ring loop leaves focus on the last non-text stop it visited, so Backtab should
        // land on the stop just before that one.
        QTest::keyClick(&window, Qt::Key_Backtab);
        QCOMPARE(window.activeFocusItem(), ring[ring.indexOf(last) - 1]);
    }

    // Uses only accessibility press actions, as a screen reader would. Night mode changes both the
    // setting and the checked state, the tile opens the converter, the source unit cycles from NM
    // to KM, and the SPEED tab switches the category to KTS.
    void aScreenReaderOperatesTheMenuAndTheConverter() {
        ScreenHarness harness;
        showScreen(harness, Screen::MainMenu);
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(harness.window());

        QAccessibleInterface* night = findByName(tree, QStringLiteral("Night mode"));
        QVERIFY(night && night->actionInterface());
        QVERIFY(!night->state().checked);
        night->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(harness.settings().nightMode());
        QVERIFY(night->state().checked);

        QAccessibleInterface* tile = findByName(tree, QStringLiteral("UNIT CONVERTER"));
        QVERIFY(tile && tile->actionInterface());
        tile->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The tile's press starts a push transition, so the converter's items exist only after
        // settling.
        harness.settle();
        QVERIFY(harness.item(QStringLiteral("valueField")));

        // The window interface queried before navigating still reaches the converter's controls.
        QAccessibleInterface* source = findByName(tree, QStringLiteral("Source unit NM"));
        QVERIFY(source && source->actionInterface());
        source->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(harness.text(QStringLiteral("sourceUnitLabel")), QStringLiteral("KM"));

        QAccessibleInterface* speed = findByName(tree, QStringLiteral("SPEED"));
        QVERIFY(speed && speed->role() == QAccessible::PageTab && !speed->state().checked);
        speed->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(speed->state().checked);
        QCOMPARE(harness.text(QStringLiteral("sourceUnitLabel")), QStringLiteral("KTS"));

        QAccessibleInterface* value = findByName(tree, QStringLiteral("Value"));
        QVERIFY(value && value->role() == QAccessible::EditableText);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
