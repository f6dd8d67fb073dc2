#include "navigation/tool_catalogue.h"
#include "screen_harness.h"
#include "theme/palette.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

QColor colourOf(const QObject* object, const char* property) {
    return object ? object->property(property).value<QColor>() : QColor();
}

} // namespace

class PaletteTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A role the views cannot bind to, or one that does not repaint, keeps a
    // screen in the old palette until it is rebuilt.
    void everyRoleIsAPropertyThatNotifies() {
        Palette palette(nullptr);
        const QMetaObject* meta = palette.metaObject();
        const QMetaMethod changed = QMetaMethod::fromSignal(&Palette::changed);
        for (PaletteRole role : paletteRoles()) {
            const QString name = paletteRoleName(role);
            const int index = meta->indexOfProperty(name.toLatin1().constData());
            QVERIFY2(index >= 0, qPrintable(name));
            const QMetaProperty property = meta->property(index);
            QCOMPARE(property.metaType(), QMetaType::fromType<QColor>());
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
        QVERIFY(!paletteRoleNamed("accent").has_value());
        QVERIFY(!paletteRoleNamed("").has_value());
    }

    void switchingNightModeNotifiesOnce() {
        Palette palette(nullptr);
        QSignalSpy changed(&palette, &Palette::changed);
        palette.setNight(true);
        palette.setNight(true);
        palette.setNight(false);
        QCOMPARE(changed.count(), 2);
    }

    // A tile whose accent names no role would have no colour at all.
    void menuAccentsNamePaletteRoles() {
        for (const ToolEntry& tool : toolCatalogue())
            if (!tool.menuSection.isEmpty())
                QVERIFY2(paletteRoleNamed(tool.accent).has_value(), qPrintable(tool.key));
    }

    // A binding through `named` follows night mode like one to a role property;
    // a role named at run time by a controller is read this way.
    void bindingsRepaintWhenNightModeChanges() {
        ScreenHarness harness;
        QQmlEngine* engine = qmlEngine(harness.window());
        QVERIFY(engine);
        QQmlComponent component(engine);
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

        for (bool night : {false, true, false}) {
            if (harness.settings().nightMode() != night)
                harness.settings().toggleNightMode();
            QCOMPARE(colourOf(item.get(), "byName"), paletteColor(PaletteRole::Cyan, night));
            QCOMPARE(colourOf(item.get(), "byProperty"), paletteColor(PaletteRole::TitleBand, night));
            QColor amber = paletteColor(PaletteRole::Amber, night);
            amber.setAlphaF(0.5f);
            QCOMPARE(colourOf(item.get(), "tinted"), amber);
        }
        item->setProperty("roleName", "red");
        QCOMPARE(colourOf(item.get(), "byName"), paletteColor(PaletteRole::Red, false));
    }
};

QTEST_MAIN(PaletteTest)
#include "tst_palette.moc"
