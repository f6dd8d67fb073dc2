// The checklist data server: index, data files and the version file.
#include "support/test_helpers.h"
#include "support/test_server.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

using namespace avilune::server;
using namespace avilune::server::testing;
using nlohmann::json;

namespace {

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace

class ChecklistServingTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void indexListsEveryShippedFile() {
        // Starts a server under a custom display name and checks that the index reports that name
        // and a string version.
        TestServer server([](Settings& settings) { settings.checklistServerName = "Test Ramp"; });
        const auto index = server.api().get("/checklists/index.json.php");
        QCOMPARE(index.status, 200);
        QCOMPARE(qs(index.body["server_name"]), QString("Test Ramp"));
        QVERIFY(index.body["version"].is_string());

        std::vector<std::string> ids;
        // Each index entry must agree with the shipped file of the same id on aircraft, aircraft
        // code and version, and must carry a non-empty description.
        for (const auto& entry : index.body["checklists"]) {
            const auto id = entry["id"].get<std::string>();
            ids.push_back(id);
            const auto file = shippedChecklistDir() / (id + ".json");
            const auto onDisk = json::parse(fileText(file));
            QCOMPARE(entry["aircraft"], onDisk["aircraft"]);
            QCOMPARE(entry["aircraft_code"], onDisk["aircraft_code"]);
            QCOMPARE(entry["version"], onDisk["version"]);
            QVERIFY(!entry["description"].get<std::string>().empty());
            // The url is relative and built from the id, so "a320" gives "/a320.json". Prefixing
            // it with "/checklists" then yields the served path.
            QCOMPARE(qs(entry["url"]), qs("/" + id + ".json"));

            // The app joins a relative "url" to its base address with one "/".
            const auto served = server.api().get("/checklists" + entry["url"].get<std::string>());
            QCOMPARE(served.status, 200);
            // The served body must equal the file's bytes exactly; fileText reads in binary mode
            // so line endings are compared unchanged.
            QCOMPARE(qs(served.text), qs(fileText(file)));
        }
        // Ids come back in this exact order, so adding or removing a shipped checklist file means
        // updating this list.
        QCOMPARE(ids, (std::vector<std::string>{"a320", "a339", "b738"}));
    }

    // The release set in Settings is served as version.json. The positional fields are version,
    // build number, download url, changelog and critical flag.
    void versionFileComesFromSettings() {
        TestServer server([](Settings& settings) {
            settings.release = PublishedRelease{
                "1.6.0", 12, "https://example.com/get", {"Faster sync", "Night fixes"}, true};
        });
        const auto answer = server.api().get("/checklists/version.json");
        QCOMPARE(answer.status, 200);
        const json expected{{"version", "1.6.0"},
                            {"build_number", 12},
                            {"download_url", "https://example.com/get"},
                            {"changelog", {"Faster sync", "Night fixes"}},
                            {"is_critical", true}};
        // nlohmann::json keeps object keys sorted, so comparing the two dumps checks content and
        // not the order the fields were written in.
        QCOMPARE(qs(answer.body.dump()), qs(expected.dump()));
    }

    // Each row gives one path that must be refused: a missing id, an encoded "../" step, a
    // dot-file, a non-json extension and a subfolder.
    void unknownOrUnsafeNamesAreNotServed_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << "/checklists/a380.json";
        QTest::newRow("parent folder") << "/checklists/..%2Fchecklists%2Fa320.json";
        QTest::newRow("hidden file") << "/checklists/.a320.json";
        QTest::newRow("not json") << "/checklists/a320.txt";
        QTest::newRow("nested") << "/checklists/sub/a320.json";
    }
    void unknownOrUnsafeNamesAreNotServed() {
        QFETCH(QString, path);
        TestServer server;
        const auto answer = server.api().get(path.toStdString());
        QCOMPARE(answer.status, 404);
        // Refusals carry a JSON body with success set to false as well as the 404 status.
        QCOMPARE(answer.body["success"], json(false));
    }

    void unreadableFilesAreLeftOut() {
        const auto dir = std::filesystem::temp_directory_path() / "avilune-checklist-test";
        // Clears leftovers from an earlier run first, because a failed QCOMPARE returns early and
        // skips the cleanup at the end.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // A minimal valid file with no version or description. The index is expected to fill these
        // as "1.0" and "1 checklist", the latter counting its one checklist.
        writeFile(dir / "good.json",
                  R"({"aircraft":"Test Jet","checklists":[{"id":"a","items":[{"challenge":"X"}]}]})");
        // Cut off in the middle of a text.
        writeFile(dir / "cut.json", "{\"aircraft\":\"Brok");
        // Each of the next files breaks the format in its own way: aircraft is a number, a
        // checklist id appears twice, is_note holds a string. The .txt file is not a .json name at
        // all.
        writeFile(dir / "typed.json", R"({"aircraft":5})");
        writeFile(dir / "twice.json", R"({"checklists":[{"id":"a"},{"id":"a"}]})");
        writeFile(dir / "note.json", R"({"checklists":[{"id":"a","items":[{"is_note":"yes"}]}]})");
        writeFile(dir / "readme.txt", "not a checklist");

        TestServer server([&dir](Settings& settings) { settings.checklistDir = dir; });
        const auto index = server.api().get("/checklists/index.json.php");
        QCOMPARE(index.body["checklists"].size(), std::size_t{1});
        const auto& entry = index.body["checklists"][0];
        QCOMPARE(qs(entry["id"]), QString("good"));
        QCOMPARE(qs(entry["version"]), QString("1.0"));
        QCOMPARE(qs(entry["description"]), QString("1 checklist"));
        // Rejected files are hidden from the index and also refused when asked for directly.
        for (const auto* name : {"cut", "typed", "twice", "note"}) {
            QCOMPARE(server.api().get(std::string("/checklists/") + name + ".json").status, 404);
        }
        // Files added while the server runs appear at once.
        writeFile(dir / "later.json", R"({"aircraft":"Later Jet","version":"2"})");
        // The folder is read again on each index request, so later.json counts at once even
        // without a checklists list, making two entries.
        QCOMPARE(server.api().get("/checklists/index.json.php").body["checklists"].size(), std::size_t{2});
        std::filesystem::remove_all(dir);
    }

    // Symbolic links are followed only when their target lies inside the folder, and non-regular
    // files such as a FIFO are neither listed nor served.
    void onlyRegularFilesInsideTheFolderAreServed() {
        const auto dir = std::filesystem::temp_directory_path() / "avilune-checklist-links";
        const auto outside = std::filesystem::temp_directory_path() / "avilune-checklist-outside";
        for (const auto& path : {dir, outside}) {
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
        }
        const std::string checklist =
            R"({"aircraft":"Test Jet","checklists":[{"id":"a","items":[{"challenge":"X"}]}]})";
        writeFile(dir / "good.json", checklist);
        writeFile(outside / "secret.json", checklist);
        std::filesystem::create_symlink(outside / "secret.json", dir / "linked-out.json");
        // A relative target resolves against the link's own folder, so this link points at
        // good.json beside it.
        std::filesystem::create_symlink("good.json", dir / "linked-in.json");
        const auto pipe = dir / "pipe.json";
        // Opening a FIFO for reading blocks until a writer appears, which is why the opener below
        // exists.
        QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
        // Lets go of a handler that opened the FIFO, so the server can stop even then.
        struct PipeOpener {
            std::filesystem::path pipe;
            // Opening the write end without blocking wakes any reader stuck in open; the
            // descriptor is closed again at once.
            ~PipeOpener() { ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK)); }
        };

        TestServer server([&dir](Settings& settings) { settings.checklistDir = dir; });
        // Declared after the server, so it is destroyed first and unblocks a stuck handler before
        // the server shuts down.
        const PipeOpener opener{pipe};
        const auto index = server.api().get("/checklists/index.json.php");
        QStringList ids;
        for (const auto& entry : index.body["checklists"]) {
            ids.push_back(qs(entry["id"].get<std::string>()));
        }
        // Only the plain file and the in-folder link are listed, in this order.
        QCOMPARE(ids, (QStringList{"good", "linked-in"}));
        QCOMPARE(server.api().get("/checklists/linked-in.json").text, checklist);
        QCOMPARE(server.api().get("/checklists/linked-out.json").status, 404);
        QCOMPARE(server.api().get("/checklists/pipe.json").status, 404);
        for (const auto& path : {dir, outside}) {
            std::filesystem::remove_all(path);
        }
    }

    // The base path replaces "/checklists" for the index, data files and version file alike, and
    // the old prefix then answers 404.
    void basePathIsConfigurable() {
        TestServer server([](Settings& settings) { settings.checklistBasePath = "/data/v1"; });
        QCOMPARE(server.api().get("/data/v1/index.json.php").status, 200);
        QCOMPARE(server.api().get("/data/v1/a320.json").status, 200);
        QCOMPARE(server.api().get("/data/v1/version.json").status, 200);
        QCOMPARE(server.api().get("/checklists/index.json.php").status, 404);
    }
};

// Entry point for a shared test runner; qExec returns 0 when every test passed, otherwise the
// number of failures.
int runChecklistServingTests(int argc, char** argv) {
    ChecklistServingTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "checklist_serving_tests.moc"
