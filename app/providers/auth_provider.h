#pragma once

#include <QObject>
#include <QString>

// The signed-in account as the screens see it.
class AuthProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY changed)
    Q_PROPERTY(QString userName READ userName NOTIFY changed)

public:
    explicit AuthProvider(QObject* parent = nullptr) : QObject(parent) {}

    bool isLoggedIn() const { return !m_userName.isEmpty(); }
    QString userName() const { return m_userName; }

Q_SIGNALS:
    void changed();

private:
    QString m_userName;
};
