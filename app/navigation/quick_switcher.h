#pragma once

#include "lists/record_list_model.h"
#include "navigation/switcher_entry_row.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

class Navigator;
class ScreenController;

// The tool switcher in the title bar of every tool screen. Switching replaces
// the tool screens above the main menu by the chosen tool: its saved stack of
// screens (kept by the navigator) when it has one, its first screen otherwise.
class QuickSwitcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each tool screen has its own")
    Q_PROPERTY(QString currentKey READ currentKey CONSTANT)
    Q_PROPERTY(RowListModel* entries READ entries CONSTANT)
    // The drop-down list is open; Esc and the back key close it first.
    Q_PROPERTY(bool dropdownOpen READ dropdownOpen WRITE setDropdownOpen NOTIFY dropdownOpenChanged)

public:
    using BeforeSwitch = std::function<QCoro::Task<>()>;

    QuickSwitcher(Navigator& navigator, ScreenController& host, QString currentKey,
                  QObject* parent = nullptr);

    QString currentKey() const { return m_currentKey; }
    // As of the last refresh (or of the switcher's making).
    RecordListModel<SwitcherEntryRow>* entries() { return &m_entries; }

    void setOnBeforeSwitch(BeforeSwitch callback) { m_onBeforeSwitch = std::move(callback); }

    bool dropdownOpen() const { return m_dropdownOpen; }
    void setDropdownOpen(bool open);

    // Replaces the tool screens by the tool of `key` (nothing for the current
    // one); a key without a switcher entry opens the checklists.
    QCoro::Task<> switchTo(QString key);

    // For the view: called when the drop-down opens, and for its taps.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void select(const QString& key);
    // Back to the main menu; every saved stack is forgotten.
    Q_INVOKABLE void goToMainMenu();

Q_SIGNALS:
    void dropdownOpenChanged();

private:
    ScreenController* defaultScreen(const QString& key) const;

    Navigator& m_navigator;
    QPointer<ScreenController> m_host;
    QString m_currentKey;
    BeforeSwitch m_onBeforeSwitch;
    RecordListModel<SwitcherEntryRow> m_entries;
    bool m_dropdownOpen = false;
};
