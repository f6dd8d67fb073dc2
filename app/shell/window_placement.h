#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <optional>

class PreferencesStore;
class QQuickWindow;

// The window's size, place and maximised state between runs, in the
// preferences ("window_geometry": "x,y,width,height"; "window_maximized").
struct WindowPlacement {
    QRect geometry;
    bool maximized = false;

    static std::optional<WindowPlacement> read(const PreferencesStore& store);
    void write(PreferencesStore& store) const;

    // The stored geometry fitted to the screens as they are now (their
    // available areas): at least `minimum` and at most the largest screen; a
    // window whose top edge would be on no screen (a screen unplugged since)
    // is centred on the first one.
    static QRect fitted(QRect stored, const QList<QRect>& screens, QSize minimum);
};

// Puts the window where it was at the last run and remembers where it is
// left: its normal geometry (kept while it is maximised or full screen) and
// whether it is maximised, written when the app quits.
class WindowPlacementKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr QSize minimumSize{320, 480};

    WindowPlacementKeeper(QQuickWindow& window, PreferencesStore& store, QObject* parent = nullptr);
    ~WindowPlacementKeeper() override;

    // Shows the window, maximised when it was at the last run.
    void show();
    void save();

private:
    void noteNormalGeometry();

    QPointer<QQuickWindow> m_window;
    PreferencesStore& m_store;
    QRect m_normalGeometry;
    bool m_maximized = false;
    bool m_saved = false;
};
