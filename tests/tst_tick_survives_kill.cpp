// A tick (or note) the screen shows is on its way to disk at once, and once
// the store reports it written it survives a kill: the test starts itself as
// a child that works a checklist over a SQLite preferences file, waits for
// the store to report every write made by its taps done, is killed with
// SIGKILL and the file is read back.
//
// The child hands the store nothing after the tap's own event-loop turn: a
// write put off to a later turn (a timer, a queued call) is not among those
// the store reports done, is lost, and the test fails.

#include "checklist_work.h"
#include "core/preferences_store.h"
#include "killed_child.h"
#include "preference_writes.h"
#include "wait_for.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <unistd.h>

namespace {

const QByteArray childFlag = "--tick-child";
const QByteArray readyLine = "TICKED";
const QString checklistId = "a320_before_start";

struct Step {
    enum Kind { Tap, Note };
    Kind kind;
    QString itemId;
    QString noteText = {};
};

struct Scenario {
    QString name;
    bool challengeResponse;
    QList<Step> steps; // the last one is followed by the kill
    QSet<QString> ticks;
    QHash<QString, QString> notes;
};

ChecklistDataFile beforeStartFile() {
    return sampleChecklistFile("Airbus A320", {{"before_start",
                                                "Before Start",
                                                {"// Brief the start", "Beacon|On", "Doors|Closed",
                                                 "Signs|On/Auto", "Parking brake|Set"}}});
}

const QList<Scenario>& scenarios() {
    static const QList<Scenario> all{
        {"one tap", false, {{Step::Tap, "before_start_2"}}, {"before_start_2"}, {}},
        {"last of several taps",
         false,
         {{Step::Tap, "before_start_1"}, {Step::Tap, "before_start_4"}, {Step::Tap, "before_start_3"}},
         {"before_start_1", "before_start_3", "before_start_4"},
         {}},
        {"confirmed challenge",
         true,
         {{Step::Tap, "before_start_2"}, {Step::Tap, "before_start_2"}},
         {"before_start_2"},
         {}},
        {"challenge alone ticks nothing", true, {{Step::Tap, "before_start_2"}}, {}, {}},
        {"note from the dialog",
         false,
         {{Step::Tap, "before_start_1"}, {Step::Note, "before_start_3", "FL350 QNH 1013"}},
         {"before_start_1"},
         {{"before_start_3", "FL350 QNH 1013"}}},
    };
    return all;
}

const Scenario* findScenario(const QString& name) {
    for (const Scenario& scenario : scenarios())
        if (scenario.name == name)
            return &scenario;
    return nullptr;
}

// What the rows show, in the scenario's terms; empty when it matches.
QString shownMismatch(ScreenHarness& h, const ChecklistDataFile& file, const Scenario& scenario) {
    QString mismatch;
    const int itemCount = int(file.checklists.first().items.size());
    for (int position = 1; position < itemCount; ++position) {
        const QString itemId = "before_start_" + QString::number(position);
        QQuickItem* row = h.item("item_" + itemId);
        QQuickItem* challenge = findVisible(row, "itemChallenge");
        if (!challenge)
            return itemId + " has no visible row";
        const bool shownTicked = challenge->property("color").value<QColor>() == QColor("#00FF00");
        if (shownTicked != scenario.ticks.contains(itemId))
            mismatch += itemId + (shownTicked ? " shown ticked; " : " not shown ticked; ");
        QQuickItem* note = findVisible(row, "itemNoteText");
        const QString shownNote = note ? note->property("text").toString() : QString();
        if (shownNote != scenario.notes.value(itemId))
            mismatch += itemId + " shows note \"" + shownNote + "\"; ";
    }
    return mismatch;
}

// The last step's final click leaves the event loop unrun.
bool perform(ScreenHarness& h, const Step& step, bool last) {
    const auto click = [&h, last](const QString& objectName) {
        return last ? h.clickWithoutSettling(objectName) : h.click(objectName);
    };
    if (step.kind == Step::Tap)
        return click("item_" + step.itemId);
    return h.longPress("item_" + step.itemId) && h.typeText("noteField", step.noteText) && click("noteSave");
}

[[noreturn]] void stayUntilKilled() {
    for (;;)
        pause();
}

int runChild(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const Scenario* scenario = findScenario(QString::fromUtf8(argv[3]));
    if (!scenario) {
        std::printf("unknown scenario\n");
        return 2;
    }
    SqlitePreferencesStore store(QString::fromUtf8(argv[2]));
    if (!store.isPersistent()) {
        std::printf("preferences file unusable\n");
        return 2;
    }
    ScreenHarness h;
    if (h.settings().challengeResponseMode() != scenario->challengeResponse)
        h.settings().toggleChallengeResponseMode();
    const ChecklistDataFile file = beforeStartFile();
    ChecklistWork work(h, file, store);
    if (!work.openDetail("before_start")) {
        std::printf("detail screen not opened\n");
        return 2;
    }
    for (qsizetype i = 0; i < scenario->steps.size(); ++i) {
        if (!perform(h, scenario->steps[i], i == scenario->steps.size() - 1)) {
            std::printf("step %lld found nothing to click\n", static_cast<long long>(i));
            return 2;
        }
    }
    // Every write the taps handed over, committed by the store's writer, and
    // the screen as it shows once they are: a note appears when it is stored.
    waitForWrite(store.whenWritten());
    QCoreApplication::processEvents();
    const QString mismatch = shownMismatch(h, file, *scenario);
    if (!mismatch.isEmpty()) {
        std::printf("screen: %s\n", qPrintable(mismatch));
        return 2;
    }
    std::printf("%s\n", readyLine.constData());
    std::fflush(stdout);
    stayUntilKilled();
}

} // namespace

class TickSurvivesKillTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shownWorkIsOnDiskWhenKilled_data() {
        QTest::addColumn<QString>("scenario");
        for (const Scenario& scenario : scenarios())
            QTest::newRow(qPrintable(scenario.name)) << scenario.name;
    }

    void shownWorkIsOnDiskWhenKilled() {
        QFETCH(QString, scenario);
        const Scenario* expected = findScenario(scenario);
        QVERIFY(expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("preferences.sqlite");

        QProcess child;
        QCOMPARE(KilledChild::startAndReadLine(child, {QString::fromUtf8(childFlag), path, scenario}),
                 readyLine);
        QVERIFY(KilledChild::kill(child));

        SqlitePreferencesStore reopened(path);
        QVERIFY(reopened.isPersistent());
        ChecklistStateService progress(reopened);
        const QSet<QString> storedTicks = runTask(progress.loadChecklistState(checklistId));
        QCOMPARE(storedTicks, expected->ticks);
        QCOMPARE(runTask(progress.loadAllNotes(checklistId)), expected->notes);
    }
};

int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == childFlag)
        return runChild(argc, argv);
    QGuiApplication application(argc, argv);
    TickSurvivesKillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tick_survives_kill.moc"
