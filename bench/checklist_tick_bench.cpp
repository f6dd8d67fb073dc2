// Working a long checklist: a 300-item checklist is opened in the detail
// screen of an offscreen window (software rendering) with the progress in a
// SQLite preferences file, then 100 items are ticked one after another with
// one tap each, then the list is scrolled from top to bottom. Prints the open
// time, the time from each tap to the frame that shows it, the longest stall
// of the user-interface thread, the frames of the scroll, the resident memory
// and what each tick did to the item model; then the time of preferences
// writes alone, a few and many. Prints figures; asserts nothing.

#include "checklist_work.h"
#include "core/preferences_store.h"
#include "stall_meter.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int itemCount = 300;
constexpr int tickCount = 100;
constexpr int manyWriteCount = 3000;
constexpr double frameBudgetMs = 1000.0 / 60.0;
const QString dataId = "long_list";

QElapsedTimer& sinceStart() {
    static QElapsedTimer timer;
    return timer;
}

qint64 nowNs() {
    return sinceStart().nsecsElapsed();
}

double ms(qint64 ns) {
    return double(ns) / 1e6;
}

ChecklistDataFile longChecklistFile() {
    static const QStringList systems{"Hydraulic pump", "Fuel pump", "Bleed valve",
                                     "Pack",           "Generator", "Transponder mode and code",
                                     "Landing light",  "Probe heat"};
    static const QStringList settings{"On", "Auto", "Off", "Checked", "Set", "Armed"};
    QStringList lines;
    for (int i = 0; i < itemCount; ++i)
        lines.append(QString("%1 %2|%3")
                         .arg(systems[i % systems.size()])
                         .arg(i + 1)
                         .arg(settings[i % settings.size()]));
    return sampleChecklistFile("Airbus A320", {{dataId, "Long list", lines}});
}

// The real file store, timing this thread's part of each write.
class TimedPreferencesStore : public SqlitePreferencesStore {
public:
    using SqlitePreferencesStore::SqlitePreferencesStore;

    PreferenceWrite setValue(const QString& key, const PreferenceValue& value) override {
        const qint64 start = nowNs();
        PreferenceWrite write = SqlitePreferencesStore::setValue(key, value);
        lastWriteNs = nowNs() - start;
        return write;
    }

    qint64 lastWriteNs = 0;
};

// Frames of the window: when each began its work on this thread (after the
// animations advanced) and when it was swapped.
class FrameClock : public QObject {
public:
    explicit FrameClock(QQuickWindow* window) {
        connect(
            window, &QQuickWindow::afterAnimating, this, [this] { lastBeganNs = nowNs(); },
            Qt::DirectConnection);
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [this] {
                lastSwappedNs = nowNs();
                ++swaps;
                if (m_waiting)
                    m_waiting->quit();
            },
            Qt::DirectConnection);
    }

    // Runs the event loop until a frame after `afterSwaps` is swapped; false
    // when none comes within the time.
    bool waitForSwap(int afterSwaps, int timeoutMs) {
        if (swaps > afterSwaps)
            return true;
        QEventLoop loop;
        m_waiting = &loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        while (swaps <= afterSwaps) {
            loop.exec();
            if (swaps <= afterSwaps)
                break;
        }
        m_waiting = nullptr;
        return swaps > afterSwaps;
    }

    // Waits until no frame has come for `quietMs`; the number of frames seen.
    int waitForQuiet(int quietMs) {
        int seen = 0;
        while (waitForSwap(swaps, quietMs))
            ++seen;
        return seen;
    }

    qint64 lastBeganNs = 0;
    qint64 lastSwappedNs = 0;
    int swaps = 0;

private:
    QEventLoop* m_waiting = nullptr;
};

// A 1 ms timer on the user-interface thread: a gap between two of its firings
// is how long the thread could not run it. The thread's scheduler figures over
// the gap tell why: busy (CPU time), ready but waiting for a processor that
// other processes held (run-queue time), or neither: asleep, blocked on
// something (the disk, a lock) beyond the timer's due time.
class StallWatch : public QObject {
public:
    struct Gap {
        qint64 endNs = 0;
        qint64 lengthNs = 0;
        qint64 cpuNs = 0;
        qint64 runQueueNs = 0;
    };

    StallWatch() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const Sample now = sample();
            if (m_last.wallNs > 0)
                m_gaps.append({now.wallNs, now.wallNs - m_last.wallNs, now.cpuNs - m_last.cpuNs,
                               now.runQueueNs - m_last.runQueueNs});
            m_last = now;
        });
        m_timer.start();
    }

    // The longest gap that ended inside [fromNs, toNs].
    Gap longestGapEndingIn(qint64 fromNs, qint64 toNs) const {
        Gap longest;
        for (const Gap& gap : m_gaps)
            if (gap.endNs >= fromNs && gap.endNs <= toNs && gap.lengthNs > longest.lengthNs)
                longest = gap;
        return longest;
    }

private:
    struct Sample {
        qint64 wallNs = 0;
        qint64 cpuNs = 0;
        qint64 runQueueNs = 0;
    };

    // /proc/thread-self/schedstat: time on the CPU, time waiting to get it
    // (nanoseconds), slices run.
    static Sample sample() {
        Sample now;
        now.wallNs = nowNs();
        if (FILE* file = std::fopen("/proc/thread-self/schedstat", "r")) {
            long long cpu = 0, waiting = 0;
            if (std::fscanf(file, "%lld %lld", &cpu, &waiting) == 2) {
                now.cpuNs = cpu;
                now.runQueueNs = waiting;
            }
            std::fclose(file);
        }
        return now;
    }

    QTimer m_timer;
    Sample m_last;
    QList<Gap> m_gaps;
};

// What the item model announced.
struct ModelSignals {
    int dataChanged = 0;
    int rowsSpanned = 0;
    int lastFirstRow = -1;
    int resets = 0;
    int layoutChanges = 0;
    int rowMoves = 0; // inserted, removed or moved

    explicit ModelSignals(QAbstractItemModel* model) {
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             ++dataChanged;
                             rowsSpanned += to.row() - from.row() + 1;
                             lastFirstRow = from.row();
                         });
        QObject::connect(model, &QAbstractItemModel::modelReset, model, [this] { ++resets; });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, model, [this] { ++layoutChanges; });
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model, [this] { ++rowMoves; });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model, [this] { ++rowMoves; });
        QObject::connect(model, &QAbstractItemModel::rowsMoved, model, [this] { ++rowMoves; });
    }
};

struct Summary {
    double median = 0, p95 = 0, max = 0;
};

Summary summarise(QList<double> values) {
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    const auto at = [&values](double fraction) {
        return values[std::min(values.size() - 1, qsizetype(fraction * double(values.size() - 1) + 0.5))];
    };
    return {at(0.5), at(0.95), values.last()};
}

void printSummary(const char* label, const QList<double>& values) {
    const Summary s = summarise(values);
    std::printf("  %-46s median %7.2f  p95 %7.2f  max %7.2f ms\n", label, s.median, s.p95, s.max);
}

// "VmRSS" or "VmHWM" of this process, in MiB.
double memoryMiB(const QByteArray& field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

int listViewMode(QQuickItem* listView, const char* key) {
    const QMetaObject* meta = listView->metaObject();
    return meta->enumerator(meta->indexOfEnumerator("PositionMode")).keyToValue(key);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    sinceStart().start();

    QTemporaryDir dir;
    TimedPreferencesStore store(dir.filePath("preferences.sqlite"));
    if (!store.isPersistent()) {
        std::fprintf(stderr, "the preferences file cannot be used\n");
        return 1;
    }
    ScreenHarness h;
    if (h.settings().challengeResponseMode())
        h.settings().toggleChallengeResponseMode();
    ChecklistWork work(h, longChecklistFile(), store);
    ChecklistsOverviewScreen* overview = work.openOverview();
    QQuickWindow* window = h.window();
    FrameClock frames(window);
    frames.waitForQuiet(100);

    // Opening: from the push to the first frame swapped.
    const int swapsBeforeOpen = frames.swaps;
    const qint64 openStart = nowNs();
    overview->openChecklist(work.entry.id + "_" + dataId);
    const qint64 openReturned = nowNs();
    frames.waitForSwap(swapsBeforeOpen, 5000);
    const qint64 openFirstFrame = frames.lastSwappedNs;
    h.settle(AppConstants::menuFadeMs + 200);
    frames.waitForQuiet(100);
    const double rssAfterOpen = memoryMiB("VmRSS");
    auto* detail = qobject_cast<ChecklistDetailScreen*>(h.state().navigator().top());
    QQuickItem* itemList = h.item("itemList");
    if (!detail || !itemList) {
        std::fprintf(stderr, "the detail screen did not open\n");
        return 1;
    }

    // Ticks: each item is brought into view, the list left to come to rest,
    // then tapped; the tap's handling, its frame and the stalls are measured.
    ModelSignals modelSignals(detail->items());
    const std::vector<double> idleNoise = stalls::idleNoise();
    StallWatch gapWatch;
    QList<double> tapToSwap, tapHandling, tapWrite, tapWork, tickStall;
    QList<StallWatch::Gap> tickGaps;
    int missingRows = 0, missingFrames = 0, oneRowOnly = 0, resets = 0, layoutOrRowChanges = 0;
    int framesPerTickMax = 0;
    const int containMode = listViewMode(itemList, "Contain");
    for (int i = 0; i < tickCount; ++i) {
        const QString itemId = dataId + "_" + QString::number(i);
        QMetaObject::invokeMethod(itemList, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, containMode));
        frames.waitForQuiet(30);

        const ModelSignals before = modelSignals;
        const int swapsBefore = frames.swaps;
        store.lastWriteNs = 0;
        const qint64 tap = nowNs();
        if (!h.clickWithoutSettling("item_" + itemId)) {
            ++missingRows;
            continue;
        }
        const qint64 handled = nowNs();
        if (!frames.waitForSwap(swapsBefore, 1000)) {
            ++missingFrames;
            continue;
        }
        const qint64 swapped = frames.lastSwappedNs;
        const qint64 began = frames.lastBeganNs;
        framesPerTickMax = std::max(framesPerTickMax, 1 + frames.waitForQuiet(30));
        tapHandling.append(ms(handled - tap));
        tapWrite.append(ms(store.lastWriteNs));
        tapToSwap.append(ms(swapped - tap));
        tapWork.append(ms((handled - tap) + (swapped - began)));
        tickGaps.append(gapWatch.longestGapEndingIn(tap, nowNs()));
        tickStall.append(ms(tickGaps.last().lengthNs));

        const bool oneRow = modelSignals.dataChanged - before.dataChanged == 1 &&
                            modelSignals.rowsSpanned - before.rowsSpanned == 1 &&
                            modelSignals.lastFirstRow == i;
        oneRowOnly += oneRow ? 1 : 0;
        resets += modelSignals.resets - before.resets;
        layoutOrRowChanges +=
            (modelSignals.layoutChanges - before.layoutChanges) + (modelSignals.rowMoves - before.rowMoves);
    }
    const QString progressShown = detail->progressText();
    ChecklistStateService reader(store);
    const qsizetype ticksStored = runTask(reader.loadChecklistState(work.entry.id + "_" + dataId)).size();

    // Preferences writes like those of the ticks (a list growing by one id),
    // without the screen.
    QList<double> writeOnly;
    QStringList ids;
    for (int i = 0; i < tickCount; ++i) {
        ids.append(dataId + "_" + QString::number(i));
        const qint64 start = nowNs();
        store.setStringList("bench_write_probe", ids);
        writeOnly.append(ms(nowNs() - start));
    }
    // Many more of the longest: enough to grow the write-ahead log past the
    // size at which it is folded back into the file.
    // Each differs from the one before: SQLite writes nothing for an unchanged row.
    QList<double> manyWrites;
    for (int i = 0; i < manyWriteCount; ++i) {
        QStringList changed = ids;
        changed.last() = QString::number(i);
        const qint64 start = nowNs();
        store.setStringList("bench_write_probe", changed);
        manyWrites.append(ms(nowNs() - start));
    }
    store.remove("bench_write_probe");

    // Scrolling: from the top, one eighth of the view's height per frame.
    QMetaObject::invokeMethod(itemList, "positionViewAtBeginning");
    frames.waitForQuiet(100);
    const double viewHeight = itemList->height();
    const double step = viewHeight / 8.0;
    QList<double> scrollSetToSwap, scrollWork, scrollInterval;
    int scrollFrames = 0, scrollMissing = 0;
    qint64 previousSwap = 0;
    for (int guard = 0; guard < 10000; ++guard) {
        const double top = itemList->property("originY").toDouble();
        const double bottom = top + itemList->property("contentHeight").toDouble() - viewHeight;
        const double y = itemList->property("contentY").toDouble();
        if (y >= bottom - 0.5)
            break;
        const int swapsBefore = frames.swaps;
        const qint64 set = nowNs();
        itemList->setProperty("contentY", std::min(y + step, bottom));
        const qint64 setDone = nowNs();
        if (!frames.waitForSwap(swapsBefore, 1000)) {
            ++scrollMissing;
            continue;
        }
        ++scrollFrames;
        scrollSetToSwap.append(ms(frames.lastSwappedNs - set));
        scrollWork.append(ms((setDone - set) + (frames.lastSwappedNs - frames.lastBeganNs)));
        if (previousSwap > 0)
            scrollInterval.append(ms(frames.lastSwappedNs - previousSwap));
        previousSwap = frames.lastSwappedNs;
    }
    const auto overBudget = [](const QList<double>& values) {
        return std::count_if(values.cbegin(), values.cend(), [](double v) { return v > frameBudgetMs; });
    };

    std::printf("Checklist of %d items, %d ticked one by one, window %dx%d, Qt Quick backend %s\n", itemCount,
                tickCount, window->width(), window->height(), qgetenv("QT_QUICK_BACKEND").constData());
    std::printf("Open\n");
    std::printf("  push call returned after                       %7.2f ms\n", ms(openReturned - openStart));
    std::printf("  push to first frame swapped                    %7.2f ms\n",
                ms(openFirstFrame - openStart));
    std::printf("  resident memory after opening                  %7.1f MiB (peak %.1f MiB)\n", rssAfterOpen,
                memoryMiB("VmHWM"));
    std::printf("Ticks (one tap each; %d measured, %d rows not found, %d without a frame)\n",
                int(tapToSwap.size()), missingRows, missingFrames);
    printSummary("tap to frame swapped (wall clock)", tapToSwap);
    printSummary("tap handled (click, tick, write, bindings)", tapHandling);
    printSummary("  of which the preferences write", tapWrite);
    printSummary("UI-thread work (handling + frame render)", tapWork);
    printSummary("longest 1 ms-timer gap around each tick", tickStall);
    std::printf("  ");
    stalls::printLine("around a tick", std::vector<double>(tickStall.cbegin(), tickStall.cend()), idleNoise);
    const qsizetype worst = std::max_element(tickStall.cbegin(), tickStall.cend()) - tickStall.cbegin();
    if (worst < tickStall.size())
        std::printf(
            "  longest UI-thread stall during the ticks       %7.2f ms (tick %lld: handled in %.2f ms,"
            " write %.2f ms, frame work %.2f ms)\n",
            tickStall[worst], static_cast<long long>(worst + 1), tapHandling[worst], tapWrite[worst],
            tapWork[worst] - tapHandling[worst]);
    if (worst < tickGaps.size())
        std::printf("    of which on the CPU %.2f ms, waiting for a CPU other processes held %.2f ms\n",
                    ms(tickGaps[worst].cpuNs), ms(tickGaps[worst].runQueueNs));
    QList<double> ownStall;
    for (const StallWatch::Gap& gap : tickGaps)
        ownStall.append(ms(gap.lengthNs - gap.runQueueNs));
    printSummary("  the same without waits for a CPU", ownStall);
    const qsizetype worstOwn = std::max_element(ownStall.cbegin(), ownStall.cend()) - ownStall.cbegin();
    if (worstOwn < ownStall.size())
        std::printf(
            "    longest: tick %lld, on the CPU %.2f ms, neither running nor waiting for a CPU %.2f ms\n",
            static_cast<long long>(worstOwn + 1), ms(tickGaps[worstOwn].cpuNs),
            ownStall[worstOwn] - ms(tickGaps[worstOwn].cpuNs));
    const qsizetype busiest = std::max_element(tickGaps.cbegin(), tickGaps.cend(),
                                               [](const StallWatch::Gap& a, const StallWatch::Gap& b) {
                                                   return a.cpuNs < b.cpuNs;
                                               }) -
                              tickGaps.cbegin();
    if (busiest < tickGaps.size())
        std::printf("  longest UI-thread CPU time within one gap       %7.2f ms (tick %lld, gap %.2f ms)\n",
                    ms(tickGaps[busiest].cpuNs), static_cast<long long>(busiest + 1),
                    ms(tickGaps[busiest].lengthNs));
    printSummary("one preferences write (1 to 100 ids), alone", writeOnly);
    std::printf("  %d more writes of 100 ids, alone (log folded back into the file on the way)\n",
                manyWriteCount);
    printSummary("one write", manyWrites);
    std::printf("  shown progress %s, ticks stored %lld\n", qPrintable(progressShown),
                static_cast<long long>(ticksStored));
    std::printf("  ticks that changed exactly the tapped row      %d of %d\n", oneRowOnly,
                int(tapToSwap.size()));
    std::printf("  model resets %d, layout or row changes %d, most frames caused by one tick %d\n", resets,
                layoutOrRowChanges, framesPerTickMax);
    std::printf("Scroll top to bottom (%.0f px per frame, %d frames, %d without a frame)\n", step,
                scrollFrames, scrollMissing);
    printSummary("scroll step set to frame swapped (wall clock)", scrollSetToSwap);
    printSummary("UI-thread work per frame (set + render)", scrollWork);
    printSummary("frame-to-frame interval", scrollInterval);
    std::printf("  frames over %.1f ms: %lld by work, %lld by set-to-swap, %lld by interval\n", frameBudgetMs,
                static_cast<long long>(overBudget(scrollWork)),
                static_cast<long long>(overBudget(scrollSetToSwap)),
                static_cast<long long>(overBudget(scrollInterval)));
    return 0;
}
