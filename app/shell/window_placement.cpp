/*
 * Saves and restores the main window's normal geometry and maximised flag in the preferences.
 * WindowPlacement parses and writes the stored values and fits a geometry to the current screens.
 * WindowPlacementKeeper applies the fitted geometry when it is built and tracks moves and resizes
 * while the window is in its normal state. It also tracks the maximised flag and saves once, at
 * quit or on destruction, whichever comes first. A read or write error from the store is logged
 * and never propagates.
 */
#include "shell/window_placement.h"

#include "core/app_error.h"
#include "core/debug_log.h"
#include "core/preferences_store.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QStringList>
#include <algorithm>

namespace {

const QString geometryKey = QStringLiteral("window_geometry");
const QString maximizedKey = QStringLiteral("window_maximized");

// How much of the title bar must lie on a screen for the window to be reachable.
constexpr int reachableHeight = 32;

} // namespace

std::optional<WindowPlacement> WindowPlacement::read(const PreferencesStore& store) {
    try {
        // The store may throw AppError, which is caught below and turns any read failure into no
        // placement.
        const std::optional<QString> text = store.getString(geometryKey);
        if (!text)
            return std::nullopt;
        // Expects the form write produces, such as "100,50,800,600"; spaces around each number are
        // allowed.
        const QStringList parts = text->split(QLatin1Char(','));
        if (parts.size() != 4)
            return std::nullopt;
        int numbers[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            numbers[i] = parts[i].trimmed().toInt(&ok);
            if (!ok)
                return std::nullopt;
        }
        // A zero or negative width or height is refused; negative positions are accepted.
        if (numbers[2] <= 0 || numbers[3] <= 0)
            return std::nullopt;
        WindowPlacement placement;
        placement.geometry = QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
        // A missing maximised flag reads as not maximised.
        placement.maximized = store.getBool(maximizedKey).value_or(false);
        return placement;
    } catch (const AppError& error) {
        DebugLog::write("Stored window placement ignored: " + error.message());
        return std::nullopt;
    }
}

void WindowPlacement::write(PreferencesStore& store) const {
    // Written in the same comma-separated form that read parses.
    store.setString(geometryKey, QStringLiteral("%1,%2,%3,%4")
                                     .arg(geometry.x())
                                     .arg(geometry.y())
                                     .arg(geometry.width())
                                     .arg(geometry.height()));
    store.setBool(maximizedKey, maximized);
}

QRect WindowPlacement::fitted(QRect stored, const QList<QRect>& screens, QSize minimum) {
    // With no screens known, the stored position is kept and only the minimum size is enforced.
    if (screens.isEmpty())
        return QRect(stored.topLeft(), stored.size().expandedTo(minimum));
    QSize largest;
    for (const QRect& screen : screens)
        largest = largest.expandedTo(screen.size());
    // The size is clamped to the largest screen in each dimension, then raised to the minimum, so
    // the minimum wins on a screen smaller than it.
    const QSize size = stored.size().boundedTo(largest).expandedTo(minimum);
    const QRect placed(stored.topLeft(), size);
    // The reachable test uses a 32-pixel strip along the top edge. Some screen must show at least
    // 16 pixels of its height and at least 100 pixels of its width, or the full width when the
    // window is narrower. Example: an 800-wide window at y = -20 on a screen starting at y = 0
    // shows rows 0 to 11. That is 12 pixels, so it is not reachable there.
    const QRect titleBar(placed.left(), placed.top(), placed.width(), reachableHeight);
    const bool reachable = std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) {
        const QRect visible = screen.intersected(titleBar);
        return visible.height() >= reachableHeight / 2 && visible.width() >= std::min(100, size.width());
    });
    if (reachable)
        return placed;
    // An unreachable window keeps its fitted size and is centred on the first screen in the list.
    QRect centred(QPoint(), size);
    centred.moveCenter(screens.first().center());
    return centred;
}

WindowPlacementKeeper::WindowPlacementKeeper(QQuickWindow& window, PreferencesStore& store, QObject* parent)
    : QObject(parent), m_window(&window), m_store(store) {
    window.setMinimumSize(minimumSize);
    QList<QRect> screens;
    // Uses each screen's available geometry, the area left after task bars and docks.
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    // The first run's size, too, is fitted: a phone or a small screen is
    // smaller than the window's default.
    const std::optional<WindowPlacement> stored = WindowPlacement::read(store);
    window.setGeometry(
        WindowPlacement::fitted(stored ? stored->geometry : window.geometry(), screens, minimumSize));
    // Only a stored placement can start the window maximised.
    m_maximized = stored && stored->maximized;
    // Taken after the fitted geometry is applied, so quitting without any move saves the fitted
    // geometry.
    m_normalGeometry = window.geometry();
    // Every move and resize goes to noteNormalGeometry, which keeps it only while the window is in
    // the normal state.
    connect(&window, &QWindow::xChanged, this, &WindowPlacementKeeper::noteNormalGeometry);
    connect(&window, &QWindow::yChanged, this, &WindowPlacementKeeper::noteNormalGeometry);
    connect(&window, &QWindow::widthChanged, this, &WindowPlacementKeeper::noteNormalGeometry);
    connect(&window, &QWindow::heightChanged, this, &WindowPlacementKeeper::noteNormalGeometry);
    // Minimising or going full screen leaves the flag unchanged, so a maximised window that is
    // then minimised is still saved as maximised.
    connect(&window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state != Qt::WindowMinimized && state != Qt::WindowFullScreen)
            m_maximized = state == Qt::WindowMaximized;
    });
    // Saves both at aboutToQuit and in the destructor; m_saved makes whichever comes second do
    // nothing.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowPlacementKeeper::save);
}

WindowPlacementKeeper::~WindowPlacementKeeper() {
    save();
}

void WindowPlacementKeeper::show() {
    // The QPointer is null once the window is destroyed, and then nothing is shown.
    if (!m_window)
        return;
    if (m_maximized)
        m_window->showMaximized();
    else
        m_window->show();
}

void WindowPlacementKeeper::noteNormalGeometry() {
    const Qt::WindowStates notNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    // Geometry is recorded only when the window is neither minimised, maximised nor full screen,
    // so the restore size survives those states.
    if (m_window && !(m_window->windowStates() & notNormal))
        m_normalGeometry = m_window->geometry();
}

void WindowPlacementKeeper::save() {
    // Runs at most once per keeper; m_saved is set before writing, so a failed write is not
    // retried.
    if (m_saved)
        return;
    m_saved = true;
    // Picks up the current geometry when the window is in its normal state, so the latest size is
    // saved.
    noteNormalGeometry();
    WindowPlacement placement;
    placement.geometry = m_normalGeometry;
    placement.maximized = m_maximized;
    try {
        placement.write(m_store);
    } catch (const AppError& error) {
        DebugLog::write("Window placement not saved: " + error.message());
    }
}
