/*
 * Converts scratchpad notes to and from their stored JSON form, and makes new and edited copies of
 * them. create takes the id and both timestamps from one instant. copyWith keeps the id, type and
 * creation time, replaces the texts and refreshes the modification time. fromJson is lenient about
 * missing fields: it defaults the id to the current time in milliseconds and each time to the
 * moment of reading. It still raises AppError when a stroke or point element is not an object.
 * toJson writes every key, with null for an absent stroke list, and fromJsonText turns a parse
 * failure into an AppError about stored data.
 */
#include "data/models/pilot_note.h"

#include "core/app_error.h"
#include "core/json_format_error.h"

namespace {

QString idAt(const QDateTime& instant) {
    // The id is the instant's milliseconds since the epoch as decimal digits; for example, 1.5 s
    // after the epoch gives "1500".
    return QString::number(instant.toMSecsSinceEpoch());
}

// Missing fields of a stored note: the moment it is read, as it was when the
// note was first written without them.
LocalTimestamp readingTime() {
    // Local wall-clock time. A note missing both times calls this twice, so its two times can
    // differ by a tick.
    return LocalTimestamp::fromLocal(QDateTime::currentDateTime());
}

LocalTimestamp readTime(const Json& object, const char* key) {
    const std::optional<QString> text = json::readOptionalString(object, key);
    // A present text that LocalTimestamp cannot parse also falls through to the reading time.
    if (text)
        if (const std::optional<LocalTimestamp> parsed = LocalTimestamp::parse(*text))
            return *parsed;
    return readingTime();
}

// An element of an array of objects; anything else makes the note unreadable.
const Json& elementObject(const Json& element, const char* arrayKey) {
    // The message names the array's key and the element's actual JSON type, for example a number
    // inside "points".
    if (!element.is_object())
        throw AppError(QStringLiteral("TypeError: an element of \"%1\" should be an object but is %2")
                           .arg(QString::fromLatin1(arrayKey), json::typeName(element)));
    return element;
}

// Present and an array; anything else is treated as absent.
const Json* arrayField(const Json& object, const char* key) {
    const auto it = object.find(key);
    // Absent, null, or any other non-array type all read as no array, so the caller keeps its
    // defaults instead of raising.
    if (it == object.end() || !it->is_array())
        return nullptr;
    return &*it;
}

} // namespace

QString noteTypeName(NoteType type) {
    // The text case and any value outside the enum both reach the shared "text" return.
    switch (type) {
    case NoteType::drawing:
        return QStringLiteral("drawing");
    case NoteType::mixed:
        return QStringLiteral("mixed");
    case NoteType::text:
        break;
    }
    return QStringLiteral("text");
}

NoteType noteTypeNamed(const QString& name) {
    // The match is exact and case-sensitive, so "Drawing" or "MIXED" reads as a text note.
    if (name == QLatin1String("drawing"))
        return NoteType::drawing;
    if (name == QLatin1String("mixed"))
        return NoteType::mixed;
    return NoteType::text;
}

DrawingPoint DrawingPoint::fromJson(const Json& object) {
    json::requireObject(object, "point");
    return {json::readDouble(object, "x"), json::readDouble(object, "y")};
}

Json DrawingPoint::toJson() const {
    Json object = Json::object();
    object["x"] = x;
    object["y"] = y;
    return object;
}

DrawingStroke DrawingStroke::fromJson(const Json& object) {
    json::requireObject(object, "stroke");
    DrawingStroke stroke;
    // A stroke whose "points" is missing or not an array keeps an empty point list.
    if (const Json* points = arrayField(object, "points")) {
        stroke.points.reserve(qsizetype(points->size()));
        for (const Json& point : *points)
            stroke.points.append(DrawingPoint::fromJson(elementObject(point, "points")));
    }
    // These fallbacks equal the struct's member initializers, so a missing width or colour reads
    // the same as a new stroke.
    stroke.strokeWidth = json::readDouble(object, "strokeWidth", 2.0);
    stroke.color = json::readString(object, "color", QStringLiteral("#FFFFFF"));
    return stroke;
}

Json DrawingStroke::toJson() const {
    Json pointArray = Json::array();
    // Reserving the underlying vector avoids regrowth while the points are appended.
    pointArray.get_ref<Json::array_t&>().reserve(std::size_t(points.size()));
    for (const DrawingPoint& point : points)
        pointArray.push_back(point.toJson());
    Json object = Json::object();
    object["points"] = std::move(pointArray);
    object["strokeWidth"] = strokeWidth;
    object["color"] = json::toStd(color);
    return object;
}

PilotNote PilotNote::create(NoteType type, const QDateTime& now) {
    PilotNote note;
    note.id = idAt(now);
    note.title = QStringLiteral("New Note");
    note.type = type;
    note.createdAt = LocalTimestamp::fromLocal(now);
    // A new note counts as modified at the moment it was created.
    note.modifiedAt = note.createdAt;
    // A drawing note starts with an empty stroke list, which toJson writes as []. Text and mixed
    // notes get none, which toJson writes as null.
    if (type == NoteType::drawing)
        note.drawingStrokes = QList<DrawingStroke>();
    return note;
}

PilotNote PilotNote::copyWith(const QString& newTitle, const QString& newContent, const QDateTime& now,
                              std::optional<QList<DrawingStroke>> newStrokes) const {
    PilotNote copy = *this;
    copy.title = newTitle;
    copy.content = newContent;
    // When no strokes are given, the copy keeps the old list. An empty list that is given replaces
    // the old strokes with none drawn.
    if (newStrokes)
        copy.drawingStrokes = std::move(newStrokes);
    copy.modifiedAt = LocalTimestamp::fromLocal(now);
    return copy;
}

PilotNote PilotNote::fromJson(const Json& object) {
    json::requireObject(object, "note");
    PilotNote note;
    note.id = json::readString(object, "id", idAt(QDateTime::currentDateTimeUtc()));
    note.title = json::readString(object, "title");
    note.content = json::readString(object, "content");
    // Any other value than a known name, even of another JSON type, is a text note.
    const auto type = object.find("type");
    // A missing type, or one that is not a string, also makes a text note.
    note.type = type != object.end() && type->is_string()
                    ? noteTypeNamed(json::toQString(type->get_ref<const std::string&>()))
                    : NoteType::text;
    note.createdAt = readTime(object, "createdAt");
    note.modifiedAt = readTime(object, "modifiedAt");
    // When "drawingStrokes" is missing or not an array, the note has no stroke list, even if its
    // type is drawing.
    if (const Json* strokes = arrayField(object, "drawingStrokes")) {
        QList<DrawingStroke> list;
        list.reserve(qsizetype(strokes->size()));
        for (const Json& stroke : *strokes)
            list.append(DrawingStroke::fromJson(elementObject(stroke, "drawingStrokes")));
        note.drawingStrokes = std::move(list);
    }
    return note;
}

Json PilotNote::toJson() const {
    Json object = Json::object();
    object["id"] = json::toStd(id);
    object["title"] = json::toStd(title);
    object["content"] = json::toStd(content);
    object["type"] = json::toStd(noteTypeName(type));
    object["createdAt"] = json::toStd(createdAt.toIsoString());
    object["modifiedAt"] = json::toStd(modifiedAt.toIsoString());
    if (drawingStrokes) {
        Json strokes = Json::array();
        for (const DrawingStroke& stroke : *drawingStrokes)
            strokes.push_back(stroke.toJson());
        object["drawingStrokes"] = std::move(strokes);
    } else {
        // Writing null keeps the key present, so the stored form always has the same set of keys.
        object["drawingStrokes"] = nullptr;
    }
    return object;
}

QString PilotNote::toJsonText() const {
    return json::dump(toJson());
}

PilotNote PilotNote::fromJsonText(const QString& text) {
    Json object;
    try {
        object = json::parse(text);
    } catch (const json::FormatError& error) {
        // The reader's own message speaks of a server; a stored note is not one.
        throw AppError("The stored note is not valid JSON: " + error.detail());
    }
    // Structural errors found while reading the fields propagate from fromJson unchanged.
    return fromJson(object);
}
