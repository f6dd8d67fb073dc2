/*
 * Tests the unit conversion table, the convert and formatValue functions, and the converter screen
 * that shows their results. The pure tests pin the stored factors, check what convert returns for
 * a category index, source unit index and typed text, and check how formatValue rounds, trims and
 * switches to exponent form. The screen tests open the converter over the main menu in a
 * ScreenHarness. They then drive it through its own methods or through named view items, checking
 * labels, the results model and that model's change signals. The local shown helper turns convert
 * output into "UNIT=text" strings, so that screen rows can be compared with what the pure
 * functions give.
 */
#include "data/units/unit_conversion.h"
#include "navigation/navigator.h"
#include "screen_harness.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/units/unit_converter_screen.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

using namespace UnitConversion;

namespace {
// "UNIT=text" for every result, in order.
QStringList shown(int category, int source, const QString& input) {
    // Results keep the order convert returns them in; unparsable input gives no results, so the
    // list stays empty, as the "comma" and "empty" rows below expect.
    QStringList lines;
    for (const ConversionResult& result : convert(category, source, input))
        lines.append(result.unit + "=" + formatValue(result.value));
    return lines;
}
} // namespace

class UnitConverterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Categories and units are addressed by index, so reordering the table or changing any of
    // these four factors fails here first.
    void tableHoldsTheStoredFactors() {
        QCOMPARE(categories().size(), 7);
        QCOMPARE(categories()[1].units[3].factor, 1.9438461717893492);
        QCOMPARE(categories()[4].units[1].factor, 33.863867253640365);
        QCOMPARE(categories()[5].units[1].factor, 0.45359290943563974);
        QCOMPARE(categories()[6].units[2].factor, 4.546095131586724);
    }

    void convertsAndFormats_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("expected");
        // Columns are category index, source unit index, typed text and the expected lines; the
        // source unit itself never appears among the results, so a NM source lists only KM and MI.
        QTest::newRow("1 NM") << 0 << 0 << "1" << QStringList{"KM=1.852", "MI=1.1508"};
        QTest::newRow("1 KM") << 0 << 1 << "1" << QStringList{"NM=0.54", "MI=0.6214"};
        QTest::newRow("100 KTS") << 1 << 0 << "100"
                                 << QStringList{"KM/H=185.2", "MPH=115.078", "M/S=51.4444"};
        QTest::newRow("10 FT") << 2 << 0 << "10" << QStringList{"M=3.048"};
        QTest::newRow("1 M") << 2 << 1 << "1" << QStringList{"FT=3.2808"};
        // Temperature needs an offset as well as a factor: 0 C gives 32 F, -40 is the same on both
        // scales, and 100 F gives 68 × 5/9 = 37.7777…, shown as 37.7778.
        QTest::newRow("0 C") << 3 << 0 << "0" << QStringList{QStringLiteral("°F=32")};
        QTest::newRow("-40 C") << 3 << 0 << "-40" << QStringList{QStringLiteral("°F=-40")};
        QTest::newRow("100 F") << 3 << 1 << "100" << QStringList{QStringLiteral("°C=37.7778")};
        QTest::newRow("1013 hPa") << 4 << 0 << "1013" << QStringList{"inHg=29.9139"};
        QTest::newRow("1 inHg") << 4 << 1 << "1" << QStringList{"hPa=33.8639"};
        QTest::newRow("1 KG") << 5 << 0 << "1" << QStringList{"LBS=2.2046"};
        QTest::newRow("1 L") << 6 << 0 << "1" << QStringList{"US GAL=0.2642", "IMP GAL=0.22"};
        // Values below 1e21 keep all their whole digits rather than switching to exponent form.
        QTest::newRow("1e10 NM keeps whole digits")
            << 0 << 0 << "1e10" << QStringList{"KM=18520000000", "MI=11507800000"};
        // Spaces around the number are ignored.
        QTest::newRow("spaces around") << 2 << 0 << "  10 " << QStringList{"M=3.048"};
        // 1e308 × 1.852 overflows the double to infinity, printed "Infinity", while the MI value
        // stays finite and, being above 1e21, takes exponent form.
        QTest::newRow("1e308 NM in exponent form")
            << 0 << 0 << "1e308" << QStringList{"KM=Infinity", "MI=1.1508e+308"};
        // A typed signed infinity is accepted and carries its sign into every result.
        QTest::newRow("Infinity") << 0 << 0 << "-Infinity" << QStringList{"KM=-Infinity", "MI=-Infinity"};
        QTest::newRow("NaN") << 2 << 0 << "NaN" << QStringList{"M=NaN"};
        // A comma decimal separator, a lone sign, empty text and trailing letters are all rejected
        // outright, so no partial value is converted.
        QTest::newRow("comma") << 0 << 0 << "1,5" << QStringList{};
        QTest::newRow("lone minus") << 0 << 0 << "-" << QStringList{};
        QTest::newRow("empty") << 0 << 0 << "" << QStringList{};
        QTest::newRow("words") << 0 << 0 << "12abc" << QStringList{};
    }
    void convertsAndFormats() {
        QFETCH(int, category);
        QFETCH(int, source);
        QFETCH(QString, input);
        QFETCH(QStringList, expected);
        QCOMPARE(shown(category, source, input), expected);
    }

    void formatsRoundingAndTrimming_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // formatValue keeps at most four decimals and drops trailing zeros, together with the
        // point when nothing is left after it.
        QTest::newRow("whole") << 3048.0 << "3048";
        QTest::newRow("negative whole") << -40.0 << "-40";
        QTest::newRow("float noise") << 185.20000000000002 << "185.2";
        // 1.03125 is exact in binary, so this is a real tie; it goes away from zero to 1.0313
        // rather than to the even 1.0312.
        QTest::newRow("exact half rounds away from zero") << 1.03125 << "1.0313";
        QTest::newRow("negative exact half") << -1.03125 << "-1.0313";
        QTest::newRow("rounds up to a whole") << 2.99999 << "3";
        // 9.99996 rounds to 10.0000 and then trims to "10", so the carry has to reach the whole
        // part.
        QTest::newRow("carry across the point") << 9.99996 << "10";
        // Only zeros after the point are trimmed; 1500.00001 rounds to 1500.0000 and keeps the
        // zeros of 1500.
        QTest::newRow("zeros of the whole part stay") << 1500.00001 << "1500";
        QTest::newRow("large whole") << 1e9 << "1000000000";
        // 9.5e20 is still below 1e21, the first value printed in exponent form, so it is written
        // in full.
        QTest::newRow("last whole digits before the exponent form") << 9.5e20 << "950000000000000000000";
        QTest::newRow("exponent form from 1e21") << 1e21 << "1e+21";
        // The mantissa is rounded and trimmed like a plain value: 2.50004 becomes 2.5000, then
        // 2.5, and the sign is kept.
        QTest::newRow("negative exponent form") << -2.50004e21 << "-2.5e+21";
        QTest::newRow("largest double") << 1.7976931348623157e308 << "1.7977e+308";
    }
    void formatsRoundingAndTrimming() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(formatValue(value), expected);
    }

    // Cycling the source unit wraps from the last unit back to the first and keeps the typed text;
    // selecting a category resets the source unit, the input and the results.
    void cyclingAndCategoryChoice() {
        ScreenHarness harness;
        auto* screen = new UnitConverterScreen(harness.state());
        harness.show(new MainMenuScreen(harness.state()), screen);
        screen->selectCategory(1);
        screen->setInput("100");
        QStringList seen;
        for (int i = 0; i < 5; ++i) {
            seen.append(screen->sourceUnitLabel());
            screen->cycleSourceUnit();
        }
        // Five reads across four units show the wrap: after M/S comes KTS again.
        QCOMPARE(seen, QStringList({"KTS", "KM/H", "MPH", "M/S", "KTS"}));
        QCOMPARE(screen->input(), QString("100"));
        screen->cycleSourceUnit();
        screen->selectCategory(1); // the same tab again resets too
        QCOMPARE(screen->sourceUnit(), 0);
        QCOMPARE(screen->input(), QString());
        QCOMPARE(screen->results()->count(), 0);
    }

    // Drives the same behaviour through the view: a category tab clears the field, so the empty
    // state comes back until text is typed again.
    void viewShowsLiveResultsAndTheEmptyState() {
        ScreenHarness harness;
        auto* screen = new UnitConverterScreen(harness.state());
        harness.show(new MainMenuScreen(harness.state()), screen);
        QVERIFY(harness.item("emptyState"));
        QVERIFY(harness.typeText("valueField", "10"));
        QVERIFY(harness.click("categoryTab_2")); // ALTITUDE clears the field
        QVERIFY(harness.item("emptyState"));
        QVERIFY(harness.typeText("valueField", "10"));
        // Gives the view time to pick up the new results before they are read.
        harness.settle(100);
        QVERIFY(!harness.item("emptyState"));
        // 10 FT is 3.048 M; after the source button switches to M, the one result is FT, and 10 M
        // reads 32.8084.
        QCOMPARE(harness.text("resultValue"), QString("3.048"));
        QVERIFY(harness.click("sourceUnitButton"));
        QCOMPARE(harness.text("sourceUnitLabel"), QString("M"));
        QCOMPARE(harness.text("resultValue"), QString("32.8084"));
    }

    // Typing repaints the values where they are; a new source unit swaps one
    // row; nothing rebuilds the list.
    void resultsChangeInPlace() {
        ScreenHarness harness;
        auto* screen = new UnitConverterScreen(harness.state());
        harness.show(new MainMenuScreen(harness.state()), screen);
        screen->selectCategory(1);
        screen->setInput("1");
        // The model pointer is taken once so that the spies below watch the same object through
        // every later change; rows re-reads it each time.
        RowListModel* results = screen->results();
        const auto rows = [screen] {
            QStringList lines;
            for (const UnitResultRow& row : screen->results()->rows())
                lines.append(row.unit + "=" + row.text);
            return lines;
        };
        QCOMPARE(rows(), shown(1, 0, "1"));
        QSignalSpy reset(results, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(results, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(results, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(results, &QAbstractItemModel::dataChanged);

        screen->setInput("12");
        QCOMPARE(rows(), shown(1, 0, "12"));
        // One dataChanged per result row (KM/H, MPH, M/S) and no inserts or removals, so typing
        // updates rows in place.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(inserted.count() + removed.count(), 0);

        // Moving the source from KTS to KM/H costs exactly one removal and one insertion and never
        // a model reset.
        screen->cycleSourceUnit(); // KM/H: KTS takes its row
        QCOMPARE(rows(), shown(1, 1, "12"));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(reset.count(), 0);

        // Input that no longer parses empties the list by removing rows, still without a reset.
        screen->setInput("12abc");
        QCOMPARE(results->count(), 0);
        QCOMPARE(reset.count(), 0);
    }

    // The number field is ready for typing on a desktop and shows its focus.
    void valueFieldHasFocusOnOpening() {
        ScreenHarness harness;
        auto* screen = new UnitConverterScreen(harness.state());
        harness.show(new MainMenuScreen(harness.state()), screen);
        // The field must hold active focus right after opening, without any click.
        QQuickItem* field = harness.item("valueField");
        QVERIFY(field->hasActiveFocus());
        // The focus border is drawn by the field's parent item, which turns cyan while the field
        // has focus.
        const QObject* border = field->parentItem()->property("border").value<QObject*>();
        QCOMPARE(border->property("color").value<QColor>(), QColor(0x00, 0xFF, 0xFF));
        // The hint stays while the empty field has the focus.
        QCOMPARE(harness.text("valueFieldHint"), QString("0"));
        // Keys are sent to the window, not the field, so they only arrive if focus is really on
        // it; once text exists the hint item is gone.
        for (char key : {'1', '0'})
            QTest::keyClick(harness.window(), key);
        QCOMPARE(screen->input(), QString("10"));
        QVERIFY(!harness.item("valueFieldHint"));
    }

    // At phone width the tab row overflows: a mouse wheel or touchpad moves it,
    // and shades at its ends show where more tabs lie.
    void tabRowScrollsByWheelAndShowsWhatFollows_data() {
        // Two ways to scroll a horizontal row: a vertical mouse notch (angle delta -120 is one
        // notch) and a sideways touchpad movement given in pixels.
        QTest::addColumn<QPoint>("angleDelta");
        QTest::addColumn<QPoint>("pixelDelta");
        QTest::newRow("mouse wheel") << QPoint(0, -120) << QPoint();
        QTest::newRow("touchpad sideways") << QPoint(0, 0) << QPoint(-60, 0);
    }
    void tabRowScrollsByWheelAndShowsWhatFollows() {
        QFETCH(QPoint, angleDelta);
        QFETCH(QPoint, pixelDelta);
        ScreenHarness::Options options;
        // A phone-sized window, narrow enough for the seven category tabs to overflow.
        options.size = QSize(412, 915);
        ScreenHarness harness(options);
        harness.show(new MainMenuScreen(harness.state()), new UnitConverterScreen(harness.state()));
        QQuickItem* tabs = harness.item("categoryTabs");
        QVERIFY(tabs);
        // At the start only the trailing shade shows, since nothing lies before the first tab.
        QVERIFY(harness.item("moreTabsAfter"));
        QVERIFY(!harness.item("moreTabsBefore"));
        const double startX = tabs->property("contentX").toDouble();
        // The wheel event is aimed at the tab row's centre in scene coordinates and sent to the
        // window, so it is delivered as a real one would be.
        const QPointF at = tabs->mapToScene(QPointF(tabs->width() / 2, tabs->height() / 2));
        // Twenty events are sent; the checks below only need the row to end up at its end.
        for (int turn = 0; turn < 20; ++turn) {
            QWheelEvent wheel(at, at, pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QCoreApplication::sendEvent(harness.window(), &wheel);
        }
        harness.settle(50);
        QVERIFY(tabs->property("contentX").toDouble() > startX);
        QVERIFY(tabs->property("atXEnd").toBool());
        QVERIFY(!harness.item("moreTabsAfter"));
        QVERIFY(harness.item("moreTabsBefore"));
        // The last tab is fully in view and answers a tap.
        QVERIFY(harness.click("categoryTab_6"));
        QCOMPARE(harness.text("sourceUnitLabel"), QString("L"));
    }

    // A huge value fits its card at phone width instead of running off it.
    void hugeValuesFitTheirCard() {
        ScreenHarness::Options options;
        options.size = QSize(412, 915);
        ScreenHarness harness(options);
        harness.show(new MainMenuScreen(harness.state()), new UnitConverterScreen(harness.state()));
        // 1e308 makes KM infinite, so result_1 is the MI card holding the long exponent text.
        QVERIFY(harness.typeText("valueField", "1e308"));
        harness.settle(100);
        QQuickItem* card = harness.item("result_1");
        QVERIFY(card);
        auto* value = card->findChild<QQuickItem*>("resultValue");
        QVERIFY(value);
        QCOMPARE(value->property("text").toString(), QString("1.1508e+308"));
        // A false truncated property means the whole text fits within its card.
        QVERIFY(!value->property("truncated").toBool());
    }
};

// QTEST_MAIN starts a GUI application, which the harness windows need.
QTEST_MAIN(UnitConverterTest)
#include "tst_unit_converter.moc"
