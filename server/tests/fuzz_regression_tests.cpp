// Replays the kept fuzz inputs (the seeds and every input that once broke the request
// path or the route table) through the fuzz targets' own entries, so a fault found by
// fuzzing stays found.
#include "fuzz_input.h"
#include "route_table_check.h"

#include <QtTest>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace avilune::server::fuzzing;

namespace {

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Inputs whose last answer is known: requests the server must refuse.
const std::map<std::string, int>& expectedLastStatus() {
    static const std::map<std::string, int> expected = {
        {"trailer-field-64k", 431},
        {"trailer-field-64k-pieces", 431},
        {"chunk-extension-64k", 431},
    };
    return expected;
}

// The regular files of the folders that exist, sorted, as test rows named folder/file.
void addFileRows(std::initializer_list<const char*> dirs) {
    QTest::addColumn<QString>("file");
    for (const auto* dir : dirs) {
        if (!std::filesystem::is_directory(dir)) {
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const auto row = file.parent_path().filename().string() + "/" + file.filename().string();
            QTest::newRow(row.c_str()) << QString::fromStdString(file.string());
        }
    }
}

} // namespace

class FuzzRegressionTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keptInputsKeepTheirPromises_data() {
        addFileRows({AVILUNE_FUZZ_SEEDS_DIR, AVILUNE_FUZZ_REGRESSIONS_DIR});
    }
    void keptInputsKeepTheirPromises() {
        QFETCH(QString, file);
        const auto path = std::filesystem::path(file.toStdString());
        const auto bytes = fileBytes(path);
        QVERIFY(!bytes.empty());
        const auto result =
            replayFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        const auto problem = brokenPromise(result);
        QVERIFY2(!problem, problem ? problem->c_str() : "");
        const auto expected = expectedLastStatus().find(path.filename().string());
        if (expected != expectedLastStatus().end()) {
            QVERIFY(!result.statuses.empty());
            QCOMPARE(result.statuses.back(), expected->second);
            QVERIFY(result.closed);
        }
    }

    void keptRouteInputsRouteAsTheRulesSay_data() {
        addFileRows({AVILUNE_FUZZ_ROUTE_SEEDS_DIR, AVILUNE_FUZZ_REGRESSIONS_DIR "/route"});
    }
    void keptRouteInputsRouteAsTheRulesSay() {
        QFETCH(QString, file);
        const auto bytes = fileBytes(std::filesystem::path(file.toStdString()));
        QVERIFY(!bytes.empty());
        const auto problem = checkRouteTable(bytes);
        QVERIFY2(!problem, problem ? problem->c_str() : "");
    }
};

QTEST_GUILESS_MAIN(FuzzRegressionTests)
#include "fuzz_regression_tests.moc"
