#pragma once

#include <QMetaType>
#include <QString>

// One note as its card in the list shows it.
struct NoteCardRow {
    Q_GADGET
    Q_CLASSINFO("key", "noteId")
    Q_PROPERTY(QString noteId MEMBER noteId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString preview MEMBER preview)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(bool isDrawing MEMBER isDrawing)

public:
    QString noteId;
    QString title;
    QString preview; // the start of the text, enough for two lines
    QString date;    // "05 Mar 2025 14:07"
    bool isDrawing = false;

    bool operator==(const NoteCardRow&) const = default;
};

// A pen colour of the drawing palette. The colours are those stored with the
// strokes, so they are the same by day and night.
struct SwatchRow {
    Q_GADGET
    Q_CLASSINFO("key", "hex")
    Q_PROPERTY(QString hex MEMBER hex)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    QString hex; // "#RRGGBB"
    QString label;
    bool selected = false;

    bool operator==(const SwatchRow&) const = default;
};
