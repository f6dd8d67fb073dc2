// A note the pilot saw saved must already be on disk: the test starts itself
// as a child that writes a note in the editor over a SQLite preferences file,
// taps SAVE, and is killed with SIGKILL as soon as the editor has closed
// (the pilot sees the list again); the file is then read back. A second run
// over the same file, as after a restart, finds the note in the list.
//
// The child stops dead once the editor is gone and never returns to the
// event loop, so a write put off to a later turn is lost and the test fails.

#include "core/preferences_store.h"
#include "data/services/notes_service.h"
#include "killed_child.h"
#include "navigation/navigator.h"
#include "screen_harness.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/notes/drawing_board.h"
#include "screens/notes/note_editor_screen.h"
#include "screens/notes/notes_screen.h"
#include "wait_for.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <unistd.h>

namespace {

const QByteArray childFlag = "--notes-child";
const QByteArray readyLine = "SAVED";
const QString noteTitle = QString::fromUtf8("Départ 27L ✈");
const QString noteText = "QNH 1013";

[[noreturn]] void stayUntilKilled() {
    for (;;)
        pause();
}

int runChild(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const bool drawing = QByteArray(argv[3]) == "drawing";
    SqlitePreferencesStore store(QString::fromUtf8(argv[2]));
    if (!store.isPersistent()) {
        std::printf("preferences file unusable\n");
        return 2;
    }
    ScreenHarness h;
    NotesService service(store);
    auto* list = new NotesScreen(h.state(), service);
    h.show(new MainMenuScreen(h.state()), list);
    h.settle();
    if (!h.click(drawing ? "newDrawingNote" : "newTextNote")) {
        std::printf("no new-note button\n");
        return 2;
    }
    h.settle();
    auto* editor = qobject_cast<NoteEditorScreen*>(h.state().navigator().top());
    if (!editor) {
        std::printf("editor not opened\n");
        return 2;
    }
    editor->setTitle(noteTitle);
    if (drawing) {
        DrawingBoard* board = editor->board();
        board->setStylusOnly(false);
        board->pointerDown(QPointF(10, 10), PointerKind::touch);
        board->pointerMove(QPointF(40, 25), PointerKind::touch);
        board->pointerUp(QPointF(40, 25), PointerKind::touch);
    } else {
        h.typeText("contentField", noteText);
    }
    if (!h.clickWithoutSettling("saveButton")) {
        std::printf("no save button\n");
        return 2;
    }
    // Only as long as the editor is still there: the save runs its course.
    QElapsedTimer waited;
    waited.start();
    while (h.state().navigator().top() != list && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    if (h.state().navigator().top() != list) {
        std::printf("editor did not close\n");
        return 2;
    }
    std::printf("%s\n", readyLine.constData());
    std::fflush(stdout);
    stayUntilKilled();
}

} // namespace

class NotesSurviveKillTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savedNoteIsOnDiskWhenKilled_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        QTest::newRow("drawing") << "drawing";
    }

    void savedNoteIsOnDiskWhenKilled() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("preferences.sqlite");

        QProcess child;
        QCOMPARE(KilledChild::startAndReadLine(child, {QString::fromUtf8(childFlag), path, kind}), readyLine);
        QVERIFY(KilledChild::kill(child));

        // As after a restart: a new store over the file and a new list.
        SqlitePreferencesStore reopened(path);
        QVERIFY(reopened.isPersistent());
        NotesService service(reopened);
        const QList<PilotNote> notes = runTask(service.getAllNotes());
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes[0].title, noteTitle);
        if (kind == "drawing") {
            QCOMPARE(notes[0].type, NoteType::drawing);
            QCOMPARE(notes[0].drawingStrokes->size(), 1);
            QCOMPARE(notes[0].drawingStrokes->first().points.last(), (DrawingPoint{40.0, 25.0}));
        } else {
            QCOMPARE(notes[0].content, noteText);
        }

        ScreenHarness h;
        auto* list = new NotesScreen(h.state(), service);
        h.show(new MainMenuScreen(h.state()), list);
        h.settle();
        QCOMPARE(list->notes()->rows().size(), 1);
        QCOMPARE(list->notes()->rows().first().title, noteTitle);
    }
};

int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == childFlag)
        return runChild(argc, argv);
    QGuiApplication application(argc, argv);
    NotesSurviveKillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_notes_survive_kill.moc"
