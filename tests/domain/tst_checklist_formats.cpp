/*
 * Tests for reading and writing the checklist JSON records: a data file, one checklist, a server
 * index and one index entry. Each test builds its input either from a fixture file under the test
 * data directory or from literal text run through json::parse. Read results are checked field by
 * field, and written results are compared byte for byte against expected text. Failed reads are
 * caught as AppError and matched by their message. Data-driven rows cover type errors, deep
 * nesting and the joining of a server base address with a file path.
 */
#include "core/app_error.h"
#include "core/json.h"
#include "data/models/checklist_data.h"

#include <QFile>
#include <QTest>

namespace {

// A missing fixture stops the whole test run through qFatal instead of failing only the current
// test.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(AVILUNE_TEST_DATA_DIR "/checklists/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Text goes in and out as UTF-8 on both sides, so a fixture's raw bytes can be compared directly
// with what the writer produces.
Json parsed(const QByteArray& text) {
    return json::parse(QString::fromUtf8(text));
}

QByteArray written(const Json& value) {
    return json::dump(value).toUtf8();
}

// Returns the AppError text when the read throws, and an empty string when it succeeds, so an
// expected failure that never happens shows up as a QCOMPARE mismatch.
template <typename Record> QString readFailure(const QByteArray& text) {
    try {
        Record::fromJson(parsed(text));
    } catch (const AppError& error) {
        return error.text();
    }
    return {};
}

} // namespace

class ChecklistFormatsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Passing needs two things: the fixture must already be in the writer's canonical key order
    // and layout, and the writer must emit accented, CJK, emoji and four-byte characters as raw
    // UTF-8 rather than escaping them.
    void nonAsciiDataFileSurvivesReadAndWriteByteForByte() {
        const QByteArray original = fixture("non_ascii.json");
        const ChecklistDataFile file = ChecklistDataFile::fromJson(parsed(original));

        QCOMPARE(file.aircraft, QStringLiteral("Dassault Falcon 7X – Zürich Édition"));
        QCOMPARE(file.checklists[0].items[1].challenge, QStringLiteral("雪 ❄ de-icing 🛫"));
        QCOMPARE(file.checklists[0].notes, QStringList({"Ça va — «bien»", "𝄞 four-byte"}));
        QCOMPARE(written(file.toJson()), original);
    }

    // An explicit null is treated exactly like a missing key. For example, version falls back to
    // "1.0", category to "normal" and is_note to false.
    void absentAndNullKeysTakeTheirDefaults() {
        const ChecklistDataFile empty = ChecklistDataFile::fromJson(parsed("{}"));
        QCOMPARE(empty.version, QStringLiteral("1.0"));
        QVERIFY(empty.aircraft.isEmpty() && empty.aircraftCode.isEmpty() && empty.source.isEmpty());
        QVERIFY(empty.checklists.isEmpty());

        const ChecklistDataFile nulls = ChecklistDataFile::fromJson(
            parsed(R"({"version":null,"aircraft":null,"checklists":[{"id":"a","category":null,"items":null,)"
                   R"("notes":null},{"id":"b","items":[{"challenge":"X","is_note":null}]}]})"));
        QCOMPARE(nulls.version, QStringLiteral("1.0"));
        QCOMPARE(nulls.checklists[0].category, QStringLiteral("normal"));
        QCOMPARE(nulls.checklists[1].category, QStringLiteral("normal"));
        // Notes is optional, so a null "notes" leaves it with no value at all, which is distinct
        // from an empty list.
        QVERIFY(!nulls.checklists[0].notes.has_value());
        QVERIFY(!nulls.checklists[1].items[0].isNote);

        // The index record has defaults of its own; an empty object yields the server name
        // "Unknown Server".
        const ServerChecklistIndex index = ServerChecklistIndex::fromJson(parsed("{}"));
        QCOMPARE(index.serverName, QStringLiteral("Unknown Server"));
        QVERIFY(index.checklists.isEmpty());
        const ServerChecklist entry = ServerChecklist::fromJson(parsed(R"({"id":"a320","version":null})"));
        QCOMPARE(entry.version, QStringLiteral("1.0"));
    }

    // Key order, and "notes" and "is_note" only when they carry something.
    void writerUsesTheCanonicalForm() {
        // The input has shuffled keys, a false is_note, an unknown item key "extra" and an unknown
        // top-level key "unknown", and omits version, aircraft_code and source.
        const ChecklistDataFile file = ChecklistDataFile::fromJson(parsed(
            R"({"checklists":[{"items":[{"is_note":false,"response":"ON","challenge":"BEACON"},)"
            R"({"challenge":"NOTE","is_note":true,"extra":1}],"category":"Emergency","id":"x","name":"N"}],)"
            R"("last_updated":"d","aircraft":"A","unknown":[1]})"));
        // The output drops both unknown keys and the false is_note, fills each missing string with
        // "" or its default, and writes every key in a fixed order whatever the input order was.
        QCOMPARE(
            written(file.toJson()),
            QByteArray(
                R"({"version":"1.0","aircraft":"A","aircraft_code":"","source":"","last_updated":"d",)"
                R"("checklists":[{"id":"x","name":"N","phase":"","category":"Emergency","items":[)"
                R"({"challenge":"BEACON","response":"ON"},{"challenge":"NOTE","response":"","is_note":true}]}]})"));

        // A default-constructed checklist writes empty strings, the "normal" category and an empty
        // items array; notes appears last, and only because it holds a value.
        ChecklistData withNotes;
        withNotes.notes = QStringList{"one", "two"};
        QCOMPARE(
            written(withNotes.toJson()),
            QByteArray(
                R"({"id":"","name":"","phase":"","category":"normal","items":[],"notes":["one","two"]})"));
    }

    // The record column chooses the reader. Each message names the field, the expected type and
    // the actual type. Whole numbers report as "integer" and 1.1 reports as "number".
    void wrongTypesFailTheWholeRead_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");

        QTest::newRow("number as name")
            << "file" << QByteArray(R"({"checklists":[{"name":5}]})")
            << R"(Exception: TypeError: field "name" should be a string but is integer)";
        QTest::newRow("object as items")
            << "file" << QByteArray(R"({"checklists":[{"items":{}}]})")
            << R"(Exception: TypeError: field "items" should be an array but is object)";
        // The first item is valid, but the bad second item still fails the read of the entire
        // file.
        QTest::newRow("text as is_note")
            << "file" << QByteArray(R"({"checklists":[{"items":[{"challenge":"A"},{"is_note":"yes"}]}]})")
            << R"(Exception: TypeError: field "is_note" should be a boolean but is string)";
        QTest::newRow("number in notes")
            << "file" << QByteArray(R"({"checklists":[{"notes":["a",2]}]})")
            << R"(Exception: TypeError: field "notes" should be an array of strings but is integer)";
        QTest::newRow("text as checklist")
            << "file" << QByteArray(R"({"checklists":["before start"]})")
            << R"(Exception: TypeError: each element of "checklists" should be an object but is string)";
        // Top-level errors describe the record itself instead of naming a field.
        QTest::newRow("array at top level")
            << "file" << QByteArray("[]")
            << "Exception: TypeError: a checklist file should be an object but is array";
        QTest::newRow("number as version")
            << "file" << QByteArray(R"({"version":1.1})")
            << R"(Exception: TypeError: field "version" should be a string but is number)";
        QTest::newRow("index: number as aircraft_code")
            << "index" << QByteArray(R"({"checklists":[{"id":"a","aircraft_code":320}]})")
            << R"(Exception: TypeError: field "aircraft_code" should be a string but is integer)";
        QTest::newRow("index: number as version")
            << "index" << QByteArray(R"({"version":1,"checklists":[]})")
            << R"(Exception: TypeError: field "version" should be a string but is integer)";
        QTest::newRow("index: object as checklists")
            << "index" << QByteArray(R"({"checklists":{"id":"a"}})")
            << R"(Exception: TypeError: field "checklists" should be an array but is object)";
        QTest::newRow("index: text at top level")
            << "index" << QByteArray(R"("index")")
            << "Exception: TypeError: the checklist index should be an object but is string";
    }

    void wrongTypesFailTheWholeRead() {
        QFETCH(QString, record);
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        // Any record value other than "index" is read as a data file.
        const QString failure = record == "index" ? readFailure<ServerChecklistIndex>(text)
                                                  : readFailure<ChecklistDataFile>(text);
        QCOMPARE(failure, error);
    }

    // A value nested far deeper than any checklist is refused like any other
    // wrong type; reading it must not recurse once per level and exhaust the stack.
    // (The parser refuses such text; the records are read from built values too.)
    void deeplyNestedValuesAreRefused_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("inItems");
        QTest::newRow("index entry") << "index" << false;
        QTest::newRow("checklist") << "file" << false;
        QTest::newRow("checklist item") << "file" << true;
    }
    // Builds 200000 nested arrays in a loop rather than by recursion, then places them where an
    // object is expected.
    void deeplyNestedValuesAreRefused() {
        QFETCH(QString, record);
        QFETCH(bool, inItems);
        Json deep = Json::array();
        Json* innermost = &deep;
        // emplace_back returns a reference to the new inner array. Nothing else is ever appended
        // to its parent, so the pointer stays valid as the loop goes down one level each time.
        for (int level = 0; level < 200000; ++level)
            innermost = &innermost->emplace_back(Json::array());
        Json document = Json::object();
        // With inItems set, the deep array becomes a checklist's items, so the item reader meets
        // it; otherwise it replaces the checklists list itself.
        if (inItems) {
            Json checklist = Json::object();
            checklist["id"] = "a";
            checklist["items"] = std::move(deep);
            document["checklists"] = Json::array();
            document["checklists"].push_back(std::move(checklist));
        } else {
            document["checklists"] = std::move(deep);
        }
        try {
            if (record == "index")
                ServerChecklistIndex::fromJson(document);
            else
                ChecklistDataFile::fromJson(document);
            // Reached only when the read returns normally, which counts as a failure.
            QFAIL("read a value nested 200000 deep");
        } catch (const AppError& error) {
            // message() is checked with contains rather than equality, so only the type complaint
            // matters and not which element reported it.
            QVERIFY2(error.message().contains("should be an object but is array"),
                     qPrintable(error.message()));
        }
    }

    // Exactly one slash joins base and path, whether neither, either or both sides supply one; an
    // absolute URL is returned unchanged.
    void fileAddressesJoinWithOneSlash_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("neither has a slash") << "https://x.test/data"
                                             << "a320.json"
                                             << "https://x.test/data/a320.json";
        QTest::newRow("both have one") << "https://x.test/data/"
                                       << "/a320.json"
                                       << "https://x.test/data/a320.json";
        QTest::newRow("base has one") << "https://x.test/data/"
                                      << "a320.json"
                                      << "https://x.test/data/a320.json";
        QTest::newRow("path has one") << "https://x.test/data"
                                      << "/a320.json"
                                      << "https://x.test/data/a320.json";
        QTest::newRow("absolute") << "https://x.test/data"
                                  << "http://other.test/b.json"
                                  << "http://other.test/b.json";
    }

    void fileAddressesJoinWithOneSlash() {
        QFETCH(QString, base);
        QFETCH(QString, url);
        QFETCH(QString, resolved);
        QCOMPARE(ServerChecklist::resolveUrl(base, url), resolved);
    }
};

QTEST_GUILESS_MAIN(ChecklistFormatsTest)
#include "tst_checklist_formats.moc"
