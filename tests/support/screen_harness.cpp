/*
 * Runs the real app window for screen tests. The constructor builds settings, app state and the
 * app over test services, then sizes and shows the window. Item lookups search the window's
 * content item with findVisible. The input helpers aim at an item's centre in scene coordinates
 * and send mouse, key or input method events. They then settle, waiting while events are processed
 * so bindings and animations catch up.
 */
#include "screen_harness.h"

#include "navigation/navigator.h"
#include "navigation/screen_controller.h"

#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

bool effectivelyVisible(const QQuickItem* item) {
    // An item counts as shown only when it and every ancestor are visible with opacity above zero.
    for (const QQuickItem* it = item; it; it = it->parentItem())
        if (!it->isVisible() || it->opacity() <= 0.0)
            return false;
    return true;
}

} // namespace

QQuickItem* findVisible(QQuickItem* root, const QString& objectName) {
    if (!root)
        return nullptr;
    QQuickItem* found = nullptr;
    // Children are searched last-first so the topmost match wins.
    const QList<QQuickItem*> children = root->childItems();
    for (auto it = children.crbegin(); it != children.crend() && !found; ++it)
        found = findVisible(*it, objectName);
    // The root is taken only after none of its descendants matched, so the deepest shown match
    // wins over a matching ancestor.
    if (!found && root->objectName() == objectName && effectivelyVisible(root))
        found = root;
    return found;
}

ScreenHarness::ScreenHarness() : ScreenHarness(Options{}) {}

ScreenHarness::ScreenHarness(Options options) : m_options(options), m_services(options.now, options.http) {
    // Night mode is stored before SettingsProvider is created and initialised, so init reads it.
    if (options.nightMode)
        m_services.preferences.setBool(SettingsProvider::nightModeKey, true);
    m_settings = std::make_unique<SettingsProvider>(m_services.preferences);
    m_settings->init();
    // Swapped in before AppState is built, so the state gets the given account service.
    if (options.authService)
        m_services.services().auth = options.authService;
    m_state = std::make_unique<AppState>(*m_settings, m_services.services());
    m_app = std::make_unique<AviluneApp>(*m_state);
    if (QQuickWindow* w = window()) {
        w->resize(options.size);
        w->show();
    }
}

ScreenHarness::~ScreenHarness() {
    // The app goes first, then the state it was built over.
    m_app.reset();
    m_state.reset();
}

QQuickWindow* ScreenHarness::window() const {
    return m_app ? m_app->window() : nullptr;
}

void ScreenHarness::show(ScreenController* root, ScreenController* screen) {
    // The root replaces the whole stack, and the optional screen goes on top of it.
    m_state->navigator().replaceAll(root, 0);
    if (screen)
        m_state->navigator().push(screen, 0);
    settle();
}

void ScreenHarness::settle(int ms) {
    QTest::qWait(ms);
}

QQuickItem* ScreenHarness::item(const QString& objectName) const {
    QQuickWindow* w = window();
    return w ? findVisible(w->contentItem(), objectName) : nullptr;
}

QString ScreenHarness::text(const QString& objectName) const {
    QQuickItem* found = item(objectName);
    return found ? found->property("text").toString() : QString();
}

void ScreenHarness::clickAt(QPointF scenePoint) {
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, scenePoint.toPoint());
    settle(50);
}

bool ScreenHarness::click(const QString& objectName) {
    QQuickItem* found = item(objectName);
    // Returns false without any click when no shown item has that name.
    if (!found)
        return false;
    clickAt(found->mapToScene(QPointF(found->width() / 2, found->height() / 2)));
    return true;
}

bool ScreenHarness::clickWithoutSettling(const QString& objectName) {
    QQuickItem* found = item(objectName);
    if (!found)
        return false;
    // QTest's clicks process events afterwards; this delivers the two window
    // events synchronously and returns straight away.
    const QPointF local = found->mapToScene(QPointF(found->width() / 2, found->height() / 2));
    const QPointF global = window()->mapToGlobal(local);
    QQuickWindow* target = window();
    // Each event gets a later timestamp than the last QTest event.
    QTest::lastMouseTimestamp += 1;
    qt_handleMouseEvent(target, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, QTest::lastMouseTimestamp);
    QTest::lastMouseTimestamp += 1;
    qt_handleMouseEvent(target, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, QTest::lastMouseTimestamp);
    // Later QTest clicks must not pair with this one into a double click.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    return true;
}

bool ScreenHarness::longPress(const QString& objectName) {
    QQuickItem* found = item(objectName);
    if (!found)
        return false;
    const QPoint point = found->mapToScene(QPointF(found->width() / 2, found->height() / 2)).toPoint();
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, point);
    // The button stays down for a second while events run, and is then released.
    settle(1000);
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, point);
    settle(50);
    return true;
}

bool ScreenHarness::typeText(const QString& objectName, const QString& text) {
    QQuickItem* found = item(objectName);
    if (!found)
        return false;
    found->forceActiveFocus();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        // ASCII characters are typed as key clicks on the window.
        if (character.unicode() < 0x80) {
            QTest::keyClick(window(), character.toLatin1());
            continue;
        }
        // No key makes an emoji or a rare CJK character: they arrive as an
        // input method's commit, a surrogate pair in one piece.
        const bool pair = character.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        QInputMethodEvent commit;
        commit.setCommitString(text.mid(i, pair ? 2 : 1));
        // The commit goes to the object the window reports as focused.
        QCoreApplication::sendEvent(window()->focusObject(), &commit);
        if (pair)
            ++i;
    }
    settle(50);
    return true;
}

bool ScreenHarness::saveScreenshot(const QString& path) {
    settle(100);
    // Returns false when there is no window or the image cannot be saved.
    return window() && window()->grabWindow().save(path);
}
