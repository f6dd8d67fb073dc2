#pragma once

#include <QObject>
#include <QUrl>

// State and operations of one screen; its QML view (viewUrl) reads them.
// `shown` stays true while the screen is on the navigation stack: results that
// arrive for a screen that has left are dropped.
class ScreenController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)

public:
    explicit ScreenController(QObject* parent = nullptr) : QObject(parent) {}

    virtual QUrl viewUrl() const = 0;

    bool isShown() const { return m_shown; }
    void setShown(bool shown);

Q_SIGNALS:
    void shownChanged();

protected:
    // Called once when the screen first goes on the stack, and once when it leaves.
    virtual void onShown() {}
    virtual void onHidden() {}

private:
    bool m_shown = false;
};

inline QUrl viewResource(const char* path) {
    return QUrl(QStringLiteral("qrc:/avilune/") + QString::fromLatin1(path));
}
