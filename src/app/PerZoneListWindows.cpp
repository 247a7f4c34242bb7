/*
 * Creates each window on first request, shows the same one on later requests, and passes the
 * windows' status lines on through one signal.
 */
#include "app/PerZoneListWindows.h"

#include "zonelists/ChatChannelsWindow.h"
#include "zonelists/PasswordListWindow.h"

namespace zonarium {

namespace {

void bringToFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

PerZoneListWindows::PerZoneListWindows(PerZoneTables& tables, QWidget* owner)
    : QObject(owner), m_tables(tables), m_owner(owner)
{
}

void PerZoneListWindows::showPasswordList()
{
    // The QPointer turns null once its window is destroyed, so a window that is merely hidden is
    // reused and a destroyed one is built anew.
    if (m_passwordList.isNull()) {
        m_passwordList = new PasswordListWindow(
            m_tables, [this](const QString& line) { Q_EMIT statusLine(line); }, {}, m_owner);
    }
    bringToFront(m_passwordList);
}

void PerZoneListWindows::showChatChannelsList()
{
    if (m_chatChannelsList.isNull()) {
        m_chatChannelsList = new ChatChannelsWindow(
            m_tables, [this](const QString& line) { Q_EMIT statusLine(line); }, {}, m_owner);
    }
    bringToFront(m_chatChannelsList);
}

} // namespace zonarium
