#pragma once

#include "core/constants.h"
#include "navigation/navigator.h"
#include "offline_checklists.h"
#include "screen_harness.h"
#include "screens/checklists/checklist_detail_screen.h"
#include "screens/checklists/checklists_overview_screen.h"
#include "screens/checklists/home_screen.h"
#include "screens/menu/main_menu_screen.h"

#include <QQuickItem>
#include <QStringList>
#include <QTest>

// One checklist of a sample file: lines "CHALLENGE|RESPONSE", or "// text" for a note.
struct SampleChecklist {
    QString id;
    QString name;
    QStringList lines;
};

inline ChecklistDataFile sampleChecklistFile(const QString& aircraft,
                                             const QList<SampleChecklist>& checklists) {
    ChecklistDataFile file;
    file.aircraft = aircraft;
    file.version = "1.0";
    for (const SampleChecklist& sample : checklists) {
        ChecklistData data;
        data.id = sample.id;
        data.name = sample.name;
        data.phase = "before_start";
        for (const QString& line : sample.lines) {
            ChecklistItemData item;
            if (line.startsWith("// ")) {
                item.challenge = line.mid(3);
                item.isNote = true;
            } else {
                item.challenge = line.section('|', 0, 0);
                item.response = line.section('|', 1);
            }
            data.items.append(item);
        }
        file.checklists.append(data);
    }
    return file;
}

// The A320 checklists the screen tests and screenshots work through.
inline ChecklistDataFile sampleA320File() {
    return sampleChecklistFile(
        "Airbus A320",
        {{"cockpit_prep",
          "Cockpit Preparation",
          {"// Complete before engine start", "Gear pins and covers|Removed", "Fuel quantity|Check",
           "Seat belts|On", "ADIRS|Nav", "Baro ref|Set"}},
         {"before_start",
          "Before Start",
          {"Cockpit prep|Completed", "Signs|On/Auto", "ADIRS|Nav", "Fuel quantity|Check"}},
         {"after_start", "After Start", {"Anti ice|As rqrd", "ECAM status|Checked", "Pitch trim|Set"}},
         {"taxi", "Taxi", {"Flight controls|Checked", "Flaps setting|Conf 1"}},
         {"briefing", "Departure Briefing", {"// Brief the departure and the flows"}}});
}

// Checklist screens over a harness: main menu, home, the aircraft's overview
// and, when opened, the detail screen, as a pilot reaches them.
struct ChecklistWork {
    ScreenHarness& h;
    OfflineChecklists offline;
    ServerChecklist entry;
    ChecklistDataFile file;

    ChecklistWork(ScreenHarness& harness, ChecklistDataFile data)
        : ChecklistWork(harness, std::move(data), harness.preferences()) {}
    // Progress and downloads kept in `preferences` instead of the harness's store.
    ChecklistWork(ScreenHarness& harness, ChecklistDataFile data, PreferencesStore& preferences)
        : h(harness), offline(harness, preferences), file(std::move(data)) {
        entry.id = "a320";
        entry.aircraft = file.aircraft;
        entry.description = "Normal procedures";
        entry.version = file.version;
    }

    ChecklistsOverviewScreen* openOverview() {
        h.show(new MainMenuScreen(h.state()), new HomeScreen(h.state(), offline.downloads, offline.provider));
        auto* overview = new ChecklistsOverviewScreen(h.state(), offline.downloads, offline.provider,
                                                      OverviewArguments{entry, file});
        h.state().navigator().push(overview, 0);
        for (int i = 0; i < 40 && overview->isLoading(); ++i)
            h.settle(25);
        h.settle(50);
        return overview;
    }

    // Opens a checklist from the overview the way its row does.
    ChecklistDetailScreen* openDetail(const QString& checklistId) {
        auto* overview = qobject_cast<ChecklistsOverviewScreen*>(h.state().navigator().top());
        if (!overview)
            overview = openOverview();
        overview->openChecklist(entry.id + "_" + checklistId);
        h.settle(AppConstants::menuFadeMs + 100);
        // The screen stack ignores taps until its fade has ended, which on a
        // busy machine can take longer than the fade's nominal time.
        const bool settled = QTest::qWaitFor(
            [this] {
                const QQuickItem* stack = h.item("screenStack");
                return stack && !stack->property("busy").toBool();
            },
            5000);
        return settled ? qobject_cast<ChecklistDetailScreen*>(h.state().navigator().top()) : nullptr;
    }
};
