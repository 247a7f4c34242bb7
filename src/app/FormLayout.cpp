/*
 * Lays out the main window's top row from the right edge leftwards and its panes from the bottom
 * edge upwards, each step using places already worked out.
 */
#include "app/FormLayout.h"

#include <cstdlib>

namespace zonarium {

void layOutMainWindow(MainLayout& layout, int W, int H, bool viewStatus, bool viewComment)
{
    constexpr int Margin = 30;
    constexpr int Gap = 60;
    layout.m_autoDownloadButton.left = W - Margin - layout.m_autoDownloadButton.width;
    layout.m_downloadButton.left = layout.m_autoDownloadButton.left - Gap - layout.m_downloadButton.width;
    layout.m_directoryServerBox.width =
        std::abs(layout.m_downloadButton.left - Gap - layout.m_directoryServerBox.left);
    layout.m_commentPane.width = std::abs(W - 2 * layout.m_commentPane.left);
    layout.m_statusLog.width = std::abs(W - 2 * layout.m_statusLog.left);
    layout.m_statusLog.top = std::abs(H - Margin - layout.m_statusLog.height);
    layout.m_zoneList.width = std::abs(W - layout.m_zoneList.left - Margin);
    // With H 9060 and both marks set, the log's top is 8580, the comment's top 7770 and the list's
    // height 7320. With only the comment shown, b1 is 9060 and the comment's top 8250.
    const int b1 = viewStatus ? layout.m_statusLog.top : H;
    // No absolute value here: in a very low window the comment box may rise above the top.
    layout.m_commentPane.top = b1 - Margin - layout.m_commentPane.height;
    const int b2 = viewComment ? layout.m_commentPane.top : b1;
    layout.m_zoneList.height = std::abs(b2 - Margin - layout.m_zoneList.top);
}

} // namespace zonarium
