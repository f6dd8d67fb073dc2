#include "checklist_work.h"
#include "screen_harness.h"
#include "screens/checklists/checklist_detail_screen.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/performance/performance_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/units/unit_converter_screen.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <memory>

// Shows the screen; answers what must live as long as it does.
using Opener = std::function<std::shared_ptr<void>(ScreenHarness&)>;
Q_DECLARE_METATYPE(Opener)

// Every page that scrolls does so from the keyboard: Page Down, End, Home and
// the arrows move what the page shows when the focused control does not use
// the key itself. (The weather, ATC and events screens have tests of their
// own, with their data.)
class KeyboardScrollingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pagesScrollFromTheKeyboard_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QString>("view");
        // Short enough that the page has more than it can show.
        QTest::addColumn<int>("height");
        QTest::newRow("settings") << Opener([](ScreenHarness& h) -> std::shared_ptr<void> {
            h.show(new MainMenuScreen(h.state()), new SettingsScreen(h.state()));
            return nullptr;
        }) << "settingsScroller" << 360;
        QTest::newRow("performance") << Opener([](ScreenHarness& h) -> std::shared_ptr<void> {
            h.show(new MainMenuScreen(h.state()), new PerformanceScreen(h.state()));
            return nullptr;
        }) << "performanceScroll" << 360;
        QTest::newRow("unit converter") << Opener([](ScreenHarness& h) -> std::shared_ptr<void> {
            auto* units = new UnitConverterScreen(h.state());
            h.show(new MainMenuScreen(h.state()), units);
            units->setInput("100");
            return nullptr;
        }) << "resultList" << 240;
        QTest::newRow("checklist items") << Opener([](ScreenHarness& h) -> std::shared_ptr<void> {
            auto work = std::make_shared<ChecklistWork>(h, sampleA320File());
            work->openDetail("before_start");
            return work;
        }) << "itemList" << 360;
    }

    void pagesScrollFromTheKeyboard() {
        QFETCH(Opener, open);
        QFETCH(QString, view);
        QFETCH(int, height);
        ScreenHarness::Options narrow;
        narrow.size = QSize(320, height);
        ScreenHarness h(narrow);
        const std::shared_ptr<void> shown = open(h);
        h.settle(200);
        QQuickItem* flickable = h.item(view);
        QVERIFY2(flickable, qPrintable(view));
        QVERIFY2(flickable->property("contentHeight").toReal() > flickable->height(), "nothing to scroll");
        // The focus on the back arrow, which uses none of these keys.
        h.item("backButton")->forceActiveFocus();
        const qreal top = flickable->property("contentY").toReal();
        QTest::keyClick(h.window(), Qt::Key_PageDown);
        QVERIFY(flickable->property("contentY").toReal() > top);
        QTest::keyClick(h.window(), Qt::Key_End);
        const qreal end = flickable->property("contentY").toReal();
        QTest::keyClick(h.window(), Qt::Key_Down);
        QCOMPARE(flickable->property("contentY").toReal(), end);
        QTest::keyClick(h.window(), Qt::Key_Up);
        QVERIFY(flickable->property("contentY").toReal() < end);
        QTest::keyClick(h.window(), Qt::Key_Home);
        QCOMPARE(flickable->property("contentY").toReal(), top);
    }
};

QTEST_MAIN(KeyboardScrollingTest)
#include "tst_keyboard_scrolling.moc"
