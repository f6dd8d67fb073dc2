#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The records of the checklist data server's documents. Readers raise AppError
// (a type error) when a known key holds a value of the wrong type; absent keys
// and nulls take their defaults. Writers give the canonical key order.

// One line of a checklist: an item to tick, or an informational note.
struct ChecklistItemData {
    QString challenge;
    QString response;
    bool isNote = false;

    static ChecklistItemData fromJson(const Json& object);
    // "is_note" appears only on notes.
    Json toJson() const;
};

// One checklist inside a data file.
struct ChecklistData {
    QString id;
    QString name;
    QString phase;
    QString category = QStringLiteral("normal");
    QList<ChecklistItemData> items;
    // Carried through reading and writing; no screen shows them.
    std::optional<QStringList> notes;

    static ChecklistData fromJson(const Json& object);
    // "notes" appears only when there are notes.
    Json toJson() const;
};

// One checklist data file: one aircraft's checklists.
struct ChecklistDataFile {
    QString version = QStringLiteral("1.0");
    QString aircraft;
    QString aircraftCode;
    QString source;
    QString lastUpdated;
    QList<ChecklistData> checklists;

    static ChecklistDataFile fromJson(const Json& object);
    Json toJson() const;
};

// One entry of the server's index: one downloadable data file. Its id keys the
// offline copy, the runtime checklist ids and thereby the stored progress.
struct ServerChecklist {
    QString id;
    QString aircraft;
    QString description;
    QString url;
    QString version = QStringLiteral("1.0");

    static ServerChecklist fromJson(const Json& object);

    // The data file's address: a url beginning with "http" as it is, anything
    // else joined to the base with exactly one "/".
    static QString resolveUrl(const QString& baseUrl, const QString& url);
};

// The server's index document.
struct ServerChecklistIndex {
    QString serverName = QStringLiteral("Unknown Server");
    QList<ServerChecklist> checklists;

    static ServerChecklistIndex fromJson(const Json& object);
};

// A downloaded data file whose stored version differs from the index.
struct ChecklistUpdateInfo {
    QString checklistId;

    bool operator==(const ChecklistUpdateInfo&) const = default;
};
