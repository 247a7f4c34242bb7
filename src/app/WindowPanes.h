#pragma once

#include <QObject>

#include <array>

class QSplitter;
class QWidget;

namespace zonarium {

// The main window's panes one above the other in a splitter: the zone list, the comment pane
// and the status log. The list takes what the window gains or loses; the panes below keep
// their heights, and a pane hidden through View keeps its last height for when it comes back.
class WindowPanes final : public QObject
{
    Q_OBJECT

public:
    enum Pane
    {
        ListPane,
        CommentPane,
        StatusPane,
        PaneCount
    };
    using Heights = std::array<int, PaneCount>;

    // The splitter holds the three panes in that order; heights are what they start with.
    WindowPanes(QSplitter& splitter, const Heights& heights, QObject* parent = nullptr);

    // Each pane's height in pixels: as shown, or as last shown for a hidden one.
    Heights heights() const;
    // The comment pane's and status log's heights in pixels (below 0 counts as 0); the list
    // keeps its share, which is a start only.
    void setLowerHeights(int commentHeight, int statusHeight);
    void setShown(QWidget* pane, bool shown);

private:
    void remember();
    void apply();

    QSplitter& m_splitter;
    Heights m_heights;
};

} // namespace zonarium
