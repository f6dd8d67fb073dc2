// Replays the kept fuzz inputs of every reader (its seeds and every input that once
// broke it) through the fuzz target's own entry, so a fault found by fuzzing stays found.
#include "reader_entries.h"
#include "server_reader_entries.h"

#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using Read = std::optional<std::string> (*)(std::string_view);

// The app's readers and the server's, by the name of their fuzz target.
std::vector<std::pair<std::string, Read>> readers() {
    // Starts from readerEntries() and appends the two server readers after it. Names are not
    // checked for duplicates, so readerNamed returns the first reader that has a given name.
    std::vector<std::pair<std::string, Read>> all;
    for (const auto& entry : avilune::fuzzing::readerEntries())
        all.emplace_back(std::string(entry.name), entry.read);
    all.emplace_back("json_request", &avilune::server::fuzzing::readJsonRequest);
    all.emplace_back("settings_file", &avilune::server::fuzzing::readSettingsFileText);
    return all;
}

Read readerNamed(const std::string& name) {
    // Rebuilds the whole list on every call and scans it in order.
    for (const auto& [readerName, read] : readers())
        if (readerName == name)
            return read;
    // A null result marks a folder name that no reader has. Both everyKeptFolderBelongsToAReader
    // and keptInputsKeepTheirPromises test for it.
    return nullptr;
}

std::string fileBytes(const std::filesystem::path& file) {
    // Binary mode hands the reader the file's exact bytes, with no newline translation.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A missing folder gives an empty list instead of throwing, so a reader without a regressions
// folder adds no rows. Sorting fixes the order of rows and their names, because directory_iterator
// has no defined order.
std::vector<std::filesystem::path> sortedEntries(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> entries;
    if (std::filesystem::is_directory(dir))
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// AVILUNE_FUZZ_DIR is a compile-time definition. It names the root that holds the seeds/ and
// regressions/ folders.
const std::filesystem::path fuzzDir(AVILUNE_FUZZ_DIR);

} // namespace

class ReaderFuzzRegressionTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A kept input under a name no reader has would never be replayed.
    void everyKeptFolderBelongsToAReader_data() {
        QTest::addColumn<QString>("folder");
        // Every entry directly under seeds/ and regressions/ becomes a row, plain files included.
        // A stray file there therefore fails the is_directory check.
        for (const char* kind : {"seeds", "regressions"})
            for (const auto& dir : sortedEntries(fuzzDir / kind))
                QTest::newRow((std::string(kind) + "/" + dir.filename().string()).c_str())
                    << QString::fromStdString(dir.string());
    }
    void everyKeptFolderBelongsToAReader() {
        QFETCH(QString, folder);
        const std::filesystem::path dir = folder.toStdString();
        QVERIFY2(std::filesystem::is_directory(dir), "kept inputs go in a folder named after their reader");
        QVERIFY2(readerNamed(dir.filename().string()) != nullptr, "no reader has this name");
    }

    void everyReaderHasSeeds_data() {
        QTest::addColumn<QString>("reader");
        for (const auto& [name, read] : readers())
            QTest::newRow(name.c_str()) << QString::fromStdString(name);
    }
    void everyReaderHasSeeds() {
        QFETCH(QString, reader);
        // Fails for a reader whose seeds folder is missing or empty.
        QVERIFY(!sortedEntries(fuzzDir / "seeds" / reader.toStdString()).empty());
    }

    void keptInputsKeepTheirPromises_data() {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("file");
        for (const char* kind : {"seeds", "regressions"})
            for (const auto& dir : sortedEntries(fuzzDir / kind))
                for (const auto& file : sortedEntries(dir)) {
                    // The row is named reader/kind/file, so every input of one reader sorts
                    // together in the test output.
                    const auto row = dir.filename().string() + "/" + kind + "/" + file.filename().string();
                    QTest::newRow(row.c_str()) << QString::fromStdString(dir.filename().string())
                                               << QString::fromStdString(file.string());
                }
    }
    void keptInputsKeepTheirPromises() {
        QFETCH(QString, reader);
        QFETCH(QString, file);
        const Read read = readerNamed(reader.toStdString());
        // An unknown reader fails here instead of calling through a null pointer.
        QVERIFY(read);
        // The reader returns nothing when it kept its promises. Any string it returns describes
        // the broken promise and becomes the failure message.
        const auto problem = read(fileBytes(file.toStdString()));
        QVERIFY2(!problem, problem ? problem->c_str() : "");
    }
};

// Uses a QCoreApplication without a GUI, because the tests need no widgets.
QTEST_GUILESS_MAIN(ReaderFuzzRegressionTests)
#include "reader_fuzz_regression_tests.moc"
