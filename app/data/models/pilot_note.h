#pragma once

#include "core/json.h"
#include "data/models/local_timestamp.h"

#include <QList>
#include <QString>
#include <optional>

// The kinds of note. Only text and drawing notes are made here; mixed notes
// come from stored data and are edited as drawings.
enum class NoteType { text, drawing, mixed };

QString noteTypeName(NoteType type);
// An unknown name reads as text.
NoteType noteTypeNamed(const QString& name);

// A point of a stroke, in logical pixels from the top-left corner of the
// drawing area.
struct DrawingPoint {
    double x = 0.0;
    double y = 0.0;

    // A missing or null coordinate reads as 0; another type raises AppError.
    static DrawingPoint fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const DrawingPoint&) const = default;
};

// One line drawn without lifting the pen.
struct DrawingStroke {
    QList<DrawingPoint> points;                // in input order
    double strokeWidth = 2.0;                  // logical pixels
    QString color = QStringLiteral("#FFFFFF"); // "#RRGGBB"

    // "points" that is not an array reads as no points; a wrong type
    // elsewhere, or a point that is not an object, raises AppError.
    static DrawingStroke fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const DrawingStroke&) const = default;
};

// One note of the scratchpad: typed text, or a freehand drawing.
struct PilotNote {
    QString id; // the creation time in milliseconds since the epoch, as digits
    QString title;
    QString content;
    NoteType type = NoteType::text;
    LocalTimestamp createdAt;
    LocalTimestamp modifiedAt;
    std::optional<QList<DrawingStroke>> drawingStrokes; // none for text notes

    // A new, not yet stored note, made at `now`.
    static PilotNote create(NoteType type, const QDateTime& now);
    // The same note (id, type, creation time) with new texts, the given
    // strokes (the old ones when none are given), modified at `now`.
    PilotNote copyWith(const QString& newTitle, const QString& newContent, const QDateTime& now,
                       std::optional<QList<DrawingStroke>> newStrokes = std::nullopt) const;

    // Reads the stored form; raises AppError when a field has a type it may
    // not have. Missing fields take their defaults (an id and times of the reading).
    static PilotNote fromJson(const Json& object);
    // Every key is written; no stroke list is written as null.
    Json toJson() const;
    // The stored text of a note, and back (raising AppError when unreadable).
    QString toJsonText() const;
    static PilotNote fromJsonText(const QString& text);

    bool operator==(const PilotNote&) const = default;
};
