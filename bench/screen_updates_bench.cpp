// What one event costs the user-interface thread on the two busiest screens:
// a keystroke in the weather screen's field while a full airport's weather is
// shown (METAR, TAF periods, advisories), and a refresh of the ATC screen's
// airport search against a large network feed (about 6 MB). Each keystroke is
// timed from the key press until it is handled; the refresh by the longest
// stretch the thread was busy while it ran. Prints figures; asserts nothing.

#include "generated_feed.h"
#include "navigation/navigator.h"
#include "screen_harness.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/vatsim/vatsim_info_screen.h"
#include "screens/weather/weather_screen.h"
#include "stall_meter.h"
#include "vatsim_stand_in.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int keystrokes = 60;
constexpr int refreshes = 7;

struct Spread {
    double median = 0;
    double worst = 0;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.back()};
}

void typingIntoTheWeatherField() {
    ScreenHarness harness;
    VatsimStandIn net(harness);
    net.answer(VatsimStandIn::metarPath, "EDDF 051420Z 25012G22KT 9999 -RA FEW015 BKN040 08/04 Q1012 NOSIG");
    net.answer(VatsimStandIn::tafPath, VatsimStandIn::fixture("weather/taf_text_times.json"));
    net.answer(VatsimStandIn::sigmetPath, VatsimStandIn::fixture("weather/sigmet_text_times.json"));
    net.answer(VatsimStandIn::feedPath, VatsimStandIn::fixture("network/vatsim_feed_small.json"));
    auto* screen = new WeatherScreen(harness.state());
    harness.show(new MainMenuScreen(harness.state()), screen);
    screen->pick(QStringLiteral("EDDF"));
    QTRY_VERIFY(!screen->isLoading());
    harness.settle(200);

    QQuickItem* field = harness.item(QStringLiteral("icaoField"));
    if (!field) {
        std::printf("weather field not found\n");
        return;
    }
    field->forceActiveFocus();
    std::vector<double> keyMs;
    for (int i = 0; i < keystrokes; ++i) {
        const bool erase = i % 2 == 1;
        QElapsedTimer elapsed;
        elapsed.start();
        QTest::keyClick(harness.window(), erase ? Qt::Key_Backspace : Qt::Key_X);
        keyMs.push_back(elapsed.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    const Spread spread = spreadOf(keyMs);
    std::printf(
        "weather field, keystroke with a full airport shown (%d keys): %.3f ms median, %.3f ms worst\n",
        keystrokes, spread.median, spread.worst);
}

void refreshingTheAtcAirport() {
    ScreenHarness harness;
    VatsimStandIn net(harness);
    net.answer(VatsimStandIn::feedPath, QByteArray::fromStdString(generatedfeed::feed().dump()));
    net.answer(VatsimStandIn::metarPath, "EDDF 051420Z 25012KT 9999 FEW015 08/04 Q1012");
    auto* screen = new VatsimInfoScreen(harness.state());
    harness.show(new MainMenuScreen(harness.state()), screen);
    screen->setAirportCode(QStringLiteral("EDDF"));

    StallMeter idle;
    idle.start();
    QTest::qWait(300);
    const double idleStall = idle.stop();

    std::vector<double> stalls;
    for (int round = 0; round < refreshes; ++round) {
        // The feed is fetched again after its 30 s.
        harness.clock().advance(31'000);
        StallMeter meter;
        meter.start();
        screen->searchAirport();
        QTRY_VERIFY_WITH_TIMEOUT(!screen->airportLoading(), 10'000);
        QTest::qWait(20);
        stalls.push_back(meter.stop());
    }
    const Spread spread = spreadOf(stalls);
    std::printf("ATC airport refresh on a 6 MB feed (%d refreshes): longest UI-thread stall %.2f ms median, "
                "%.2f ms worst (idle timer noise %.2f ms)\n",
                refreshes, spread.median, spread.worst, idleStall);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    typingIntoTheWeatherField();
    refreshingTheAtcAirport();
    return 0;
}
