/*
 * Works the checklists of one loaded aircraft file on the overview and detail screens. It covers
 * progress marks and colours, ticking in normal and challenge-response modes, timing and sound on
 * completion, the exit warning, notes, the tool switcher, and files changing under open screens.
 * Each test fixes settings with setSetting first, then builds a ChecklistWork over a
 * ScreenHarness, which loads the file and opens the screen under test. Ticks and notes are read
 * back through a separate ChecklistStateService on the harness's preferences, so checks see what
 * was persisted and not only what is drawn. Time and feedback come from the harness's clock and a
 * RecordingFeedback, which make durations and sounds exact.
 */
#include "checklist_work.h"
#include "fakes.h"
#include "providers/checklist_provider.h"
#include "wait_for.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// A null item gives an invalid colour, so a missing part fails the comparison instead of crashing.
QColor colorOf(const QQuickItem* item) {
    return item ? item->property("color").value<QColor>() : QColor();
}

QColor borderColor(const QQuickItem* item) {
    // The border is a grouped property object; its colour is read from that object, with the same
    // invalid fallback.
    const QObject* border = item ? item->property("border").value<QObject*>() : nullptr;
    return border ? border->property("color").value<QColor>() : QColor();
}

// A part ("itemChallenge", "itemResponse", "itemNote") of an item's row.
QQuickItem* rowPart(ScreenHarness& h, const QString& itemId, const QString& part) {
    // Tests treat a null result as the part not being shown, as with the note line below.
    return findVisible(h.item("item_" + itemId), part);
}

QSet<QString> storedTicks(ScreenHarness& h, const QString& checklistId) {
    ChecklistStateService reader(h.preferences());
    // Keys are "a320_" plus the checklist id for every file these tests load, including the Cessna
    // sample.
    return runTask(reader.loadChecklistState("a320_" + checklistId));
}

void setSetting(ScreenHarness& h, bool (SettingsProvider::*get)() const, void (SettingsProvider::*toggle)(),
                bool on) {
    // Settings offer only toggles, so the toggle runs only when the current value differs.
    // Toggling blindly would flip a value that is already right.
    if ((h.settings().*get)() != on)
        (h.settings().*toggle)();
}

} // namespace

class ChecklistWorkTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void overviewShowsEachChecklistsProgressAndResetsAll() {
        ScreenHarness h;
        ChecklistWork work(h, sampleA320File());
        // Progress from an earlier run: one of five items of the preparation.
        ChecklistStateService progress(h.preferences());
        // Saved before the overview opens, so its marks must come from storage.
        runTask(progress.saveChecklistState("a320_cockpit_prep", {"cockpit_prep_1"}));
        ChecklistsOverviewScreen* overview = work.openOverview();

        QVERIFY(!overview->isLoading());
        QCOMPARE(h.text("aircraftName"), QString("AIRBUS A320"));
        QCOMPARE(h.text("aircraftDescription"), QString("Normal procedures"));
        // Counts completed checklists out of five; it reads 1/5 once taxi is done below.
        QCOMPARE(h.text("progressText"), QString("0/5"));
        QCOMPARE(h.text("overviewStatus"), QString("SELECT CHECKLIST"));

        // In progress: orange edge and checked/total (the note line not counted);
        // untouched: the item count in cyan; notes only: 0, never complete.
        struct Expected {
            QString id, mark;
            QColor markColor, edge;
        };
        // cockpit_prep has six rows, the first a note line, so one tick of five reads 1/5.
        const QList<Expected> rows{{"cockpit_prep", "1/5", QColor("#FFAA00"), QColor("#FFAA00")},
                                   {"before_start", "4", QColor("#00FFFF"), QColor(Qt::transparent)},
                                   {"briefing", "0", QColor("#00FFFF"), QColor(Qt::transparent)}};
        for (const Expected& row : rows) {
            QQuickItem* item = h.item("checklistRow_a320_" + row.id);
            QVERIFY2(item, qPrintable(row.id));
            QCOMPARE(findVisible(item, "checklistMark")->property("text").toString(), row.mark);
            QCOMPARE(colorOf(findVisible(item, "checklistMark")), row.markColor);
            // Only alpha is compared: transparent for untouched, opaque for in progress.
            QCOMPARE(colorOf(findVisible(item, "progressBar")).alpha(), row.edge.alpha());
        }

        // A checklist done elsewhere shows DONE in green without a reload.
        ChecklistProvider& provider = work.offline.provider;
        // Ticking through the provider, not the screen, shows that the overview follows provider
        // changes. Taxi has two items.
        QVERIFY(provider.setActiveChecklistById("a320_taxi"));
        runTask(provider.toggleChecklistItem("taxi_0"));
        runTask(provider.toggleChecklistItem("taxi_1"));
        h.settle(50);
        QQuickItem* taxi = h.item("checklistRow_a320_taxi");
        QCOMPARE(findVisible(taxi, "checklistMark")->property("text").toString(), QString("DONE"));
        QCOMPARE(colorOf(findVisible(taxi, "checklistName")), QColor("#00FF00"));
        QCOMPARE(h.text("progressText"), QString("1/5"));

        // Reset all puts every mark back to its item count and empties the stored ticks.
        QVERIFY(h.click("resetAllButton"));
        QCOMPARE(findVisible(h.item("checklistRow_a320_taxi"), "checklistMark")->property("text").toString(),
                 QString("2"));
        QCOMPARE(findVisible(h.item("checklistRow_a320_cockpit_prep"), "checklistMark")
                     ->property("text")
                     .toString(),
                 QString("5"));
        QCOMPARE(h.text("progressText"), QString("0/5"));
        QVERIFY(storedTicks(h, "cockpit_prep").isEmpty());
        QVERIFY(storedTicks(h, "taxi").isEmpty());
    }

    void overviewOfACompletedAircraftIsGreen() {
        ScreenHarness h;
        // One checklist with one line, so a single tick completes the whole aircraft and turns the
        // grey text and border green.
        ChecklistWork work(h, sampleChecklistFile("Cessna 172", {{"run_up", "Run up", {"Mags|Checked"}}}));
        work.openOverview();
        QCOMPARE(colorOf(h.item("progressText")), QColor("#AAAAAA"));
        QCOMPARE(borderColor(h.item("progressBox")), QColor("#333333"));
        QVERIFY(work.offline.provider.setActiveChecklistById("a320_run_up"));
        runTask(work.offline.provider.toggleChecklistItem("run_up_0"));
        h.settle(50);
        QCOMPARE(h.text("progressText"), QString("1/1"));
        QCOMPARE(colorOf(h.item("progressText")), QColor("#00FF00"));
        QCOMPARE(borderColor(h.item("progressBox")), QColor("#00FF00"));
        QCOMPARE(h.text("overviewStatus"), QString("ALL COMPLETE"));
    }

    void normalModeTicksAtOnceAndCompletesWithTimeAndTwoClicks() {
        ScreenHarness h;
        RecordingFeedback feedback;
        // Records clicks, with their times, and pulses in place of real sound and haptics.
        h.services().feedback = &feedback;
        setSetting(h, &SettingsProvider::challengeResponseMode,
                   &SettingsProvider::toggleChallengeResponseMode, false);
        ChecklistWork work(h, sampleA320File());
        ChecklistDetailScreen* detail = work.openDetail("taxi");
        QVERIFY(detail);
        QCOMPARE(h.text("checklistTitle"), QString("TAXI"));
        QCOMPARE(h.text("detailProgress"), QString("0/2"));
        QVERIFY(!h.item("challengeHint"));
        QCOMPARE(h.text("elapsedText"), QString("0m 0s"));
        QCOMPARE(h.text("statusText"), QString("IN PROGRESS"));

        // The clock is advanced by hand: 20 000 ms before the first tap shows 0m 20s, and 75 more
        // minutes make 75m 20s at completion.
        h.clock().advance(20'000);
        // In normal mode one tap ticks and stores at once, with one click and one pulse.
        QVERIFY(h.click("item_taxi_0"));
        QCOMPARE(feedback.clicks(), 1);
        QCOMPARE(feedback.pulses, 1);
        QCOMPARE(storedTicks(h, "taxi"), QSet<QString>{"taxi_0"});
        QCOMPARE(colorOf(rowPart(h, "taxi_0", "itemChallenge")), QColor("#00FF00"));
        QCOMPARE(h.text("detailProgress"), QString("1/2"));
        QCOMPARE(h.text("elapsedText"), QString("0m 20s"));

        // A ticked item stays ticked and makes no sound.
        QVERIFY(h.click("item_taxi_0"));
        QCOMPARE(feedback.clicks(), 1);
        QCOMPARE(feedback.pulses, 1);
        QCOMPARE(h.text("detailProgress"), QString("1/2"));

        h.clock().advance(75 * 60'000);
        QVERIFY(h.click("item_taxi_1"));
        h.settle(300);
        QCOMPARE(h.text("detailProgress"), QString("2/2"));
        QCOMPARE(colorOf(h.item("detailProgress")), QColor("#00FF00"));
        QCOMPARE(h.text("completedIn"), QString("COMPLETED IN 75m 20s"));
        QCOMPARE(h.text("statusText"), QString("C/L COMPLETE"));
        // The tap's click, then the double click of completion 100 ms apart.
        QCOMPARE(feedback.clicks(), 4);
        // Allows 5 ms of slack on the 100 ms gap between the two completion clicks.
        QVERIFY2(feedback.clickTimesMs[3] - feedback.clickTimesMs[2] >= 95,
                 qPrintable(QString::number(feedback.clickTimesMs[3] - feedback.clickTimesMs[2])));

        // RESET clears ticks and restarts the time; a second completion in the
        // same visit does not sound again.
        QVERIFY(h.click("resetButton"));
        QCOMPARE(h.text("detailProgress"), QString("0/2"));
        QCOMPARE(h.text("elapsedText"), QString("0m 0s"));
        QVERIFY(storedTicks(h, "taxi").isEmpty());
        QVERIFY(h.click("item_taxi_0"));
        QVERIFY(h.click("item_taxi_1"));
        h.settle(300);
        // The two taps add clicks 5 and 6 but no completion pair.
        QCOMPARE(feedback.clicks(), 6);

        // The complete box closes the screen.
        QVERIFY(h.click("statusBox"));
        // Settles 400 ms so the pop transition finishes before the top is checked.
        h.settle(400);
        QVERIFY(qobject_cast<ChecklistsOverviewScreen*>(h.state().navigator().top()));
    }

    void challengeResponseNeedsTwoTapsOnTheSameItem() {
        ScreenHarness h;
        RecordingFeedback feedback;
        h.services().feedback = &feedback;
        setSetting(h, &SettingsProvider::soundEnabled, &SettingsProvider::toggleSound, false);
        setSetting(h, &SettingsProvider::hapticEnabled, &SettingsProvider::toggleHaptic, false);
        ChecklistWork work(h, sampleA320File());
        QVERIFY(work.openDetail("before_start"));
        QCOMPARE(h.text("challengeHint"), QString("TAP ITEM TO CHALLENGE"));

        // The first tap only challenges: the hint changes, the bar shows and the response turns
        // cyan, while storage stays empty.
        QVERIFY(h.click("item_before_start_1"));
        QCOMPARE(h.text("challengeHint"), QString("TAP AGAIN TO CONFIRM"));
        QCOMPARE(colorOf(h.item("challengeHint")), QColor("#00FFFF"));
        QVERIFY(findVisible(h.item("item_before_start_1"), "challengeBar"));
        QCOMPARE(colorOf(rowPart(h, "before_start_1", "itemResponse")), QColor("#00FFFF"));
        QVERIFY(storedTicks(h, "before_start").isEmpty());

        // The challenge moves to another item; nothing is ticked.
        QVERIFY(h.click("item_before_start_2"));
        QVERIFY(!findVisible(h.item("item_before_start_1"), "challengeBar"));
        QCOMPARE(colorOf(rowPart(h, "before_start_1", "itemChallenge")), QColor("#FFFFFF"));
        QCOMPARE(colorOf(rowPart(h, "before_start_1", "itemResponse")), QColor("#CCCCCC"));
        // A second tap on the challenged item ticks it and resets the hint.
        QVERIFY(h.click("item_before_start_2"));
        QCOMPARE(storedTicks(h, "before_start"), QSet<QString>{"before_start_2"});
        QCOMPARE(h.text("challengeHint"), QString("TAP ITEM TO CHALLENGE"));
        QCOMPARE(colorOf(rowPart(h, "before_start_2", "itemChallenge")), QColor("#00FF00"));
        // Sound and haptics switched off: silent throughout.
        QCOMPARE(feedback.clicks(), 0);
        QCOMPARE(feedback.pulses, 0);
    }

    // The hint line's room stays when it empties on completion, so no row
    // moves under the pilot's finger.
    void completingInChallengeResponseModeMovesNoRow() {
        ScreenHarness h;
        setSetting(h, &SettingsProvider::challengeResponseMode,
                   &SettingsProvider::toggleChallengeResponseMode, true);
        ChecklistWork work(h, sampleA320File());
        QVERIFY(work.openDetail("after_start"));
        // Scene y of an item's top-left corner, to compare positions before and after.
        auto sceneY = [&h](const QString& name) { return h.item(name)->mapToScene(QPointF(0, 0)).y(); };
        const qreal firstRow = sceneY("item_after_start_0");
        const qreal lastRow = sceneY("item_after_start_2");
        // Two taps per item, challenge then confirm, tick all three.
        for (const char* id : {"after_start_0", "after_start_1", "after_start_2"}) {
            QVERIFY(h.click(QStringLiteral("item_") + id));
            QVERIFY(h.click(QStringLiteral("item_") + id));
        }
        h.settle(300);
        QCOMPARE(h.text("statusText"), QString("C/L COMPLETE"));
        QVERIFY(!h.item("challengeHint"));
        // Exact equality: the rows must not move by even a fraction of a pixel once the hint is
        // gone.
        QCOMPARE(sceneY("item_after_start_0"), firstRow);
        QCOMPARE(sceneY("item_after_start_2"), lastRow);
    }

    // The message counts unticked items of the four: one ticked gives 3 items, and three ticked
    // give the singular 1 item.
    void leavingHalfDoneAsksWhenTheWarningIsOn_data() {
        QTest::addColumn<bool>("warningOn");
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QString>("question"); // empty: leaves without asking
        QTest::newRow("one of four") << true << 1 << "3 items not checked.\nExit anyway?";
        QTest::newRow("three of four") << true << 3 << "1 item not checked.\nExit anyway?";
        QTest::newRow("nothing ticked") << true << 0 << "";
        QTest::newRow("complete") << true << 4 << "";
        QTest::newRow("warning off") << false << 1 << "";
    }

    void leavingHalfDoneAsksWhenTheWarningIsOn() {
        QFETCH(bool, warningOn);
        QFETCH(int, ticked);
        QFETCH(QString, question);
        ScreenHarness h;
        // warningOn goes straight to skipWarning, so true there is the value under which the
        // question is asked.
        setSetting(h, &SettingsProvider::skipWarning, &SettingsProvider::toggleSkipWarning, warningOn);
        ChecklistWork work(h, sampleA320File());
        ChecklistDetailScreen* detail = work.openDetail("before_start");
        // Ticks through the provider so only the back path runs on screen.
        for (int i = 0; i < ticked; ++i)
            runTask(work.offline.provider.toggleChecklistItem("before_start_" + QString::number(i)));
        h.settle(50);

        QVERIFY(h.click("backButton"));
        h.settle(400);
        if (question.isEmpty()) {
            QVERIFY(qobject_cast<ChecklistsOverviewScreen*>(h.state().navigator().top()));
            return;
        }
        // The same dialog object is checked after each of the three closes below.
        const ConfirmDialog* warning = h.state().navigator().confirmDialog();
        QVERIFY(warning->isOpen());
        QCOMPARE(h.text("confirmTitle"), QString("INCOMPLETE"));
        QCOMPARE(h.text("confirmMessage"), question);
        QCOMPARE(h.text("confirmNo"), QString("STAY"));
        QCOMPARE(h.text("confirmYes"), QString("EXIT"));
        // A tap outside and STAY both keep the pilot here; EXIT leaves.
        QVERIFY(h.item("confirmBackdrop"));
        // Taps near the window corner, on the backdrop found just above.
        h.clickAt(QPointF(5, 5));
        QVERIFY(!warning->isOpen());
        QCOMPARE(h.state().navigator().top(), detail);
        // Calling back() directly reopens the warning without another tap.
        detail->back();
        h.settle(50);
        QVERIFY(h.click("confirmNo"));
        QVERIFY(!warning->isOpen());
        QCOMPARE(h.state().navigator().top(), detail);
        detail->back();
        h.settle(50);
        QVERIFY(h.click("confirmYes"));
        h.settle(400);
        QVERIFY(qobject_cast<ChecklistsOverviewScreen*>(h.state().navigator().top()));
    }

    void notesAreSavedTrimmedClearedAndKeptByCancel() {
        ScreenHarness h;
        ChecklistWork work(h, sampleA320File());
        QVERIFY(work.openDetail("cockpit_prep"));
        ChecklistStateService reader(h.preferences());

        // A long press opens the note dialog for that row; with no note yet there is no clear
        // button.
        QVERIFY(h.longPress("item_cockpit_prep_5"));
        QCOMPARE(h.text("noteDialogChallenge"), QString("BARO REF"));
        QVERIFY(!h.item("noteClear"));
        // Surrounding blanks are trimmed on save, giving "1013 QNH" both on screen and in storage.
        QVERIFY(h.typeText("noteField", "  1013 QNH  "));
        QVERIFY(h.click("noteSave"));
        QVERIFY(rowPart(h, "cockpit_prep_5", "itemNote"));
        QCOMPARE(rowPart(h, "cockpit_prep_5", "itemNoteText")->property("text").toString(),
                 QString("1013 QNH"));
        QCOMPARE(runTask(reader.loadAllNotes("a320_cockpit_prep")).value("cockpit_prep_5"),
                 QString("1013 QNH"));

        // CANCEL and a tap outside keep the note.
        QVERIFY(h.longPress("item_cockpit_prep_5"));
        // The field is prefilled with the saved note.
        QCOMPARE(h.item("noteField")->property("text").toString(), QString("1013 QNH"));
        QVERIFY(h.click("noteCancel"));
        QVERIFY(h.longPress("item_cockpit_prep_5"));
        QVERIFY(h.item("noteDialogBackdrop"));
        h.clickAt(QPointF(5, 5));
        QCOMPARE(runTask(reader.loadAllNotes("a320_cockpit_prep")).value("cockpit_prep_5"),
                 QString("1013 QNH"));

        QVERIFY(h.longPress("item_cockpit_prep_5"));
        // Clear removes the note from the row and its key from storage.
        QVERIFY(h.click("noteClear"));
        QVERIFY(!rowPart(h, "cockpit_prep_5", "itemNote"));
        QVERIFY(!runTask(reader.loadAllNotes("a320_cockpit_prep")).contains("cockpit_prep_5"));

        // Blanks only are no note; note lines take no note at all.
        QVERIFY(h.longPress("item_cockpit_prep_1"));
        QVERIFY(h.typeText("noteField", "   "));
        QVERIFY(h.click("noteSave"));
        QVERIFY(!rowPart(h, "cockpit_prep_1", "itemNote"));
        QVERIFY(h.longPress("item_cockpit_prep_0"));
        QVERIFY(!h.item("noteDialog"));
    }

    void theSwitcherBringsThePilotBackToTheSameChecklistWithoutReloading() {
        ScreenHarness h;
        ChecklistWork work(h, sampleA320File());
        ChecklistDetailScreen* detail = work.openDetail("before_start");
        QVERIFY(detail);
        // Two taps leave one tick in either mode: a tick that stays, or challenge then confirm, so
        // progress reads 1/4.
        QVERIFY(h.click("item_before_start_0"));
        QVERIFY(h.click("item_before_start_0"));
        // Kept to compare pointer identity after switching back.
        const ChecklistPtr worked = work.offline.provider.activeChecklist();

        // Switching to another tool leaves only the menu and that tool, depth 2.
        runTask(detail->switcher()->switchTo("weather"));
        h.settle(400);
        QCOMPARE(h.state().navigator().depth(), 2);
        ScreenController* elsewhere = h.state().navigator().top();
        QVERIFY(!qobject_cast<ChecklistDetailScreen*>(elsewhere));

        // Switching back rebuilds home, overview and detail over the menu, four screens in all.
        runTask(qobject_cast<ToolScreen*>(elsewhere)->switcher()->switchTo("checklists"));
        h.settle(400);
        const QList<ScreenController*> stack = h.state().navigator().screens();
        QCOMPARE(stack.size(), 4);
        QVERIFY(qobject_cast<HomeScreen*>(stack[1]));
        QVERIFY(qobject_cast<ChecklistsOverviewScreen*>(stack[2]));
        QVERIFY(qobject_cast<ChecklistDetailScreen*>(stack[3]));
        // The same checklist object, with its tick: nothing was loaded again.
        QCOMPARE(work.offline.provider.activeChecklist(), worked);
        QCOMPARE(h.text("detailProgress"), QString("1/4"));
        QCOMPARE(h.text("checklistTitle"), QString("BEFORE START"));
        QVERIFY(work.offline.provider.checklists().contains(worked));

        // Leaving from the overview instead rebuilds it with a fresh load; the
        // tick comes back from the store.
        h.state().navigator().pop();
        h.settle(400);
        auto* overview = qobject_cast<ChecklistsOverviewScreen*>(h.state().navigator().top());
        QVERIFY(overview);
        runTask(overview->switcher()->switchTo("weather"));
        h.settle(400);
        runTask(qobject_cast<ToolScreen*>(h.state().navigator().top())->switcher()->switchTo("checklists"));
        h.settle(400);
        // From the overview only three screens come back, and the load is fresh. The old pointer
        // is gone, but index 1, before_start, still has its stored tick.
        QCOMPARE(h.state().navigator().depth(), 3);
        QTRY_VERIFY(!work.offline.provider.checklists().isEmpty());
        QVERIFY(!work.offline.provider.checklists().contains(worked));
        QCOMPARE(work.offline.provider.checklists()[1]->checkedItems(), 1);
    }

    void escapeActsAsTheBackArrow() {
        ScreenHarness h;
        ChecklistWork work(h, sampleA320File());
        QVERIFY(work.openDetail("before_start"));
        runTask(work.offline.provider.toggleChecklistItem("before_start_0"));
        h.settle(50);
        // With one tick, Escape raises the same incomplete warning as the back arrow; on the
        // overview it returns home.
        QTest::keyClick(h.window(), Qt::Key_Escape);
        h.settle(50);
        QVERIFY(h.state().navigator().confirmDialog()->isOpen());
        QVERIFY(h.click("confirmYes"));
        h.settle(400);
        QVERIFY(qobject_cast<ChecklistsOverviewScreen*>(h.state().navigator().top()));
        QTest::keyClick(h.window(), Qt::Key_Escape);
        h.settle(400);
        QVERIFY(qobject_cast<HomeScreen*>(h.state().navigator().top()));
    }

    void aTickInALongListRepaintsOneRowAndKeepsTheScrollPosition() {
        ScreenHarness h;
        setSetting(h, &SettingsProvider::challengeResponseMode,
                   &SettingsProvider::toggleChallengeResponseMode, false);
        QStringList lines;
        // 300 lines make a list long enough to scroll far past the first screen.
        for (int i = 0; i < 300; ++i)
            lines.append(QString("Item %1|Set").arg(i));
        ChecklistWork work(h, sampleChecklistFile("Airbus A320", {{"long", "Long", lines}}));
        QVERIFY(work.openDetail("long"));
        auto* list = qobject_cast<QQuickItem*>(h.item("itemList"));
        QVERIFY(list);
        // Scrolls row 150 to the top; a contentY above 1000 proves the view moved.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 150),
                                  Q_ARG(int, 1 /* Beginning */));
        h.settle(50);
        const qreal scrolled = list->property("contentY").toReal();
        QVERIFY(scrolled > 1000);

        ChecklistItemsModel* items = work.offline.provider.activeItems();
        QSignalSpy resets(items, &QAbstractItemModel::modelReset);
        QSignalSpy rows(items, &QAbstractItemModel::dataChanged);
        QVERIFY(h.click("item_long_150"));
        QCOMPARE(resets.count(), 0);
        // A tick must change exactly row 150 through one dataChanged and no reset, so the list
        // keeps its contentY.
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows[0][0].value<QModelIndex>().row(), 150);
        QCOMPARE(rows[0][1].value<QModelIndex>().row(), 150);
        QCOMPARE(list->property("contentY").toReal(), scrolled);
        QCOMPARE(storedTicks(h, "long"), QSet<QString>{"long_150"});
    }

    void aRemovedOrShortenedFileLeavesTheOpenScreensSound() {
        ScreenHarness h;
        setSetting(h, &SettingsProvider::challengeResponseMode,
                   &SettingsProvider::toggleChallengeResponseMode, false);
        ChecklistWork work(h, sampleA320File());
        // Saves the file as a download too, so there is an offline copy to remove.
        work.offline.save("a320", "Airbus A320", 5);
        ChecklistDetailScreen* detail = work.openDetail("before_start");

        // The offline copy goes while the checklist is open: work goes on in
        // memory and each tick is still stored.
        runTask(work.offline.downloads.removeDownloadedChecklist("a320"));
        QVERIFY(h.click("item_before_start_1"));
        QCOMPARE(storedTicks(h, "before_start"), QSet<QString>{"before_start_1"});

        // A shorter version registered and loaded underneath: the working list
        // is replaced, the detail screen shows that no checklist is open and
        // the tick of the line that is gone is dropped.
        ChecklistDataFile shorter = sampleA320File();
        // checklists[1] is before_start, cut to its first line, so before_start_1 no longer
        // exists.
        shorter.checklists[1].items = shorter.checklists[1].items.mid(0, 1);
        runTask(work.offline.provider.registerLoadedData("a320", shorter));
        runTask(work.offline.provider.loadChecklistsForId("a320"));
        h.settle(50);
        // The detail screen stays on the stack but shows no checklist.
        QVERIFY(h.item("noChecklistSelected"));
        // Without a checklist the screen does not count as complete.
        QVERIFY(!detail->isComplete());
        // Tapping a line that is gone stores nothing.
        detail->tapItem("before_start_1");
        QVERIFY(storedTicks(h, "before_start").isEmpty());
        // Back leaves without a warning, and the overview shows no progress, 0/5.
        detail->back();
        h.settle(400);
        QVERIFY(qobject_cast<ChecklistsOverviewScreen*>(h.state().navigator().top()));
        QCOMPARE(h.text("progressText"), QString("0/5"));
    }

    void overviewWithoutAircraftSaysSo() {
        ScreenHarness h;
        OfflineChecklists offline(h);
        h.show(new MainMenuScreen(h.state()),
               new ChecklistsOverviewScreen(h.state(), offline.downloads, offline.provider,
                                            OverviewArguments{}));
        QVERIFY(h.item("noAircraftSelected"));
        QVERIFY(!h.item("resetAllButton"));
    }
};

QTEST_MAIN(ChecklistWorkTest)
#include "tst_checklist_work.moc"
