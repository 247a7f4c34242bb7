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

// How the directory client tells the window about a download, and hands it the list.
class DownloadView
{
public:
    virtual ~DownloadView() = default;
    virtual void AddStatus(const QString& message) = 0;
    virtual void setDownloadColor(DownloadColor color) = 0;
    virtual void setDownloadCaption(const QString& caption) = 0;
    virtual void setBusyPointer(bool busy) = 0;
    // The server answered: remember its host name in the list of directory servers.
    virtual void rememberDirectoryServer() = 0;
    virtual void GenerateZonarium(const QByteArray& data) = 0;
    // StartedDownload becomes empty: no download runs as far as the timer is concerned.
    virtual void downloadEnded() = 0;
};

} // namespace zonarium
