#pragma once

#include <QByteArray>
#include <QString>

namespace zonarium {

// What a download shows of itself: the stage by the download button's colour.
enum class DownloadColor
{
    Normal,
    Yellow,
    Green,
    Red
};

// What the download controller tells the window to show, and the list it hands over.
class DownloadView
{
public:
    virtual ~DownloadView() = default;
    virtual void appendStatus(const QString& message) = 0;
    virtual void setDownloadColor(DownloadColor color) = 0;
    virtual void setDownloadCaption(const QString& caption) = 0;
    virtual void setBusyPointer(bool busy) = 0;
    // The server answered: remember its host name in the list of directory servers.
    virtual void rememberDirectoryServer() = 0;
    // A whole list arrived: merge it into the zone list.
    virtual void mergeDownloadedList(const QByteArray& data) = 0;
};

} // namespace zonarium
