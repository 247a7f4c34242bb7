#include "app/FormLayout.h"

#include <cstdlib>

namespace zonarium {

void LayOutMainWindow(MainLayout& layout, int W, int H, bool viewStatus, bool viewComment)
{
    constexpr int Margin = 30;
    constexpr int Gap = 60;
    layout.chkAutoDownload.left = W - Margin - layout.chkAutoDownload.width;
    layout.chkDownload.left = layout.chkAutoDownload.left - Gap - layout.chkDownload.width;
    layout.cmbDirectoryServer.width =
        std::abs(layout.chkDownload.left - Gap - layout.cmbDirectoryServer.left);
    layout.txtComment.width = std::abs(W - 2 * layout.txtComment.left);
    layout.lstStatus.width = std::abs(W - 2 * layout.lstStatus.left);
    layout.lstStatus.top = std::abs(H - Margin - layout.lstStatus.height);
    layout.lstZones.width = std::abs(W - layout.lstZones.left - Margin);
    const int b1 = viewStatus ? layout.lstStatus.top : H;
    // No absolute value here: in a very low window the comment box may rise above the top.
    layout.txtComment.top = b1 - Margin - layout.txtComment.height;
    const int b2 = viewComment ? layout.txtComment.top : b1;
    layout.lstZones.height = std::abs(b2 - Margin - layout.lstZones.top);
}

} // namespace zonarium
