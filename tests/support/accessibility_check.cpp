/*
 * Finds controls a screen reader could not name, in a Qt Quick item tree or in an accessibility
 * tree. unnamedInteractiveItems walks shown items depth-first and picks those isInteractive
 * accepts that lack Accessible.ignored. For each one it climbs to the nearest item whose role
 * isControlRole accepts, then reports either a missing role or an empty trimmed name.
 * unnamedTreeControls runs the same name check directly on accessibility interfaces, and
 * describeItem says where an item sits.
 */
#include "accessibility_check.h"

#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <functional>

namespace {

bool attachedFlag(QQuickItem& item, const char* name) {
    // Reading through the item's QML context lets a dotted attached property such as
    // "Accessible.ignored" resolve; a property that does not exist reads as an invalid value,
    // which gives false.
    return QQmlProperty(&item, QString::fromLatin1(name), qmlContext(&item)).read().toBool();
}

// What takes taps, keys or text: an enabled mouse area that takes buttons, an
// item Tab reaches, an editable text input.
bool isInteractive(QQuickItem& item) {
    // A mouse area's own "enabled" only stops its taps; the item's is inherited.
    if (item.inherits("QQuickMouseArea"))
        return item.isEnabled() && item.property("enabled").toBool() &&
               item.property("acceptedButtons").toInt() != Qt::NoButton;
    if (item.inherits("QQuickTextInput") || item.inherits("QQuickTextEdit"))
        return !item.property("readOnly").toBool();
    return item.activeFocusOnTab();
}

// The control a screen reader announces for `item`: the item itself or the
// nearest item around it with a control role.
QAccessibleInterface* announcedControl(QQuickItem& item) {
    // Starts at the item itself, so an item with a control role of its own is announced before any
    // ancestor.
    for (QQuickItem* at = &item; at; at = at->parentItem()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(at);
        if (face && isControlRole(face->role()))
            return face;
    }
    return nullptr;
}

} // namespace

// Eleven roles count as controls; any other, such as static text, does not.
bool isControlRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
        return true;
    default:
        return false;
    }
}

QString describeItem(const QQuickItem& item) {
    QString path;
    for (const QQuickItem* at = &item; at; at = at->parentItem()) {
        if (!at->objectName().isEmpty()) {
            // The loop stops at the first object name found, so the path holds only one name, as
            // in "QQuickMouseArea under loginButton at (12, 40)", or "?" when no item up to the
            // root has one.
            path = at->objectName() + (path.isEmpty() ? "" : "/") + path;
            break;
        }
    }
    return QString::fromLatin1(item.metaObject()->className()) + " under " + (path.isEmpty() ? "?" : path) +
           QStringLiteral(" at (%1, %2)").arg(item.mapToScene({0, 0}).x()).arg(item.mapToScene({0, 0}).y());
}

QStringList unnamedInteractiveItems(QQuickItem& root) {
    QStringList found;
    std::function<void(QQuickItem&)> walk = [&](QQuickItem& item) {
        // Returning here skips the whole subtree, so nothing under a hidden or fully transparent
        // item is reported.
        if (!item.isVisible() || qFuzzyIsNull(item.opacity()))
            return;
        if (isInteractive(item) && !attachedFlag(item, "Accessible.ignored")) {
            QAccessibleInterface* control = announcedControl(item);
            if (!control)
                found << "no control role: " + describeItem(item);
            else if (control->text(QAccessible::Name).trimmed().isEmpty())
                found << "no name: " + describeItem(item);
        }
        for (QQuickItem* child : item.childItems())
            walk(*child);
    };
    walk(root);
    return found;
}

QStringList unnamedTreeControls(QAccessibleInterface* node, int depth) {
    QStringList found;
    // The depth cap of 200 ends recursion in very deep trees; an invisible node hides its whole
    // subtree.
    if (!node || depth > 200 || node->state().invisible)
        return found;
    if (isControlRole(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
        found << QStringLiteral("role %1 without a name: %2")
                     .arg(node->role())
                     .arg(node->object() ? QString::fromLatin1(node->object()->metaObject()->className())
                                         : "?");
    for (int i = 0; i < node->childCount(); ++i)
        found += unnamedTreeControls(node->child(i), depth + 1);
    return found;
}
