/*
 * Tests the core helpers. These cover detached tasks that log their failures, and counting and
 * cutting text by code points or graphemes. They also cover the "Exception: " prefix on error
 * texts, typed JSON field readers, and parsing that turns every unreadable document into
 * json::FormatError with nesting capped at 512 levels. The last checks are where a decoded record
 * is destroyed and which URLs UrlOpener accepts.
 */
#include "core/app_error.h"
#include "core/characters.h"
#include "core/detached_task.h"
#include "core/json.h"
#include "core/json_format_error.h"
#include "core/json_worker.h"
#include "core/url_opener.h"

#include "log_capture.h"
#include "wait_for.h"

#include <QCoro/QCoroTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>

class CoreHelpersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A task nobody awaits must not lose what it throws: once it fails after
    // a real suspension, its error is one log line with the caller's context.
    void detachedTaskThatThrowsLeavesOneLogLine() {
        LogCapture log;
        bool finished = false;
        // The timer makes the task really suspend, so detach returns before anything is thrown.
        auto failing = [&finished]() -> QCoro::Task<int> {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(5);
            co_await timer;
            finished = true;
            throw AppError("Checklist file is damaged");
        };
        auto succeeding = []() -> QCoro::Task<> { co_return; };
        detach(failing(), "Opening checklist");
        detach(succeeding(), "Quiet task");
        // Nothing is logged yet: the failing task is still waiting on its timer, and the
        // succeeding one logs nothing at all.
        QVERIFY(log.lines().isEmpty());
        // Runs the event loop until the task resumes; the log is checked after this, by which
        // point the exception has reached detach.
        QTRY_VERIFY(finished);
        QCOMPARE(log.lines(), QStringList{"Opening checklist failed: Exception: Checklist file is damaged"});
    }

    // Limits and cuts count what the pilot sees, never UTF-16 units, and
    // never leave half a character behind.
    void charactersAreCountedAndCutWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("codePoints");
        QTest::addColumn<int>("graphemes");
        QTest::addColumn<QString>("firstThreeCodePoints");
        QTest::addColumn<QString>("firstThreeGraphemes");
        QTest::newRow("ascii") << "ABCDE" << 5 << 5 << "ABC"
                               << "ABC";
        QTest::newRow("empty") << "" << 0 << 0 << ""
                               << "";
        QTest::newRow("emoji") << QString::fromUtf8("AB\U0001F600CD") << 5 << 5
                               << QString::fromUtf8("AB\U0001F600") << QString::fromUtf8("AB\U0001F600");
        QTest::newRow("CJK extension B") << QString::fromUtf8("\U00020000\U00020001\U00020002\U00020003") << 4
                                         << 4 << QString::fromUtf8("\U00020000\U00020001\U00020002")
                                         << QString::fromUtf8("\U00020000\U00020001\U00020002");
        // Two regional indicators form one flag: four code points but three graphemes. Three code
        // points keep the flag and "A", and three graphemes keep the whole text.
        QTest::newRow("flag") << QString::fromUtf8("\U0001F1EB\U0001F1F7AB") << 4 << 3
                              << QString::fromUtf8("\U0001F1EB\U0001F1F7A")
                              << QString::fromUtf8("\U0001F1EB\U0001F1F7AB");
        QTest::newRow("combining") << QString::fromUtf8("e\u0301tat") << 5 << 4
                                   << QString::fromUtf8("e\u0301t") << QString::fromUtf8("e\u0301ta");
        // A lone surrogate counts as one code point and one grapheme and is kept as it is, never
        // dropped or split.
        QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) + "AB" << 3 << 3
                                        << QString(QChar(0xD83D)) + "AB" << QString(QChar(0xD83D)) + "AB";
    }
    void charactersAreCountedAndCutWhole() {
        QFETCH(QString, text);
        QFETCH(int, codePoints);
        QFETCH(int, graphemes);
        QFETCH(QString, firstThreeCodePoints);
        QFETCH(QString, firstThreeGraphemes);
        QCOMPARE(int(Characters::codePointCount(text)), codePoints);
        QCOMPARE(int(Characters::graphemeCount(text)), graphemes);
        QCOMPARE(Characters::leftCodePoints(text, 3), firstThreeCodePoints);
        QCOMPARE(Characters::leftGraphemes(text, 3), firstThreeGraphemes);
        // A limit past the end returns the whole text, and a limit of zero returns an empty one.
        QCOMPARE(Characters::leftCodePoints(text, 100), text);
        QCOMPARE(Characters::leftGraphemes(text, 0), QString());
    }

    void errorTextsCarryTheExceptionPrefix() {
        const AppError error("Login failed");
        QCOMPARE(error.text(), QString("Exception: Login failed"));
        QCOMPARE(QString::fromUtf8(error.what()), QString("Exception: Login failed"));
        // Any std::exception gets the same prefix on its message.
        QCOMPARE(errorText(std::runtime_error("boom")), QString("Exception: boom"));
        // Only the first prefix goes.
        QCOMPARE(withoutExceptionPrefix("Exception: Exception: x"), QString("Exception: x"));
        QCOMPARE(withoutExceptionPrefix("plain"), QString("plain"));
    }

    // Missing keys and null values take the given default, or nullopt for the optional reader. A
    // present value of the wrong type throws an AppError whose message names the key in quotes.
    void fieldReadersTellAbsentFromWrongType() {
        const Json object = Json::parse(
            R"({"id": 7, "name": "A320", "ratio": 2, "flag": true, "nothing": null, "tags": ["a", "b"], "big": 1.5})");
        QCOMPARE(json::readInt(object, "id"), 7);
        QCOMPARE(json::readString(object, "name"), QString("A320"));
        // The integer 2 is accepted as a double.
        QCOMPARE(json::readDouble(object, "ratio"), 2.0);
        QCOMPARE(json::readBool(object, "flag"), true);
        QCOMPARE(json::readString(object, "nothing", "fallback"), QString("fallback"));
        QCOMPARE(json::readInt(object, "missing", -1), -1);
        QCOMPARE(json::readStringList(object, "tags"), QStringList({"a", "b"}));
        QCOMPARE(json::readOptionalString(object, "nothing"), std::nullopt);

        struct Case {
            const char* key;
            std::function<void()> read;
        };
        const QList<Case> wrongTypes = {
            {"id", [&] { json::readString(object, "id"); }},
            {"name", [&] { json::readInt(object, "name"); }},
            {"big", [&] { json::readInt(object, "big"); }}, // a real is not an integer
            {"flag", [&] { json::readDouble(object, "flag"); }},
            {"tags", [&] { json::readObject(object, "tags"); }},
        };
        for (const Case& c : wrongTypes) {
            try {
                c.read();
                // Reaching this line means the read did not throw; the key names the failing case.
                QFAIL(c.key);
            } catch (const AppError& error) {
                QVERIFY2(error.message().contains(QString("\"%1\"").arg(c.key)), qPrintable(error.message()));
            }
        }
    }

    void parsingKeepsKeyOrderAndReportsGarbage() {
        const Json parsed = json::parse(R"({"z":1,"a":2.0})");
        // Keys keep their written order rather than being sorted, and the real 2.0 is written back
        // as 2.0, not 2.
        QCOMPARE(json::dump(parsed), QString(R"({"z":1,"a":2.0})"));
        QVERIFY_THROWS_EXCEPTION(AppError, json::parse("<html>"));
    }

    // Every way a document can be unreadable is the same refusal, from text and
    // from bytes alike: never the JSON library's own exception.
    void unreadableDocumentsAreFormatErrors_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("web page") << QByteArray("<html>");
        QTest::newRow("cut off") << QByteArray("{\"a\":[1,");
        QTest::newRow("number beyond a double") << QByteArray("[88E8888]");
        QTest::newRow("negative number beyond a double") << QByteArray("{\"altitude\":-1e400}");
        QTest::newRow("lone surrogate") << QByteArray("[\"\\ud800\"]");
        QTest::newRow("empty") << QByteArray();
        // 513 levels, one past the limit; the next test shows 512 are read.
        QTest::newRow("nested one level too deep") << QByteArray(513, '[') + QByteArray(513, ']');
        // Growing the object after its deeply nested member once copied the member
        // level by level and overflowed the stack while parsing.
        QTest::newRow("deep member before another key") << QByteArray("{\"strokes\":") +
                                                               QByteArray(200000, '[') +
                                                               QByteArray(200000, ']') + ",\"type\":\"a\"}";
    }

    void unreadableDocumentsAreFormatErrors() {
        QFETCH(QByteArray, document);
        // Bytes and text must fail the same way.
        QVERIFY_THROWS_EXCEPTION(json::FormatError, json::parseBytes(document));
        QVERIFY_THROWS_EXCEPTION(json::FormatError, json::parse(QString::fromUtf8(document)));
    }

    void nestingAsDeepAsTheLimitIsRead() {
        // Exactly 512 levels, the deepest nesting still accepted.
        const QByteArray deepest = QByteArray(512, '[') + QByteArray(512, ']');
        QVERIFY(json::parseBytes(deepest).is_array());
        // Brackets inside texts are no nesting.
        const QByteArray quoted = "{\"text\":\"" + QByteArray(1000, '[') + "\\\"{\"}";
        // 1000 brackets, an escaped quote and a brace make a string of 1002 characters.
        QCOMPARE(json::parseBytes(quoted).at("text").get<std::string>().size(), std::size_t(1002));
    }

    // A replaced document is freed on a worker, whichever thread lets go of it last.
    void decodedRecordIsReleasedOffTheCallingThread() {
        // Records the thread its destructor runs on. A moved-from value holds a null pointer, so
        // only the final destruction records anything.
        struct Watched {
            explicit Watched(std::shared_ptr<std::atomic<QThread*>> watch) : releasedOn(std::move(watch)) {}
            Watched(Watched&&) noexcept = default;
            std::shared_ptr<std::atomic<QThread*>> releasedOn;
            ~Watched() {
                if (releasedOn)
                    releasedOn->store(QThread::currentThread());
            }
        };
        auto releasedOn = std::make_shared<std::atomic<QThread*>>(nullptr);
        std::function<Watched(const Json&)> build = [releasedOn](const Json&) { return Watched(releasedOn); };
        std::shared_ptr<const Watched> record = runTask(json::decodeOffThread<Watched>("{}", build));
        QVERIFY(record);
        // Nothing is destroyed while the caller still holds the record.
        QCOMPARE(releasedOn->load(), nullptr);
        // Drops the last reference; destruction then happens on a worker, which the next line
        // waits for.
        record.reset();
        QTRY_VERIFY(releasedOn->load() != nullptr);
        QVERIFY(releasedOn->load() != QThread::currentThread());
    }

    // Only http and https addresses with a host can be opened. Other schemes and an https address
    // without a host are refused.
    void onlyWebAddressesAreOpened_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << "https://vatsim.net/events/1" << true;
        QTest::newRow("http") << "http://example.org" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "market://details?id=x" << false;
        QTest::newRow("no host") << "https:///path" << false;
    }
    void onlyWebAddressesAreOpened() {
        QFETCH(QString, address);
        QFETCH(bool, openable);
        QCOMPARE(UrlOpener::isOpenable(QUrl(address)), openable);
    }
};

QTEST_GUILESS_MAIN(CoreHelpersTest)
#include "tst_core_helpers.moc"
