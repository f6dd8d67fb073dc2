// The scratchpad: the list with text and drawing cards, the empty list, the
// text editor, a drawing in several colours with an eraser stroke, the
// stylus mode, and the question on leaving unsaved changes.

#include "data/services/notes_service.h"
#include "navigation/navigator.h"
#include "scene.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/notes/drawing_board.h"
#include "screens/notes/note_editor_screen.h"
#include "screens/notes/notes_screen.h"

#include <QtMath>
#include <memory>
#include <vector>

namespace {

// Each scene's screens keep their service for as long as the tool runs.
NotesService& serviceFor(ScreenHarness& h) {
    // Each call adds a new service built on this harness's preferences. The reference returned
    // stays valid as the vector grows, because only the owning pointers move and the services stay
    // where they are on the heap.
    static std::vector<std::unique_ptr<NotesService>> services;
    services.push_back(std::make_unique<NotesService>(h.preferences()));
    return *services.back();
}

// The note is created at the harness clock's UTC time, then its fields are overwritten. modifiedAt
// lies minutesAgo minutes before the harness's local time, so 95 gives 5700 seconds earlier.
PilotNote note(NoteType type, const QString& id, const QString& title, const QString& content, int minutesAgo,
               ScreenHarness& h) {
    PilotNote made = PilotNote::create(type, h.clock().nowUtc());
    made.id = id;
    made.title = title;
    made.content = content;
    made.modifiedAt = LocalTimestamp::fromLocal(h.clock().nowLocal().addSecs(-60 * minutesAgo));
    return made;
}

DrawingStroke stroke(const QString& colour, QList<DrawingPoint> points, double width = 2.0) {
    DrawingStroke made;
    made.color = colour;
    made.strokeWidth = width;
    made.points = std::move(points);
    return made;
}

// Points for i from 0 to 48, in steps of π/24 (7.5°), give 49 points. The last one, at 2π, repeats
// the first and closes the ring.
QList<DrawingPoint> circle(double cx, double cy, double r) {
    QList<DrawingPoint> points;
    for (int i = 0; i <= 48; ++i)
        points.append({cx + r * qCos(i * M_PI / 24), cy + r * qSin(i * M_PI / 24)});
    return points;
}

// A taxi sketch: a runway, a taxi route, a hold point, frequencies scribbled.
QList<DrawingStroke> taxiSketch() {
    QList<DrawingStroke> strokes{
        stroke("#FFFFFF", {{30, 60}, {330, 60}}),
        stroke("#FFFFFF", {{30, 90}, {330, 90}}),
        stroke("#FFFFFF", {{30, 60}, {30, 90}}),
        stroke("#00FF00", {{300, 240}, {250, 200}, {200, 160}, {180, 120}, {175, 90}}),
        stroke("#FFAA00", circle(175, 120, 14)),
        stroke("#FF0000", {{60, 180}, {100, 220}}),
        stroke("#FF0000", {{100, 180}, {60, 220}}),
        stroke("#00FFFF", {{40, 280}, {55, 260}, {70, 280}, {85, 260}, {100, 280}, {115, 260}}),
        stroke("#4488FF", {{150, 300}, {190, 270}, {230, 300}, {270, 270}}),
        stroke("#FF00FF", {{40, 340}, {320, 340}}),
    };
    // The eraser takes out the middle of the magenta line.
    strokes.append(stroke("#000000", {{150, 340}, {210, 340}}, 20.0));
    return strokes;
}

// The stored notes are written to the preferences under the notes key before the screens are
// created. With no stored notes, the key is set to an empty list. The editor comes from the list
// screen and is pushed over it.
NoteEditorScreen* openEditor(ScreenHarness& h, const PilotNote& edited, const QList<PilotNote>& stored = {}) {
    NotesService& service = serviceFor(h);
    QStringList texts;
    for (const PilotNote& note : stored)
        texts.append(note.toJsonText());
    h.preferences().setStringList(NotesService::storeKey, texts);
    auto* list = new NotesScreen(h.state(), service);
    h.show(new MainMenuScreen(h.state()), list);
    NoteEditorScreen* editor = list->editorFor(edited);
    h.state().navigator().push(editor, 0);
    h.settle();
    return editor;
}

QList<Scene> notesScenes() {
    return {
        {"notes_list",
         [](ScreenHarness& h) {
             // Ids 3, 2 and 1, aged 2, 14 and 95 minutes, give the list one drawing card and two
             // text cards, one of them with an empty body.
             PilotNote drawing = note(NoteType::drawing, "3", "Taxi LFPG 27L", "", 2, h);
             drawing.drawingStrokes = taxiSketch();
             const QList<PilotNote> stored{
                 drawing,
                 note(NoteType::text, "2", QString::fromUtf8("ATIS — Information K"),
                      "Information K, 14:00Z. Wind 270/15 gusting 25, visibility 10 km, few clouds 2500 ft, "
                      "QNH 1013. Runway 27L in use for departures, 26R for arrivals.",
                      14, h),
                 note(NoteType::text, "1", "Gate", "", 95, h),
             };
             QStringList texts;
             // The range expression is evaluated before the loop variable comes into scope, so
             // this loop walks the outer list even though the variable reuses its name.
             for (const PilotNote& stored : stored)
                 texts.append(stored.toJsonText());
             h.preferences().setStringList(NotesService::storeKey, texts);
             h.show(new MainMenuScreen(h.state()), new NotesScreen(h.state(), serviceFor(h)));
             h.settle();
         }},
        {"notes_empty",
         [](ScreenHarness& h) {
             // Nothing is written to the notes store before the list screen is shown.
             h.show(new MainMenuScreen(h.state()), new NotesScreen(h.state(), serviceFor(h)));
             h.settle();
         }},
        {"notes_text_editor",
         [](ScreenHarness& h) {
             // The content holds line breaks and a blank line, so the editor shows several
             // paragraphs.
             openEditor(h, note(NoteType::text, "2", "Clearance",
                                "CLEARED TO EGLL VIA UMLAT1A, THEN AS FILED.\nCLIMB FL070, SQUAWK 4521.\n"
                                "DEP FREQ 124.350\n\nExpect FL350 ten minutes after departure.",
                                3, h));
         }},
        {"notes_drawing",
         [](ScreenHarness& h) {
             PilotNote drawing = note(NoteType::drawing, "3", "Taxi LFPG 27L", "", 2, h);
             drawing.drawingStrokes = taxiSketch();
             NoteEditorScreen* editor = openEditor(h, drawing);
             // After toggleInputMode, the orange selected here is the same colour as the
             // hold-point circle in the sketch.
             editor->toggleInputMode();
             editor->selectColor("#FFAA00");
         }},
        {"notes_stylus_eraser",
         [](ScreenHarness& h) {
             PilotNote drawing = note(NoteType::drawing, "3", "Taxi LFPG 27L", "", 2, h);
             drawing.drawingStrokes = taxiSketch();
             NoteEditorScreen* editor = openEditor(h, drawing);
             // The sketch is opened as in the drawing scene, but with the eraser toggled on
             // instead of a colour chosen.
             editor->toggleEraser();
         }},
        {"notes_leave_question",
         [](ScreenHarness& h) {
             NoteEditorScreen* editor = openEditor(h, note(NoteType::text, "2", "Clearance", "", 3, h));
             // Changing the content after opening gives the editor unsaved changes, so back()
             // brings up the question instead of leaving.
             editor->setContent("CLIMB FL070");
             editor->back();
             // The settle lets the question appear before the grab.
             h.settle();
         }},
    };
}

const SceneRegistration registration("notes", notesScenes);

} // namespace
