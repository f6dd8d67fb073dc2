/*
 * Checks the theme palette. Every colour role must be a QColor property that notifies through
 * Palette::changed and matches paletteColor by day and by night, and every colour property must
 * map back to a role name. Night switches signal only on a real change, menu tile accents must
 * name roles, and QML bindings must follow night mode. shownScreen renders whole screens in each
 * mode so the images can be compared: the account and splash screens must look the same both ways,
 * while the main menu must differ.
 */
#include "core/http_client.h"
#include "core/preferences_store.h"
#include "data/services/update_service.h"
#include "navigation/tool_catalogue.h"
#include "screen_harness.h"
#include "screens/account/login_screen.h"
#include "screens/account/register_screen.h"
#include "screens/account/verify_email_screen.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/splash/splash_screen.h"
#include "theme/palette.h"

#include <QGuiApplication>
#include <QImage>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <memory>

namespace {

// A null object gives an invalid colour, so a QML item that failed to create fails the comparison
// instead of being dereferenced.
QColor colourOf(const QObject* object, const char* property) {
    return object ? object->property(property).value<QColor>() : QColor();
}

// The screen named, as it looks once shown in the given mode.
QImage shownScreen(const QString& name, bool night) {
    // A fresh harness for each call, so the day and night renders share no state. The mode is
    // fixed through the options before the screen is shown.
    ScreenHarness::Options options;
    options.nightMode = night;
    ScreenHarness harness(options);
    MemoryPreferencesStore preferences;
    UpdateService updates(testHttpClient(), preferences, QStringLiteral("http://127.0.0.1:1"));
    ScreenController* screen = nullptr;
    if (name == "login") {
        screen = new LoginScreen(harness.state());
    } else if (name == "registration") {
        screen = new RegisterScreen(harness.state());
    } else if (name == "verification") {
        screen = new VerifyEmailScreen(harness.state(), QStringLiteral("pilot@example.com"));
    } else if (name == "splash") {
        // The splash screen needs an update service; runSequence is off so it only displays.
        SplashScreen::Options splash;
        splash.runSequence = false;
        screen = new SplashScreen(harness.state(), updates, splash);
    } else {
        // Any other name, including "main menu", shows the main menu.
        screen = new MainMenuScreen(harness.state());
    }
    harness.show(screen);
    harness.settle(800); // the splash screen fades in
    return harness.window()->grabWindow();
}

} // namespace

class PaletteTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A blinking text cursor would tell two renders of a form apart.
    void initTestCase() { QGuiApplication::styleHints()->setCursorFlashTime(0); }

    // A role the views cannot bind to, or one that does not repaint, keeps a
    // screen in the old palette until it is rebuilt.
    void everyRoleIsAPropertyThatNotifies() {
        Palette palette(nullptr);
        const QMetaObject* meta = palette.metaObject();
        const QMetaMethod changed = QMetaMethod::fromSignal(&Palette::changed);
        for (PaletteRole role : paletteRoles()) {
            const QString name = paletteRoleName(role);
            // The role name is looked up as a Latin-1 property name; an index of -1 means there is
            // no such property.
            const int index = meta->indexOfProperty(name.toLatin1().constData());
            QVERIFY2(index >= 0, qPrintable(name));
            const QMetaProperty property = meta->property(index);
            QCOMPARE(property.metaType(), QMetaType::fromType<QColor>());
            // The notify signal must be the single changed signal, so a switch repaints every
            // binding to any role.
            QVERIFY2(property.hasNotifySignal() && property.notifySignal() == changed, qPrintable(name));
            for (bool night : {false, true}) {
                palette.setNight(night);
                QVERIFY2(property.read(&palette).value<QColor>() == paletteColor(role, night),
                         qPrintable(name));
                QVERIFY2(palette.named().value(name).value<QColor>() == paletteColor(role, night),
                         qPrintable(name));
            }
        }
    }

    // Each colour property is a role a controller can name.
    void everyColourPropertyIsANamedRole() {
        Palette palette(nullptr);
        const QMetaObject* meta = palette.metaObject();
        QSet<QString> colourProperties;
        // Starts at propertyOffset to skip QObject's own properties. The count must equal the
        // number of roles, so there is no colour property outside the roles.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            if (meta->property(i).metaType() == QMetaType::fromType<QColor>())
                colourProperties.insert(QString::fromLatin1(meta->property(i).name()));
        QCOMPARE(colourProperties.size(), paletteRoles().size());
        QCOMPARE(palette.named().size(), paletteRoles().size());
        for (const QString& name : colourProperties) {
            const std::optional<PaletteRole> role = paletteRoleNamed(name);
            QVERIFY2(role.has_value(), qPrintable(name));
            QCOMPARE(paletteRoleName(*role), name);
        }
        // An unknown name and an empty name both resolve to no role.
        QVERIFY(!paletteRoleNamed("accent").has_value());
        QVERIFY(!paletteRoleNamed("").has_value());
    }

    void switchingNightModeNotifiesOnce() {
        Palette palette(nullptr);
        QSignalSpy changed(&palette, &Palette::changed);
        // Setting night twice emits once, so true, true, false gives 2 signals.
        palette.setNight(true);
        palette.setNight(true);
        palette.setNight(false);
        QCOMPARE(changed.count(), 2);
    }

    // A tile whose accent names no role would have no colour at all.
    void menuAccentsNamePaletteRoles() {
        // Only tools with a menu section get a tile, so only they need an accent.
        for (const ToolEntry& tool : toolCatalogue())
            if (!tool.menuSection.isEmpty())
                QVERIFY2(paletteRoleNamed(tool.accent).has_value(), qPrintable(tool.key));
    }

    void dayOnlyScreensLookTheSameAtNight_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("sameAtNight");
        QTest::newRow("login") << "login" << true;
        QTest::newRow("registration") << "registration" << true;
        QTest::newRow("verification") << "verification" << true;
        QTest::newRow("splash") << "splash" << true;
        QTest::newRow("main menu follows night mode") << "main menu" << false;
    }
    void dayOnlyScreensLookTheSameAtNight() {
        QFETCH(QString, screen);
        QFETCH(bool, sameAtNight);
        const QImage day = shownScreen(screen, false);
        const QImage night = shownScreen(screen, true);
        QVERIFY(!day.isNull());
        // QImage equality compares every pixel exactly.
        QCOMPARE(day == night, sameAtNight);
    }

    // A binding through `named` follows night mode like one to a role property;
    // a role named at run time by a controller is read this way.
    void bindingsRepaintWhenNightModeChanges() {
        ScreenHarness harness;
        QQmlEngine* engine = qmlEngine(harness.window());
        QVERIFY(engine);
        QQmlComponent component(engine);
        // An inline QML item reads a role by key through Colors.named, a role directly as a
        // property, and a tinted colour through Colors.tint.
        component.setData("import QtQuick\nimport Avilune\n"
                          "Item {\n"
                          "    property string roleName: \"cyan\"\n"
                          "    property color byName: Colors.named[roleName]\n"
                          "    property color byProperty: Colors.titleBand\n"
                          "    property color tinted: Colors.tint(Colors.amber, 0.5)\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));

        // Goes day, night, day, and toggles only on a change, since toggleNightMode flips the
        // current mode.
        for (bool night : {false, true, false}) {
            if (harness.settings().nightMode() != night)
                harness.settings().toggleNightMode();
            QCOMPARE(colourOf(item.get(), "byName"), paletteColor(PaletteRole::Cyan, night));
            QCOMPARE(colourOf(item.get(), "byProperty"), paletteColor(PaletteRole::TitleBand, night));
            QColor amber = paletteColor(PaletteRole::Amber, night);
            // The tint is expected to equal the role colour with its alpha set to 0.5.
            amber.setAlphaF(0.5f);
            QCOMPARE(colourOf(item.get(), "tinted"), amber);
        }
        // Changing the key re-evaluates the named lookup. Night mode is off again after the loop,
        // so red is compared with its day colour.
        item->setProperty("roleName", "red");
        QCOMPARE(colourOf(item.get(), "byName"), paletteColor(PaletteRole::Red, false));
    }
};

QTEST_MAIN(PaletteTest)
#include "tst_palette.moc"
