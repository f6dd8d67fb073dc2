/*
 * Checks that a stored window rectangle is fitted to the screens there are, that stored values
 * which describe no window are dropped, and that WindowPlacementKeeper applies and records
 * placement on a live window. The fitting rows go through WindowPlacement::fitted directly against
 * two fixed screens, while the window tests read and write a MemoryPreferencesStore. A keeper
 * records the placement of its window into that store, and a later keeper on a new window reads it
 * back, so the store is the only thing the two runs share.
 */
#include "core/preferences_store.h"
#include "shell/window_placement.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

// The window comes back where the pilot left it, fitted to the screens there are now.
class WindowPlacementTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fittedToTheScreens_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("expected");
        // The row for a too-small window takes its expected size from the keeper's own constant,
        // so the row stays right if that constant changes.
        const QSize minimum = WindowPlacementKeeper::minimumSize;
        QTest::newRow("on the screen") << QRect(100, 80, 1000, 700) << QRect(100, 80, 1000, 700);
        QTest::newRow("on the second screen") << QRect(2000, 100, 800, 600) << QRect(2000, 100, 800, 600);
        // 1700 + 800 ends at 2500, which is still inside the second screen's span of 1920 to 3200,
        // so nothing moves.
        QTest::newRow("partly off the right edge")
            << QRect(1700, 100, 800, 600) << QRect(1700, 100, 800, 600);
        // The left edge at 5000 lies past both screens, so the window is centred on the first
        // screen: (1920 - 800) / 2 = 560 and (1080 - 600) / 2 = 240.
        QTest::newRow("on a screen unplugged since")
            << QRect(5000, 100, 800, 600) << QRect(560, 240, 800, 600);
        // Here the height also rises from 400 to 480, and the centring uses that height: (1920 -
        // 800) / 2 = 560 and (1080 - 480) / 2 = 300.
        QTest::newRow("title bar above every screen")
            << QRect(100, -500, 800, 400) << QRect(560, 300, 800, 480);
        QTest::newRow("smaller than the minimum")
            << QRect(100, 100, 50, 50) << QRect(QPoint(100, 100), minimum);
        // The size is cut to the first screen, 1920 x 1080, and the origin stays at 0, 0.
        QTest::newRow("larger than the largest screen") << QRect(0, 0, 5000, 3000) << QRect(0, 0, 1920, 1080);
    }
    void fittedToTheScreens() {
        QFETCH(QRect, stored);
        QFETCH(QRect, expected);
        // The second screen starts where the first ends, at x = 1920, so together they span 0 to
        // 3200 across.
        const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        QCOMPARE(WindowPlacement::fitted(stored, screens, WindowPlacementKeeper::minimumSize), expected);
    }

    // Each row is a stored value that read() must turn into no placement at all rather than a
    // guessed one.
    void storedValuesThatMakeNoWindowAreIgnored_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("three numbers") << "1,2,3";
        QTest::newRow("not a number") << "1,2,wide,4";
        QTest::newRow("no width") << "10,10,0,400";
        QTest::newRow("negative height") << "10,10,400,-4";
        // A null string marks the row that stores a bool under the key instead of a string.
        QTest::newRow("another type") << QString();
    }
    void storedValuesThatMakeNoWindowAreIgnored() {
        QFETCH(QString, stored);
        MemoryPreferencesStore store;
        if (stored.isNull())
            store.setBool("window_geometry", true);
        else
            store.setString("window_geometry", stored);
        // The same key is used by both branches, so read() sees only the stored type or the bad
        // text.
        QVERIFY(!WindowPlacement::read(store).has_value());
    }

    // On the first run the default size is fitted too: a screen smaller than
    // the window's default (the test screen is 800 x 600) still shows all of it.
    void theFirstRunFitsTheDefaultSize() {
        MemoryPreferencesStore store;
        QQuickWindow window;
        // The geometry is set before the keeper exists, so the keeper's construction is what must
        // shrink it onto the 800 x 600 test screen.
        window.setGeometry(0, 0, 1280, 800);
        WindowPlacementKeeper keeper(window, store);
        const QRect screen = window.screen()->availableGeometry();
        QVERIFY(screen.contains(window.geometry()));
    }

    // Where the window was left, and whether maximised, comes back at the next run.
    void theWindowComesBackWhereItWasLeft() {
        MemoryPreferencesStore store;
        {
            QQuickWindow window;
            WindowPlacementKeeper keeper(window, store);
            // This geometry is set before show, and the move after exposure is what must be
            // recorded.
            window.setGeometry(20, 30, 640, 500);
            keeper.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The window system applies the move asynchronously, so QTRY_COMPARE polls until the
            // geometry is reported back.
            window.setGeometry(40, 50, 700, 520);
            QTRY_COMPARE(window.geometry(), QRect(40, 50, 700, 520));
        }
        // Leaving the block destroyed both the keeper and the window, and the last geometry is
        // still in the store.
        const std::optional<WindowPlacement> stored = WindowPlacement::read(store);
        QVERIFY(stored.has_value());
        QCOMPARE(stored->geometry, QRect(40, 50, 700, 520));
        QVERIFY(!stored->maximized);

        QQuickWindow next;
        WindowPlacementKeeper keeper(next, store);
        // The test screen (800 x 600) holds it as it was.
        QCOMPARE(next.geometry(), QRect(40, 50, 700, 520));
        // The keeper also sets the window's minimum size, not only its position and size.
        QCOMPARE(next.minimumSize(), WindowPlacementKeeper::minimumSize);
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "tst_window_placement.moc"
