// A pilot's way through the checklist screens against the real checklist
// server: save two aircraft, work checklists in both modes, restart, find the
// ticks and notes, reorder and delete offline copies, and take an update.

#include "checklist_samples.h"
#include "checklist_work.h"
#include "data/services/download_manager.h"
#include "server_process.h"
#include "wait_for.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the visible progress mark of an A320 checklist row, or an empty string when the row or
// its mark is not on screen.
QString rowMark(ScreenHarness& h, const QString& checklistId) {
    const QQuickItem* mark = findVisible(h.item("checklistRow_a320_" + checklistId), "checklistMark");
    return mark ? mark->property("text").toString() : QString();
}

// Leaves a half-done checklist through the warning.
bool leaveDetail(ScreenHarness& h) {
    // Back on a half-done checklist raises a confirmation; a finished one may leave directly, so
    // confirmYes is tapped only if it is present.
    if (!h.click("backButton"))
        return false;
    if (h.item("confirmYes") && !h.click("confirmYes"))
        return false;
    // Waits for the transition back to the checklist list before the caller reads row marks.
    h.settle(400);
    return true;
}

} // namespace

class ChecklistPilotEndToEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Starts a server process over a temporary copy of the sample checklists, so publishing a new
    // version later changes only this copy.
    void savedChecklistsAreWorkedKeptOrderedRemovedAndUpdated() {
        QTemporaryDir serverHome;
        QTemporaryDir checklistDir;
        QVERIFY(copySamples(checklistDir.path()));
        ServerProcess server(serverHome.path());
        server.setEnvironmentValue("AVILUNE_SERVER_CHECKLIST_DIR", checklistDir.path());
        const QString baseUrl = server.start();
        QVERIFY(!baseUrl.isEmpty());
        const QString checklistUrl = baseUrl + "/checklists";

        // Holds the preferences across the first harness's scope, standing in for the storage a
        // restart would read back.
        MemoryPreferencesStore keptOnDisk;
        {
            ScreenHarness h;
            OfflineChecklists services(h, checklistUrl);
            h.show(new MainMenuScreen(h.state()),
                   new HomeScreen(h.state(), services.downloads, services.provider));
            // A fresh install shows the empty-state card until something is saved.
            QVERIFY(h.item("noOfflineChecklists"));

            QVERIFY(h.click("serverChecklistsCard"));
            QTRY_VERIFY(h.item("saveButton_a320"));
            h.settle(400);
            QVERIFY(h.click("saveButton_a320"));
            QTRY_COMPARE(h.text("status_a320"), QString("OFFLINE READY"));
            QVERIFY(h.click("saveButton_b738"));
            QTRY_COMPARE(h.text("status_b738"), QString("OFFLINE READY"));
            QVERIFY(h.click("backButton"));
            QTRY_VERIFY(h.item("offlineCard_b738"));
            h.settle(400);

            QVERIFY(h.click("offlineCard_a320"));
            QTRY_VERIFY(h.item("checklistRow_a320_before_start"));
            h.settle(400);
            QCOMPARE(h.text("aircraftName"), QString("AIRBUS A320-200"));

            // Challenge-response (the default): the second tap on the same item ticks it.
            QVERIFY(h.click("checklistRow_a320_before_start"));
            h.settle(400);
            // In challenge-response mode the first tap on an item only challenges it and the
            // second ticks it. Item 0 is tapped twice and item 1 once, so only one item counts
            // toward 1/9.
            QVERIFY(h.click("item_before_start_0"));
            QVERIFY(h.click("item_before_start_0"));
            QVERIFY(h.click("item_before_start_1"));
            QCOMPARE(h.text("detailProgress"), QString("1/9"));
            // Long-pressing an item opens the note editor for it.
            QVERIFY(h.longPress("item_before_start_2"));
            QVERIFY(h.typeText("noteField", "FL350"));
            QVERIFY(h.click("noteSave"));
            QVERIFY(leaveDetail(h));
            QCOMPARE(rowMark(h, "before_start"), QString("1/9"));

            // One tap per item.
            h.settings().toggleChallengeResponseMode();
            QVERIFY(h.click("checklistRow_a320_taxi"));
            h.settle(400);
            QVERIFY(h.click("item_taxi_0"));
            QVERIFY(h.click("item_taxi_1"));
            QCOMPARE(h.text("detailProgress"), QString("2/7"));
            QVERIFY(leaveDetail(h));
            QCOMPARE(rowMark(h, "taxi"), QString("2/7"));

            // What a restart keeps is what the preferences hold.
            for (const QString& key : h.preferences().keys())
                keptOnDisk.setValue(key, *h.preferences().value(key));
        }

        // A new harness restored from the copied preferences; services.downloads.init() must run
        // before the home screen is shown so the saved copies are listed.
        ScreenHarness h;
        for (const QString& key : keptOnDisk.keys())
            h.preferences().setValue(key, *keptOnDisk.value(key));
        OfflineChecklists services(h, checklistUrl);
        runTask(services.downloads.init());
        auto* home = new HomeScreen(h.state(), services.downloads, services.provider);
        h.show(new MainMenuScreen(h.state()), home);
        QTRY_VERIFY(h.item("offlineCard_a320"));
        h.settle(400);
        QVERIFY(h.click("offlineCard_a320"));
        QTRY_VERIFY(h.item("checklistRow_a320_taxi"));
        h.settle(400);
        QCOMPARE(rowMark(h, "before_start"), QString("1/9"));
        QCOMPARE(rowMark(h, "taxi"), QString("2/7"));
        QVERIFY(h.click("checklistRow_a320_before_start"));
        h.settle(400);
        QCOMPARE(h.text("detailProgress"), QString("1/9"));
        const QQuickItem* note = findVisible(h.item("item_before_start_2"), "itemNoteText");
        QVERIFY(note);
        // The note typed before the restart is read back from the restored preferences.
        QCOMPARE(note->property("text").toString(), QString("FL350"));
        QVERIFY(leaveDetail(h));
        QVERIFY(h.click("backButton"));
        h.settle(400);
        QCOMPARE(h.state().navigator().top(), home);

        // Reordered and deleted offline copies stay so.
        home->reorderChecklists(1, 0);
        QTRY_COMPARE(runTask(services.downloads.getDownloadedChecklists()), (QStringList{"b738", "a320"}));
        QVERIFY(h.click("deleteOffline_b738"));
        QVERIFY(h.click("confirmYes"));
        QTRY_COMPARE(runTask(services.downloads.getDownloadedChecklists()), QStringList{"a320"});
        QTRY_VERIFY(!h.item("offlineCard_b738"));

        // The server publishes a new A320 version: the pilot takes it and the
        // ticks of the unchanged lines stay.
        QVERIFY(publishVersion(checklistDir.filePath("a320.json"), "1.1"));
        QVERIFY(h.click("serverChecklistsCard"));
        QTRY_COMPARE(h.text("status_a320"), QString("UPDATE AVAILABLE"));
        h.settle(400);
        QCOMPARE(h.text("status_b738"), QString("ONLINE"));
        QVERIFY(h.click("updateButton_a320"));
        QTRY_COMPARE(h.text("status_a320"), QString("OFFLINE READY"));
        // The updated copy reports the new version, and the update banner disappears.
        QCOMPARE(h.text("localVersion_a320"), QString("LOCAL: V1.1"));
        QVERIFY(!h.item("updateBanner"));
        QVERIFY(h.click("backButton"));
        QTRY_VERIFY(h.item("offlineCard_a320"));
        h.settle(400);
        QVERIFY(h.click("offlineCard_a320"));
        QTRY_VERIFY(h.item("checklistRow_a320_taxi"));
        h.settle(400);
        // Taxi ticks made before the update are kept, since those lines are unchanged in the new
        // version.
        QCOMPARE(rowMark(h, "taxi"), QString("2/7"));
    }
};

QTEST_MAIN(ChecklistPilotEndToEndTest)
#include "tst_checklist_pilot_end_to_end.moc"
