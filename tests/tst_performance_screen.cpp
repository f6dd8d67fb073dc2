/*
 * Drives the performance screen through a ScreenHarness the way a user would: clicks by object
 * name, typed keys, and reads of the texts, colours and geometry of shown items. The helpers in
 * the anonymous namespace turn the screen into plain string lists, such as field texts, numbered
 * labels and the seven result rows, so each test can compare a whole state with one QCOMPARE.
 * Tests open the screen above the main menu and make their selections before typing, because a
 * mode or aircraft change rewrites the weight field. They then press CALCULATE and check the
 * results block. That block is absent until a calculation, and again after any mode, aircraft or
 * flap change.
 */
#include "navigation/navigator.h"
#include "screen_harness.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/performance/performance_screen.h"
#include "theme/palette.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

namespace {

// Shows the main menu with the performance screen passed second, and returns that screen so tests
// can query mode(), selectedFlap() and headwind() directly instead of through items.
PerformanceScreen* openPerformance(ScreenHarness& harness) {
    auto* screen = new PerformanceScreen(harness.state());
    harness.show(new MainMenuScreen(harness.state()), screen);
    return screen;
}

// Replaces what a field holds by `text`, typed key by key.
void retype(ScreenHarness& harness, const QString& field, const QString& text) {
    QQuickItem* item = harness.item(field);
    // A failing QVERIFY2 returns from this helper only; the calling test goes on, but it is
    // already marked failed.
    QVERIFY2(item, qPrintable(field));
    // Focus comes first so that Ctrl+A and Backspace reach this field; together they clear
    // whatever it held, defaults included.
    item->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(harness.window(), Qt::Key_Backspace);
    // Empty text is not typed at all, so "weightField=" leaves the field blank.
    if (!text.isEmpty())
        QVERIFY(harness.typeText(field, text));
    // The field must show exactly what was typed, so a field that filtered or reformatted
    // keystrokes fails here rather than later in the results.
    QCOMPARE(harness.text(field), text);
}

// "weightField=60000" entries, typed in order.
void typeFields(ScreenHarness& harness, const QStringList& entries) {
    // Each entry splits at its first '=': "runwayField= 1500 " gives field runwayField and text "
    // 1500 " with its blanks kept, and "weightField=" gives an empty text.
    for (const QString& entry : entries)
        retype(harness, entry.section('=', 0, 0), entry.section('=', 1));
}

QStringList labels(ScreenHarness& harness, const QString& prefix) {
    QStringList texts;
    // Reads prefix0, prefix1 and so on, and stops at the first index item() does not find, so the
    // list ends at the first gap and is empty when prefix0 is not shown.
    for (int i = 0; harness.item(prefix + QString::number(i)); ++i)
        texts.append(harness.text(prefix + QString::number(i)));
    return texts;
}

QStringList fieldTexts(ScreenHarness& harness) {
    QStringList texts;
    // The six input fields in a fixed order, which the default lists in the tests follow.
    for (const char* field :
         {"weightField", "elevationField", "temperatureField", "qnhField", "windField", "runwayField"})
        texts.append(harness.text(field));
    return texts;
}

// Speeds, then the rows of the results block, as shown.
QStringList shownResults(ScreenHarness& harness) {
    // Seven entries in fixed positions: 0 speed labels, 1 speed values, 2 required, 3 available, 4
    // margin, 5 max weight label and value, 6 status; badFieldTexts picks entries by these
    // indices.
    return {labels(harness, "speedLabel_").join(' '),
            labels(harness, "speedValue_").join(' '),
            harness.text("requiredValue"),
            harness.text("availableValue"),
            harness.text("marginValue"),
            harness.text("maxWeightLabel") + " " + harness.text("maxWeightValue"),
            harness.text("statusText")};
}

QColor colorOf(ScreenHarness& harness, const QString& objectName) {
    QQuickItem* item = harness.item(objectName);
    // An item that is not found gives an invalid QColor, so the comparison fails instead of
    // dereferencing null.
    return item ? item->property("color").value<QColor>() : QColor();
}

} // namespace

class PerformanceScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Reaches the screen through the menu item, then checks the defaults: takeoff mode, first
    // aircraft and first flap selected, head wind, the six default field texts, and no results
    // block yet.
    void opensFromTheMainMenuWithTheDefaults() {
        ScreenHarness harness;
        harness.show(new MainMenuScreen(harness.state()));
        QVERIFY(harness.click("menuItem_performance"));
        // Gives the navigation time to finish before the top of the navigator is read.
        harness.settle(500);
        auto* screen = qobject_cast<PerformanceScreen*>(harness.state().navigator().top());
        QVERIFY(screen);
        QCOMPARE(screen->switcher()->currentKey(), QString("performance"));

        QCOMPARE(labels(harness, "modeButtonLabel_"), QStringList({"TAKEOFF", "LANDING"}));
        QCOMPARE(screen->mode(), 0);
        // The selected mode label uses Green and the other uses DimText; the false argument picks
        // the day palette, as the night flag does later.
        QCOMPARE(colorOf(harness, "modeButtonLabel_0"), paletteColor(PaletteRole::Green, false));
        QCOMPARE(colorOf(harness, "modeButtonLabel_1"), paletteColor(PaletteRole::DimText, false));
        QCOMPARE(labels(harness, "aircraftChipLabel_"), QStringList({"A320-200", "A330-900", "B737-800"}));
        QCOMPARE(colorOf(harness, "aircraftChipLabel_0"), paletteColor(PaletteRole::Cyan, false));
        QCOMPARE(colorOf(harness, "aircraftChipLabel_1"), paletteColor(PaletteRole::SecondaryText, false));
        // Only elevation starts blank; every other field holds a figure.
        QCOMPARE(fieldTexts(harness), QStringList({"78000", "", "15", "1013", "0", "3000"}));
        QCOMPARE(harness.item("weightField")->property("inputMethodHints").toInt(),
                 int(Qt::ImhFormattedNumbersOnly));
        QCOMPARE(colorOf(harness, "windButtonLabel_0"), paletteColor(PaletteRole::Green, false));
        QCOMPARE(colorOf(harness, "windButtonLabel_1"), paletteColor(PaletteRole::DimText, false));
        QCOMPARE(labels(harness, "flapChipLabel_").first(), QString("1+F"));
        QCOMPARE(screen->selectedFlap(), 0);
        QVERIFY(!harness.item("resultsBlock"));
    }

    // Checks what each selection resets: the wind button keeps the results, a flap chip removes
    // them, and a mode or aircraft change rewrites the weight field and resets the flap.
    void selectionRules() {
        ScreenHarness harness;
        PerformanceScreen* screen = openPerformance(harness);
        QVERIFY(harness.click("calculateButton"));
        QVERIFY(harness.item("resultsBlock"));

        // HEAD/TAIL leaves the old figures until the next CALCULATE.
        const QStringList before = shownResults(harness);
        QVERIFY(harness.click("windButton_1"));
        QVERIFY(!screen->headwind());
        QCOMPARE(colorOf(harness, "windButtonLabel_1"), paletteColor(PaletteRole::Amber, false));
        QCOMPARE(colorOf(harness, "windButtonLabel_0"), paletteColor(PaletteRole::DimText, false));
        // The figures are compared as a whole, so any recalculation on the wind toggle would show
        // up here.
        QCOMPARE(shownResults(harness), before);

        // Mode: first flap, maximum landing weight over what was typed, no result.
        QVERIFY(harness.click("flapChip_1"));
        QVERIFY(!harness.item("resultsBlock"));
        // This typed weight must be replaced by the mode change below, which proves that the mode
        // overrides it.
        retype(harness, "weightField", "12345");
        QVERIFY(harness.click("calculateButton"));
        QVERIFY(harness.click("modeButton_1"));
        QCOMPARE(colorOf(harness, "modeButtonLabel_1"), paletteColor(PaletteRole::Amber, false));
        QCOMPARE(harness.text("weightField"), QString("66000"));
        QCOMPARE(labels(harness, "flapChipLabel_"), QStringList({"FULL", "3"}));
        // The flap index returns to 0 even though flapChip_1 was selected in takeoff mode.
        QCOMPARE(screen->selectedFlap(), 0);
        QVERIFY(!harness.item("resultsBlock"));

        // Aircraft: the new profile's maximum for the mode.
        QVERIFY(harness.click("flapChip_1"));
        QVERIFY(harness.click("calculateButton"));
        // Switching aircraft in landing mode loads that aircraft's landing maximum; switching back
        // to takeoff mode then loads its takeoff maximum.
        QVERIFY(harness.click("aircraftChip_2"));
        QCOMPARE(harness.text("weightField"), QString("66361"));
        QCOMPARE(screen->selectedFlap(), 0);
        QVERIFY(!harness.item("resultsBlock"));
        QVERIFY(harness.click("modeButton_0"));
        QCOMPARE(harness.text("weightField"), QString("79016"));
        QCOMPARE(labels(harness, "flapChipLabel_"), QStringList({"1", "5", "15"}));
        QCOMPARE(colorOf(harness, "aircraftChipLabel_2"), paletteColor(PaletteRole::Cyan, false));

        // The other fields and the wind direction survive every selection.
        QCOMPARE(fieldTexts(harness), QStringList({"79016", "", "15", "1013", "0", "3000"}));
        QVERIFY(!screen->headwind());
    }

    // Each row lists its taps before its typed fields, since a mode or aircraft tap rewrites the
    // weight field; the margin is available minus required, e.g. 3000 - 1601 = +1399 M and 2000 -
    // 2084 = -84 M.
    void calculatesThroughTheScreen_data() {
        QTest::addColumn<bool>("night");
        QTest::addColumn<QStringList>("taps");   // buttons and chips, in order
        QTest::addColumn<QStringList>("fields"); // "objectName=text"
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("runwayOk");
        QTest::addColumn<bool>("weightFits");

        QTest::newRow("A320 takeoff at once")
            << false << QStringList{} << QStringList{}
            << QStringList{"V1 VR V2", "151 153 158",      "1601 M",   "3000 M",
                           "+1399 M",  "MAX TOW 78000 KG", "RUNWAY OK"}
            << true << true;
        QTest::newRow("B737 takeoff, tailwind, halfway between rows")
            << false << QStringList{"aircraftChip_2", "windButton_1"}
            << QStringList{"weightField=72500", "qnhField=1013.25", "windField=5", "runwayField=2000"}
            << QStringList{"V1 VR V2",         "147 150 155",        "2084 M", "2000 M", "-84 M",
                           "MAX TOW 71000 KG", "RUNWAY INSUFFICIENT"}
            << false << true;
        QTest::newRow("A330 landing, hot, headwind, flaps 3")
            << false << QStringList{"modeButton_1", "aircraftChip_1", "flapChip_1"}
            << QStringList{"weightField=180000", "elevationField=2000", "temperatureField=25",
                           "qnhField=1013.25",   "windField=10",        "runwayField=2000"}
            << QStringList{"VREF VAPP", "144 149",          "1907 M",   "2000 M",
                           "+93 M",     "MAX LW 184300 KG", "RUNWAY OK"}
            << true << true;
        QTest::newRow("A320 landing on a short runway, night")
            << true << QStringList{"modeButton_1"} << QStringList{"qnhField=1013.25", "runwayField=1000"}
            << QStringList{"VREF VAPP",          "145 150", "1500 M", "1000 M", "-500 M", "MAX LW 53800 KG",
                           "RUNWAY INSUFFICIENT"}
            << false << true;
        // 400 m available against 1600 m required gives -1200 M, and the max weight row reads NO
        // WEIGHT FITS instead of a figure, so weightFits is false and the value is drawn in red.
        QTest::newRow("not even the empty aircraft fits")
            << false << QStringList{} << QStringList{"qnhField=1013.25", "runwayField=400"}
            << QStringList{"V1 VR V2",
                           "151 153 158",
                           "1600 M",
                           "400 M",
                           "-1200 M",
                           "MAX TOW NO WEIGHT FITS",
                           "RUNWAY INSUFFICIENT"}
            << false << false;
    }
    void calculatesThroughTheScreen() {
        QFETCH(bool, night);
        QFETCH(QStringList, taps);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, shown);
        QFETCH(bool, runwayOk);
        QFETCH(bool, weightFits);
        ScreenHarness::Options options;
        options.nightMode = night;
        ScreenHarness harness(options);
        openPerformance(harness);
        // Taps come before typing so that the weight typed last is the one calculated.
        for (const QString& name : taps)
            QVERIFY2(harness.click(name), qPrintable(name));
        typeFields(harness, fields);
        QVERIFY(harness.click("calculateButton"));

        QCOMPARE(shownResults(harness), shown);
        // Margin and status share one colour, green when the runway is long enough and red
        // otherwise, taken from the day or night palette of the row.
        const QColor status = paletteColor(runwayOk ? PaletteRole::Green : PaletteRole::Red, night);
        QCOMPARE(colorOf(harness, "marginValue"), status);
        QCOMPARE(colorOf(harness, "statusText"), status);
        QCOMPARE(harness.item("statusIcon")->property("name").toString(),
                 QString(runwayOk ? "check_circle" : "warning"));
        QCOMPARE(colorOf(harness, "speedValue_0"), paletteColor(PaletteRole::Green, night));
        // Max weight is cyan when some weight fits and red when none does.
        QCOMPARE(colorOf(harness, "maxWeightValue"),
                 paletteColor(weightFits ? PaletteRole::Cyan : PaletteRole::Red, night));
        QCOMPARE(harness.text("noticeText"), QString("SIM USE ONLY - NOT FOR REAL OPERATIONS"));
        QCOMPARE(colorOf(harness, "noticeText"), paletteColor(PaletteRole::Amber, night));
    }

    // No text is refused: what is not a number takes the field's default, and
    // absurd numbers give a figure or "---", never "nan" or "inf". Inputs the
    // aircraft's data cannot answer never read as a pass or a failure of the
    // runway: the status asks, in amber, to check them and says why.
    void badFieldTexts_data() {
        QTest::addColumn<QStringList>("fields"); // "objectName=text"
        QTest::addColumn<bool>("tailwind");
        QTest::addColumn<QStringList>("shown"); // speeds, required, available, margin, max weight, status
        QTest::addColumn<QString>("reason");
        // Margins stay available minus required even for odd inputs: a 100 kt headwind gives 3000
        // - (-801) = +3801 M, and a 100 kt tailwind gives 3000 - 5604 = -2604 M.
        const QString ok = "RUNWAY OK";
        const QString insufficient = "RUNWAY INSUFFICIENT";
        const QString check = "CHECK INPUTS";
        const QString light = "WEIGHT BELOW EMPTY WEIGHT OF 42600 KG";
        QTest::newRow("weight blank: 0 kg")
            << QStringList{"weightField="} << false
            << QStringList{"118 120 127", "0 M", "3000 M", "+3000 M", "--- KG", check} << light;
        QTest::newRow("weight words and runway blank")
            << QStringList{"weightField=abc", "runwayField="} << false
            << QStringList{"118 120 127", "0 M", "0 M", "+0 M", "--- KG", check} << light;
        QTest::newRow("weight NaN: 0 kg")
            << QStringList{"weightField=NaN"} << false
            << QStringList{"118 120 127", "0 M", "3000 M", "+3000 M", "--- KG", check} << light;
        QTest::newRow("weight 1e308")
            << QStringList{"weightField=1e308"} << false
            << QStringList{"151 153 158", "--- M", "3000 M", "--- M", "--- KG", check}
            << "WEIGHT ABOVE MAX TAKEOFF WEIGHT OF 78000 KG";
        QTest::newRow("weight 999999999999 on a 1e30 m runway")
            << QStringList{"weightField=999999999999", "runwayField=1e30"} << false
            << QStringList{"151 153 158", "--- M", "--- M", "--- M", "--- KG", check}
            << "WEIGHT ABOVE MAX TAKEOFF WEIGHT OF 78000 KG";
        QTest::newRow("100 kt headwind")
            << QStringList{"windField=100"} << false
            << QStringList{"151 153 158", "-801 M", "3000 M", "+3801 M", "--- KG", check}
            << "HEADWIND ABOVE 50 KT";
        QTest::newRow("100 kt tailwind")
            << QStringList{"windField=100"} << true
            << QStringList{"151 153 158", "5604 M", "3000 M", "-2604 M", "--- KG", check}
            << "TAILWIND ABOVE 30 KT";
        QTest::newRow("tailwind 1e308")
            << QStringList{"windField=1e308"} << true
            << QStringList{"151 153 158", "--- M", "3000 M", "--- M", "--- KG", check}
            << "TAILWIND ABOVE 30 KT";
        QTest::newRow("temperature 1e308")
            << QStringList{"temperatureField=1e308"} << false
            << QStringList{"--- --- ---", "--- M", "3000 M", "--- M", "--- KG", check}
            << "TEMPERATURE OUTSIDE -60 TO +60 °C";
        // Words in the temperature field fall back to the default, so every figure matches the
        // untouched A320 takeoff row.
        QTest::newRow("temperature words: 15")
            << QStringList{"temperatureField=hot"} << false
            << QStringList{"151 153 158", "1601 M", "3000 M", "+1399 M", "78000 KG", ok} << "";
        QTest::newRow("elevation 1e308")
            << QStringList{"elevationField=1e308"} << false
            << QStringList{"--- --- ---", "--- M", "3000 M", "--- M", "--- KG", check}
            << "RUNWAY ELEVATION OUTSIDE -1500 TO 15000 FT";
        QTest::newRow("runway blank: 0 m")
            << QStringList{"runwayField="} << false
            << QStringList{"151 153 158", "1601 M", "0 M", "-1601 M", "--- KG", check}
            << "ENTER THE RUNWAY LENGTH";
        // Blanks around the number are accepted: 1500 - 1601 = -101 M is a plain insufficient
        // runway with no reason line.
        QTest::newRow("runway with blanks around")
            << QStringList{"runwayField= 1500 "} << false
            << QStringList{"151 153 158", "1601 M", "1500 M", "-101 M", "75400 KG", insufficient} << "";
    }
    void badFieldTexts() {
        QFETCH(QStringList, fields);
        QFETCH(bool, tailwind);
        QFETCH(QStringList, shown);
        QFETCH(QString, reason);
        ScreenHarness harness;
        openPerformance(harness);
        typeFields(harness, fields);
        // The tail wind is picked after typing; as selectionRules shows, the wind toggle leaves
        // the fields as typed.
        if (tailwind)
            QVERIFY(harness.click("windButton_1"));
        QVERIFY(harness.click("calculateButton"));

        const QStringList actual = shownResults(harness);
        // Skips entry 0 and the max weight label and takes the value alone, so the row reads
        // speeds, required, available, margin, max weight and status.
        QCOMPARE((QStringList{actual[1], actual[2], actual[3], actual[4], harness.text("maxWeightValue"),
                              actual[6]}),
                 shown);
        // Case-insensitive, so NaN, inf and INF are all caught anywhere in the seven entries.
        static const QRegularExpression notAFigure("nan|inf", QRegularExpression::CaseInsensitiveOption);
        QVERIFY(!actual.join(' ').contains(notAFigure));
        for (const QString& entry : fields) // left as typed
            QCOMPARE(harness.text(entry.section('=', 0, 0)), entry.section('=', 1));

        // item() finds shown items only: no reason, no line.
        QCOMPARE(harness.text("statusReason"), reason);
        QCOMPARE(harness.item("statusReason") != nullptr, !reason.isEmpty());
        // Every case with a reason is a CHECK INPUTS case; it is drawn in amber with the
        // error_outline icon, unlike the green or red of a plain pass or failure.
        if (!reason.isEmpty()) {
            const QColor amber = paletteColor(PaletteRole::Amber, false);
            QCOMPARE(colorOf(harness, "statusText"), amber);
            QCOMPARE(colorOf(harness, "statusReason"), amber);
            QCOMPARE(colorOf(harness, "maxWeightValue"), amber);
            QCOMPARE(harness.item("statusIcon")->property("name").toString(), QString("error_outline"));
        }
    }

    // At phone width nothing reaches past the right edge and no figure is cut.
    void phoneWidthShowsEveryFigure() {
        // 412 by 915 is the window size, and 412 is also the right edge that every item is checked
        // against.
        ScreenHarness::Options options;
        options.size = QSize(412, 915);
        ScreenHarness harness(options);
        openPerformance(harness);
        // A weight of 1e10 gives a very long margin figure, which must still fit on screen uncut.
        retype(harness, "weightField", "1e10");
        QVERIFY(harness.click("calculateButton"));
        QCOMPARE(harness.text("marginValue"), QString("-26316201915803 M"));
        QCOMPARE(harness.text("statusText"), QString("CHECK INPUTS"));

        QQuickItem* scroll = harness.item("performanceScroll");
        QVERIFY(scroll);
        // Content that is no wider than the view means there is no horizontal scrolling.
        QVERIFY(scroll->property("contentWidth").toReal() <= scroll->width());
        for (const QString& name :
             QStringList{"modeButtonLabel_1", "aircraftChipLabel_2", "flapChipLabel_0", "weightField",
                         "elevationField", "qnhField", "windButton_1", "runwayField", "calculateButton",
                         "speedValue_2", "requiredValue", "marginValue", "maxWeightValue", "statusText",
                         "statusReason", "noticeText"}) {
            QQuickItem* item = harness.item(name);
            QVERIFY2(item, qPrintable(name));
            // Maps the item's own box into scene coordinates, so items inside nested layouts are
            // judged by where they really land.
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(box.left() >= 0 && box.right() <= 412, qPrintable(name));
            // Items without a truncated property, such as fields and buttons, pass this check;
            // text items must not be elided.
            QVERIFY2(item->property("truncated").isNull() || !item->property("truncated").toBool(),
                     qPrintable(name + " is cut"));
        }
    }
};

QTEST_MAIN(PerformanceScreenTest)
#include "tst_performance_screen.moc"
