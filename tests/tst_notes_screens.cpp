/*
 * Drives the notes list and the note editor through a screen harness, the way a user would. Each
 * test builds a NotesFixture, which writes the seeded notes as JSON text into the harness
 * preferences, shows the list over the main menu and settles. The test then clicks named items,
 * types text, or sends mouse, touch and pen strokes to the window. Results are read back three
 * ways: from the navigator's top screen, from the list's card rows, and from the store through
 * NotesService. Drawing checks also grab the window and sample pixels, so every stroke helper
 * settles before returning.
 */
#include "data/services/notes_service.h"
#include "navigation/navigator.h"
#include "navigation/quick_switcher.h"
#include "screen_harness.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/notes/drawing_board.h"
#include "screens/notes/drawing_canvas.h"
#include "screens/notes/note_editor_screen.h"
#include "screens/notes/notes_screen.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// A drawing note stored with one white stroke.
PilotNote storedDrawing(const QString& id, const QString& title, const QDateTime& modified) {
    // The id and title are overwritten so a test can find the card as noteCard_<id>. modifiedAt is
    // set from the given local time, which decides where the card falls in the list order that the
    // tests check.
    PilotNote note = PilotNote::create(NoteType::drawing, modified);
    note.id = id;
    note.title = title;
    note.modifiedAt = LocalTimestamp::fromLocal(modified);
    DrawingStroke stroke;
    // Two points, so the stroke draws a visible line; a one-point stroke draws nothing, as a later
    // test shows.
    stroke.points = {{10.0, 10.0}, {60.0, 40.0}};
    note.drawingStrokes->append(stroke);
    return note;
}

// The text counterpart of storedDrawing. Content is kept exactly as given, including empty, which
// the list previews as "Empty note".
PilotNote storedText(const QString& id, const QString& title, const QString& content,
                     const QDateTime& modified) {
    PilotNote note = PilotNote::create(NoteType::text, modified);
    note.id = id;
    note.title = title;
    note.content = content;
    note.modifiedAt = LocalTimestamp::fromLocal(modified);
    return note;
}

// The notes list over the main menu, on its own store.
struct NotesFixture {
    // Members are built in declaration order, so the harness exists before the service takes its
    // preferences.
    ScreenHarness h;
    NotesService service{h.preferences()};
    // Set in the constructor and kept so tests can compare it with the navigator's top screen.
    NotesScreen* list = nullptr;

    // Lets a test choose harness options, such as a window size, without seeding any notes.
    explicit NotesFixture(const ScreenHarness::Options& options) : NotesFixture({}, options) {}
    explicit NotesFixture(const QList<PilotNote>& stored = {}, const ScreenHarness::Options& options = {})
        : h(options) {
        // Each seeded note becomes one JSON text under NotesService::storeKey before the list is
        // built, so the list finds them when it loads.
        QStringList texts;
        for (const PilotNote& note : stored)
            texts.append(note.toJsonText());
        // With nothing seeded the key is never written, so the empty-list path starts from a store
        // without it.
        if (!stored.isEmpty())
            h.preferences().setStringList(NotesService::storeKey, texts);
        list = new NotesScreen(h.state(), service);
        // The main menu sits under the list, so the stack is menu then list; an opened editor
        // makes the depth 3.
        h.show(new MainMenuScreen(h.state()), list);
        // Settling lets the initial load finish; emptyListInvitesANote checks isLoading right
        // after this.
        h.settle();
    }

    Navigator& navigator() { return h.state().navigator(); }
    // Null whenever the top screen is not an editor, which tests use to tell that the editor has
    // closed.
    NoteEditorScreen* editor() { return qobject_cast<NoteEditorScreen*>(navigator().top()); }
    // runTask waits for the asynchronous read. This reads the store itself, not the list's cached
    // rows.
    QList<PilotNote> storedNotes() { return runTask(service.getAllNotes()); }
    QStringList cardTitles() {
        QStringList titles;
        for (const NoteCardRow& row : list->notes()->rows())
            titles.append(row.title);
        return titles;
    }

    QQuickItem* canvas() { return h.item("drawingCanvas"); }
    // Maps canvas-local coordinates to scene coordinates, which is what the window's input events
    // use.
    QPointF onCanvas(double x, double y) { return canvas()->mapToScene(QPointF(x, y)); }

    void mouseStroke(const QList<QPointF>& scenePoints) {
        // Press at the first point, a move for each later point, release at the last. A list with
        // a single point gives a press and release in the same place: a tap. toPoint rounds each
        // point to whole pixels.
        QTest::mousePress(h.window(), Qt::LeftButton, {}, scenePoints.first().toPoint());
        for (qsizetype i = 1; i < scenePoints.size(); ++i)
            QTest::mouseMove(h.window(), scenePoints[i].toPoint());
        QTest::mouseRelease(h.window(), Qt::LeftButton, {}, scenePoints.last().toPoint());
        // The short settle lets the stroke be handled and painted before a test reads strokes or
        // pixels.
        h.settle(50);
    }

    void touchStroke(const QList<QPointF>& scenePoints) {
        // Static, so one touch device is created for the whole process and reused by every test.
        static QPointingDevice* touchscreen = QTest::createTouchDevice();
        // Touch point id 0 is used for the press, every move and the release, so they form a
        // single touch.
        QTest::touchEvent(h.window(), touchscreen).press(0, scenePoints.first().toPoint());
        for (qsizetype i = 1; i < scenePoints.size(); ++i)
            QTest::touchEvent(h.window(), touchscreen).move(0, scenePoints[i].toPoint());
        QTest::touchEvent(h.window(), touchscreen).release(0, scenePoints.last().toPoint());
        h.settle(50);
    }

    // As the window gets a pen's strokes that no handler took as tablet
    // events: mouse events from the pen's device. `eraserEnd` for the other
    // end of the pen.
    void penStroke(const QList<QPointF>& scenePoints, bool eraserEnd = false) {
        // Two static stylus devices that differ in pointer type, Pen for the tip and Eraser for
        // the other end. stylusModeTakesOnlyThePenTip relies on the board refusing the eraser end.
        static QPointingDevice tip(
            "test pen", 4001, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
        static QPointingDevice eraser(
            "test pen eraser", 4002, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
        const QPointingDevice* device = eraserEnd ? &eraser : &tip;
        // Each event carries the chosen device so the receiver can see it came from a pen. The
        // changed button is LeftButton on press and release and NoButton on a move; the held
        // buttons are passed separately and are empty on release.
        const auto send = [&](QEvent::Type type, QPointF point, Qt::MouseButtons buttons) {
            QMouseEvent event(type, point, point, h.window()->mapToGlobal(point),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                              Qt::NoModifier, device);
            // Sent straight to the window so the event keeps the pen device rather than the QTest
            // mouse helpers' own device.
            QCoreApplication::sendEvent(h.window(), &event);
        };
        send(QEvent::MouseButtonPress, scenePoints.first(), Qt::LeftButton);
        for (qsizetype i = 1; i < scenePoints.size(); ++i)
            send(QEvent::MouseMove, scenePoints[i], Qt::LeftButton);
        send(QEvent::MouseButtonRelease, scenePoints.last(), Qt::NoButton);
        h.settle(50);
    }

    QColor pixelAt(QPointF scenePoint) {
        // The grab is in device pixels, so scene points are scaled by its ratio: at ratio 2, scene
        // point (150, 100) reads pixel (300, 200).
        const QImage shot = h.window()->grabWindow();
        const qreal ratio = shot.devicePixelRatio();
        return shot.pixelColor((scenePoint * ratio).toPoint());
    }

    // Four pixels in from the bottom-left corner, a spot the tests expect to lie outside any
    // confirm dialog. Tapping there dismisses the dialog without choosing either button.
    void clickBesideDialog() { h.clickAt(QPointF(4, h.window()->height() - 4)); }
};

} // namespace

class NotesScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyListInvitesANote() {
        NotesFixture f;
        // Right after construction the load is finished and the empty-list invitation replaces the
        // loading indicator.
        QVERIFY(!f.list->isLoading());
        QVERIFY(f.h.item("noNotes"));
        QVERIFY(!f.h.item("notesLoading"));
    }

    void cardsShowTitlePreviewAndEnglishDate() {
        // The French default locale is active while the fixture loads and formats the cards, then
        // C is restored. The dates still read "05 Mar 2025", so card dates do not follow the
        // default locale.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        const QDateTime base(QDate(2025, 3, 5), QTime(14, 7));
        NotesFixture f({storedText("1", "Empty", "", base.addSecs(-60)),
                        storedDrawing("2", QString::fromUtf8("Taxi — LFPG ✈"), base),
                        storedText("3", "ATIS", "Information K\nQNH 1013\nRWY 27L", base.addSecs(-120))});
        QLocale::setDefault(QLocale::c());
        // Cards are ordered by modification time, newest first: the drawing at base, "Empty" one
        // minute earlier, "ATIS" two minutes earlier.
        QCOMPARE(f.cardTitles(), QStringList({QString::fromUtf8("Taxi — LFPG ✈"), "Empty", "ATIS"}));
        const QList<NoteCardRow>& rows = f.list->notes()->rows();
        // A drawing previews as fixed text, empty content as "Empty note", and short multi-line
        // content is shown whole with its newlines.
        QCOMPARE(rows[0].preview, QString("Handwritten note"));
        QVERIFY(rows[0].isDrawing);
        QCOMPARE(rows[0].date, QString("05 Mar 2025 14:07"));
        QCOMPARE(rows[1].preview, QString("Empty note"));
        QCOMPARE(rows[2].preview, QString("Information K\nQNH 1013\nRWY 27L"));
        QVERIFY(f.h.item("noteCard_2"));
        // The date label inside the card item shows the same text as its row.
        QCOMPARE(findVisible(f.h.item("noteCard_2"), "noteDate")->property("text").toString(),
                 QString("05 Mar 2025 14:07"));
    }

    // A long text is cut for its card by characters, never inside one.
    void previewOfALongTextIsCutWholeCharacters() {
        PilotNote note = PilotNote::create(NoteType::text, QDateTime::currentDateTimeUtc());
        // Each emoji is a single code point made of two UTF-16 units, so the content has size
        // 2000. Ending on a low surrogate shows the cut falls between pairs, never after a lone
        // high surrogate.
        note.content = QString::fromUtf8("🛫").repeated(1000);
        const QString preview = NotesScreen::cardOf(note).preview;
        QVERIFY(preview.size() < note.content.size());
        QVERIFY(note.content.startsWith(preview));
        QVERIFY(preview.back().isLowSurrogate());
    }

    void writeSaveAndReopen() {
        NotesFixture f;
        QVERIFY(f.h.click("newTextNote"));
        f.h.settle();
        NoteEditorScreen* editor = f.editor();
        QVERIFY(editor);
        QVERIFY(!editor->isDrawing());
        // A new text note starts titled "New Note". The field is cleared through its property
        // first, so the typed text replaces the default instead of being added to it.
        QCOMPARE(f.h.text("titleField"), QString("New Note"));
        f.h.item("titleField")->setProperty("text", "");
        // Spaces around both values: on save the title is trimmed, but the content is stored
        // exactly as typed.
        QVERIFY(f.h.typeText("titleField", QString::fromUtf8("  Météo LFPG  ")));
        QVERIFY(f.h.typeText("contentField", QString::fromUtf8("  QNH 1013 ✈ ")));
        QVERIFY(editor->hasChanges());
        QVERIFY(f.h.click("saveButton"));
        f.h.settle();

        // Saving returns to the list.
        QCOMPARE(f.navigator().top(), f.list);
        const QList<PilotNote> stored = f.storedNotes();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].title, QString::fromUtf8("Météo LFPG"));
        QCOMPARE(stored[0].content, QString::fromUtf8("  QNH 1013 ✈ "));
        QCOMPARE(f.cardTitles(), QStringList({QString::fromUtf8("Météo LFPG")}));

        QVERIFY(f.h.click("noteCard_" + stored[0].id));
        f.h.settle();
        QVERIFY(f.editor());
        QCOMPARE(f.h.text("titleField"), QString::fromUtf8("Météo LFPG"));
        QCOMPARE(f.h.text("contentField"), QString::fromUtf8("  QNH 1013 ✈ "));
        // Nothing changed: back leaves without a question.
        QVERIFY(f.h.click("backButton"));
        f.h.settle();
        QCOMPARE(f.navigator().top(), f.list);
    }

    void blankTitleIsSavedUntitled() {
        NotesFixture f;
        QVERIFY(f.h.click("newTextNote"));
        f.h.settle();
        // A title of only spaces is stored as "Untitled Note".
        f.editor()->setTitle("   ");
        QVERIFY(f.h.click("saveButton"));
        f.h.settle();
        QCOMPARE(f.cardTitles(), QStringList({"Untitled Note"}));
    }

    void mouseDrawsOnlyInFingerMode() {
        NotesFixture f;
        QVERIFY(f.h.click("newDrawingNote"));
        f.h.settle();
        NoteEditorScreen* editor = f.editor();
        QVERIFY(editor && editor->isDrawing());
        DrawingBoard* board = editor->board();
        // A new drawing starts in stylus mode.
        QCOMPARE(f.h.item("inputModeChip")->property("label").toString(), QString("STYLUS"));
        QVERIFY(board->stylusOnly());

        // In stylus mode a mouse stroke is refused; with no pen seen yet, the hint appears.
        f.mouseStroke({f.onCanvas(20, 20), f.onCanvas(120, 80)});
        // With no pen seen, the first refused stroke says how to draw; once.
        QVERIFY(editor->messages()->isVisible());
        QCOMPARE(editor->messages()->text(), NoteEditorScreen::stylusHint);
        editor->messages()->hide();
        // Touch is refused as well, and after the hint has been hidden it does not come back.
        f.touchStroke({f.onCanvas(20, 20), f.onCanvas(120, 80)});
        QVERIFY(!editor->messages()->isVisible());
        QVERIFY(board->strokes().isEmpty());
        QVERIFY(!editor->hasChanges());

        // The chip switches to finger mode and its label follows.
        QVERIFY(f.h.click("inputModeChip"));
        QVERIFY(!board->stylusOnly());
        QCOMPARE(f.h.item("inputModeChip")->property("label").toString(), QString("FINGER"));
        // Swatch items are named by hex colour. The stroke then takes that colour with a default
        // width of 2.
        QVERIFY(f.h.click("swatch_FF0000"));
        const QSizeF area = f.canvas()->size();
        // Dragged past the bottom-right corner: the stroke ends on the edge.
        f.mouseStroke(
            {f.onCanvas(100, 100), f.onCanvas(200, 100), f.onCanvas(area.width() + 80, area.height() + 60)});
        QCOMPARE(board->strokes().size(), 1);
        const DrawingStroke& stroke = board->strokes().first();
        QCOMPARE(stroke.color, QString("#FF0000"));
        QCOMPARE(stroke.strokeWidth, 2.0);
        QCOMPARE(stroke.points.first(), (DrawingPoint{100.0, 100.0}));
        QCOMPARE(stroke.points.last(), (DrawingPoint{area.width(), area.height()}));
        QVERIFY(editor->hasChanges());
        // Sampled at the middle of the first segment, which runs from x 100 to x 200 at y 100.
        const QColor drawn = f.pixelAt(f.onCanvas(150, 100));
        QVERIFY2(drawn.red() > 200 && drawn.green() < 60, qPrintable(drawn.name()));

        // Finger mode accepts touch as well as the mouse.
        f.touchStroke({f.onCanvas(30, 200), f.onCanvas(90, 220)});
        QCOMPARE(board->strokes().size(), 2);
    }

    void stylusModeTakesOnlyThePenTip() {
        NotesFixture f;
        QVERIFY(f.h.click("newDrawingNote"));
        f.h.settle();
        DrawingBoard* board = f.editor()->board();
        // The same three points, first from the eraser end, which is refused, then from the tip,
        // which keeps all three.
        f.penStroke({f.onCanvas(40, 40), f.onCanvas(80, 60), f.onCanvas(140, 60)}, true);
        QVERIFY(board->strokes().isEmpty());
        f.penStroke({f.onCanvas(40, 40), f.onCanvas(80, 60), f.onCanvas(140, 60)});
        QCOMPARE(board->strokes().size(), 1);
        QCOMPARE(board->strokes().first().points.size(), 3);
        // Where a pen draws, a mouse refused is no news.
        f.mouseStroke({f.onCanvas(20, 20), f.onCanvas(120, 80)});
        QVERIFY(!f.editor()->messages()->isVisible());
    }

    // At the narrowest width the drawing tools still do what they say: UNDO
    // and CLEAR move to their own line instead of lying over ERASER.
    void toolsStayApartWhenNarrow() {
        ScreenHarness::Options narrow;
        // 320 pixels wide, the narrowest width checked.
        narrow.size = QSize(320, 640);
        NotesFixture f(narrow);
        QVERIFY(f.h.click("newDrawingNote"));
        f.h.settle();
        QQuickItem* eraser = f.h.item("eraserChip");
        QQuickItem* undo = f.h.item("undoChip");
        QVERIFY(eraser && undo);
        // Both chips are mapped into scene coordinates so their boxes can be compared, and UNDO
        // must stay inside the 320-pixel width.
        const QRectF eraserBox = eraser->mapRectToScene(QRectF(0, 0, eraser->width(), eraser->height()));
        const QRectF undoBox = undo->mapRectToScene(QRectF(0, 0, undo->width(), undo->height()));
        QVERIFY(!eraserBox.intersects(undoBox));
        QVERIFY(undoBox.right() <= 320);
        QVERIFY(f.h.click("eraserChip"));
        QVERIFY(f.editor()->board()->isEraser());
    }

    void eraserUndoAndClear() {
        NotesFixture f;
        QVERIFY(f.h.click("newDrawingNote"));
        f.h.settle();
        NoteEditorScreen* editor = f.editor();
        DrawingBoard* board = editor->board();
        // UNDO is disabled while there are no strokes. Stylus-only is turned off so the mouse
        // strokes below draw.
        QVERIFY(!f.h.item("undoChip")->property("enabledChip").toBool());
        board->setStylusOnly(false);

        QVERIFY(f.h.click("eraserChip"));
        QVERIFY(board->isEraser());
        // With the eraser on, no swatch is outlined; index 0 is the first swatch row.
        QVERIFY(!editor->swatches()->rows()[0].selected);
        f.mouseStroke({f.onCanvas(20, 20), f.onCanvas(60, 20)});
        // Choosing a colour puts the eraser away and outlines that colour.
        QVERIFY(f.h.click("swatch_4488FF"));
        QVERIFY(!board->isEraser());
        // In this list's order, the 4488FF swatch is at index 5.
        QVERIFY(editor->swatches()->rows()[5].selected);
        f.mouseStroke({f.onCanvas(20, 60), f.onCanvas(60, 60)});
        // A tap alone is a stroke of one point: it draws nothing, and can be undone.
        f.mouseStroke({f.onCanvas(90, 90)});
        // Three strokes: the eraser stroke, stored black at width 20, then the blue stroke, then
        // the one-point tap.
        QCOMPARE(board->strokes().size(), 3);
        QCOMPARE(board->strokes()[0].color, QString("#000000"));
        QCOMPARE(board->strokes()[0].strokeWidth, 20.0);
        QCOMPARE(board->strokes()[1].color, QString("#4488FF"));
        QCOMPARE(board->strokes()[2].points.size(), 1);
        QVERIFY(f.h.item("undoChip")->property("enabledChip").toBool());

        // Undo removes the most recent stroke, the tap.
        QVERIFY(f.h.click("undoChip"));
        QCOMPARE(board->strokes().size(), 2);

        // Clearing asks first; cancelling keeps every stroke.
        QVERIFY(f.h.click("clearChip"));
        f.h.settle();
        QCOMPARE(f.h.text("confirmTitle"), QString("CLEAR DRAWING"));
        QVERIFY(f.h.click("confirmNo"));
        f.h.settle();
        QCOMPARE(board->strokes().size(), 2);
        QVERIFY(f.h.click("clearChip"));
        f.h.settle();
        QVERIFY(f.h.click("confirmYes"));
        f.h.settle();
        QVERIFY(board->strokes().isEmpty());
        // CLEAR is disabled once the board is empty.
        QVERIFY(!f.h.item("clearChip")->property("enabledChip").toBool());

        // Saved with the note: the eraser's strokes are strokes like others.
        f.mouseStroke({f.onCanvas(20, 20), f.onCanvas(60, 20)});
        QVERIFY(f.h.click("eraserChip"));
        f.mouseStroke({f.onCanvas(20, 20), f.onCanvas(60, 20)});
        QVERIFY(f.h.click("saveButton"));
        f.h.settle();
        const QList<PilotNote> stored = f.storedNotes();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].type, NoteType::drawing);
        QCOMPARE(stored[0].drawingStrokes->size(), 2);
        QCOMPARE(stored[0].drawingStrokes->last().color, QString("#000000"));
    }

    // On a large drawing the picture is drawn and added to on a worker; what
    // shows never lacks a finished stroke, and undo takes it away again.
    void largeDrawingAddsStrokesOffTheInterfaceThread() {
        NotesFixture f;
        // 50 strokes of 500 points give 25000 points, more than largeDrawingPoints. Stroke s lies
        // on y = 10 + 2s and x runs from 10 to 259.5, so scene point (100, 50) is on stroke 20 at
        // point 180 and reads green.
        PilotNote note = PilotNote::create(NoteType::drawing, f.h.clock().nowUtc());
        for (int s = 0; s < 50; ++s) {
            DrawingStroke stroke;
            stroke.color = "#00FF00";
            for (int p = 0; p < 500; ++p)
                stroke.points.append({10.0 + p * 0.5, 10.0 + s * 2.0});
            note.drawingStrokes->append(stroke);
        }
        QVERIFY(note.drawingStrokes->size() * 500 > DrawingCanvas::largeDrawingPoints);
        // The editor comes straight from editorFor and is pushed onto the navigator, without going
        // through the list's buttons.
        f.navigator().push(f.list->editorFor(note), 0);
        f.h.settle();
        auto* canvas = qobject_cast<DrawingCanvas*>(f.canvas());
        QVERIFY(canvas);
        // Waits until the background rebuild has finished before sampling pixels.
        QTRY_VERIFY(!canvas->rebuildPending());
        QCOMPARE(f.pixelAt(f.onCanvas(100, 50)), QColor("#00FF00"));

        DrawingBoard* board = f.editor()->board();
        board->setStylusOnly(false);
        board->selectColor("#4488FF");
        // At y 200 the mark lies below every green stroke, which end at y 108.
        const QPointF mark(150, 200);
        // The thin line is smoothed across pixel rows: blue, not exactly the swatch.
        const auto blueAtMark = [&f, mark] {
            const QColor pixel = f.pixelAt(f.onCanvas(mark.x(), mark.y()));
            return pixel.blue() > 120 && pixel.blue() > 2 * pixel.red() && pixel.blue() > pixel.green();
        };
        // The pointer methods are called directly with the mouse kind, which the board accepts now
        // that stylus-only is off.
        board->pointerDown(mark - QPointF(40, 0), PointerKind::mouse);
        board->pointerMove(mark, PointerKind::mouse);
        board->pointerUp(mark + QPointF(40, 0), PointerKind::mouse);
        // Shown at once, whether or not the worker has added it yet.
        QVERIFY(blueAtMark());
        QTRY_VERIFY(!canvas->additionPending());
        QVERIFY(blueAtMark());
        QCOMPARE(f.pixelAt(f.onCanvas(100, 50)), QColor("#00FF00"));

        // Undo starts a new rebuild; once it is done the blue is gone and the green is still
        // there.
        f.editor()->undo();
        QTRY_VERIFY(!canvas->rebuildPending());
        QVERIFY(!blueAtMark());
        QCOMPARE(f.pixelAt(f.onCanvas(100, 50)), QColor("#00FF00"));
    }

    // Leaving an edited note asks: beside the question stays, DISCARD leaves
    // without storing, SAVE stores and the list shows the note first.
    void leavingAnEditedNoteAsks() {
        const QDateTime base(QDate(2025, 3, 5), QTime(14, 7));
        NotesFixture f({storedText("1", "Older", "", base)});
        QVERIFY(f.h.click("newTextNote"));
        f.h.settle();
        QVERIFY(f.h.typeText("contentField", "Runway 27L"));
        QVERIFY(f.h.click("backButton"));
        f.h.settle();
        QCOMPARE(f.h.text("confirmTitle"), QString("SAVE CHANGES?"));
        QCOMPARE(f.h.text("confirmMessage"), QString("You have unsaved changes."));
        QCOMPARE(f.h.text("confirmNo"), QString("DISCARD"));
        // A tap beside the dialog closes it and keeps the editor open.
        f.clickBesideDialog();
        f.h.settle();
        QVERIFY(!f.h.item("confirmDialog"));
        QVERIFY(f.editor());

        QVERIFY(f.h.click("backButton"));
        f.h.settle();
        // confirmNo is the DISCARD button: the editor closes and the store still holds only the
        // seeded note.
        QVERIFY(f.h.click("confirmNo"));
        f.h.settle();
        QCOMPARE(f.navigator().top(), f.list);
        QCOMPARE(f.storedNotes().size(), 1);
        QCOMPARE(f.cardTitles(), QStringList({"Older"}));

        QVERIFY(f.h.click("noteCard_1"));
        f.h.settle();
        // Editing the seeded note and saving through the dialog updates it, so the store still
        // holds one note, now titled "Newer".
        f.editor()->setTitle("Newer");
        QVERIFY(f.h.click("backButton"));
        f.h.settle();
        QVERIFY(f.h.click("confirmYes"));
        f.h.settle();
        QCOMPARE(f.navigator().top(), f.list);
        QCOMPARE(f.cardTitles(), QStringList({"Newer"}));
        QCOMPARE(f.storedNotes().first().title, QString("Newer"));
    }

    void deleteAsksFirst() {
        const QDateTime base(QDate(2025, 3, 5), QTime(14, 7));
        // Note "2" is one minute newer than note "1".
        NotesFixture f({storedText("1", "Keep", "", base),
                        storedText("2", QString::fromUtf8("Gate « B12 »"), "", base.addSecs(60))});
        QVERIFY(f.h.click("deleteNote_2"));
        f.h.settle();
        QCOMPARE(f.h.text("confirmTitle"), QString("DELETE NOTE"));
        // The message quotes the title in straight double quotes and keeps the title's own
        // characters as they are.
        QCOMPARE(f.h.text("confirmMessage"), QString::fromUtf8("Delete \"Gate « B12 »\"?"));
        QCOMPARE(f.h.text("confirmYes"), QString("DELETE"));
        QVERIFY(f.h.click("confirmNo"));
        f.h.settle();
        QCOMPARE(f.storedNotes().size(), 2);
        QVERIFY(f.h.click("deleteNote_2"));
        f.h.settle();
        // A tap beside the dialog cancels the delete, the same as DELETE's counterpart button.
        f.clickBesideDialog();
        f.h.settle();
        QCOMPARE(f.storedNotes().size(), 2);

        QVERIFY(f.h.click("deleteNote_2"));
        f.h.settle();
        QVERIFY(f.h.click("confirmYes"));
        f.h.settle();
        // After confirming, the note is gone from the list, from the store, and from the window's
        // items.
        QCOMPARE(f.cardTitles(), QStringList({"Keep"}));
        QCOMPARE(f.storedNotes().size(), 1);
        QVERIFY(!f.h.item("noteCard_2"));
    }

    // Switching tools saves the note, even untouched, and switching back
    // opens it again over the list.
    void quickSwitcherSavesAndComesBack() {
        NotesFixture f;
        QVERIFY(f.h.click("newDrawingNote"));
        f.h.settle();
        NoteEditorScreen* editor = f.editor();
        // Stylus-only is turned off so the mouse stroke draws.
        editor->board()->setStylusOnly(false);
        f.mouseStroke({f.onCanvas(20, 20), f.onCanvas(60, 50)});
        editor->setTitle("Holding KEPER");
        const QString id = editor->note().id;
        // switchTo returns a task and runTask waits for it. Afterwards the editor is gone, the
        // note is stored, and the navigator keeps screens to restore under "notes".
        runTask(editor->switcher()->switchTo("unitconv"));
        f.h.settle();
        QVERIFY(!f.editor());
        QVERIFY(f.navigator().hasRestoreScreens("notes"));
        QList<PilotNote> stored = f.storedNotes();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].id, id);
        QCOMPARE(stored[0].drawingStrokes->size(), 1);

        // The top screen is now the unit-conversion tool; its own QuickSwitcher is found as a
        // child object.
        auto* other = f.navigator().top();
        QuickSwitcher* switcher = other->findChild<QuickSwitcher*>();
        QVERIFY(switcher);
        runTask(switcher->switchTo("notes"));
        f.h.settle();
        NoteEditorScreen* back = f.editor();
        QVERIFY(back);
        QCOMPARE(back->note().id, id);
        QCOMPARE(f.h.text("titleField"), QString("Holding KEPER"));
        QCOMPARE(back->board()->strokes().size(), 1);
        // The restored stack is main menu, list, editor: depth 3, with the list at index 1.
        QVERIFY(qobject_cast<NotesScreen*>(f.navigator().at(1)));
        QCOMPARE(f.navigator().depth(), 3);

        // An untouched new note is stored by a switch as well.
        QVERIFY(back->switcher());
        // Saving from the restored editor updates the same note: the store still holds one note,
        // and the list shows the new title first.
        back->setTitle("Holding KEPER 2");
        QVERIFY(f.h.click("saveButton"));
        f.h.settle();
        auto* list = qobject_cast<NotesScreen*>(f.navigator().top());
        QVERIFY(list);
        QCOMPARE(list->notes()->rows().first().title, QString("Holding KEPER 2"));
        QCOMPARE(f.storedNotes().size(), 1);
    }

    void untouchedNewNoteIsStoredBySwitching() {
        NotesFixture f;
        QVERIFY(f.h.click("newTextNote"));
        f.h.settle();
        // A new text note with no edits is stored under its default title when switching away.
        runTask(f.editor()->switcher()->switchTo("unitconv"));
        f.h.settle();
        const QList<PilotNote> stored = f.storedNotes();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].title, QString("New Note"));
    }
};

QTEST_MAIN(NotesScreensTest)
#include "tst_notes_screens.moc"
