/*
 * Checks reading and writing of pilot notes as JSON text: exact round trips of stored fixtures,
 * defaults for missing or null values, exceptions for values of the wrong type, local timestamp
 * forms, creation and copying, and very large notes. A `ManualClock` member gives creation and
 * editing a fixed time. Because the clock is a member shared by the test functions, its advance in
 * `createAndCopy` carries over to the functions after it. Fixtures are read from the notes
 * test-data directory.
 */
#include "core/clock.h"
#include "core/json.h"
#include "data/models/pilot_note.h"

#include <QFile>
#include <QTest>

namespace {

// A missing fixture aborts the whole run through qFatal.
QString fixture(const QString& name) {
    QFile file(QStringLiteral(AVILUNE_TEST_DATA_DIR "/notes/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// Returns the exception message, or an empty string when the text was read without error. An empty
// string then fails the `"Exception: "` prefix check in the caller.
QString readFailure(const QString& text) {
    try {
        PilotNote::fromJsonText(text);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

class NotesModelTest : public QObject {
    Q_OBJECT

    // 2025-03-05 14:07:00.123 UTC
    ManualClock m_clock{QDateTime::fromMSecsSinceEpoch(1741183620123, Qt::UTC)};

private Q_SLOTS:

    // What the store holds is written back to the byte: reals with their
    // decimal part, times with microseconds only where there are some.
    void storedTextsRoundTripUnchanged_data() {
        // The fixtures themselves define the expected output: reading and writing again must
        // reproduce each file exactly.
        QTest::addColumn<QString>("text");
        QTest::newRow("drawing, non-ASCII title, microseconds") << fixture("drawing_note.json");
        QTest::newRow("text with blanks and line breaks, no strokes") << fixture("text_note.json");
    }
    void storedTextsRoundTripUnchanged() {
        QFETCH(QString, text);
        // Comparing whole strings catches any change in key order, number form, escaping or
        // whitespace.
        QCOMPARE(PilotNote::fromJsonText(text).toJsonText(), text);
    }

    void readsTheFieldsOfADrawing() {
        const PilotNote note = PilotNote::fromJsonText(fixture("drawing_note.json"));
        // The id is kept as a string of digits, not as a number.
        QCOMPARE(note.id, QString("1741183620000"));
        QCOMPARE(note.title, QString::fromUtf8("Départ LFPG — 滑走路 27L ✈"));
        QCOMPARE(note.type, NoteType::drawing);
        QCOMPARE(note.modifiedAt.local.time(), QTime(14, 9, 31, 250));
        // The time keeps milliseconds in QTime and the further three digits separately, so the
        // stored fraction is .250417.
        QCOMPARE(note.modifiedAt.extraMicroseconds, 417);
        QVERIFY(note.createdAt < note.modifiedAt);
        QVERIFY(note.drawingStrokes.has_value());
        QCOMPARE(note.drawingStrokes->size(), 2);
        const DrawingStroke& first = note.drawingStrokes->first();
        QCOMPARE(first.color, QString("#00FFFF"));
        QCOMPARE(first.points.size(), 3);
        // A point compares by its x and y pair.
        QCOMPARE(first.points[1], (DrawingPoint{13.0, 41.75}));
        QCOMPARE(note.drawingStrokes->last().strokeWidth, 20.0);
    }

    // Missing and null values take their defaults; integers are numbers too;
    // a type that is not known, a stroke list or a point list that is not an
    // array are read leniently.
    void defaultsAndLenientValues() {
        // Missing times and ids are those of the reading.
        const QDateTime before = QDateTime::currentDateTime();
        // Times and ids filled in during reading must fall between the two bracketing
        // `currentDateTime` calls.
        const PilotNote onlyId = PilotNote::fromJsonText(R"({"id":"7"})");
        // Null values, an unknown type such as `"sketch"`, and an unparsable `createdAt` are all
        // replaced by defaults instead of failing.
        const PilotNote empty = PilotNote::fromJsonText(
            R"({"id":null,"title":null,"type":"sketch","createdAt":"yesterday","modifiedAt":null})");
        const QDateTime after = QDateTime::currentDateTime();
        const auto duringReading = [&](const QDateTime& time) { return time >= before && time <= after; };

        QCOMPARE(onlyId.id, QString("7"));
        QCOMPARE(onlyId.title, QString());
        QCOMPARE(onlyId.content, QString());
        QCOMPARE(onlyId.type, NoteType::text);
        QVERIFY(duringReading(onlyId.createdAt.local));
        QVERIFY(duringReading(onlyId.modifiedAt.local));
        QVERIFY(!onlyId.drawingStrokes);

        // A null id becomes the reading time as milliseconds since the epoch, written as digits;
        // parsing it back must land inside the reading window.
        QVERIFY(duringReading(QDateTime::fromMSecsSinceEpoch(empty.id.toLongLong())));
        QCOMPARE(empty.type, NoteType::text);
        QVERIFY(duringReading(empty.createdAt.local));

        // A stroke without width or colour, points missing a coordinate or with a null one, and a
        // point list that is an object are all accepted.
        const PilotNote lenient = PilotNote::fromJsonText(
            R"({"type":"mixed","drawingStrokes":[{"points":[{"x":3},{"x":null,"y":4}]},{"points":{"x":1}}]})");
        QCOMPARE(lenient.type, NoteType::mixed);
        QCOMPARE(lenient.drawingStrokes->size(), 2);
        const DrawingStroke& stroke = lenient.drawingStrokes->first();
        // A stroke's defaults are width 2.0 and white colour.
        QCOMPARE(stroke.strokeWidth, 2.0);
        QCOMPARE(stroke.color, QString("#FFFFFF"));
        // A missing or null coordinate becomes 0.0.
        QCOMPARE(stroke.points, (QList<DrawingPoint>{{3.0, 0.0}, {0.0, 4.0}}));
        // A point list given as an object yields an empty list rather than an error.
        QVERIFY(lenient.drawingStrokes->last().points.isEmpty());

        // A stroke list that is an object gives no stroke list at all, unlike a non-array point
        // list.
        QVERIFY(!PilotNote::fromJsonText(R"({"drawingStrokes":{"points":[]}})").drawingStrokes);
    }

    void wrongTypesMakeTheNoteUnreadable_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A string id is accepted but a number is not: wrong types throw, while missing and null
        // values take defaults.
        QTest::newRow("number as id") << R"({"id":5})"
                                      << "\"id\"";
        QTest::newRow("number as title") << R"({"title":12})"
                                         << "\"title\"";
        QTest::newRow("array as content") << R"({"content":[]})"
                                          << "\"content\"";
        QTest::newRow("number as createdAt") << R"({"createdAt":1741183620})"
                                             << "\"createdAt\"";
        QTest::newRow("object as modifiedAt") << R"({"modifiedAt":{}})"
                                              << "\"modifiedAt\"";
        QTest::newRow("text as strokeWidth") << R"({"drawingStrokes":[{"strokeWidth":"2"}]})"
                                             << "\"strokeWidth\"";
        QTest::newRow("number as color") << R"({"drawingStrokes":[{"color":16777215}]})"
                                         << "\"color\"";
        QTest::newRow("text as x") << R"({"drawingStrokes":[{"points":[{"x":"1"}]}]})"
                                   << "\"x\"";
        QTest::newRow("boolean as y") << R"({"drawingStrokes":[{"points":[{"y":true}]}]})"
                                      << "\"y\"";
        // Errors inside a list name the key of that list.
        QTest::newRow("stroke not an object") << R"({"drawingStrokes":[[]]})"
                                              << "\"drawingStrokes\"";
        QTest::newRow("point not an object") << R"({"drawingStrokes":[{"points":[3]}]})"
                                             << "\"points\"";
        QTest::newRow("not an object") << R"(["id"])"
                                       << "object";
        QTest::newRow("not JSON") << R"({"id":"1",)"
                                  << "not valid JSON";
    }
    void wrongTypesMakeTheNoteUnreadable() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString failure = readFailure(text);
        // The message must carry the `"Exception: "` prefix and name the offending key or the
        // general failure.
        QVERIFY2(failure.startsWith("Exception: ") && failure.contains(expected), qPrintable(failure));
    }

    void timesInLocalIsoForm_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");
        // Milliseconds are always written with three figures.
        QTest::newRow("milliseconds") << "2025-03-05T14:07:00.120"
                                      << "2025-03-05T14:07:00.120";
        // The six figures are written back as they are, not rounded to milliseconds.
        QTest::newRow("microseconds kept, not rounded") << "2025-03-05T14:07:00.123999"
                                                        << "2025-03-05T14:07:00.123999";
        QTest::newRow("zero microseconds dropped") << "2025-03-05T14:07:00.123000"
                                                   << "2025-03-05T14:07:00.123";
        // 1.9 microseconds is cut, not rounded, to 1 microsecond, giving `.000001`.
        QTest::newRow("nanoseconds cut to microseconds") << "2025-03-05T14:07:00.0000019"
                                                         << "2025-03-05T14:07:00.000001";
        // Missing seconds and fractions are written as zeros.
        QTest::newRow("no seconds") << "2025-03-05T14:07"
                                    << "2025-03-05T14:07:00.000";
        QTest::newRow("space instead of T") << "2025-03-05 14:07:09"
                                            << "2025-03-05T14:07:09.000";
        QTest::newRow("date alone") << "2025-03-05"
                                    << "2025-03-05T00:00:00.000";
        // The expected text is computed with the machine's time zone, so the row holds wherever
        // the test runs.
        const QDateTime utc(QDate(2025, 3, 5), QTime(14, 7, 0, 500), Qt::UTC);
        QTest::newRow("UTC becomes local")
            << "2025-03-05T14:07:00.5Z" << utc.toLocalTime().toString("yyyy-MM-ddTHH:mm:ss.zzz");
    }
    void timesInLocalIsoForm() {
        QFETCH(QString, stored);
        QFETCH(QString, written);
        const std::optional<LocalTimestamp> parsed = LocalTimestamp::parse(stored);
        QVERIFY(parsed);
        QCOMPARE(parsed->toIsoString(), written);
    }

    void createAndCopy() {
        // Creation takes its time from the manual clock, so the id and times are predictable.
        const PilotNote drawing = PilotNote::create(NoteType::drawing, m_clock.nowUtc());
        // The id is the clock's milliseconds since the epoch, written as digits.
        QCOMPARE(drawing.id, QString("1741183620123"));
        QCOMPARE(drawing.title, QString("New Note"));
        QCOMPARE(drawing.createdAt, drawing.modifiedAt);
        // A drawing note starts with an empty stroke list; a text note has none.
        QCOMPARE(drawing.drawingStrokes, std::optional<QList<DrawingStroke>>(QList<DrawingStroke>()));
        QVERIFY(!PilotNote::create(NoteType::text, m_clock.nowUtc()).drawingStrokes);
        // The stored creation time is the clock's local time with three millisecond figures.
        QCOMPARE(drawing.toJson()["createdAt"].get<std::string>(),
                 m_clock.nowLocal().toString("yyyy-MM-ddTHH:mm:ss.zzz").toStdString());

        // The advance persists for later test functions, since the clock is a member.
        m_clock.advance(90'000);
        DrawingStroke stroke;
        stroke.points = {{1.0, 2.0}};
        // The copy keeps id and creation time, and takes its new modification time and strokes
        // from the arguments.
        const PilotNote edited = drawing.copyWith("Taxi", "", m_clock.nowUtc(), QList<DrawingStroke>{stroke});
        QCOMPARE(edited.id, drawing.id);
        QCOMPARE(edited.createdAt, drawing.createdAt);
        QCOMPARE(edited.modifiedAt.local, m_clock.nowLocal());
        QCOMPARE(edited.drawingStrokes->size(), 1);
        // Without strokes given, the old ones stay.
        QCOMPARE(edited.copyWith("Taxi 2", "x", m_clock.nowUtc()).drawingStrokes, edited.drawingStrokes);
    }

    // The largest notes the pilot may keep come back exactly.
    void largeNotesRoundTrip() {
        // The text body is grown to at least 1024 × 1024 UTF-16 code units. The emoji in each line
        // takes two units, so surrogate pairs appear throughout.
        PilotNote text = PilotNote::create(NoteType::text, m_clock.nowUtc());
        QString body;
        const QString line = QString::fromUtf8("RWY 09R — vent 270/15 — 🛫 ");
        while (body.size() < 1024 * 1024)
            body += line;
        text.content = body;
        QCOMPARE(PilotNote::fromJsonText(text.toJsonText()), text);

        PilotNote drawing = PilotNote::create(NoteType::drawing, m_clock.nowUtc());
        DrawingStroke stroke;
        stroke.color = "#FFAA00";
        // Coordinates such as `1000.0 / (i + 3)` have no short decimal form, so any loss of
        // precision in writing reals would break the equality.
        for (int i = 0; i < 100'000; ++i)
            stroke.points.append({i * 0.1, 1000.0 / (i + 3)});
        drawing.drawingStrokes->append(stroke);
        const QString stored = drawing.toJsonText();
        const PilotNote read = PilotNote::fromJsonText(stored);
        // Equality of the notes is checked first, then equality of the text, so writing the read
        // note again must reproduce the stored text exactly.
        QCOMPARE(read, drawing);
        QCOMPARE(read.toJsonText(), stored);
    }
};

// The test runs under a QCoreApplication, and the moc include is needed for the Q_OBJECT class
// declared in this file.
QTEST_GUILESS_MAIN(NotesModelTest)
#include "tst_notes_model.moc"
