#pragma once

#include "navigation/confirm_dialog.h"
#include "navigation/overlay_stack.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <functional>

class ScreenController;

// The stack of screens, bottom first. The QML root mirrors each change with a
// StackView; the controllers live here, so a screen's state does not depend on
// when its view is built or torn down. QML reads it as the singleton
// `Navigator` (shell/qml_singletons.h).
class Navigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(ConfirmDialog* confirmDialog READ confirmDialog CONSTANT)

public:
    using ScreenFactory = std::function<ScreenController*()>;
    // Builds the first screen of a tool by its key.
    using ToolFactory = std::function<ScreenController*(const QString& key)>;

    explicit Navigator(QObject* parent);
    ~Navigator() override;

    int depth() const { return int(m_entries.size()); }
    ScreenController* top() const;
    ScreenController* at(int index) const;
    QList<ScreenController*> screens() const;
    // Fade duration the screen at `index` was shown with (and will leave with).
    int fadeMsAt(int index) const;

    // Opens a screen on top; it fades in over `fadeMs`.
    void push(ScreenController* screen, int fadeMs);
    // Replaces the whole stack by one screen, which fades in.
    void replaceAll(ScreenController* screen, int fadeMs);
    // Keeps the bottom screen, replaces everything above it by `screens`; only
    // the last of them fades in.
    void replaceAboveRoot(const QList<ScreenController*>& screens, int fadeMs);
    // Closes the top screen with the fade it came in with; the bottom screen stays.
    Q_INVOKABLE void pop();
    // The system back action (Esc, a device's back key): closes the newest
    // dialog, sheet or menu open over the top screen with its cancelling
    // answer; with none open, the top screen decides, as its own back arrow
    // does. The bottom screen stays.
    Q_INVOKABLE void systemBack();
    // Closes every screen above the bottom one.
    void popToRoot();

    // Set once by the shell from the tool catalogue; screens open other tools
    // by key through it and need not know their classes.
    void setToolFactory(ToolFactory factory) { m_toolFactory = std::move(factory); }
    // The first screen of the tool of `key`; null without a tool factory.
    ScreenController* createTool(const QString& key) const;
    // Opens the tool of `key` on top; it fades in over `fadeMs`.
    void openTool(const QString& key, int fadeMs);
    // The keyboard's way to the settings (Ctrl+,): opened on top unless a
    // dialog is open or the settings are already on the stack.
    Q_INVOKABLE void openSettings();

    // The stacks the quick switcher restores, by tool key, bottom first; kept
    // in memory for this run. Taking one consumes it.
    void setRestoreScreens(const QString& toolKey, QList<ScreenFactory> screens);
    bool hasRestoreScreens(const QString& toolKey) const { return m_restoreScreens.contains(toolKey); }
    QList<ScreenFactory> takeRestoreScreens(const QString& toolKey) { return m_restoreScreens.take(toolKey); }
    void clearRestoreScreens() { m_restoreScreens.clear(); }

    // What is open over the screens, newest last.
    OverlayStack& overlays() { return m_overlays; }
    // The window's confirmation dialog; screens ask through ScreenController::confirm.
    ConfirmDialog* confirmDialog() { return &m_confirmDialog; }

Q_SIGNALS:
    void stackChanged();
    // For the QML root: `items` is a list of {view, controller} maps.
    void pushRequested(const QVariantList& items, int fadeMs);
    void replaceAllRequested(const QVariantList& items, int fadeMs);
    void popRequested(int keepDepth, int fadeMs);

private:
    struct Entry {
        ScreenController* screen;
        int fadeMs;
    };

    QVariantList describe(const QList<ScreenController*>& screens) const;
    void adopt(ScreenController* screen, int fadeMs);
    void release(const QList<Entry>& entries);

    QList<Entry> m_entries;
    QHash<QString, QList<ScreenFactory>> m_restoreScreens;
    OverlayStack m_overlays;
    ConfirmDialog m_confirmDialog{m_overlays, this};
    ToolFactory m_toolFactory;
};
