// Saving one note among many: 1,000 stored drawing notes (6 strokes of 40
// points each), then one of them saved again and again. Prints the time of
// the first listing (every text decoded once), of a save after it, of a save
// by a service that has listed nothing yet, the same over a SQLite
// preferences file, and for comparison what decoding and encoding every note
// again would cost. Then, while a timer ticking every millisecond on the
// user-interface thread measures the longest stretch that thread was busy, the
// note is saved again over the SQLite file, round after round; the same timer
// with nothing to do gives the noise of this machine. Prints figures; asserts
// nothing.

#include "core/debug_log.h"
#include "core/preferences_store.h"
#include "data/services/notes_service.h"
#include "stall_meter.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int noteCount = 1000;
constexpr int saveRounds = 50;
constexpr int stallRounds = 21;

using stalls::median;
using stalls::worst;

PilotNote drawingNote(int index) {
    PilotNote note = PilotNote::create(NoteType::drawing, QDateTime::currentDateTimeUtc());
    note.id = QString::number(1741183620000LL + index);
    note.title = QString("Sketch %1").arg(index);
    note.modifiedAt.local = note.modifiedAt.local.addSecs(-index);
    for (int s = 0; s < 6; ++s) {
        DrawingStroke stroke;
        stroke.color = "#00FF00";
        for (int p = 0; p < 40; ++p)
            stroke.points.append({10.0 + p * 3.25 + s, 20.0 + s * 15.5 + (p % 7) * 1.125});
        note.drawingStrokes->append(stroke);
    }
    return note;
}

QStringList storedTexts() {
    QStringList texts;
    for (int i = 0; i < noteCount; ++i)
        texts.append(drawingNote(i).toJsonText());
    return texts;
}

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Saves the middle note `saveRounds` times; answers the mean time of one save.
double meanSaveMs(NotesService& service, PilotNote note) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < saveRounds; ++i) {
        note = note.copyWith(QString("Sketch edited %1").arg(i), "", QDateTime::currentDateTimeUtc());
        runTask(service.saveNote(note));
    }
    return msSince(timer) / saveRounds;
}

void measure(const char* label, PreferencesStore& store, const QStringList& texts) {
    store.setStringList(NotesService::storeKey, texts);
    {
        NotesService cold(store);
        QElapsedTimer timer;
        timer.start();
        runTask(
            cold.saveNote(drawingNote(noteCount / 2).copyWith("Cold", "", QDateTime::currentDateTimeUtc())));
        std::printf("%s: first save, nothing listed before     %8.2f ms\n", label, msSince(timer));
    }
    store.setStringList(NotesService::storeKey, texts);
    NotesService service(store);
    QElapsedTimer timer;
    timer.start();
    const QList<PilotNote> listed = runTask(service.getAllNotes());
    std::printf("%s: first listing of %lld notes           %8.2f ms\n", label,
                static_cast<long long>(listed.size()), msSince(timer));
    timer.restart();
    runTask(service.getAllNotes());
    std::printf("%s: listing again                          %8.2f ms\n", label, msSince(timer));
    std::printf("%s: one save among %d (mean of %d)      %8.2f ms\n", label, noteCount, saveRounds,
                meanSaveMs(service, drawingNote(noteCount / 2)));
}

QCoro::Task<std::vector<double>> idleStalls() {
    StallMeter meter;
    std::vector<double> stalls;
    for (int round = 0; round < stallRounds; ++round) {
        meter.start();
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        stalls.push_back(meter.stop());
    }
    co_return stalls;
}

// Each round: a quiet stretch, one save awaited to its end, a quiet stretch.
QCoro::Task<std::vector<double>> saveStalls(NotesService& service, PilotNote note) {
    StallMeter meter;
    std::vector<double> stalls;
    for (int round = 0; round < stallRounds; ++round) {
        note = note.copyWith(QString("Sketch timed %1").arg(round), "", QDateTime::currentDateTimeUtc());
        meter.start();
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_await service.saveNote(note);
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        stalls.push_back(meter.stop());
    }
    co_return stalls;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A line per save would bury the figures.
    DebugLog::setSink([](const QString&) {});
    const QStringList texts = storedTexts();
    qsizetype characters = 0;
    for (const QString& text : texts)
        characters += text.size();
    std::printf("%d stored notes, %.1f MB of JSON text\n", noteCount, double(characters) / 1e6);

    MemoryPreferencesStore memory;
    measure("memory", memory, texts);

    QTemporaryDir dir;
    SqlitePreferencesStore file(dir.filePath("preferences.sqlite"));
    measure("sqlite", file, texts);

    // What each save would cost if every note were decoded and encoded again.
    QElapsedTimer timer;
    timer.start();
    QStringList rewritten;
    for (const QString& text : texts)
        rewritten.append(PilotNote::fromJsonText(text).toJsonText());
    std::printf("for comparison: decode and encode all      %8.2f ms\n", msSince(timer));

    const std::vector<double> idle = runTask(idleStalls());
    NotesService service(file);
    runTask(service.getAllNotes());
    const std::vector<double> saving = runTask(saveStalls(service, drawingNote(noteCount / 2)));
    const QByteArray what =
        QByteArray("saving one note among ") + QByteArray::number(noteCount) + " drawing notes (SQLite file)";
    stalls::printLine(what.constData(), saving, idle);
    return 0;
}
