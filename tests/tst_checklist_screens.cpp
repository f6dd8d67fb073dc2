/*
 * Drives the home screen's list of offline checklist files through a real Qt Quick window. Each
 * test builds a HomeFixture, which saves files into an OfflineChecklists store, shows the home
 * screen above the main menu, and then waits through settled() for the asynchronous load before
 * checking. Checks compare three views of the same data: the cards in the window, the rows of the
 * home screen's model, and the order kept in storage. They also read the navigator's depth to tell
 * whether a tap opened anything; a depth of two means nothing was pushed.
 */
#include "core/version.h"
#include "navigation/navigator.h"
#include "offline_checklists.h"
#include "screen_harness.h"
#include "screens/checklists/checklists_overview_screen.h"
#include "screens/checklists/home_screen.h"
#include "screens/menu/main_menu_screen.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// The aircraft names of the cards, top to bottom.
QStringList cardNames(const HomeScreen& home) {
    // Reads the model's rows, not the cards in the window. The names come back upper-cased, so
    // "Airbus A320" is expected as "AIRBUS A320".
    QStringList names;
    for (const OfflineChecklistRow& row : home.offlineChecklists()->rows())
        names.append(row.aircraft);
    return names;
}

// A home screen over the main menu with three saved files and one damaged entry.
struct HomeFixture {
    // Declared before offline, which is built from it, so the harness exists first.
    ScreenHarness h;
    OfflineChecklists offline{h};
    HomeScreen* home = nullptr;

    explicit HomeFixture(bool withFiles = true) {
        if (withFiles) {
            // The card shows the last argument, so this entry reads V1.2 rather than V1.3. Entries
            // saved without versions show V1.0 in the delete dialog.
            offline.save("a320", "Airbus A320", 3, "1.3", "1.2");
            offline.save("broken", "Broken", 1);
            // Overwrites the saved data with text that is not JSON, so "broken" stays in the
            // stored order but yields no card.
            offline.store.setString(DownloadManager::dataPrefix + "broken", "{not json");
            offline.save("b738", "Boeing 737-800", 2);
            offline.save("c172", "Cessna 172", 1, "2.0", "2.0");
        }
        home = new HomeScreen(h.state(), offline.downloads, offline.provider);
        h.show(new MainMenuScreen(h.state()), home);
    }

    // Polls up to 40 times with 25 ms settles (about a second) while loading, then settles 50 ms
    // more for the view. It returns false instead of hanging when the load never ends.
    bool settled() {
        for (int i = 0; i < 40 && home->isLoadingOffline(); ++i)
            h.settle(25);
        h.settle(50);
        return !home->isLoadingOffline();
    }
};

} // namespace

class ChecklistScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void homeShowsStoredOrderWithRecordedVersionsAndSkipsDamagedFiles() {
        HomeFixture f;
        QVERIFY(f.settled());
        QCOMPARE(cardNames(*f.home), (QStringList{"AIRBUS A320", "BOEING 737-800", "CESSNA 172"}));
        QVERIFY(f.h.item("offlineCard_a320"));
        QVERIFY(!f.h.item("offlineCard_broken"));
        QVERIFY(!f.h.item("noOfflineChecklists"));
        // The version noted at download time, not the file's own.
        const QQuickItem* first = f.h.item("offlineCard_a320");
        const QList<QQuickItem*> texts = first->findChildren<QQuickItem*>("offlineCardVersion");
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts[0]->property("text").toString(), QString("V1.2"));
    }

    void homeWithoutFilesShowsEmptyStateAndPicksUpASaveMadeBehindIt() {
        HomeFixture f(false);
        QVERIFY(f.settled());
        QVERIFY(f.h.item("noOfflineChecklists"));
        QVERIFY(f.h.item("serverChecklistsCard"));
        QCOMPARE(f.h.text("homeFooterVersion"), QString("Avilune V" AVILUNE_VERSION));

        // Covers home with another screen (depth 3) and saves behind it. Popping back and settling
        // through the transition must make home reload and show the new card.
        QVERIFY(f.h.click("serverChecklistsCard"));
        QCOMPARE(f.h.state().navigator().depth(), 3);
        f.offline.save("a320", "Airbus A320", 3);
        f.h.state().navigator().pop();
        f.h.settle(400);
        QVERIFY(f.settled());
        QCOMPARE(cardNames(*f.home), QStringList{"AIRBUS A320"});
        QVERIFY(!f.h.item("noOfflineChecklists"));
    }

    // cardsMoved is the drag distance in card heights from the dragged card's centre. 2.6 from the
    // first row lands below the third, 7.0 runs past the end and still stops at the last place,
    // and 0.3 is too little to move anything.
    void dragMovesOneRowAndStoresTheShownIds_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<double>("cardsMoved");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("stored");
        // A reorder stores the ids of the cards shown, so the damaged entry goes.
        QTest::newRow("first below the last")
            << 0 << 2.6 << QStringList{"b738", "c172", "a320"} << QStringList{"b738", "c172", "a320"};
        QTest::newRow("last to the top")
            << 2 << -2.4 << QStringList{"c172", "a320", "b738"} << QStringList{"c172", "a320", "b738"};
        QTest::newRow("past the end")
            << 0 << 7.0 << QStringList{"b738", "c172", "a320"} << QStringList{"b738", "c172", "a320"};
        // With no move nothing is written, so storage still holds "broken" in its old place.
        QTest::newRow("less than half a card") << 1 << 0.3 << QStringList{"a320", "b738", "c172"}
                                               << QStringList{"a320", "broken", "b738", "c172"};
    }

    void dragMovesOneRowAndStoresTheShownIds() {
        QFETCH(int, from);
        QFETCH(double, cardsMoved);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, stored);
        HomeFixture f;
        QVERIFY(f.settled());
        QSignalSpy moved(f.home->offlineChecklists(), &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(f.home->offlineChecklists(), &QAbstractItemModel::modelReset);

        const QString id = f.home->offlineChecklists()->rows()[from].checklistId;
        const QQuickItem* card = f.h.item("offlineCard_" + id);
        QVERIFY(card);
        const QPoint start = card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint();
        const QPoint end = start + QPoint(0, int(card->height() * cardsMoved));
        // Eight moves 10 ms apart give a gradual drag from the card's centre to the end point
        // before the release.
        QTest::mousePress(f.h.window(), Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(f.h.window(), start + (end - start) * step / 8, 10);
        QTest::mouseRelease(f.h.window(), Qt::LeftButton, Qt::NoModifier, end);
        f.h.settle(100);

        QCOMPARE(f.offline.storedOrder(), stored);
        QStringList shownIds;
        for (const OfflineChecklistRow& row : f.home->offlineChecklists()->rows())
            shownIds.append(row.checklistId);
        QCOMPARE(shownIds, shown);
        const bool unchanged = shown == QStringList{"a320", "b738", "c172"};
        // A move must arrive as one rowsMoved and never as a reset. An unchanged order emits
        // nothing.
        QCOMPARE(moved.count(), unchanged ? 0 : 1);
        QCOMPARE(reset.count(), 0);
        // A drag is not a tap: nothing was opened.
        QCOMPARE(f.h.state().navigator().depth(), 2);
    }

    // Ctrl+Up and Ctrl+Down move the focused card one place; the keyboard
    // stays on it, and nothing moves past either end.
    void ctrlArrowsMoveTheFocusedCard() {
        HomeFixture f;
        QVERIFY(f.settled());
        QQuickWindow* window = f.h.window();
        // True when the window's focus item lies inside the named card, not merely when some item
        // has focus.
        const auto focusOn = [&](const QString& id) {
            QQuickItem* focused = window->activeFocusItem();
            QQuickItem* card = f.h.item("offlineCard_" + id);
            return focused && card && card->isAncestorOf(focused);
        };
        const auto shownIds = [&] {
            QStringList ids;
            for (const OfflineChecklistRow& row : f.home->offlineChecklists()->rows())
                ids.append(row.checklistId);
            return ids;
        };
        // Tabs at most 30 times, so a focus chain that never reaches the card fails the check
        // below instead of looping.
        for (int tabs = 0; tabs < 30 && !focusOn("a320"); ++tabs)
            QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(focusOn("a320"));

        // Each step's keys, then the order shown and stored; up from the top moves nothing.
        const QList<QPair<QList<Qt::Key>, QStringList>> steps{
            {{Qt::Key_Up}, {"a320", "b738", "c172"}},
            {{Qt::Key_Down, Qt::Key_Down}, {"b738", "c172", "a320"}},
            {{Qt::Key_Down, Qt::Key_Up}, {"b738", "a320", "c172"}},
        };
        // Steps run on the same list. Up at the top leaves a320, b738, c172, and two Downs carry
        // a320 to the bottom. There, Down does nothing and Up lifts it to the middle, giving b738,
        // a320, c172.
        for (const auto& [keys, order] : steps) {
            for (const Qt::Key key : keys)
                QTest::keyClick(window, key, Qt::ControlModifier);
            f.h.settle(100);
            QCOMPARE(shownIds(), order);
            // The untouched order is not compared with storage, because nothing is written then
            // and storage still lists "broken".
            if (order != QStringList{"a320", "b738", "c172"})
                QCOMPARE(f.offline.storedOrder(), order);
            QVERIFY(focusOn("a320"));
        }
        // A plain arrow moves nothing, and nothing was opened.
        QTest::keyClick(window, Qt::Key_Down);
        QCOMPARE(shownIds(), (QStringList{"b738", "a320", "c172"}));
        QCOMPARE(f.h.state().navigator().depth(), 2);
    }

    // Only confirmYes deletes; the backdrop row taps the window corner outside the dialog.
    void deleteDialogDeletesOnlyOnConfirmation_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("delete") << "confirmYes" << true;
        QTest::newRow("cancel") << "confirmNo" << false;
        QTest::newRow("tap outside") << "confirmBackdrop" << false;
    }

    void deleteDialogDeletesOnlyOnConfirmation() {
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        HomeFixture f;
        QVERIFY(f.settled());
        QVERIFY(f.h.click("deleteOffline_b738"));
        QVERIFY(f.h.item("confirmDialog"));
        QCOMPARE(f.h.text("confirmTitle"), QString("DELETE OFFLINE DATA"));
        QCOMPARE(f.h.text("confirmSubject"), QString("BOEING 737-800"));
        // The count 2 comes from the save call; no version was given, so V1.0 is shown.
        QCOMPARE(f.h.text("confirmSubjectDetail"), QString("2 Checklists  \u2022  V1.0"));

        if (answer == "confirmBackdrop")
            f.h.clickAt(QPointF(5, 5));
        else
            QVERIFY(f.h.click(answer));
        QVERIFY(f.settled());
        QVERIFY(!f.h.item("confirmDialog"));
        // A delete must reach all four places: stored order, stored data, the model and the card.
        QCOMPARE(f.offline.storedOrder().contains("b738"), !deleted);
        QCOMPARE(f.offline.store.value(DownloadManager::dataPrefix + "b738").has_value(), !deleted);
        QCOMPARE(cardNames(*f.home).contains("BOEING 737-800"), !deleted);
        QCOMPARE(f.h.item("offlineCard_b738") != nullptr, !deleted);
    }

    void tapOnACardRegistersItsFileAndOpensIt() {
        HomeFixture f;
        QVERIFY(f.settled());
        // Opening is asynchronous, hence QTRY. Only the tapped file is registered with the
        // provider, with its two checklists, and the overview then loads them.
        QVERIFY(f.h.click("offlineCard_b738"));
        QTRY_COMPARE(f.h.state().navigator().depth(), 3);
        QVERIFY(f.offline.provider.loadedChecklists().contains("b738"));
        QCOMPARE(f.offline.provider.loadedChecklists().value("b738").size(), 2);
        QVERIFY(!f.offline.provider.loadedChecklists().contains("a320"));
        // The overview of an offline file names it as such and loads its checklists.
        auto* overview = qobject_cast<ChecklistsOverviewScreen*>(f.h.state().navigator().top());
        QVERIFY(overview);
        // Uses the name as saved, not the upper-cased card text.
        QCOMPARE(overview->description(), QString("Boeing 737-800 - Offline"));
        QTRY_COMPARE(f.offline.provider.checklists().size(), 2);
    }
};

QTEST_MAIN(ChecklistScreensTest)
#include "tst_checklist_screens.moc"
