// The Password List and Chat Channels List windows, opened from the Edit menu.
#include "app/frmZonarium.h"

#include "zonelists/frmChatChannelsList.h"
#include "zonelists/frmPasswordList.h"

namespace zonarium {

namespace {

void Bring(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void frmZonarium::mnuPasswordList_Click()
{
    if (m_passwordList.isNull()) {
        m_passwordList = new frmPasswordList(
            m_perZone, [this](const QString& line) { AddStatus(line); }, {}, this);
    }
    Bring(m_passwordList);
}

void frmZonarium::mnuChatChannelsList_Click()
{
    if (m_chatChannelsList.isNull()) {
        m_chatChannelsList = new frmChatChannelsList(
            m_perZone, [this](const QString& line) { AddStatus(line); }, {}, this);
    }
    Bring(m_chatChannelsList);
}

} // namespace zonarium
