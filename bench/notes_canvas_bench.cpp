// Drawing over a large drawing: the note editor in an offscreen window
// (software rendering) opens a drawing of 50,000 committed points, then a new
// stroke of 300 points is drawn point by point, each followed by its frame,
// and finished. Prints the time of each frame while drawing (the work of the
// frame: synchronising, painting the canvas, rendering), the time to finish a
// stroke up to its frame, the time of undo until the picture is drawn again,
// and for comparison the time of painting every committed stroke once, which
// a canvas without its own picture of them would pay on every frame, and the
// longest user-interface-thread stall while opening the drawing and while
// finishing strokes. Prints figures; asserts nothing.

#include "data/services/notes_service.h"
#include "navigation/navigator.h"
#include "screen_harness.h"
#include "screens/menu/main_menu_screen.h"
#include "screens/notes/drawing_board.h"
#include "screens/notes/drawing_canvas.h"
#include "screens/notes/note_editor_screen.h"
#include "screens/notes/notes_screen.h"
#include "screens/notes/stroke_painter.h"
#include "stall_meter.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>

namespace {

constexpr int committedStrokes = 100;
constexpr int pointsPerStroke = 500;
constexpr int newStrokePoints = 300;

QList<DrawingStroke> largeDrawing(QSizeF area) {
    static const QStringList colours{"#FFFFFF", "#00FF00", "#00FFFF", "#FFAA00",
                                     "#FF0000", "#4488FF", "#FF00FF"};
    QList<DrawingStroke> strokes;
    for (int s = 0; s < committedStrokes; ++s) {
        DrawingStroke stroke;
        stroke.color = colours[s % colours.size()];
        stroke.strokeWidth = s % 10 == 9 ? 20.0 : 2.0;
        const double y0 = area.height() * (s + 0.5) / committedStrokes;
        for (int p = 0; p < pointsPerStroke; ++p) {
            const double x = area.width() * p / (pointsPerStroke - 1);
            stroke.points.append({x, y0 + 12 * qSin(p * 0.15 + s)});
        }
        strokes.append(stroke);
    }
    return strokes;
}

// Measures the work of each frame of the window: from synchronising the
// scene to the finished frame.
class FrameClock : public QObject {
public:
    explicit FrameClock(QQuickWindow* window) : m_window(window) {
        m_timeout.setSingleShot(true);
        connect(&m_timeout, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        connect(
            window, &QQuickWindow::beforeSynchronizing, this, [this] { m_start.start(); },
            Qt::DirectConnection);
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [this] {
                if (m_start.isValid())
                    m_lastMs = double(m_start.nsecsElapsed()) / 1e6;
                m_loop.quit();
            },
            Qt::DirectConnection);
    }
    // Waits for the next frame and answers its work time; none when no
    // frame came (nothing to draw).
    std::optional<double> nextFrame() {
        m_lastMs = -1;
        m_window->update();
        m_timeout.start(200);
        m_loop.exec();
        m_timeout.stop();
        if (m_lastMs < 0)
            return std::nullopt;
        return m_lastMs;
    }

private:
    QQuickWindow* m_window;
    QElapsedTimer m_start;
    QEventLoop m_loop;
    QTimer m_timeout;
    double m_lastMs = -1;
};

void report(const char* label, QList<double> frames) {
    if (frames.isEmpty()) {
        std::printf("%-44s no frames\n", label);
        return;
    }
    std::sort(frames.begin(), frames.end());
    const double mean = std::accumulate(frames.begin(), frames.end(), 0.0) / double(frames.size());
    std::printf("%-44s %4lld, mean %6.2f ms, median %6.2f ms, 95th %6.2f ms, max %6.2f ms\n", label,
                static_cast<long long>(frames.size()), mean, frames[frames.size() / 2],
                frames[qsizetype(frames.size() * 0.95)], frames.last());
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ScreenHarness h;
    NotesService service(h.preferences());
    auto* list = new NotesScreen(h.state(), service);
    h.show(new MainMenuScreen(h.state()), list);
    h.settle();
    const std::vector<double> idleNoise = stalls::idleNoise();

    // Sized for the canvas the editor will have.
    PilotNote note = PilotNote::create(NoteType::drawing, h.clock().nowUtc());
    note.drawingStrokes = largeDrawing(QSizeF(1280, 580));
    NoteEditorScreen* editor = list->editorFor(note);
    StallMeter meter;
    meter.start();
    QElapsedTimer opening;
    opening.start();
    h.state().navigator().push(editor, 0);
    auto* canvas = qobject_cast<DrawingCanvas*>(h.item("drawingCanvas"));
    if (!canvas) {
        h.settle();
        canvas = qobject_cast<DrawingCanvas*>(h.item("drawingCanvas"));
    }
    if (!canvas) {
        std::printf("no canvas\n");
        return 1;
    }
    while (canvas->rebuildPending())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double openedMs = double(opening.nsecsElapsed()) / 1e6;
    h.settle(200);
    const std::vector<double> openStall{meter.stop()};
    std::printf("canvas %.0f x %.0f, %lld committed points; shown and drawn after %.1f ms\n", canvas->width(),
                canvas->height(), static_cast<long long>(editor->board()->committedPointCount()), openedMs);

    FrameClock clock(h.window());
    DrawingBoard* board = editor->board();
    board->setStylusOnly(false);
    QList<double> idle;
    for (int i = 0; i < 20; ++i)
        if (const std::optional<double> frame = clock.nextFrame())
            idle.append(*frame);
    report("frame with nothing changed", idle);

    QList<double> drawing;
    QList<double> moves;
    const QPointF start(200, 120);
    board->pointerDown(start, PointerKind::mouse);
    for (int i = 1; i < newStrokePoints; ++i) {
        QElapsedTimer move;
        move.start();
        board->pointerMove(start + QPointF(i * 2.5, 60 * qSin(i * 0.05)), PointerKind::mouse);
        moves.append(double(move.nsecsElapsed()) / 1e6);
        if (const std::optional<double> frame = clock.nextFrame())
            drawing.append(*frame);
    }
    report("pointer move (board and canvas)", moves);
    report("frame while drawing over 50,000 points", drawing);

    QList<double> commits;
    std::vector<double> commitStalls;
    for (int round = 0; round < 10; ++round) {
        if (round > 0) {
            board->pointerDown(QPointF(100, 40 + round * 30), PointerKind::mouse);
            for (int i = 1; i < newStrokePoints; ++i)
                board->pointerMove(QPointF(100 + i * 3, 40 + round * 30 + 10 * qSin(i * 0.1)),
                                   PointerKind::mouse);
            clock.nextFrame();
        }
        meter.start();
        QElapsedTimer commit;
        commit.start();
        board->pointerUp(QPointF(), PointerKind::mouse);
        clock.nextFrame();
        commits.append(double(commit.nsecsElapsed()) / 1e6);
        // Until the picture holds the stroke.
        while (canvas->additionPending())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        h.settle(20);
        commitStalls.push_back(meter.stop());
    }
    report("finishing a 300-point stroke, to its frame", commits);

    QElapsedTimer undo;
    undo.start();
    editor->undo();
    const double undoCallMs = double(undo.nsecsElapsed()) / 1e6;
    while (canvas->rebuildPending())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    clock.nextFrame();
    std::printf("undo: %.2f ms on the interface thread, drawn again after %.2f ms\n", undoCallMs,
                double(undo.nsecsElapsed()) / 1e6);

    // What painting every committed stroke costs, once.
    QImage image((canvas->size() * h.window()->effectiveDevicePixelRatio()).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QElapsedTimer full;
    full.start();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const DrawingStroke& stroke : board->strokes())
            StrokePainter::drawStroke(painter, stroke);
    }
    std::printf("for comparison: painting all committed strokes once %.2f ms\n",
                double(full.nsecsElapsed()) / 1e6);
    stalls::printLine("opening a drawing of 50,000 points, until drawn", openStall, idleNoise);
    stalls::printLine("finishing a 300-point stroke, until in the picture", commitStalls, idleNoise);
    return 0;
}
