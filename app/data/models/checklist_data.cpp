/*
 * Reads and writes the checklist server's JSON documents: items, checklists, data files, index
 * entries and the index. Each fromJson first requires an object, then reads keys through the json
 * helpers. Nested arrays go through readRecords, which checks each element before handing it to
 * the record's own fromJson. The writers build objects key by key and leave out "is_note" and
 * "notes" when they are absent. resolveUrl joins an index entry's url to the server's base
 * address.
 */
#include "data/models/checklist_data.h"

#include "core/app_error.h"

namespace {

// Each element of an array of records must itself be an object.
// Walks the member where it is: a copy would recurse once per level of nesting,
// and a document nested a few hundred thousand deep would exhaust the stack.
template <typename Record> QList<Record> readRecords(const Json& object, const char* key) {
    // An absent or null key gives an empty list. Any other non-array value raises a TypeError that
    // names the key and the type found.
    QList<Record> records;
    const auto array = object.find(key);
    if (array == object.end() || array->is_null())
        return records;
    if (!array->is_array())
        throw AppError(QStringLiteral("TypeError: field \"%1\" should be an array but is %2")
                           .arg(QString::fromUtf8(key), json::typeName(*array)));
    for (const Json& element : *array) {
        // The message names the array's key, so a bad element is reported by where it sits, not
        // only by its record type.
        json::requireObject(element, QStringLiteral("each element of \"%1\"").arg(QString::fromUtf8(key)));
        records.append(Record::fromJson(element));
    }
    return records;
}

} // namespace

ChecklistItemData ChecklistItemData::fromJson(const Json& object) {
    json::requireObject(object, "a checklist item");
    ChecklistItemData item;
    item.challenge = json::readString(object, "challenge");
    item.response = json::readString(object, "response");
    item.isNote = json::readBool(object, "is_note");
    return item;
}

Json ChecklistItemData::toJson() const {
    Json object = Json::object();
    object["challenge"] = json::toStd(challenge);
    object["response"] = json::toStd(response);
    // False is left out, so an ordinary item carries only "challenge" and "response".
    if (isNote)
        object["is_note"] = true;
    return object;
}

ChecklistData ChecklistData::fromJson(const Json& object) {
    json::requireObject(object, "a checklist");
    ChecklistData checklist;
    checklist.id = json::readString(object, "id");
    checklist.name = json::readString(object, "name");
    checklist.phase = json::readString(object, "phase");
    // An absent category reads as "normal", the same as the member's default.
    checklist.category = json::readString(object, "category", QStringLiteral("normal"));
    checklist.items = readRecords<ChecklistItemData>(object, "items");
    auto notes = object.find("notes");
    // An absent or null "notes" leaves notes unset, so toJson writes no "notes" key. A present
    // empty array gives an empty list, which is written back as an empty array.
    if (notes != object.end() && !notes->is_null())
        checklist.notes = json::readStringList(object, "notes");
    return checklist;
}

Json ChecklistData::toJson() const {
    Json object = Json::object();
    object["id"] = json::toStd(id);
    object["name"] = json::toStd(name);
    object["phase"] = json::toStd(phase);
    object["category"] = json::toStd(category);
    Json itemArray = Json::array();
    for (const ChecklistItemData& item : items)
        itemArray.push_back(item.toJson());
    object["items"] = std::move(itemArray);
    if (notes) {
        Json noteArray = Json::array();
        for (const QString& note : *notes)
            noteArray.push_back(json::toStd(note));
        object["notes"] = std::move(noteArray);
    }
    return object;
}

ChecklistDataFile ChecklistDataFile::fromJson(const Json& object) {
    json::requireObject(object, "a checklist file");
    ChecklistDataFile file;
    // An absent version reads as "1.0".
    file.version = json::readString(object, "version", QStringLiteral("1.0"));
    file.aircraft = json::readString(object, "aircraft");
    file.aircraftCode = json::readString(object, "aircraft_code");
    file.source = json::readString(object, "source");
    file.lastUpdated = json::readString(object, "last_updated");
    file.checklists = readRecords<ChecklistData>(object, "checklists");
    return file;
}

Json ChecklistDataFile::toJson() const {
    Json object = Json::object();
    object["version"] = json::toStd(version);
    object["aircraft"] = json::toStd(aircraft);
    object["aircraft_code"] = json::toStd(aircraftCode);
    object["source"] = json::toStd(source);
    object["last_updated"] = json::toStd(lastUpdated);
    Json checklistArray = Json::array();
    for (const ChecklistData& checklist : checklists)
        checklistArray.push_back(checklist.toJson());
    object["checklists"] = std::move(checklistArray);
    return object;
}

ServerChecklist ServerChecklist::fromJson(const Json& object) {
    json::requireObject(object, "an index entry");
    ServerChecklist entry;
    entry.id = json::readString(object, "id");
    entry.aircraft = json::readString(object, "aircraft");
    json::readString(object, "aircraft_code"); // validated, not kept
    entry.description = json::readString(object, "description");
    entry.url = json::readString(object, "url");
    entry.version = json::readString(object, "version", QStringLiteral("1.0"));
    return entry;
}

QString ServerChecklist::resolveUrl(const QString& baseUrl, const QString& url) {
    // "https" also matches this prefix.
    if (url.startsWith(QLatin1String("http")))
        return url;
    const bool baseHasSlash = baseUrl.endsWith('/');
    const bool pathHasSlash = url.startsWith('/');
    // Both sides slashed: "base/" with "/a.json" gives "base/a.json". Neither slashed: "base" with
    // "a.json" gets a "/" inserted. Exactly one slash: the two are concatenated as they are.
    if (baseHasSlash && pathHasSlash)
        return baseUrl + url.mid(1);
    if (!baseHasSlash && !pathHasSlash)
        return baseUrl + '/' + url;
    return baseUrl + url;
}

ServerChecklistIndex ServerChecklistIndex::fromJson(const Json& object) {
    json::requireObject(object, "the checklist index");
    ServerChecklistIndex index;
    // An index without "server_name" gets "Unknown Server".
    index.serverName = json::readString(object, "server_name", QStringLiteral("Unknown Server"));
    json::readString(object, "version"); // validated, not kept
    index.checklists = readRecords<ServerChecklist>(object, "checklists");
    return index;
}
