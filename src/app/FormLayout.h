#pragma once

#include "core/Twips.h"

namespace zonarium {

// The main window's controls in twips of its client area, starting at the design's places.
struct MainLayout
{
    static constexpr int DesignWidth = 6780;
    static constexpr int DesignHeight = 9060;

    TwipsRect m_directoryServerBox{30, 45, 2895, 315};
    TwipsRect m_downloadButton{2985, 45, 1560, 315};
    TwipsRect m_autoDownloadButton{4605, 45, 420, 315};
    TwipsRect m_zoneList{30, 420, 6210, 2940};
    TwipsRect m_commentPane{30, 3420, 5880, 780};
    TwipsRect m_statusLog{30, 4440, 4020, 450};
};

// Lays the controls out for a client area of W x H twips. The View check marks decide,
// not the controls' visibility; absolute values keep sizes valid in a tiny window.
void layOutMainWindow(MainLayout& layout, int W, int H, bool viewStatus, bool viewComment);

} // namespace zonarium
