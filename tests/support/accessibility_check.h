#pragma once

#include <QAccessible>
#include <QStringList>

class QQuickItem;

// What a screen reader finds, for tests and the screenshot tool's check.

// Whether a screen reader treats this role as a control the pilot operates.
bool isControlRole(QAccessible::Role role);

// "ClassName under objectName at (x, y)": where an item is, for messages.
QString describeItem(const QQuickItem& item);

// Every shown interactive item (an enabled mouse area that takes buttons, an
// item Tab reaches, an editable text) that a screen reader would not find as
// a named control. Items marked as not for screen readers (backdrops that Esc
// replaces) are left out.
QStringList unnamedInteractiveItems(QQuickItem& root);

// Every shown control in an accessibility tree that has no name.
QStringList unnamedTreeControls(QAccessibleInterface* node, int depth = 0);
