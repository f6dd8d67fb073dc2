/*
 * Keeps the stack of screen controllers and tells the QML view what to animate through signals
 * that carry view URLs and controllers. Changes follow one order: update the entries, adopt and
 * show the new screens, emit the view request, hide the removed screens and schedule their
 * deletion after their fade plus a margin, then emit stackChanged. pop and popToRoot never remove
 * the root; only replaceAll swaps it. Overlays are consulted first, so back and settings respect
 * an open dialog.
 */
#include "navigation/navigator.h"

#include "core/constants.h"
#include "navigation/screen_controller.h"

#include <QTimer>
#include <QVariantMap>
#include <memory>

namespace {
// A closed screen's view may still be fading out; its controller outlives it.
constexpr int releaseMarginMs = 1000;
} // namespace

Navigator::Navigator(QObject* parent) : QObject(parent) {}

void Navigator::setRestoreScreens(const QString& toolKey, QList<ScreenFactory> screens) {
    m_restoreScreens.insert(toolKey, std::move(screens));
}

Navigator::~Navigator() {
    // Every screen sees setShown(false) before the navigator, its parent, deletes it.
    for (const Entry& entry : m_entries)
        entry.screen->setShown(false);
}

ScreenController* Navigator::top() const {
    return m_entries.isEmpty() ? nullptr : m_entries.last().screen;
}

ScreenController* Navigator::at(int index) const {
    return index >= 0 && index < m_entries.size() ? m_entries[index].screen : nullptr;
}

QList<ScreenController*> Navigator::screens() const {
    QList<ScreenController*> result;
    for (const Entry& entry : m_entries)
        result.append(entry.screen);
    return result;
}

int Navigator::fadeMsAt(int index) const {
    return index >= 0 && index < m_entries.size() ? m_entries[index].fadeMs : 0;
}

QVariantList Navigator::describe(const QList<ScreenController*>& screens) const {
    QVariantList items;
    for (ScreenController* screen : screens)
        items.append(
            QVariantMap{{"view", screen->viewUrl()}, {"controller", QVariant::fromValue<QObject*>(screen)}});
    return items;
}

void Navigator::adopt(ScreenController* screen, int fadeMs) {
    // Parenting to the navigator gives it ownership, so a screen still on the stack is deleted
    // along with it.
    screen->setParent(this);
    m_entries.append({screen, fadeMs});
    screen->setShown(true);
}

void Navigator::release(const QList<Entry>& entries) {
    for (const Entry& entry : entries) {
        entry.screen->setShown(false);
        // Deletion waits the fade plus the margin, so a 300 ms fade keeps the controller alive for
        // 1300 ms. The timer is bound to the screen, so it lapses if the screen is deleted first.
        QTimer::singleShot(entry.fadeMs + releaseMarginMs, entry.screen, &QObject::deleteLater);
    }
}

void Navigator::push(ScreenController* screen, int fadeMs) {
    adopt(screen, fadeMs);
    Q_EMIT pushRequested(describe({screen}), fadeMs);
    Q_EMIT stackChanged();
}

void Navigator::replaceAll(ScreenController* screen, int fadeMs) {
    // The old entries are copied before clearing, so they are released only after the new screen
    // is shown and the view has been told to replace.
    const QList<Entry> old = m_entries;
    m_entries.clear();
    adopt(screen, fadeMs);
    Q_EMIT replaceAllRequested(describe({screen}), fadeMs);
    release(old);
    Q_EMIT stackChanged();
}

void Navigator::replaceAboveRoot(const QList<ScreenController*>& screens, int fadeMs) {
    if (m_entries.isEmpty() || screens.isEmpty())
        return;
    const QList<Entry> old = m_entries.mid(1);
    // Only the root is kept; the new screens go on top of it in the given order, and the last
    // becomes the top.
    m_entries.resize(1);
    for (ScreenController* screen : screens)
        adopt(screen, fadeMs);
    // The screens being replaced vanish at once; only the new top fades in.
    Q_EMIT popRequested(1, 0);
    Q_EMIT pushRequested(describe(screens), fadeMs);
    release(old);
    Q_EMIT stackChanged();
}

void Navigator::pop() {
    if (m_entries.size() <= 1)
        return;
    const Entry leaving = m_entries.takeLast();
    Q_EMIT popRequested(depth(), leaving.fadeMs);
    release({leaving});
    Q_EMIT stackChanged();
}

void Navigator::systemBack() {
    ScreenController* screen = top();
    // An open overlay of the top screen takes the back press first; the screen itself is asked to
    // go back only when it is not the root.
    if (!screen || m_overlays.cancelNewest(screen))
        return;
    if (m_entries.size() > 1)
        screen->back();
}

ScreenController* Navigator::createTool(const QString& key) const {
    return m_toolFactory ? m_toolFactory(key) : nullptr;
}

void Navigator::openTool(const QString& key, int fadeMs) {
    if (ScreenController* screen = createTool(key))
        push(screen, fadeMs);
}

void Navigator::openSettings() {
    // Refused while the stack is empty or while the top screen has an overlay open.
    if (m_entries.isEmpty() || m_overlays.count(top()) > 0)
        return;
    // A settings screen is created first just to learn its type; the unique_ptr deletes it again
    // if one is already on the stack.
    std::unique_ptr<ScreenController> settings(createTool(QStringLiteral("settings")));
    if (!settings)
        return;
    for (const Entry& entry : std::as_const(m_entries))
        if (entry.screen->metaObject() == settings->metaObject())
            return;
    push(settings.release(), AppConstants::menuFadeMs);
}

void Navigator::popToRoot() {
    if (m_entries.size() <= 1)
        return;
    // Only the top screen's fade is used, because only the top is seen leaving; the screens
    // beneath it go with it.
    const Entry top = m_entries.last();
    const QList<Entry> old = m_entries.mid(1);
    m_entries.resize(1);
    Q_EMIT popRequested(1, top.fadeMs);
    release(old);
    Q_EMIT stackChanged();
}
