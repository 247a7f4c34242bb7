#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace zonarium {

class ChatChannelsWindow;
class PasswordListWindow;
class PerZoneTables;

// Edit > Password List... and Chat Channels List...: modeless windows, one of each at a time,
// editing the per-zone tables in place; asked again, the open one comes to the front.
class PerZoneListWindows final : public QObject
{
    Q_OBJECT

public:
    // owner: the window the two belong to.
    PerZoneListWindows(PerZoneTables& tables, QWidget* owner);

    void showPasswordList();
    void showChatChannelsList();

Q_SIGNALS:
    void statusLine(const QString& message);

private:
    PerZoneTables& m_tables;
    QWidget* m_owner;
    QPointer<PasswordListWindow> m_passwordList;
    QPointer<ChatChannelsWindow> m_chatChannelsList;
};

} // namespace zonarium
