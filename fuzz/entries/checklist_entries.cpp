// The checklist server's index and data files, as the download manager and the
// offline copies read them, and the runtime checklists made from a data file.
#include "checklist_entries.h"

#include "data/models/checklist_data.h"
#include "data/services/background_parse.h"
#include "entry_support.h"
#include "providers/checklist_provider.h"

namespace avilune::fuzzing {

// Decodes the bytes as UTF-8 text and then as a document, and reads a checklist index from it.
// Each entry's address is resolved against a fixed base, and an empty address counts as a broken
// promise. A refusal with AppError is an answer, so it returns nothing.
std::optional<std::string> readChecklistIndex(std::string_view bytes) {
    return refusedOnlyWithAppError([&]() -> std::optional<std::string> {
        const ServerChecklistIndex index =
            ServerChecklistIndex::fromJson(background::decodeDocument(QString::fromUtf8(bytesOf(bytes))));
        for (const ServerChecklist& entry : index.checklists) {
            const QString url =
                ServerChecklist::resolveUrl(QStringLiteral("https://checklists.example"), entry.url);
            if (url.isEmpty())
                return "an index entry resolved to no address";
        }
        return std::nullopt;
    });
}

// Reads a data file, turns it into runtime checklists and checks them: the count must match the
// file's, and no fresh checklist may be ticked.
std::optional<std::string> readChecklistData(std::string_view bytes) {
    return refusedOnlyWithAppError([&]() -> std::optional<std::string> {
        const ChecklistDataFile file =
            ChecklistDataFile::fromJson(background::decodeDocument(QString::fromUtf8(bytesOf(bytes))));
        const QList<ChecklistPtr> checklists =
            ChecklistProvider::convertToChecklists(file, QStringLiteral("fuzz"));
        // Each checklist in the file must give exactly one runtime checklist, so dropping or
        // splitting one is reported here.
        if (checklists.size() != file.checklists.size())
            return "the runtime checklists do not match the file's";
        for (const ChecklistPtr& checklist : checklists) {
            // A fresh checklist must have zero ticked items and may not count more items than it
            // holds.
            if (checklist->checkedItems() != 0 || checklist->totalItems() > checklist->items.size())
                return "a fresh checklist counts items it does not have";
            ChecklistProvider::getShortName(checklist->name);
            checklist->debugDescription();
        }
        // The written form must come back unchanged after a dump, a parse, a read and a second
        // write.
        const Json written = file.toJson();
        return sameWhenWrittenTwice(written,
                                    ChecklistDataFile::fromJson(json::parse(json::dump(written))).toJson());
    });
}

} // namespace avilune::fuzzing
