/*
 * Keeps a remembered height for each pane: heights() reads the splitter, remember() stores the
 * result, and apply() pushes the stored heights back. Dragging a splitter handle updates the
 * memory at once.
 */
#include "app/WindowPanes.h"

#include <QSplitter>

#include <algorithm>

namespace zonarium {

WindowPanes::WindowPanes(QSplitter& splitter, const Heights& heights, QObject* parent)
    : QObject(parent), m_splitter(splitter), m_heights(heights)
{
    m_splitter.setStretchFactor(ListPane, 1);
    m_splitter.setStretchFactor(CommentPane, 0);
    m_splitter.setStretchFactor(StatusPane, 0);
    connect(&m_splitter, &QSplitter::splitterMoved, this, &WindowPanes::remember);
    apply();
}

WindowPanes::Heights WindowPanes::heights() const
{
    Heights heights = m_heights;
    // While the window shows them, the panes' own heights; a hidden one keeps its last.
    if (m_splitter.isVisible()) {
        const QList<int> sizes = m_splitter.sizes();
        for (int pane = 0; pane < PaneCount && pane < sizes.size(); ++pane) {
            if (!m_splitter.widget(pane)->isHidden()) {
                heights[static_cast<std::size_t>(pane)] = sizes[pane];
            }
        }
    }
    return heights;
}

void WindowPanes::setLowerHeights(int commentHeight, int statusHeight)
{
    m_heights = {std::max(m_heights[ListPane], 1), std::max(0, commentHeight),
                 std::max(0, statusHeight)};
    apply();
}

void WindowPanes::setShown(QWidget* pane, bool shown)
{
    // Equal values mean a change is due: a hidden pane to be shown, or a shown one to be hidden.
    if (pane->isHidden() != shown) {
        return;
    }
    // Must come before the pane is hidden, since heights() skips hidden panes and the latest
    // height would be lost.
    remember();
    pane->setVisible(shown);
    apply();
}

void WindowPanes::remember()
{
    m_heights = heights();
}

void WindowPanes::apply()
{
    m_splitter.setSizes(QList<int>(m_heights.begin(), m_heights.end()));
}

} // namespace zonarium
