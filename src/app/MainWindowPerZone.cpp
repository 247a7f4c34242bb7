// The Password List and Chat Channels List windows, opened from the Edit menu.
#include "app/MainWindow.h"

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

void MainWindow::showPasswordList()
{
    if (m_passwordList.isNull()) {
        m_passwordList = new PasswordListWindow(
            m_perZone, [this](const QString& line) { appendStatus(line); }, {}, this);
    }
    bringToFront(m_passwordList);
}

void MainWindow::showChatChannelsList()
{
    if (m_chatChannelsList.isNull()) {
        m_chatChannelsList = new ChatChannelsWindow(
            m_perZone, [this](const QString& line) { appendStatus(line); }, {}, this);
    }
    bringToFront(m_chatChannelsList);
}

} // namespace zonarium
