#include "core/http_client.h"
#include "navigation/navigator.h"
#include "navigation/screen_controller.h"
#include "navigation/tool_catalogue.h"
#include "screen_harness.h"
#include "screens/account/login_screen.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/splash/splash_screen.h"
#include "screens/weather/weather_screen.h"
#include "shell/process_services.h"

#include <QPointer>
#include <QTest>

namespace {

// Notes every request and answers none of them, at once: nothing leaves the
// process.
class UnreachableHttpClient : public HttpClient {
public:
    QCoro::Task<HttpResponse> send(HttpRequest request) override {
        hosts.append(request.url.host() + ':' + QString::number(request.url.port()));
        co_return HttpResponse{};
    }
    QStringList hosts;
};

} // namespace

// The app's services are built once, by main(): a screen given its own
// services reaches only those, whatever it does.
class CompositionRootTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void screensUseOnlyTheServicesTheyWereGiven() {
        QCOMPARE(ProcessServices::builtCount(), 0);
        UnreachableHttpClient http;
        ScreenHarness::Options options;
        options.http = &http;
        options.now = QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5), Qt::UTC);
        ScreenHarness harness(options);

        // The menu's clock is the given clock.
        auto* menu = new MainMenuScreen(harness.state());
        harness.show(menu);
        QCOMPARE(menu->utcTime(), QString("03:04:05"));

        // Every tool opens on the given services; what a tool fetches as it
        // opens goes to the given client and to the harness's own addresses.
        for (const ToolEntry& tool : toolCatalogue()) {
            QPointer<ScreenController> opened = harness.state().navigator().createTool(tool.key);
            QVERIFY2(opened, qPrintable(tool.key));
            harness.state().navigator().push(opened, 0);
            harness.settle(100);
            harness.state().navigator().pop();
            harness.settle(50);
        }
        auto* weather = new WeatherScreen(harness.state());
        harness.show(new MainMenuScreen(harness.state()), weather);
        weather->pick(QStringLiteral("EDDF"));
        QTRY_VERIFY(!weather->isLoading());
        QVERIFY(!http.hosts.isEmpty());
        for (const QString& host : std::as_const(http.hosts))
            QCOMPARE(host, QString("127.0.0.1:1"));

        // The splash and sign-in screens, which main() shows first, as well.
        harness.show(new LoginScreen(harness.state()));
        SplashScreen::Options frozen;
        frozen.runSequence = false;
        harness.show(new SplashScreen(harness.state(), *harness.services().updates, frozen));

        QCOMPARE(ProcessServices::builtCount(), 0);
    }
};

QTEST_MAIN(CompositionRootTest)
#include "tst_composition_root.moc"
